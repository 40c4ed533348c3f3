#pragma once
// What the drill holes page and the "Hole Location and Depth" dialog share:
// the hole list with its current hole, the four fields of that hole, the
// limits from the current machine, the preview from above where holes are
// picked and dragged, New and Delete. The window owns one and forwards its
// set-up, exchange, mouse and paint.

#include <functional>
#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/HoleProperty.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"
#include "view/preview/PreviewVariants.h"

class CDataExchange;
class CPropertyPageDlg;

enum : int {
    IDC_DRILL_DELETE = 1100,
    IDC_DRILL_DEPTH_UNIT = 1165,
    IDC_DRILL_DEPTH = 1215,
    IDC_DRILL_X = 1616,
    IDC_DRILL_Y = 1617,
    IDC_DRILL_Z = 1618,
    IDC_DRILL_NEW = 1621,
    IDC_DRILL_POSITION_PICTURE = 1623,
    IDC_DRILL_DEPTH_PICTURE = 1624,
    IDC_DRILL_Y_UNIT = 1625,
    IDC_DRILL_Z_UNIT = 1626,
    IDC_DRILL_X_UNIT = 1627,
};

enum : unsigned {
    IDB_DRILL_POSITION = 359,
    IDB_DRILL_DEPTH = 360,
    IDC_HOLE_CURSOR = 389,  // over a hole in hole edit
};

// Mouse modes of the hole preview (the preview's own mode beside them).
enum DrillMouseMode : int {
    DRILL_MOUSE_HOLE = 0,
    DRILL_MOUSE_PAN = 2,
    DRILL_MOUSE_ZOOM = 3,
};

// Pixel reach of a hole's square around its projected centre: picking from
// -4 to +5 (right and bottom excluded), the cursor one pixel less.
constexpr int HOLE_PICK_LOW = 4;
constexpr int HOLE_PICK_HIGH = 5;
constexpr int HOLE_CURSOR_HIGH = 4;

class CDrillForm {
public:
    // page: the wizard's page (Delete may take the last hole).
    CDrillForm(CPropertyPageDlg& owner, CHoleArray& holes, int page);
    ~CDrillForm();

    // Set-up of the open window: pictures, icons, the preview (0 when it
    // cannot be bound), the fields and the machine's limits. The drawn
    // geometries are set before with SetGeometry.
    int Init();
    void Exchange(CDataExchange* pDX);
    void Mouse(MouseAction action, int id, int x, int y, unsigned flags);
    void Paint(int id);
    void Destroy();
    // Shows the values, reformats the fields, redraws the preview.
    void Refresh();

    // Copies of the part as shown and of the form's outline; the preview
    // draws the part first, then the outline when it has anything drawable.
    void SetGeometry(const CGeometry* side, const CGeometry* form);
    // Turns the preview about X (indexed work).
    void SetRotation(double degrees);
    // The hole list emptied: no current hole, zeros, pan.
    void ClearHoles();
    // The hole i becomes current and fills the fields' values (-1: none, zeros).
    void SelectHole(int index);
    void SetMouseMode(int mode);

    int GetCurrentHole() const { return m_currentHole; }
    int GetMouseMode() const { return m_mouseMode; }
    const CVector& GetLowerLimits() const { return m_lower; }
    const CVector& GetUpperLimits() const { return m_upper; }
    CHoleViewScreen* Preview() const { return m_preview.get(); }
    // The dialog point of a hole's projected centre.
    POINT HolePoint(int index) const;

    std::function<int()> m_cancelling;  // 1 while the user is leaving
    CMathEdit m_edits[4];               // X, Y, Z, depth
    CGeometry m_sideGeometry;
    CGeometry m_formGeometry;

private:
    void OnNew();
    void OnDelete();
    void OnToolButton(int mode);
    void OnFit();
    void OnKillFocus();
    void ReformatEdits();
    void AddDrawObjects();
    // The first hole whose square of lo..hi pixels holds the dialog point; -1 none.
    int HoleAt(const POINT& p, int high) const;
    // Moves the current hole in X and Y, inside the limits.
    void DragHole(const tagTVECTOR<float>& d);

    CPropertyPageDlg& m_owner;
    CHoleArray& m_holes;
    int m_page;
    std::unique_ptr<CHoleViewScreen> m_preview;
    int m_mouseMode = DRILL_MOUSE_PAN;
    int m_currentHole = -1;
    CVector m_position;  // editing copy of the current hole
    double m_depth = 0.0;
    CVector m_workArea;
    CVector m_lower;
    CVector m_upper{1.0, 1.0, 1.0};
    CPreviewMouse m_mouse;
};
