#pragma once
// What the indexed surfacing page and the indexed "Surface-level Area"
// dialog share: the part turned by the index angle in a preview with plan
// and front views on the shared area engine, the area kind, the four corner
// fields and the start and end heights measured from the rotary axis. The
// inside-modeling-form area is the rotary form's rectangle at the top of
// the turned part, with both heights at that top.

#include <functional>
#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/process/AreaPreview.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"

class CDataExchange;
class CPropertyPageDlg;

enum : int {
    IDC_SURF_INDEX_START = 1324,
    IDC_SURF_INDEX_END = 1325,
    IDC_SURF_INDEX_START_UNIT = 1330,
    IDC_SURF_INDEX_END_UNIT = 1331,
    IDC_SURF_INDEX_START_ICON = 1595,
    IDC_SURF_INDEX_END_ICON = 1596,
};

enum : unsigned {
    IDB_HEIGHT_ROWS = 352,  // 9-pixel cells on grey: start, end
};

// The values the window's caller fills and reads; owned by the window.
struct tagSURFINDEXVALUES {
    int* areaKind;     // 0 inside the modeling form, 1 specified area
    CVector* corner1;  // lower left; z the end height
    CVector* corner2;  // upper right; z the start height
};

class CSurfIndexForm {
public:
    CSurfIndexForm(CPropertyPageDlg& owner, const tagSURFINDEXVALUES& values);
    ~CSurfIndexForm();

    // Set-up of the open window; 0 when the preview cannot be bound.
    int Init();
    void Exchange(CDataExchange* pDX);
    void Mouse(MouseAction action, int id, int x, int y, unsigned flags);
    void Paint(int id);
    void Refresh();
    // OK, Back and Next: 1 when every field passes; else the fields are shown again.
    int Validate();
    void Destroy();

    // Copies of the part as it lies and of the rotary form's outline.
    void SetGeometry(const CGeometry* model, const CGeometry* form);
    // The index angle the part is turned by (the preview follows).
    void SetAngle(double degrees);
    double GetAngle() const { return m_angle; }
    // The area of the whole form at the top of the turned part.
    void SetFullArea();
    // The top of the part turned by the index angle (0 without a vertex).
    double TurnedTop() const;

    const CAreaPreview& Engine() const { return m_engine; }
    CCutAreaViewScreen* Preview() const { return m_preview.get(); }

    // The rotary form's rectangle grown by its slope up to a height; 0 without a form.
    std::function<int(double z, tagRECT2D& out)> m_formRectAt;
    std::function<int()> m_cancelling;  // 1 while the user is leaving
    CMathEdit m_edits[6];               // x1, y1, x2, y2, start, end
    tagAREALIMITS m_limits;
    double m_radius = 0.0;  // the part's largest radius about X
    CGeometry m_model;      // the part as it lies; the preview turns it
    CGeometry m_formOutline;

private:
    void OnToolButton(int mode);
    void OnFit();
    void OnAreaKind(int kind);
    void OnOrientation(int orientation);
    void OnKillFocus();
    void AddDrawObjects();
    int Editable() const { return *m_values.areaKind == 1; }

    CPropertyPageDlg& m_owner;
    tagSURFINDEXVALUES m_values;
    std::unique_ptr<CCutAreaViewScreen> m_preview;
    CAreaPreview m_engine;
    double m_angle = 0.0;  // degrees
    CPreviewMouse m_mouse;
};
