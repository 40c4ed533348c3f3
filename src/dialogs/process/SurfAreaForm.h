#pragma once
// What the surfacing area page and the "Surface-level Area" dialog share:
// the preview with its engine, the five numeric fields, the area kind, the
// depth (corner 1 z = minus the depth) and the set-Z0 check box. The window
// owns one and forwards its set-up, exchange, commands, mouse and paint.

#include <functional>
#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/process/AreaPreview.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"

class CDataExchange;
class CPropertyPageDlg;

enum : int {
    IDC_SURF_AREA_FORM = 1209,       // radio "Inside modeling &form"
    IDC_SURF_AREA_SPECIFIED = 1210,  // radio "S&pecified area"
    IDC_SURF_DEPTH = 1215,
    IDC_SURF_SET_Z0 = 1216,
    IDC_AREA_PICTURE = 1222,
    IDC_DEPTH_PICTURE = 1224,
    IDC_AREA_X1 = 1320,
    IDC_AREA_Y1 = 1321,
    IDC_AREA_X2 = 1322,
    IDC_AREA_Y2 = 1323,
    IDC_AREA_X1_UNIT = 1492,
    IDC_AREA_Y1_UNIT = 1493,
    IDC_AREA_X2_UNIT = 1326,
    IDC_AREA_Y2_UNIT = 1328,
    IDC_SURF_DEPTH_UNIT = 1165,
    IDC_AREA_LOWER_LEFT = 1503,
    IDC_AREA_UPPER_RIGHT = 1441,
};

enum : unsigned {
    IDB_AREA_TOOLS = 331,  // 18-pixel cells: edit, rotate, pan, zoom, fit, plan, front
    IDB_AREA_HEADING = 233,
    IDB_DEPTH_HEADING = 231,
};

// The values the window's caller fills and reads; owned by the window.
struct tagSURFAREAVALUES {
    int* areaKind;  // 0 inside the form, 1 specified
    int* setZ0;
    CVector* corner1;
    CVector* corner2;
};

class CSurfAreaForm {
public:
    // page: the wizard's page (keeps the depth when the form is chosen again).
    CSurfAreaForm(CPropertyPageDlg& owner, const tagSURFAREAVALUES& values, int page);
    ~CSurfAreaForm();

    // Set-up of the open window; 0 when the preview cannot be bound.
    int Init();
    void Exchange(CDataExchange* pDX);
    void Mouse(MouseAction action, int id, int x, int y, unsigned flags);
    void Paint(int id);
    // Shows the values, reformats the fields, redraws the preview.
    void Refresh();
    // OK, Back and Next: 1 when every field passes; else the fields are shown again.
    int Validate();
    // Drops the capture with the window.
    void Destroy();
    // The area of a new page: the form's slope rectangle at depth 0.
    void SetFullArea();
    // Copies of the side's part and form outline for the preview.
    void SetGeometry(const CGeometry* side, const CGeometry* form);

    const CAreaPreview& Engine() const { return m_engine; }
    std::unique_ptr<CCutAreaViewScreen> m_preview;
    CAreaPreview m_engine;
    CMathEdit m_edits[5];  // x1, y1, x2, y2, depth
    tagAREALIMITS m_limits;
    tagRECT2D m_slopeRect;              // of the side's modeling form
    CGeometry m_sideGeometry;           // what the preview draws of the part
    CGeometry m_formOutline;            // copy of the form's display geometry
    int m_optionHidesZ0 = 0;            // NC-code option or a rotary unit
    std::function<int()> m_cancelling;  // 1 while the user is leaving

private:
    void OnToolButton(int mode);
    void OnFit();
    void OnAreaKind(int kind);
    void OnSetZ0();
    void OnKillFocus();
    void ReformatEdits();
    void AddDrawObjects();
    int Editable() const { return *m_values.areaKind == 1; }

    CPropertyPageDlg& m_owner;
    tagSURFAREAVALUES m_values;
    int m_page;
    CPreviewMouse m_mouse;
};
