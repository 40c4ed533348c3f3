#pragma once
// The mechanics every cutting-area page and dialog shares around its preview:
// the tool mode and its buttons, the plan or front orientation, the hit
// rectangles of the area, its corner handles and the two height bands, the
// drag rules with their clamps and the cursor over each part. The window
// keeps its fields and its exchange; this object knows only the corners it
// is handed and the preview it draws into.

#include "dialogs/process/AreaDlgDefs.h"
#include "geometry/Vector.h"
#include "view/preview/PreviewVariants.h"

class CDialog;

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
