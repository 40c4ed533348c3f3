// The built-in templates of the new-process wizard's pages and of the
// cutting-surface dialog. The pages still to be completed carry their
// prompt only.

#include "ui/DialogTemplate.h"
#include "ui/UiDefs.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "ui/PreviewFrame.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/CylAreaForm.h"
#include "dialogs/process/SurfAreaForm.h"

namespace {

// Shared by the pages; the settings dialogs take the same width but their own height. A layout
// used for both must therefore stay within 280 across and fit two different heights.
constexpr int kPageWidth = 280;
constexpr int kPageHeight = 150;

CDialogTemplate Page(unsigned id, const char* prompt) {
    CDialogTemplate t;
    t.id = id;
    t.style = DS_CHILD;
    t.cx = kPageWidth;
    t.cy = kPageHeight;
    // Assigning replaces the whole list, so callers append their controls afterwards. The prompt
    // covers y 7 to 17, and the layouts start at 18 or lower.
    t.controls = {{IDC_STATIC, ControlKind::Static, 0, prompt, 7, 7, 266, 10, 0}};
    return t;
}

// The four kinds with their icons; the picture at the right.
void AddKinds(CDialogTemplate& t, int top) {
    // The three arrays run in parallel, index i being one kind, so a new kind needs an entry in
    // each and a higher bound in both loops. Rows are 18 apart: with top 64 the radios stand at
    // 64, 82, 100 and 118, and the last ends at 128 of the page's 150.
    const int radios[] = {IDC_NEWPROC_SURFACING, IDC_NEWPROC_ROUGHING, IDC_NEWPROC_FINISHING,
                          IDC_NEWPROC_DRILLING};
    const int icons[] = {IDC_NEWPROC_TYPE_ICON1, IDC_NEWPROC_TYPE_ICON2, IDC_NEWPROC_TYPE_ICON3,
                         IDC_NEWPROC_TYPE_ICON4};
    const char* texts[] = {"&Surfacing", "&Roughing", "&Finishing", "&Drilling"};
    // The radios one after the other: they make one group.
    for (int i = 0; i < 4; ++i)
        t.controls.push_back(
            {radios[i], ControlKind::Radio, 0, texts[i], 28, top + i * 18, 90, 10, i == 0 ? CS_GROUP : 0u});
    for (int i = 0; i < 4; ++i)
        t.controls.push_back({icons[i], ControlKind::Picture, 0, "", 14, top + i * 18, 10, 10, 0});
    // Unlike the rows, the picture ignores top and keeps y 24, so it stands in the same place on
    // both type pages. It ends at 134, within the page height.
    t.controls.push_back({IDC_NEWPROC_TYPE_PICTURE, ControlKind::Picture, 0, "", 130, 24, 140, 110, 0});
}

// The four sides with their icons, the surface count and the picture.
void AddSides(CDialogTemplate& t, int top) {
    const char* texts[] = {"Top [+Z]", "Bottom [-Z]", "Front [-Y]", "Back [+Y]"};
    // The ids are counted up from IDC_CUTSIDE_TOP, so the four radio ids must be consecutive and
    // in the order of texts. The offset of 5 centres a radio 10 high on its icon, which is 20
    // high.
    for (int i = 0; i < 4; ++i)
        t.controls.push_back({IDC_CUTSIDE_TOP + i, ControlKind::Radio, 0, texts[i], 46, top + 5 + i * 26, 70,
                              10, i == 0 ? CS_GROUP : 0u});
    // The icon ids must be consecutive in the same order, or a side would stand beside another
    // side's picture.
    for (int i = 0; i < 4; ++i)
        t.controls.push_back(
            {IDC_CUTSIDE_ICON1 + i, ControlKind::Picture, 0, "", 14, top + i * 26, 27, 20, 0});
    t.controls.push_back({IDC_CUTSIDE_COUNT_ICON, ControlKind::Picture, 0, "", 130, top, 16, 16, 0});
    t.controls.push_back({IDC_CUTSIDE_COUNT_TEXT, ControlKind::Static, 0, "", 150, top + 4, 120, 10, 0});
    // The lowest control of this layout, ending at top + 102: 126 on the page with top 24, and 109
    // in the dialog, whose buttons begin at 130.
    t.controls.push_back({IDC_CUTSIDE_PICTURE, ControlKind::Picture, 0, "", 130, top + 22, 140, 80, 0});
}

// The four path types with their direction or sense, the contour options,
// the picture and the start corner.
void AddPathTypes(CDialogTemplate& t, int top) {
    // One row ties a radio to the combo that stands beside it, so the two loops below can't pair
    // them differently.
    const struct {
        int radio;
        const char* text;
        int combo;
    } rows[] = {{IDC_PATH_SCAN, "Scan Lines", IDC_PATH_SCAN_DIR},
                {IDC_PATH_UNIDIRECTIONAL, "Unidirectional", IDC_PATH_UNI_DIR},
                {IDC_PATH_CONTOUR, "Contour Lines", IDC_PATH_CONTOUR_SENSE},
                {IDC_PATH_SPIRAL, "Spiral", IDC_PATH_SPIRAL_SENSE}};
    for (int i = 0; i < 4; ++i)
        t.controls.push_back({rows[i].radio, ControlKind::Radio, 0, rows[i].text, 14, top + i * 18, 62, 10,
                              i == 0 ? CS_GROUP : 0u});
    // The combos come in a second loop to keep the four radios next to each other in the list, as
    // one group. A radio ends at x 76 and its combo starts at 80.
    for (int i = 0; i < 4; ++i)
        t.controls.push_back({rows[i].combo, ControlKind::ComboBox, 0, "", 80, top - 1 + i * 18, 70, 14, 0});
    // The radio rows end at top + 64, so the two option boxes clear them and are indented by 10.
    // They follow the spiral row although they belong to the contour type.
    t.controls.push_back(
        {IDC_PATH_OUTLINE_ONLY, ControlKind::CheckBox, 0, "&Outline Only", 24, top + 72, 70, 10, 0});
    t.controls.push_back(
        {IDC_PATH_OPTIMIZED_PITCH, ControlKind::CheckBox, 0, "Optimized &Pitch", 24, top + 84, 80, 10, 0});
    t.controls.push_back({IDC_PATH_PICTURE, ControlKind::Picture, 0, "", 160, top, 110, 60, 0});
    // The box spans x 156 to 274 and y top + 64 to top + 104. The icon and the combo added next
    // lie inside it, so moving the box means moving both.
    t.controls.push_back({IDC_PATH_CORNER_GROUP, ControlKind::GroupBox, 0, "Cutting Start Position", 156,
                          top + 64, 118, 40, 0});
    t.controls.push_back({IDC_PATH_CORNER_ICON, ControlKind::Picture, 0, "", 162, top + 76, 42, 26, 0});
    t.controls.push_back({IDC_PATH_START_CORNER, ControlKind::ComboBox, 0, "", 206, top + 80, 62, 14, 0});
}

// The material and tool, the seven rows of the condition, the picture and
// "Initialize".
void AddCutParams(CDialogTemplate& t, int top) {
    // Labels under IDC_STATIC share one id and can't be addressed singly. The condition rows below
    // give their labels and units ids of their own.
    t.controls.push_back({IDC_STATIC, ControlKind::Static, 0, "&Material:", 14, top, 40, 8, 0});
    t.controls.push_back({IDC_CUTPARAM_MATERIAL, ControlKind::Static, 0, "", 56, top, 100, 8, 0});
    t.controls.push_back({IDC_STATIC, ControlKind::Static, 0, "&Tool:", 14, top + 11, 40, 8, 0});
    t.controls.push_back({IDC_CUTPARAM_TOOL, ControlKind::Static, 0, "", 56, top + 11, 100, 8, 0});
    // The ids are written out for each row because they follow no single step: the labels run from
    // 1342 to 1347, but the last row's label is 1260. Within one template they must not collide
    // with each other or with the named ids.
    const struct {
        int icon, label;
        const char* text;
        int edit, unit;
        const char* unitText;
    } rows[] = {
        {1247, 1342, "&XY Speed:", IDC_CUTPARAM_XY_SPEED, 1248, "mm/sec"},
        {1249, 1343, "&Z Speed:", IDC_CUTPARAM_Z_SPEED, 1250, "mm/sec"},
        {1251, 1344, "&Spindle:", IDC_CUTPARAM_SPINDLE, 1252, "rpm"},
        {1253, 1345, "&Cutting-in Amount:", IDC_CUTPARAM_CUT_IN, 1254, "mm"},
        {1255, 1346, "&Path Interval:", IDC_CUTPARAM_INTERVAL, 1256, "mm"},
        {1257, 1347, "Finish &Margin:", IDC_CUTPARAM_MARGIN, 1258, "mm"},
        {1259, 1260, "Stay at hole &bottom:", IDC_CUTPARAM_STAY, 1261, "sec"},
    };
    for (int i = 0; i < 7; ++i) {
        // The last row, i = 6, starts at top + 116 and its edit ends at top + 128. That is 148 of
        // 150 on the page, and 135 in the dialog above buttons at 140, so an eighth row would fit
        // neither.
        const int y = top + 26 + i * 15;
        t.controls.push_back({rows[i].icon, ControlKind::Picture, 0, "", 14, y - 1, 12, 12, 0});
        // The label is 8 high and the edit 12, so an offset of 2 centres the text on the edit.
        t.controls.push_back({rows[i].label, ControlKind::Static, 0, rows[i].text, 28, y + 2, 72, 8, 0});
        t.controls.push_back({rows[i].edit, ControlKind::Edit, 0, "", 102, y, 50, 12, 0});
        t.controls.push_back({rows[i].unit, ControlKind::Static, 0, rows[i].unitText, 156, y + 2, 30, 8, 0});
    }
    t.controls.push_back({IDC_CUTPARAM_PICTURE, ControlKind::Picture, 0, "", 192, top, 80, 70, 0});
    // Centred under the picture: both have their middle at x 232, and the button starts 10 below
    // the picture's end.
    t.controls.push_back(
        {IDC_CUTPARAM_INITIALIZE, ControlKind::Button, 0, "&Initialize", 202, top + 80, 60, 14, 0});
}

// The tool list, the chosen tool's data, the tool changer and the runout.
void AddTool(CDialogTemplate& t, int top) {
    // Takes t by reference so that the controls go into the caller's template, and leaves out the
    // field that is 0 throughout. Style comes last because most controls here need none.
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                    unsigned style = 0) {
        t.controls.push_back({id, kind, 0, text, x, y, cx, cy, style});
    };
    add(IDC_STATIC, ControlKind::Static, "&Tool:", 14, top + 2, 24, 8);
    add(IDC_TOOL_LIST, ControlKind::ComboBox, "", 40, top, 110, 14);
    // The box runs from top + 16 to top + 108 and has to enclose the type, the material and the
    // four dimension rows. The runout row at top + 112 lies outside it.
    add(IDC_STATIC, ControlKind::GroupBox, "Tool Specifications", 7, top + 16, 160, 92);
    add(IDC_STATIC, ControlKind::Static, "Tool Type:", 14, top + 29, 70, 8);
    // Read-only, like the material and the dimension edits: they show data of the chosen tool.
    // Only the runout edit further down accepts typing.
    add(IDC_TOOL_TYPE, ControlKind::Edit, "", 86, top + 27, 70, 12, CS_READONLY);
    add(IDC_STATIC, ControlKind::Static, "Tool Material:", 14, top + 43, 70, 8);
    add(IDC_TOOL_MATERIAL, ControlKind::Edit, "", 86, top + 41, 70, 12, CS_READONLY);
    const struct {
        int label;
        const char* text;
        int edit, unit;
        const char* unitText;
    } rows[] = {
        {IDC_TOOL_DIAMETER_LABEL, "Flute Diameter [d]:", IDC_TOOL_DIAMETER, IDC_TOOL_DIAMETER_UNIT, "mm"},
        {IDC_TOOL_CORNER_RADIUS_LABEL, "Corner Radius [r]:", IDC_TOOL_CORNER_RADIUS,
         IDC_TOOL_CORNER_RADIUS_UNIT, "mm"},
        {IDC_TOOL_BLADE_WIDTH_LABEL, "Blade Width [w]:", IDC_TOOL_BLADE_WIDTH, IDC_TOOL_BLADE_WIDTH_UNIT,
         "mm"},
        {IDC_TOOL_BLADE_ANGLE_LABEL, "Blade Angle [a]:", IDC_TOOL_BLADE_ANGLE, IDC_TOOL_BLADE_ANGLE_UNIT,
         "deg."}};
    for (int i = 0; i < 4; ++i) {
        // The rows start at top + 57, 12 apart, with edits 11 high to leave a gap of 1. The fourth
        // is at top + 93 and ends at top + 104, inside the box.
        const int y = top + 57 + i * 12;
        add(rows[i].label, ControlKind::Static, rows[i].text, 14, y + 2, 70, 8);
        add(rows[i].edit, ControlKind::Edit, "", 86, y, 50, 11, CS_READONLY);
        add(rows[i].unit, ControlKind::Static, rows[i].unitText, 140, y + 2, 22, 8);
    }
    add(IDC_TOOL_PICTURE, ControlKind::Picture, "", 172, top, 100, 50);
    // Ends at top + 108, level with the specifications box at the left. Its text and list must
    // stay within these 56 units of height.
    add(IDC_TOOL_ATC_GROUP, ControlKind::GroupBox, "ATC (Auto Tool Changer)", 172, top + 52, 100, 56);
    add(IDC_TOOL_ATC_TEXT, ControlKind::Static, "Not installed", 178, top + 63, 90, 8);
    add(IDC_TOOL_ATC_LIST, ControlKind::ListBox, "", 178, top + 73, 90, 32);
    add(IDC_TOOL_RUNOUT_LABEL, ControlKind::Static, "Runout &Offset:", 14, top + 114, 70, 8);
    // The lowest control, ending at top + 124: 142 on the page with top 18, and 131 in the dialog,
    // whose buttons start at 140.
    add(IDC_TOOL_RUNOUT, ControlKind::Edit, "", 86, top + 112, 50, 12);
    add(IDC_TOOL_RUNOUT_UNIT, ControlKind::Static, "mm", 140, top + 114, 22, 8);
}

