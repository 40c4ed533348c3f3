#pragma once
// What the roughing and finishing area pages and their "Cutting Area"
// dialogs share: the preview with its engine (plan view for the area, front
// view for the start and end heights), the six numeric fields, "All" or
// "Partial", the depth-limit extension and, for roughing, the cut-from-top
// and margin-only flags. The window owns one, fills the whole area and the
// limits it derives from its form, and forwards set-up, exchange, commands,
// mouse and paint.

#include <functional>
#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/process/AreaPreview.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"

class CDataExchange;
class CPropertyPageDlg;

enum : int {
    IDC_CUT_AREA_ALL = 1523,      // radio "&All"
    IDC_CUT_AREA_PARTIAL = 1524,  // radio "&Partial"
    IDC_AREA_START_HEIGHT = 1324,
    IDC_AREA_END_HEIGHT = 1325,
    IDC_AREA_START_UNIT = 1330,
    IDC_AREA_END_UNIT = 1331,
    IDC_AREA_MARGIN_ONLY = 1336,  // check "Margin only", never shown
    IDC_AREA_START_ICON = 1595,
    IDC_AREA_END_ICON = 1596,
    IDC_AREA_CUT_FROM_TOP = 1662,  // check "Cut from top surface of &workpiece"
    IDC_AREA_EXTEND_DEPTH = 1691,  // check "Ex&tend Depth Limit"
};

enum : unsigned {
    IDB_HEIGHT_MARKS = 352,  // 9-pixel cells on grey: start height, end height
};

// The values the window's caller fills and reads; owned by the window.
// Finishing has no margin-only and no cut-from-top flag (null).
struct tagCUTAREAVALUES {
    int* partial;  // 0 all, 1 partial
    int* extendDepthLimit;
    CVector* corner1;  // lower left; z = end height
    CVector* corner2;  // upper right; z = start height
    int* marginOnly = nullptr;
    int* cutFromTop = nullptr;
};

// The whole area of the form: its plan rectangle and the end and start
// heights "All" resets to.
struct tagCUTAREAFULL {
    tagRECT2D rect;
    double bottom = 0.0;
    double top = 0.0;
};

class CCutAreaForm {
public:
    // page: the wizard's page (draws the part first and starts in pan).
    CCutAreaForm(CPropertyPageDlg& owner, const tagCUTAREAVALUES& values, int page);
    ~CCutAreaForm();

    // Set-up of the open window after the owner filled the whole area, the
    // limits and the flags below; 0 when the preview cannot be bound.
    int Init();
    void Exchange(CDataExchange* pDX);
    void Mouse(MouseAction action, int id, int x, int y, unsigned flags);
    void Paint(int id);
    // Shows the values, reformats the fields, redraws the preview.
    void Refresh();
    // OK, Back and Next: 1 when every field passes; else the fields are shown again.
    int Validate();
    void Destroy();

    // The corners of the whole area; the minimum height back to the depth limit.
    void SetFullArea();
    // The minimum height the extension gives; the end height lifted to it.
    // 1 when the end height moved.
    int ApplyExtension();
    // Copies of what the preview draws; the form outline only when it has
    // something to draw. A new set replaces the old one in the preview.
    void SetGeometry(const CGeometry* side, const CGeometry* form);
    // Indexed work: the part as turned by the index angle.
    void SetRotationX(double degrees);
    void FitView();

    const CAreaPreview& Engine() const { return m_engine; }
    int IsRoughing() const { return m_values.cutFromTop ? 1 : 0; }
    // 1 while the start height is the workpiece top.
    int StartLocked() const { return m_values.cutFromTop && *m_values.cutFromTop ? 1 : 0; }

    std::unique_ptr<CCutAreaViewScreen> m_preview;
    CMathEdit m_edits[6];  // x1, y1, x2, y2, start height, end height
    tagAREALIMITS m_limits;
    tagCUTAREAFULL m_full;
    double m_depthLimit = 0.0;          // lowest end height without the extension
    double m_toolDiameter = 0.0;        // 0 for a tool the library does not know
    double m_workTop = 0.0;             // start height of cut-from-top
    double m_rotationX = 0.0;           // degrees, indexed work
    int m_indexed = 0;                  // indexed work: no extension
    int m_hideCutFromTop = 0;           // no rotary unit, or one cutting surface
    CGeometry m_sideGeometry;           // what the preview draws of the part
    CGeometry m_formOutline;            // copy of the form's display geometry
    std::function<int()> m_cancelling;  // 1 while the user is leaving

private:
    void OnToolButton(int mode);
    void OnFit();
    void OnOrientation(int orientation);
    void OnAll();
    void OnPartial();
    void OnMarginOnly();
    void OnCutFromTop();
    void OnExtend();
    void OnKillFocus();
    void AddDrawObjects();
    int Editable() const { return *m_values.partial == 1; }
    int HasRotaryUnit() const;

    CCutAreaForm(const CCutAreaForm&) = delete;
    CCutAreaForm& operator=(const CCutAreaForm&) = delete;

    CAreaPreview m_engine;
    CPropertyPageDlg& m_owner;
    tagCUTAREAVALUES m_values;
    int m_page;
    CPreviewMouse m_mouse;
};

// Largest z of the geometry's meshes turned about X by degrees: the top of
// the part in indexed work; 0 without a vertex.
double RotatedTop(const CGeometry& g, double degrees);
