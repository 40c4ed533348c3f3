#pragma once
// The mechanics every cutting-area page and dialog shares around its preview:
// the tool mode and its buttons, the plan or front orientation, the hit
// rectangles of the area, its corner handles and the two height bands, the
// drag rules with their clamps and the cursor over each part. The window
// keeps its fields and its exchange; this object knows only the corners it
// is handed and the preview it draws into.

#include <functional>

#include "dialogs/process/AreaDlgDefs.h"
#include "geometry/Vector.h"
#include "view/preview/PreviewVariants.h"

class CMathEdit;

class CDialog;
class CViewScreen;
enum class MouseAction;

// Cursor of the inside of the area (moves the whole rectangle).
enum : unsigned { IDC_AREA_MOVE_CURSOR = 332 };

// Tool and view buttons of the area windows.
enum : int {
    IDC_AREA_TOOL_EDIT = 1495,
    IDC_AREA_TOOL_ROTATE = 1496,
    IDC_AREA_TOOL_PAN = 1497,
    IDC_AREA_TOOL_ZOOM = 1498,
    IDC_AREA_FIT = 1499,
    IDC_AREA_VIEW_PLAN = 1633,
    IDC_AREA_VIEW_FRONT = 1634,
};

// Bounds of the corners and heights, mm.
struct tagAREALIMITS {
    double minX = -9999.9;
    double minY = -9999.9;
    double maxX = 9999.9;
    double maxY = 9999.9;
    double minHeight = 0.0;
    double maxHeight = 0.0;
};

// What differs between the area windows.
struct tagAREAPOLICY {
    int frontView = 0;   // buttons 1633, 1634 and the height bands exist
    int rotateTool = 0;  // button 1496 exists
    int formFirst = 0;   // the form outline is drawn before the part
    int initialMode = AREA_TOOL_PAN;
};

// Pixel half-width of the handles and bands.
constexpr int AREA_HIT_REACH = 5;

class CAreaPreview {
public:
    explicit CAreaPreview(const tagAREAPOLICY& policy) : m_policy(policy), m_toolMode(policy.initialMode) {}

    const tagAREAPOLICY& Policy() const { return m_policy; }
    int GetToolMode() const { return m_toolMode; }
    int GetOrientation() const { return m_orientation; }
    int GetDragKind() const { return m_dragKind; }

    // The tool mode and the preview's mouse mode that goes with it.
    void SetToolMode(int mode);
    // 1 when the orientation changed; a rotating tool leaves the plan view as pan.
    int SetOrientation(int orientation);
    // Buttons of the tool mode and the orientation; area edit enabled by editable.
    void ShowButtons(CDialog& dialog, int editable) const;

    // The overlay of the corners and the hit rectangles, before the preview paints.
    void Layout(const CVector& corner1, const CVector& corner2, int editable);
    // The drag kind under a dialog point (none outside every target).
    int HitTest(const POINT& p) const;
    void BeginDrag(int kind) { m_dragKind = kind; }
    void EndDrag() { m_dragKind = AREA_DRAG_NONE; }
    // Moves what is dragged by the world vector d, clamped to the limits and
    // to the other corner; the whole area keeps its size. startLocked keeps
    // the start height where it is.
    void Drag(const tagTVECTOR<float>& d, const tagAREALIMITS& limits, CVector& corner1, CVector& corner2,
              int startLocked = 0) const;
    // Cursor in area edit at a dialog point (0 the arrow).
    unsigned CursorAt(const POINT& p, int startLocked = 0) const;
    // A left press at p: in area edit it begins the drag under p, 0 beside
    // every target or when the area is not editable; the preview's own
    // modes take every press.
    int PressAt(const POINT& p, int editable);
    // The cursor of area edit at p (0 in the preview's own modes).
    int EditCursor(const POINT& p, unsigned& cursor, int startLocked = 0) const;

    CCutAreaViewScreen* m_screen = nullptr;  // the window's; not owned
    int m_editable = 0;
    tagHITRECT m_areaRect;
    tagHITRECT m_lowerLeftHandle;
    tagHITRECT m_upperRightHandle;
    tagHITRECT m_startHeightBand;
    tagHITRECT m_endHeightBand;

private:
    tagAREAPOLICY m_policy;
    int m_toolMode;
    int m_orientation = AREA_VIEW_PLAN;
    int m_dragKind = AREA_DRAG_NONE;
};