// The surfacing area: the preview with its tool buttons at the left, the
// area kind, the corners and the depth at the right.
void AddSurfArea(CDialogTemplate& t, int top) {
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                    unsigned style = 0) {
        t.controls.push_back({id, kind, 0, text, x, y, cx, cy, style});
    };
    add(IDC_PREVIEW_FRAME, ControlKind::Frame, "", 7, top, 120, 96);
    const int tools[] = {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_PAN, IDC_AREA_TOOL_ZOOM};
    // CS_PUSHLIKE makes a check box look like a button that can stay pressed, which suits a tool
    // that remains chosen.
    for (int i = 0; i < 3; ++i)
        add(tools[i], ControlKind::CheckBox, "", 7 + i * 22, top + 99, 20, 18, CS_PUSHLIKE);
    // x 73 is 7 + 3 * 22, the next place in the tool row. Fitting is a single action with no state
    // to show, hence a plain button.
    add(IDC_AREA_FIT, ControlKind::Button, "", 73, top + 99, 20, 18);
    // The layout tells the dialog from the page by t.id, so the id must be set before the layout
    // runs. RegisterTwins does that for both.
    const char* heading = t.id == IDD_SET_SURF_AREA ? "Surface-level Area" : "Surface-level area";
    add(IDC_AREA_PICTURE, ControlKind::Picture, "", 134, top, 10, 10);
    add(IDC_STATIC, ControlKind::Static, heading, 147, top + 1, 120, 8);
    add(IDC_SURF_AREA_FORM, ControlKind::Radio, "Inside modeling &form", 140, top + 12, 120, 10, CS_GROUP);
    add(IDC_SURF_AREA_SPECIFIED, ControlKind::Radio, "S&pecified area", 140, top + 24, 120, 10);
    // The two corner rows start at top + 48 and top + 62 and have to end before the depth row at
    // top + 80.
    AddAreaCorners(t, 140, 208, top + 37, top + 48, 14);
    add(IDC_DEPTH_PICTURE, ControlKind::Picture, "", 134, top + 80, 10, 10);
    add(IDC_STATIC, ControlKind::Static, "&Depth:", 147, top + 82, 30, 8);
    add(IDC_SURF_DEPTH, ControlKind::Edit, "", 180, top + 80, 40, 12);
    add(IDC_SURF_DEPTH_UNIT, ControlKind::Static, "mm", 223, top + 82, 20, 8);
    // Ends at top + 109, which is 116 in the dialog with top 7, just above the buttons at 120. The
    // tool buttons reach 124 there, but they end at x 93, well left of OK at 160.
    add(IDC_SURF_SET_Z0, ControlKind::CheckBox, "Set Z0 after surface leveling", 140, top + 99, 130, 10);
}

