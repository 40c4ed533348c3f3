#pragma once
// What the six cylindrical area windows share (the surfacing, roughing and
// finishing pages and their settings dialogs): the preview with its front
// and side views, the fields of the cylinder-shell area (X along the axis,
// angles about it, heights from it), the limits, the full-circumference
// area, the two-pass exchange and the X-edge drag. The window owns one,
// says which of the six it is, hands it the model and the rotary form, and
// forwards its set-up, exchange, commands, mouse and paint.

#include <functional>
#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/process/AreaPreview.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "view/preview/PreviewVariants.h"

class CDataExchange;
class CPropertyPageDlg;

enum : int {
    IDC_CYL_X_LEFT = 1720,
    IDC_CYL_X_RIGHT = 1721,
    IDC_CYL_X_RIGHT_UNIT = 1722,
    IDC_CYL_X_LEFT_UNIT = 1723,
    IDC_CYL_RADIUS = 1724,  // "Radius of model's circumscribed circle"
    IDC_CYL_X_LEFT_ICON = 1725,
    IDC_CYL_X_RIGHT_ICON = 1726,
    IDC_CYL_START_HEIGHT = 1324,
    IDC_CYL_END_HEIGHT = 1325,
    IDC_CYL_START_ANGLE = 1326,
    IDC_CYL_END_ANGLE = 1327,
    IDC_CYL_START_HEIGHT_UNIT = 1330,
    IDC_CYL_END_HEIGHT_UNIT = 1331,
    IDC_CYL_START_ANGLE_UNIT = 1332,
    IDC_CYL_END_ANGLE_UNIT = 1333,
    IDC_CYL_START_HEIGHT_ICON = 1595,
    IDC_CYL_END_HEIGHT_ICON = 1596,
    IDC_CYL_START_ANGLE_ICON = 1597,
    IDC_CYL_END_ANGLE_ICON = 1598,
    IDC_CYL_ANGLE_PICTURE = 1225,
    IDC_CYL_ALL = 1523,      // radio "&All"
    IDC_CYL_PARTIAL = 1524,  // radio "&Partial"
};

enum : unsigned {
    IDB_CYL_AREA_HEADING = 440,
    IDB_CYL_DEPTH_HEADING = 442,
    IDB_CYL_ANGLE_HEADING = 446,
    IDB_CYL_HEIGHT_ICONS = 352,  // 9-pixel cells: start, end height
    IDB_CYL_FIELD_ICONS = 445,   // 9-pixel cells: X left, X right, start, end angle
};

// Which of the six windows a body serves.
enum CylAreaKind : int {
    CYL_AREA_SURFACING = 0,
    CYL_AREA_ROUGHING = 1,
    CYL_AREA_FINISHING = 2,
};

// The X edge the roughing dialog drags.
enum : int { CYL_DRAG_NONE = -1, CYL_DRAG_LEFT = 0, CYL_DRAG_RIGHT = 1 };

struct tagCYLAREAWINDOW {
    int kind = CYL_AREA_SURFACING;
    int page = 0;          // a wizard page (else a settings dialog)
    int dragXEdges = 0;    // area edit drags the X edges (the roughing dialog)
    int relimitOnAll = 0;  // "&All" sets the limits again (the finishing dialog)
};

// The values the window's caller fills and reads; owned by the window.
struct tagCYLAREAVALUES {
    int* areaKind;     // 0 inside the form / All, 1 specified / Partial
    CVector* corner1;  // X left, start angle, end height
    CVector* corner2;  // X right, end angle, start height
};

// What the window reads of the part and its rotary form.
struct tagCYLAREASOURCE {
    CGeometry* model = nullptr;               // the part model (not owned)
    int hasForm = 0;                          // 0: the part has no rotary form
    tagRECT2D formRect;                       // the form: x along the axis
    tagRECT2D slopeRect;                      // the form grown by depth x tan(slope)
    const CGeometry* formGeometry = nullptr;  // its display geometry; copied
};

// Bounds of the six fields: mm along the axis and from it, degrees about it.
struct tagCYLAREALIMITS {
    double minX = 0.0;
    double maxX = 0.0;
    double minAngle = 0.0;
    double maxAngle = 0.0;
    double minHeight = 0.0;
    double maxHeight = 0.0;
};

class CCylAreaForm {
public:
    CCylAreaForm(CPropertyPageDlg& owner, const tagCYLAREAVALUES& values, const tagCYLAREAWINDOW& window);
    ~CCylAreaForm();

    // The model, form and outline to use; before Init.
    void SetSource(const tagCYLAREASOURCE& source);
    // Set-up of the open window; 0 when the preview cannot be bound.
    int Init();
    void Exchange(CDataExchange* pDX);
    void Mouse(MouseAction action, int id, int x, int y, unsigned flags);
    void Paint(int id);
    // Shows the values, reformats the fields, redraws the preview.
    void Refresh();
    // OK and Next: 1 when every field passes; else the fields are shown again.
    int Validate();
    void Destroy();

    // The full-circumference area of the window's kind.
    void SetFullArea();
    void SetLimits();

    int HasForm() const { return m_source.hasForm; }
    int IsFrontView() const { return m_frontView; }
    int GetToolMode() const { return m_engine.GetToolMode(); }
    int GetDragTarget() const { return m_dragTarget; }

    std::unique_ptr<CCylCutAreaViewScreen> m_preview;
    CAreaPreview m_engine;  // tool mode and buttons
    CMathEdit m_edits[6];   // X left, X right, start angle, end angle, start height, end height
    tagCYLAREALIMITS m_limits;
    double m_radius = 0.0;      // circumscribed radius of the model about the axis
    tagHITRECT m_leftEdgeBand;  // X-edge drag, front view with a partial area
    tagHITRECT m_rightEdgeBand;
    CGeometry m_formOutline;            // copy of the form's display geometry
    std::function<int()> m_cancelling;  // 1 while the user is leaving

private:
    void OnToolButton(int mode);
    void OnFit();
    void OnView(int front);
    void OnAreaKind(int kind);
    void OnRadius();
    void OnKillFocus();
    void ReformatEdits();
    void AddDrawObjects();
    void Layout();
    int HasAngles() const { return m_window.kind != CYL_AREA_SURFACING; }
    // Fields that may be typed into: the X fields (surfacing) or all six.
    int Editable() const { return *m_values.areaKind == 1; }
    void SetMouseMode(int mode);

    CPropertyPageDlg& m_owner;
    tagCYLAREAVALUES m_values;
    tagCYLAREAWINDOW m_window;
    tagCYLAREASOURCE m_source;
    int m_frontView = 1;  // 1 front view, 0 side view
    int m_dragTarget = CYL_DRAG_NONE;
    CPreviewMouse m_mouse;
};
