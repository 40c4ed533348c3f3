#pragma once
// The program's view: the project in the four-pane 3-D view. It plugs into
// the view base through its hooks (the four-pane device, the user's drawing
// method and colours, the scene from the document's project with an origin
// marker and axes, the first view) and owns the View menu's commands, the
// mouse (rotate, move, zoom and fit a selected area, with the modifier keys
// of the settings), the cursor and the model-size pane of the status bar.
// GUI-free: the window (CWx3DGLView) forwards its events here.
//
// Names kept from the view base: the base's "GL ready" is the view's
// OpenGL-available flag; "the screen controller left the move to the view"
// is IsMouseHandled() (0 while a splitter is dragged). GetDrawEngineType
// gives the settings' GL, which the base forces to 0 without a context.

#include <functional>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"
#include "view/3DGLView.h"

class CAppSettings;
class CKV4Doc;
class CGLViewMultiScreenCtrl;
class CWnd;
class IGLViewScreen;

// Commands of the view.
enum : int {
    ID_VIEW_DEFAULT = 32809,
    ID_VIEW_FIT = 32810,
    ID_VIEW_PERSPECTIVE = 32811,
    ID_VIEW_TOP = 32812,
    ID_VIEW_FRONT = 32813,
    ID_VIEW_SIDE = 32814,
    ID_VIEW_SPLIT = 32815,
    ID_VIEW_WIREFRAME = 32816,
    ID_VIEW_HIDELINES = 32817,
    ID_VIEW_RENDERING = 32818,
    ID_VIEW_ROTATE = 32819,
    ID_VIEW_MOVE = 32820,
    ID_VIEW_FITAREA = 32821,
    ID_VIEW_OPTIONS = 32824,
    ID_VIEW_FILE_PRINT = 57607,
    ID_VIEW_FILE_PRINT_DIRECT = 57608,
    ID_VIEW_FILE_PRINT_PREVIEW = 57609,
    ID_VIEW_INDICATOR_MODEL_SIZE = 59143,
};

// Texts of printing the view.
enum : unsigned {
    IDS_KV4VIEW_PRINT_FAILED = 22700,  // "The view could not be printed."
    IDS_KV4VIEW_NO_PRINTER = 22701,
    IDS_KV4VIEW_MACHINE_PRINTER = 22702,  // %1 the machine's queue
    IDS_KV4VIEW_PREVIEW_TITLE = 22703,
    IDS_KV4VIEW_PREVIEW_PRINT = 22704,
    IDS_KV4VIEW_PREVIEW_CLOSE = 22705,
    IDS_KV4VIEW_PRINT_TITLE = 22706,    // the print dialog's caption
    IDS_KV4VIEW_PRINT_PRINTER = 22707,  // its printer label
    IDS_KV4VIEW_PRINT_COPIES = 22708,   // its copies label
};

// What the print dialog shows and the user chooses: the printers offered,
// the printer chosen and the number of copies (1 to kKV4ViewMaxCopies).
struct tagKV4VIEW_PRINT_CHOICE {
    std::vector<std::string> printers;
    std::string printer;
    int copies = 1;
};
constexpr int kKV4ViewMaxCopies = 999;

// Mouse modes: chosen on the tool bar (1-3) or through a modifier key (4).
enum : int {
    KV4VIEW_MODE_ROTATE = 1,
    KV4VIEW_MODE_MOVE = 2,
    KV4VIEW_MODE_FITAREA = 3,
    KV4VIEW_MODE_ZOOM = 4,
};

// Cursors of the modes (resources of the active language).
enum : int {
    IDC_KV4VIEW_ROTATE = 203,
    IDC_KV4VIEW_MOVE = 204,
    IDC_KV4VIEW_FITAREA = 205,
    IDC_KV4VIEW_ZOOM = 206,
};

// Drags shorter than this in either direction are clicks (pixels); a pane
// zooms in only when the shrunk rectangle keeps at least this size.
constexpr int kKV4ViewClickSize = 16;
// How far a click zooms in or out: pixels on each side of the pane.
constexpr int kKV4ViewZoomStep = 100;

// The mode in effect (pure): keys (GLVIEW_MK_SHIFT, GLVIEW_MK_CONTROL)
// pick the operation whose setting (0 Shift, 1 Ctrl, 2 Shift+Ctrl) they
// are, in the order rotate, move, zoom; without keys or without a match,
// the tool bar's mode.
int KV4ViewMouseMode(int keys, int rotateKeys, int moveKeys, int zoomKeys, int toolMode);

// The rectangle a click zooms the pane to (pure): the pane's rectangle
// moved so that its centre lies on the point, shrunk (zoom in) or grown by
// kKV4ViewZoomStep on each side. 0 when zooming in would leave less than
// kKV4ViewClickSize pixels in either direction.
int KV4ViewZoomRect(const RECT& pane, const POINT& point, int zoomIn, RECT* out);

// The status pane's text of a model size in millimetres (C locale): inch
// (unit 1) with four decimals, else millimetres with two.
std::string KV4ViewModelSizeText(double x, double y, double z, int unit);