// The roughing and finishing area: the preview with its tool and view
// buttons at the left, "All" or "Partial", the corners, the start and end
// heights and the roughing and depth options at the right. Finishing has
// no margin-only and no cut-from-top box.
void AddCutArea(CDialogTemplate& t, int top) {
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                    unsigned style = 0) {
        t.controls.push_back({id, kind, 0, text, x, y, cx, cy, style});
    };
    // Both the page's and the dialog's id are tested, so the twins get the same boxes. Any other
    // id is laid out as finishing.
    const bool roughing = t.id == IDD_NEWPROC_ROUGH_AREA || t.id == IDD_SET_ROUGH_AREA;
    add(IDC_PREVIEW_FRAME, ControlKind::Frame, "", 7, top, 120, 96);
    const int buttons[] = {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_ROTATE, IDC_AREA_TOOL_PAN, IDC_AREA_TOOL_ZOOM};
    for (int i = 0; i < 4; ++i)
        add(buttons[i], ControlKind::CheckBox, "", 7 + i * 16, top + 99, 14, 14, CS_PUSHLIKE);
    // x 71 is 7 + 4 * 16, the fifth place in the row.
    add(IDC_AREA_FIT, ControlKind::Button, "", 71, top + 99, 14, 14);
    // Starts 22 after the fit button where the step is otherwise 16, so a gap sets the two view
    // buttons apart from the tools.
    add(IDC_AREA_VIEW_PLAN, ControlKind::CheckBox, "", 93, top + 99, 14, 14, CS_PUSHLIKE);
    add(IDC_AREA_VIEW_FRONT, ControlKind::CheckBox, "", 109, top + 99, 14, 14, CS_PUSHLIKE);

    add(IDC_AREA_PICTURE, ControlKind::Picture, "", 134, top, 10, 10);
    add(IDC_STATIC, ControlKind::Static, "Cutting Area", 147, top + 1, 120, 8);
    add(IDC_CUT_AREA_ALL, ControlKind::Radio, "&All", 140, top + 11, 50, 10, CS_GROUP);
    add(IDC_CUT_AREA_PARTIAL, ControlKind::Radio, "&Partial", 200, top + 11, 60, 10);
    AddAreaCorners(t, 140, 208, top + 23, top + 32, 13);
    add(IDC_DEPTH_PICTURE, ControlKind::Picture, "", 134, top + 59, 10, 10);
    add(IDC_STATIC, ControlKind::Static, "Depth", 147, top + 60, 120, 8);
    const struct {
        int icon;
        const char* label;
        int edit, unit;
    } heights[] = {{IDC_AREA_START_ICON, "&Start Height:", IDC_AREA_START_HEIGHT, IDC_AREA_START_UNIT},
                   {IDC_AREA_END_ICON, "&End Height:", IDC_AREA_END_HEIGHT, IDC_AREA_END_UNIT}};
    for (int i = 0; i < 2; ++i) {
        // Gives top + 70 and top + 83. The second edit ends at top + 95, leaving 2 before the box
        // at top + 97.
        const int y = top + 70 + i * 13;
        add(heights[i].icon, ControlKind::Picture, "", 140, y + 2, 9, 9);
        add(IDC_STATIC, ControlKind::Static, heights[i].label, 152, y + 2, 50, 8);
        add(heights[i].edit, ControlKind::Edit, "", 204, y, 40, 12);
        add(heights[i].unit, ControlKind::Static, "mm", 247, y + 2, 20, 8);
    }
    // Finishing leaves this line empty: the next box keeps its fixed y, so shared controls stand
    // at the same height in both layouts.
    if (roughing)
        add(IDC_AREA_CUT_FROM_TOP, ControlKind::CheckBox, "Cut from top surface of &workpiece", 140, top + 97,
            134, 10);
    add(IDC_AREA_EXTEND_DEPTH, ControlKind::CheckBox, "Ex&tend Depth Limit", 140, top + 109, 130, 10);
    // Ends at top + 131, which is 138 in the dialog, with the buttons at 140. The dialog's text
    // has an access key and the page's has none.
    if (roughing)
        add(IDC_AREA_MARGIN_ONLY, ControlKind::CheckBox,
            t.id == IDD_SET_ROUGH_AREA ? "&Margin only" : "Margin only", 140, top + 121, 80, 10);
}

