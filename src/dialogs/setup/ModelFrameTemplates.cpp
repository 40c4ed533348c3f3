// The templates of the "Modeling Form" sheet's pages, in dialog units.

#include "ui/DialogTemplate.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/ModelFrameMath.h"

namespace {

using K = ControlKind;

// Gives a page the size and child style shared by the whole sheet; the caller then fills in the
// controls. Positions below have to stay within 260 by 168 units.
CDialogTemplate Page(unsigned id, const char* caption) {
    CDialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = 260;
    t.cy = 168;
    t.style = DS_CHILD;
    return t;
}

// A label, a field and its unit label in one row.
void FieldRow(CDialogTemplate& t, int labelId, const char* label, int id, int unitId, const char* unit, int x,
              int y, unsigned style = 0) {
    // The row takes 115 units: label x to x + 44, field x + 46 to x + 90, unit x + 93 to x + 115.
    // The texts sit 2 units lower because they are 8 high beside a 12 high field, (12 - 8) / 2 =
    // 2. The style goes to all three controls, so a row is hidden or disabled as a whole.
    t.controls.push_back({labelId, K::Static, 0, label, x, y + 2, 44, 8, style});
    t.controls.push_back({id, K::Edit, 0, "", x + 46, y, 44, 12, style});
    t.controls.push_back({unitId, K::Static, 0, unit, x + 93, y + 2, 22, 8, style});
}

// The preview with its mouse tools below it.
void PreviewWithTools(CDialogTemplate& t, int withRotate) {
    // The frame ends at 137 in both directions. The buttons start at 141 and end at 159, which
    // leaves 9 units to the page's lower edge.
    t.controls.push_back({IDC_PREVIEW_FRAME, K::Frame, 0, "", 7, 7, 130, 130, 0});
    int x = 7;
    for (int id : {IDC_FRAME_TOOL_MOVE, IDC_FRAME_TOOL_ROTATE, IDC_FRAME_TOOL_PAN, IDC_FRAME_TOOL_ZOOM}) {
        // The skip comes before x advances, so a missing rotate button leaves no gap. With it the
        // tools stand at 7, 29, 51 and 73 and the fit button at 95; without it the fit button
        // moves up to 73.
        if (id == IDC_FRAME_TOOL_ROTATE && !withRotate)
            continue;
        t.controls.push_back({id, K::CheckBox, 0, "", x, 141, 20, 18, CS_PUSHLIKE});
        x += 22;
    }
    t.controls.push_back({IDC_FRAME_FIT, K::Button, 0, "", x, 141, 20, 18, 0});
}

CDialogTemplate MarginPage() {
    CDialogTemplate t = Page(IDD_FRAME_MARGIN, "Margin");
    // This assignment replaces the whole list, so it has to come before the rows are appended.
    t.controls = {
        {IDC_FRAME_AUTOMATIC, K::Radio, 0, "&Automatic", 7, 7, 60, 10, CS_GROUP},
        {IDC_FRAME_MANUAL, K::Radio, 0, "&Manual", 70, 7, 60, 10, 0},
        {IDC_FRAME_MARGIN_PICTURE, K::Picture, 0, "", 7, 22, 110, 120, 0},
        {IDC_FRAME_LEAVE_CORNER, K::CheckBox, 0, "Leave corne&r", 7, 150, 80, 10, CS_HIDDEN | CS_DISABLED},
    };
    // The upper and lower labels have ids of their own, so code can address them; the other four
    // share IDC_STATIC and cannot be told apart by id.
    const struct {
        int labelId;
        const char* label;
        int id, unit;
    } rows[] = {{IDC_STATIC, "&Left:", IDC_FRAME_MARGIN_LEFT, IDC_FRAME_UNIT_LEFT},
                {IDC_STATIC, "&Right:", IDC_FRAME_MARGIN_RIGHT, IDC_FRAME_UNIT_RIGHT},
                {IDC_STATIC, "&Front:", IDC_FRAME_MARGIN_FRONT, IDC_FRAME_UNIT_FRONT},
                {IDC_STATIC, "R&ear:", IDC_FRAME_MARGIN_REAR, IDC_FRAME_UNIT_REAR},
                {IDC_FRAME_LABEL_UPPER, "&Upper:", IDC_FRAME_MARGIN_UPPER, IDC_FRAME_UNIT_UPPER},
                {IDC_FRAME_LABEL_LOWER, "Lo&wer:", IDC_FRAME_MARGIN_LOWER, IDC_FRAME_UNIT_LOWER}};
    // Six rows 18 units apart start at 24, 42, 60, 78, 96 and 114, so the last field ends at 126.
    // At x = 125 a row ends at 240, inside the page width.
    int y = 24;
    for (const auto& row : rows) {
        FieldRow(t, row.labelId, row.label, row.id, row.unit, "mm", 125, y);
        y += 18;
    }
    return t;
}

CDialogTemplate DepthPage() {
    CDialogTemplate t = Page(IDD_FRAME_DEPTH, "Depth");
    PreviewWithTools(t, 1);
    // Left edge of the right-hand column, 8 units clear of the preview frame, which ends at 137.
    // The widest control, the 108 unit picture, then ends at 253.
    const int x = 145;
    t.controls.push_back({IDC_FRAME_TOP_BOTTOM, K::Radio, 0, "Top/Bottom", x, 7, 55, 10, CS_GROUP});
    t.controls.push_back({IDC_FRAME_FRONT_BACK, K::Radio, 0, "Front/Back", x + 57, 7, 55, 10, 0});
    t.controls.push_back({IDC_FRAME_DEPTH_PICTURE, K::Picture, 0, "", x, 20, 108, 50, 0});
    t.controls.push_back({IDC_FRAME_D1_MARK, K::Picture, 0, "", x, 76, 8, 8, 0});
    t.controls.push_back({IDC_FRAME_D1_LABEL, K::Static, 0, "Top depth [D1]:", x + 10, 76, 90, 8, 0});
    t.controls.push_back({IDC_FRAME_D1, K::Edit, 0, "", x + 10, 86, 50, 12, 0});
    t.controls.push_back({IDC_FRAME_D1_UNIT, K::Static, 0, "mm", x + 63, 88, 22, 8, 0});
    t.controls.push_back({IDC_FRAME_OVERLAP_LABEL, K::Static, 0, "&Overlap [O]:", x + 10, 102, 60, 8, 0});
    // The overlap is a static text, not a field: it is shown to the user but cannot be typed.
    t.controls.push_back({IDC_FRAME_OVERLAP, K::Static, 0, "", x + 70, 102, 28, 8, CS_RIGHT});
    t.controls.push_back({IDC_FRAME_OVERLAP_UNIT, K::Static, 0, "mm", x + 100, 102, 14, 8, 0});
    t.controls.push_back({IDC_FRAME_D2_MARK, K::Picture, 0, "", x, 114, 8, 8, 0});
    t.controls.push_back({IDC_FRAME_D2_LABEL, K::Static, 0, "Bottom depth [D2]:", x + 10, 114, 90, 8, 0});
    t.controls.push_back({IDC_FRAME_D2, K::Edit, 0, "", x + 10, 124, 50, 12, 0});
    t.controls.push_back({IDC_FRAME_D2_UNIT, K::Static, 0, "mm", x + 63, 126, 22, 8, 0});
    t.controls.push_back({IDC_FRAME_CENTER, K::Button, 0, "Center", x + 10, 143, 50, 14, 0});
    return t;
}

CDialogTemplate DepthCylPage() {
    CDialogTemplate t = Page(IDD_FRAME_DEPTH_CYL, "Depth");
    // The cylindrical page has no rotate tool, so code shared with the flat depth page must not
    // expect that button here.
    PreviewWithTools(t, 0);
    const int x = 145;
    t.controls.push_back({IDC_FRAME_CYL_MARK, K::Picture, 0, "", x, 9, 8, 8, 0});
    t.controls.push_back({IDC_FRAME_CYL_LABEL, K::Static, 0, "Depth [D]:", x + 10, 9, 60, 8, 0});
    t.controls.push_back({IDC_FRAME_CYL_DEPTH, K::Edit, 0, "", x + 10, 20, 50, 12, 0});
    t.controls.push_back({IDC_FRAME_CYL_UNIT, K::Static, 0, "mm", x + 63, 22, 22, 8, 0});
    t.controls.push_back({IDC_FRAME_CYL_MAXIMUM, K::Button, 0, "Maximum Value", x + 10, 38, 70, 14, 0});
    return t;
}

CDialogTemplate SlopePage() {
    CDialogTemplate t = Page(IDD_FRAME_SLOPE, "Slope");
    t.controls = {
        {IDC_FRAME_SLOPE_PICTURE, K::Picture, 0, "", 7, 7, 110, 100, 0},
        {IDC_FRAME_MAKE_SLOPED, K::CheckBox, 0, "Make &sloped", 125, 7, 90, 10, 0},
    };
    // The order is that of the cutting surfaces in the sheet's slope array: top, bottom, front,
    // back.
    const char* labels[FRAME_SURFACES] = {"&Top:", "&Bottom:", "&Front:", "B&ack:"};
    // Ids are computed, so their numbering must keep this pattern: label and unit ids alternate,
    // while field ids run consecutively. For the front, i = 2, the label is base + 4, the unit
    // base + 5, the field IDC_FRAME_SLOPE_TOP + 2, and the row stands at y = 60.
    for (int i = 0; i < FRAME_SURFACES; ++i)
        FieldRow(t, IDC_FRAME_SLOPE_TOP_LABEL + 2 * i, labels[i], IDC_FRAME_SLOPE_TOP + i,
                 IDC_FRAME_SLOPE_TOP_LABEL + 2 * i + 1, "deg.", 125, 24 + 18 * i);
    return t;
}

CDialogTemplate InfoPage() {
    CDialogTemplate t = Page(IDD_FRAME_INFO, "Cutting Area");
    // Each number stands beside the edge it measures. The width is below the plan picture; the
    // depth is level with that picture's middle, 43 + 4 = 7 + 40, and the height with the side
    // picture's, 125 + 4 = 104 + 25.
    t.controls = {
        {IDC_FRAME_INFO_PLAN, K::Picture, 0, "", 7, 7, 100, 80, 0},
        {IDC_FRAME_INFO_WIDTH, K::Static, 0, "", 20, 91, 50, 8, CS_RIGHT},
        {IDC_FRAME_INFO_WIDTH_UNIT, K::Static, 0, "mm", 73, 91, 22, 8, 0},
        {IDC_FRAME_INFO_DEPTH, K::Static, 0, "", 110, 43, 50, 8, CS_RIGHT},
        {IDC_FRAME_INFO_DEPTH_UNIT, K::Static, 0, "mm", 163, 43, 22, 8, 0},
        {IDC_FRAME_INFO_SIDE, K::Picture, 0, "", 7, 104, 100, 50, 0},
        {IDC_FRAME_INFO_HEIGHT, K::Static, 0, "", 110, 125, 50, 8, CS_RIGHT},
        {IDC_FRAME_INFO_HEIGHT_UNIT, K::Static, 0, "mm", 163, 125, 22, 8, 0},
    };
    const char* legend[3] = {"Model:", "Margin:", "Slope:"};
    // The three legend pictures need consecutive ids from IDC_FRAME_INFO_LEGEND. Text and picture
    // share a centre line: 9 + 4 and 6 + 7 both give 13 in the first row.
    for (int i = 0; i < 3; ++i) {
        t.controls.push_back({IDC_STATIC, K::Static, 0, legend[i], 195, 9 + 20 * i, 32, 8, 0});
        t.controls.push_back({IDC_FRAME_INFO_LEGEND + i, K::Picture, 0, "", 228, 6 + 20 * i, 16, 14, 0});
    }
    return t;
}

}  // namespace

// Can be called repeatedly: the static flag lets the first call register the five templates and
// makes later calls return at once.
void RegisterModelFrameTemplates() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterDialogTemplate(MarginPage());
    RegisterDialogTemplate(DepthPage());
    RegisterDialogTemplate(DepthCylPage());
    RegisterDialogTemplate(SlopePage());
    RegisterDialogTemplate(InfoPage());
}