class CKV4View : public C3DGLView {
public:
    CKV4View(CAppSettings& settings, CKV4Doc& doc);
    ~CKV4View() override;

    // Hooks of the view base.
    std::unique_ptr<IGLViewDevice> CreateDevice() override;
    void GetDrawEngineType(int* type) override;
    void GetBackgroundColors(COLORREF* top, COLORREF* bottom) override;
    void BuildVertexBuffers(IGLViewVertexBufferCtrl* scene) override;
    void OnInitialView() override;
    void DrawOverlay(IGLViewDrawEngine2D* drawer) override;
    void OnMouse(const tagGLVIEW_MOUSE& mouse) override;
    int OnSetCursor(int x, int y) override;

    // The document's refresh steps: full 1 re-creates the device and scene
    // and sets the first view again (hint 0); 0 rebuilds the scene on the
    // current device and recompiles, the camera unchanged (hint 3).
    void Refresh(int full);
    void RebuildCurrentBuffers();
    // A new document: model size 0, layout 0, mouse mode 1; without an
    // OpenGL context the settings' GL becomes 0; splitter back to the middle.
    void ResetViewState();
    // Default View: the default rotation of the active pane (Ctrl: of every
    // pane), fitted.
    void DefaultView();
    int GetMouseMode() const;
    void ZoomAtPoint(int zoomIn, const POINT& point);

    // Commands: 1 when the id is the view's (it ran or was disabled).
    int OnCommand(int id);
    // The update rule of a view command: 1 when the id is the view's.
    int OnUpdateCommand(int id, int* enabled, int* checked) const;
    // The model-size pane's text (empty without a project).
    std::string GetModelSizeText() const;

    // Seams of the window: the modifier keys held now (GLVIEW_MK_SHIFT,
    // GLVIEW_MK_CONTROL; by default those of the last mouse event), the
    // View Options dialog's parent and the print preview's window.
    void SetKeyState(std::function<int()> keys) { m_keyState = std::move(keys); }
    void SetDialogParent(CWnd* parent) { m_dialogParent = parent; }
    void SetPreviewHandler(std::function<void()> preview) { m_preview = std::move(preview); }
    // The print dialog of Print: shows the choice, lets the user change the
    // printer and the number of copies; 1 for OK, 0 for Cancel.
    void SetPrintDialog(std::function<int(tagKV4VIEW_PRINT_CHOICE* choice)> dialog) {
        m_printDialog = std::move(dialog);
    }

    // Printing: the view as one page image, page-wide and as high as the
    // window's shape gives, rendered by the software engine at the page's
    // pixel size on white. 0 without a device.
    int RenderPage(const PrinterPageMetrics& page, PrinterPageImage* out);
    // The printer the view prints on: the system's default printer; empty
    // when there is none. machineQueue receives the machine's queue when
    // the default printer is that queue (the view is never sent there).
    std::string GetPrinterName(std::string* machineQueue) const;
    // Prints the view on that printer as one page titled after the
    // document (Print Direct); tells the user why when it cannot. 1 printed.
    int PrintView();
    // Print: the print dialog first, offering every printer but the
    // machine's queue with the view's printer chosen and one copy; Cancel
    // prints nothing, OK prints on the chosen printer in one job of that
    // many copies. Without a dialog (no window) it prints as PrintView.
    int PrintWithDialog();

    int GetLayout() const { return m_layout; }
    int GetToolMouseMode() const { return m_mouseMode; }
    void SetToolMouseMode(int mode) { m_mouseMode = mode; }
    const double* GetModelSize() const { return m_modelSize; }
    const float* GetDefaultRotation(int viewType) const { return m_defaultRotation[viewType & 3]; }
    // The fit-area rubber band (client pixels) while one is shown.
    int GetRubberBand(RECT* out) const;

private:
    int KeyState() const;
    // Scene with a project: colours, the project, origin marker and axes, size.
    void FillScene(IGLViewVertexBufferCtrl* scene, int full);
    void AddOriginAndAxes(IGLViewVertexBufferCtrl* scene);
    CGLViewMultiScreenCtrl* MultiScreens() const;
    IGLViewScreen* ActiveScreen() const;
    int HasScene() const;
    void Fit();
    void Redraw(int hint);
    void EditViewOptions();
    void SetStyle(int style);
    void SetLayout(int layout);
    void OnDrag(const tagGLVIEW_MOUSE& mouse);
    void EndCapture();

    CAppSettings& m_settings;
    CKV4Doc& m_doc;
    int m_layout = 0;
    int m_mouseMode = KV4VIEW_MODE_ROTATE;
    float m_defaultRotation[4][3] = {};
    double m_modelSize[3] = {0.0, 0.0, 0.0};
    POINT m_lastPoint{0, 0};
    int m_capture = 0;
    int m_lastFlags = 0;
    int m_bandShown = 0;
    RECT m_band{0, 0, 0, 0};
    std::function<int()> m_keyState;
    std::function<void()> m_preview;
    std::function<int(tagKV4VIEW_PRINT_CHOICE*)> m_printDialog;
    CWnd* m_dialogParent = nullptr;

    int PrintOn(const std::string& printer, int copies);
};