// The cylindrical areas: the preview with its tool and view buttons at the
// left; at the right the area kind, the X range, the angles (roughing and
// finishing) and the heights, each group under its picture.
void AddCylArea(CDialogTemplate& t, int top) {
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                    unsigned style = 0) {
        t.controls.push_back({id, kind, 0, text, x, y, cx, cy, style});
    };
    // An id in neither test is laid out as finishing, so a new surfacing or roughing template has
    // to be added here as well as registered.
    const int surfacing = t.id == IDD_NEWPROC_SURF_CYL || t.id == IDD_SET_SURF_AREA_CYL;
    const int roughing = t.id == IDD_NEWPROC_ROUGH_AREA_CYL || t.id == IDD_SET_ROUGH_AREA_CYL;
    add(IDC_PREVIEW_FRAME, ControlKind::Frame, "", 7, top, 120, 96);
    const int buttons[] = {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_PAN,  IDC_AREA_TOOL_ZOOM,
                           IDC_AREA_FIT,       IDC_AREA_VIEW_PLAN, IDC_AREA_VIEW_FRONT};
    for (int i = 0; i < 6; ++i) {
        const ControlKind kind = buttons[i] == IDC_AREA_FIT ? ControlKind::Button : ControlKind::CheckBox;
        // The first four buttons stand at 7, 23, 39 and 55. The two view buttons restart at 79 and
        // 95, which leaves a gap of 10 after the fit button's end at 69.
        const int x = i < 4 ? 7 + i * 16 : 79 + (i - 4) * 16;
        add(buttons[i], kind, "", x, top + 99, 14, 14, kind == ControlKind::CheckBox ? CS_PUSHLIKE : 0u);
    }
    // One row: its icon, label, edit and unit.
    auto row = [&](int icon, const char* label, int edit, int unit, const char* unitText, int y) {
        // The columns are fixed, so callers choose only y. The edit is 12 high, so rows need a
        // step of at least 12; the calls below use 14 for surfacing and 13 otherwise.
        add(icon, ControlKind::Picture, "", 140, y + 1, 9, 9);
        add(IDC_STATIC, ControlKind::Static, label, 152, y + 2, 58, 8);
        add(edit, ControlKind::Edit, "", 212, y, 38, 12);
        add(unit, ControlKind::Static, unitText, 252, y + 2, 20, 8);
    };
    // The picture starts at x 134, 6 left of the row icons, so the rows read as indented under
    // their heading.
    auto heading = [&](int picture, const char* text, int y) {
        add(picture, ControlKind::Picture, "", 134, y, 10, 10);
        add(IDC_STATIC, ControlKind::Static, text, 147, y + 1, 126, 8);
    };
    if (surfacing) {
        heading(IDC_AREA_PICTURE, t.id == IDD_SET_SURF_AREA_CYL ? "Surface-level Area" : "Surface-level area",
                top);
        add(IDC_SURF_AREA_FORM, ControlKind::Radio, "Inside modeling &form", 140, top + 12, 120, 10, CS_GROUP);
        add(IDC_SURF_AREA_SPECIFIED, ControlKind::Radio, "S&pecified area", 140, top + 24, 120, 10);
        row(IDC_CYL_X_LEFT_ICON, "Left  &X:", IDC_CYL_X_LEFT, IDC_CYL_X_LEFT_UNIT, "mm", top + 37);
        row(IDC_CYL_X_RIGHT_ICON, "Right  &X:", IDC_CYL_X_RIGHT, IDC_CYL_X_RIGHT_UNIT, "mm", top + 51);
        heading(IDC_DEPTH_PICTURE, "Depth", top + 66);
        row(IDC_CYL_START_HEIGHT_ICON, "&Start Height:", IDC_CYL_START_HEIGHT, IDC_CYL_START_HEIGHT_UNIT, "mm",
            top + 78);
        row(IDC_CYL_END_HEIGHT_ICON, "&End Height:", IDC_CYL_END_HEIGHT, IDC_CYL_END_HEIGHT_UNIT, "mm",
            top + 92);
        // Ends at top + 121: 128 in the dialog, 2 above its buttons. It is wide enough to reach
        // over both of them, so it can't move down without a taller dialog.
        add(IDC_CYL_RADIUS, ControlKind::Button, "Radius of model's circumscribed circle", 134, top + 107, 139,
            14);
        // Surfacing is complete here; the choice of all or partial and the angle rows belong to
        // the other two.
        return;
    }
    add(IDC_CYL_ALL, ControlKind::Radio, "&All", 140, top, 50, 10, CS_GROUP);
    add(IDC_CYL_PARTIAL, ControlKind::Radio, "&Partial", 196, top, 60, 10);
    heading(IDC_AREA_PICTURE, "Cutting area (X-axis direction)", top + 13);
    row(IDC_CYL_X_LEFT_ICON, "&Left:", IDC_CYL_X_LEFT, IDC_CYL_X_LEFT_UNIT, "mm", top + 24);
    row(IDC_CYL_X_RIGHT_ICON, "&Right:", IDC_CYL_X_RIGHT, IDC_CYL_X_RIGHT_UNIT, "mm", top + 37);
    heading(IDC_CYL_ANGLE_PICTURE, "Cutting area (direction of rotation)", top + 51);
    // The label looks the same either way; only the access key differs, T for roughing and A for
    // finishing.
    row(IDC_CYL_START_ANGLE_ICON, roughing ? "S&tart angle:" : "Start &angle:", IDC_CYL_START_ANGLE,
        IDC_CYL_START_ANGLE_UNIT, "deg.", top + 62);
    row(IDC_CYL_END_ANGLE_ICON, "E&nd angle:", IDC_CYL_END_ANGLE, IDC_CYL_END_ANGLE_UNIT, "deg.", top + 75);
    heading(IDC_DEPTH_PICTURE, "Depth", top + 89);
    row(IDC_CYL_START_HEIGHT_ICON, "&Start Height:", IDC_CYL_START_HEIGHT, IDC_CYL_START_HEIGHT_UNIT, "mm",
        top + 100);
    // The last edit ends at top + 125: 143 on the page with top 18, and 132 in the dialog, whose
    // buttons start at 136.
    row(IDC_CYL_END_HEIGHT_ICON, "&End Height:", IDC_CYL_END_HEIGHT, IDC_CYL_END_HEIGHT_UNIT, "mm", top + 113);
}

