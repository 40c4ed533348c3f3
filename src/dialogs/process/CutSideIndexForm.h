#pragma once
// What the indexed cutting-side page and the indexed "Cutting Surface"
// dialog share: the model seen along the rotation axis in a preview where
// the index angle is dragged, the angle and tool-up height fields and the
// height's lower limit, the model's apex in the index direction. While the
// window exists the height is absolute (above the axis); the window's
// owner turns it back into the clearance above the largest radius.

#include <functional>
#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/process/AreaPreview.h"
#include "view/preview/PreviewVariants.h"

class CDataExchange;
class CGeometry;
class CPropertyPageDlg;

enum : int {
    IDC_INDEX_ANGLE = 1704,
    IDC_INDEX_HEIGHT_UNIT = 1743,
    IDC_INDEX_MODEL_APEX = 1744,
    IDC_INDEX_HEIGHT = 1745,
};

// Mouse modes of the angle preview.
enum IndexMouseMode : int {
    INDEX_MOUSE_NONE = -1,  // no tool button pressed yet
    INDEX_MOUSE_ANGLE = 0,
    INDEX_MOUSE_PAN = 2,
    INDEX_MOUSE_ZOOM = 3,
};

// Highest tool-up height, mm.
constexpr double INDEX_HEIGHT_LIMIT = 9999.99;

// The index angle (degrees, [0, 360), 0 towards +Z, 90 towards -Y) that
// points at (y, z) seen along the X axis; previous when the point lies on
// the axis, where no direction is defined.
double IndexAngleFromPoint(double y, double z, double previous);

// The values the window's caller fills and reads; owned by the window.
struct tagINDEXVALUES {
    double* angle;   // degrees
    double* height;  // absolute while the window exists
};

class CCutSideIndexForm {
public:
    CCutSideIndexForm(CPropertyPageDlg& owner, const tagINDEXVALUES& values);
    ~CCutSideIndexForm();

    // Set-up of the open window on the model: the radius and apex, the
    // height made absolute, the preview; 0 when the preview cannot be bound
    // (the fields then stay as they were).
    int Init(CGeometry* model);
    void Exchange(CDataExchange* pDX);
    void Mouse(MouseAction action, int id, int x, int y, unsigned flags);
    void Paint(int id);
    // Drops the capture with the window.
    void Destroy();
    // Turns the height back into the clearance above the largest radius
    // (once; nothing when Init never made it absolute).
    void MakeRelative();

    int GetMouseMode() const { return m_mouseMode; }
    double GetLargestRadius() const { return m_largestRadius; }
    double GetApexHeight() const { return m_apexHeight; }
    const CCylAngleViewScreen* Preview() const { return m_preview.get(); }

    std::function<int()> m_cancelling;  // 1 while the user is leaving
    CMathEdit m_angleEdit;
    CMathEdit m_heightEdit;

private:
    void OnToolButton(int mode);
    void OnFit();
    void OnModelApex();
    void OnChangeAngle();
    void OnKillFocusAngle();
    void OnKillFocusHeight();
    // Apex at the current angle; raises the height to it, never lowers it. 1 when raised.
    int UpdateApex();
    void TakeAngleAt(const POINT& p);
    void ReformatEdits();
    // The values written to the fields, shown without trailing zeros.
    void ShowValues();

    CPropertyPageDlg& m_owner;
    tagINDEXVALUES m_values;
    std::unique_ptr<CCylAngleViewScreen> m_preview;
    CGeometry* m_model = nullptr;  // what the preview draws; not owned
    int m_mouseMode = INDEX_MOUSE_NONE;
    double m_largestRadius = 0.0;
    double m_apexHeight = INDEX_HEIGHT_LIMIT;
    int m_absolute = 0;     // the height is absolute
    CPreviewMouse m_mouse;  // its capture only: the angle tool routes its own buttons
};