// One end of a span dragged by d: the lower end (upper 0) stops at the
// lowest value or on the other end, the upper end on the other end or at
// the highest value.
void DragSpanEnd(int upper, double d, double lowest, double highest, double& lo, double& hi);

// 1 when the point lies in the rectangle, edges included.
int PtInHitRect(const tagHITRECT& r, const POINT& p);

// The mouse of a preview window: the capture of the preview frame by the
// window's host, and the routing of the buttons and moves between the
// preview's own rotate, pan and zoom and the window's edit mode. The window
// says through the hooks what its edit mode does; a hook left empty does
// nothing.
class CPreviewMouse {
public:
    explicit CPreviewMouse(CDialog& owner) : m_owner(owner) {}

    // 1 while the preview frame holds the mouse.
    int HasCapture() const;
    // Drops the capture with the window.
    void Destroy();
    // One mouse event over the preview.
    void Route(CViewScreen& preview, MouseAction action, int id, const POINT& p, unsigned flags);

    // A left press the preview took: 0 leaves the mouse free (a click
    // beside every target in the window's edit mode).
    std::function<int(const POINT& p)> m_press;
    // The window's cursor at p, shown when the preview shows its mode
    // cursor; 0 keeps the preview's.
    std::function<int(const POINT& p, unsigned& cursor)> m_cursor;
    // A captured move from the last point to p, before the preview's own.
    std::function<void(const POINT& last, const POINT& p)> m_drag;
    // After a captured move.
    std::function<void()> m_moved;
    // After a button press that took the mouse.
    std::function<void()> m_pressed;
    // After a button up, with 1 when the preview's view changed.
    std::function<void(int changed)> m_released;

private:
    CDialog& m_owner;
    POINT m_last{0, 0};  // the mouse point of the last drag step
};

// A field lost the focus: 1 when its value was taken and the window is to
// show it again; nothing while the user is leaving the window.
int AreaFieldLeft(CDialog& owner, const std::function<int()>& cancelling);

// The numbers of the edits attached to a control written again in the form
// they are shown in.
void ReformatAreaEdits(CMathEdit* edits, int count);

// The fields read and checked; when a field is refused the members are shown
// again. The edits are reformatted either way. 1 when every field was taken.
int ValidateAreaFields(CDialog& owner, CMathEdit* edits, int count);

// The tool buttons of an area window and its fit button: onTool gets the
// mode of the button pressed; the rotate button only where the policy has it.
void MapAreaToolButtons(CDialog& owner, const tagAREAPOLICY& policy, const std::function<void(int mode)>& onTool,
                        const std::function<void()>& onFit);

// The members shown again: the fields and their numbers reformatted, the
// overlay laid out by layout (empty without a preview), the preview redrawn.
void RefreshAreaForm(CDialog& owner, CMathEdit* edits, int count, const std::function<void()>& layout);

// The hooks of a preview mouse for the area edit of an engine: a press begins
// the drag under it when editable says so, a captured move in area edit drags
// by the preview's world step (startLocked keeps the start height), each
// move and release shows the window again through refresh.
void BindAreaEdit(CPreviewMouse& mouse, CAreaPreview& engine, const tagAREALIMITS& limits, CVector& corner1,
                  CVector& corner2, const std::function<int()>& editable, const std::function<int()>& startLocked,
                  const std::function<void()>& refresh);

class CDataExchange;
class CPropertyPageDlg;

// The corner fields ids[0..3] (x1, y1, x2, y2) and, when count is 6, the
// start height ids[4] (corner 2 z) and the end height ids[5] (corner 1 z)
// exchanged: each against its limits first, then on saving against the
// other corner, so the first message names the field.
void ExchangeAreaCorners(CPropertyPageDlg& owner, CDataExchange* pDX, const int* ids, int count,
                         const tagAREALIMITS& limits, CVector& corner1, CVector& corner2);