// A page and its settings dialog from one layout: the page's controls
// below its prompt, the dialog's from its top with OK and Cancel under them.
void RegisterTwins(unsigned pageId, const char* prompt, int pageTop, unsigned dialogId, const char* caption,
                   int dialogHeight, void (*layout)(CDialogTemplate&, int)) {
    // Page() sets the id before the layout runs, which the layouts that test t.id depend on.
    CDialogTemplate page = Page(pageId, prompt);
    layout(page, pageTop);
    RegisterDialogTemplate(page);

    // A fresh template, not a copy of the page, so it has neither the prompt nor the child style.
    // Its id is also set ahead of the layout.
    CDialogTemplate dialog;
    dialog.id = dialogId;
    dialog.caption = caption;
    dialog.cx = kPageWidth;
    dialog.cy = dialogHeight;
    // Without a prompt the controls can start at 7, so they stand 11 to 17 higher than on the
    // page, depending on pageTop.
    layout(dialog, 7);
    // A height of 160 puts the buttons at 140, and 6 remain under their 14. Controls between x 160
    // and 270 must end above this line, so a taller layout needs a larger dialogHeight.
    const int buttons = dialogHeight - 20;
    dialog.controls.push_back({IDOK, ControlKind::DefButton, 0, "OK", 160, buttons, 50, 14, 0});
    dialog.controls.push_back({IDCANCEL, ControlKind::Button, 0, "Cancel", 220, buttons, 50, 14, 0});
    RegisterDialogTemplate(dialog);
}

}  // namespace

void RegisterNewProcTemplates() {
    // Each new sheet calls this function, and the flag makes later calls return at once. It is a
    // plain bool without a lock, so calls must not overlap on different threads.
    static bool done = false;
    if (done)
        return;
    done = true;

    CDialogTemplate type = Page(IDD_NEWPROC_TYPE, "Choose the type of process.");
    AddKinds(type, 28);
    RegisterDialogTemplate(type);

    CDialogTemplate typeCyl = Page(IDD_NEWPROC_TYPE_CYL, "Choose the type of process.");
    // CS_GROUP opens a group for the cylindrical and indexed radios. AddKinds sets it again on its
    // first radio, so the mode and the kind are chosen independently of each other.
    typeCyl.controls.push_back(
        {IDC_NEWPROC_CYLINDRICAL, ControlKind::Radio, 0, "Cylindrical cutting", 14, 22, 110, 10, CS_GROUP});
    typeCyl.controls.push_back(
        {IDC_NEWPROC_INDEXED, ControlKind::Radio, 0, "Indexed cutting", 14, 36, 110, 10, 0});
    // Indented to x 26 as a note to the indexed radio above it. It ends at 55, before the kinds
    // start at 64.
    typeCyl.controls.push_back(
        {IDC_STATIC, ControlKind::Static, 0, "(user-specified angle)", 26, 47, 100, 8, 0});
    AddKinds(typeCyl, 64);
    RegisterDialogTemplate(typeCyl);

    RegisterTwins(IDD_NEWPROC_CUT_SIDE, "Select the cutting surface.", 24, IDD_SET_CUT_SIDE,
                  "Cutting Surface", 150, AddSides);

    // Built with Page() alone, like the two type pages, because no settings dialog shares its
    // layout.
    CDialogTemplate name =
        Page(IDD_NEWPROC_MAKE_PATH, "Enter the process name and choose when to create the tool path.");
    name.controls.push_back({IDC_STATIC, ControlKind::Static, 0, "Process &Name:", 14, 26, 60, 8, 0});
    name.controls.push_back({IDC_NEWPROC_NAME, ControlKind::Edit, 0, "", 78, 24, 150, 12, 0});
    name.controls.push_back({IDC_STATIC, ControlKind::Static, 0,
                             "Do you want to create the tool path in addition to the setting?", 14, 50, 260,
                             8, 0});
    // Quotes the caption of the second radio below, so the two texts must change together.
    name.controls.push_back({IDC_STATIC, ControlKind::Static, 0,
                             "If you don't want to create the tool path now, click [Later].", 14, 62, 260, 8,
                             0});
    name.controls.push_back(
        {IDC_NEWPROC_RIGHT_NOW, ControlKind::Radio, 0, "Right Now", 24, 80, 80, 10, CS_GROUP});
    name.controls.push_back({IDC_NEWPROC_LATER, ControlKind::Radio, 0, "Later", 24, 94, 80, 10, 0});
    RegisterDialogTemplate(name);

    RegisterTwins(IDD_NEWPROC_PATH_TYPE, "Choose the type of tool path to create.", 24, IDD_SET_PATH_TYPE,
                  "Path Type", 150, AddPathTypes);

    RegisterTwins(IDD_NEWPROC_CUT_PARAM, "Set the cutting parameters.", 20, IDD_SET_CUT_PARAM,
                  "Cutting Parameters", 160, AddCutParams);

    RegisterTwins(IDD_NEWPROC_TOOL, "Choose the tool(blade) to use for the cutting in this process.", 18,
                  IDD_SET_TOOL, "Tool", 160, AddTool);

    RegisterTwins(IDD_NEWPROC_SURFACE, "Set the area and depth for surface leveling.", 20, IDD_SET_SURF_AREA,
                  "Surface-level Area", 140, AddSurfArea);

    // Roughing and finishing pass the same layout and sizes; AddCutArea tells them apart by id
    // alone.
    RegisterTwins(IDD_NEWPROC_ROUGH_AREA, "Set the cutting area and depth.", 20, IDD_SET_ROUGH_AREA,
                  "Cutting Area", 160, AddCutArea);
    RegisterTwins(IDD_NEWPROC_FINISH_AREA, "Set the cutting area and depth.", 20, IDD_SET_FINISH_AREA,
                  "Cutting Area", 160, AddCutArea);
    // Surfacing needs less height than the two calls after it: its layout ends at top + 121 and
    // theirs at top + 125, hence 150 against 156.
    RegisterTwins(IDD_NEWPROC_SURF_CYL, "Set the area and depth for surface leveling.", 20,
                  IDD_SET_SURF_AREA_CYL, "Surface-level Area", 150, AddCylArea);
    RegisterTwins(IDD_NEWPROC_ROUGH_AREA_CYL, "Set the cutting area and depth.", 18, IDD_SET_ROUGH_AREA_CYL,
                  "Cutting Area", 156, AddCylArea);
    RegisterTwins(IDD_NEWPROC_FINISH_AREA_CYL, "Set the cutting area and depth.", 18, IDD_SET_FINISH_AREA_CYL,
                  "Cutting Area", 156, AddCylArea);

    // Runs behind the same flag, so repeated calls of this function don't register these templates
    // again.
    RegisterIndexAndDrillTemplates();
}
