// The built-in templates of the indexed cutting-side, drill holes and
// indexed surfacing pages and of their settings dialogs: the preview with
// its tool buttons at the left, the fields at the right.

#include "ui/DialogTemplate.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/CutSideIndexForm.h"
#include "dialogs/process/DrillForm.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "dialogs/process/SurfAreaForm.h"
#include "dialogs/process/SurfIndexForm.h"

namespace {

constexpr int kWidth = 280;
constexpr int kPageHeight = 150;
constexpr int kButtonSize = 14;

using Layout = void (*)(CDialogTemplate&, int);

// Controls keep the order of the calls. A label is added just before its edit, the order in which
// Windows lets the label's & key reach the field.
void Add(CDialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
         unsigned style = 0) {
    t.controls.push_back({id, kind, 0, text, x, y, cx, cy, style});
}

// The preview and, under it, the tool buttons given (push-like check
// boxes) and the fit button.
void AddPreview(CDialogTemplate& t, int top, int cx, int cy, std::initializer_list<int> tools,
                std::initializer_list<int> views = {}) {
    Add(t, IDC_PREVIEW_FRAME, ControlKind::Frame, "", 7, top, cx, cy);
    // With three tools the buttons stand at 7, 23 and 39, the fit button at 55 and the view
    // buttons at 75 and 91. The step of 16 leaves a gap of 2 between buttons; the 20 after the fit
    // button leaves 6 and sets the views apart.
    int x = 7;
    for (int id : tools) {
        Add(t, id, ControlKind::CheckBox, "", x, top + cy + 3, kButtonSize, kButtonSize, CS_PUSHLIKE);
        x += 16;
    }
    // A plain button, since fitting is a single action; the check boxes beside it can stay pressed
    // to show the current mode.
    Add(t, IDC_AREA_FIT, ControlKind::Button, "", x, top + cy + 3, kButtonSize, kButtonSize);
    x += 20;
    for (int id : views) {
        Add(t, id, ControlKind::CheckBox, "", x, top + cy + 3, kButtonSize, kButtonSize, CS_PUSHLIKE);
        x += 16;
    }
}

// The preview and its button row end at top + 117. In the dialog, where top is 7, that is 124,
// just above the OK row at 130, so there is little room to grow downwards.
void AddIndexAngle(CDialogTemplate& t, int top) {
    AddPreview(t, top, 150, 100, {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_PAN, IDC_AREA_TOOL_ZOOM});
    Add(t, IDC_STATIC, ControlKind::Static, "&Angle:", 166, top + 10, 40, 8);
    Add(t, IDC_INDEX_ANGLE, ControlKind::Edit, "", 176, top + 21, 50, 12);
    Add(t, IDC_STATIC, ControlKind::Static, "deg.", 230, top + 23, 20, 8);
    Add(t, IDC_STATIC, ControlKind::Static, "Tool-up &Height (During Cutting):", 166, top + 44, 110, 8);
    Add(t, IDC_INDEX_HEIGHT, ControlKind::Edit, "", 176, top + 55, 50, 12);
    Add(t, IDC_INDEX_HEIGHT_UNIT, ControlKind::Static, "mm", 230, top + 57, 20, 8);
    Add(t, IDC_INDEX_MODEL_APEX, ControlKind::Button, "Model Apex", 176, top + 72, 60, 14);
}

// Page and dialog get the same control ids from this layout, which lets CDrillForm bind to either
// window without knowing which one it serves.
void AddHoles(CDialogTemplate& t, int top) {
    AddPreview(t, top, 150, 100, {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_PAN, IDC_AREA_TOOL_ZOOM});
    Add(t, IDC_DRILL_NEW, ControlKind::Button, "New", 166, top, 48, 14);
    Add(t, IDC_DRILL_DELETE, ControlKind::Button, "Delete", 220, top, 48, 14);
    Add(t, IDC_DRILL_POSITION_PICTURE, ControlKind::Picture, "", 166, top + 20, 10, 10);
    Add(t, IDC_STATIC, ControlKind::Static, "Position", 179, top + 21, 60, 8);
    const struct {
        const char* label;
        int edit, unit;
    } rows[] = {{"&X:", IDC_DRILL_X, IDC_DRILL_X_UNIT},
                {"&Y:", IDC_DRILL_Y, IDC_DRILL_Y_UNIT},
                {"&Z:", IDC_DRILL_Z, IDC_DRILL_Z_UNIT}};
    // On the page, where top is 20, the edits stand at 53, 67 and 81. Labels and units sit 2
    // lower, which centres their height of 8 on an edit of 12.
    for (int i = 0; i < 3; ++i) {
        const int y = top + 33 + i * 14;
        Add(t, IDC_STATIC, ControlKind::Static, rows[i].label, 172, y + 2, 12, 8);
        Add(t, rows[i].edit, ControlKind::Edit, "", 186, y, 50, 12);
        // The text "mm" is a start value: CDrillForm::Init replaces it with the unit in use.
        Add(t, rows[i].unit, ControlKind::Static, "mm", 240, y + 2, 20, 8);
    }
    Add(t, IDC_DRILL_DEPTH_PICTURE, ControlKind::Picture, "", 166, top + 78, 10, 10);
    Add(t, IDC_STATIC, ControlKind::Static, "Depth", 179, top + 79, 60, 8);
    Add(t, IDC_STATIC, ControlKind::Static, "&D:", 172, top + 93, 12, 8);
    Add(t, IDC_DRILL_DEPTH, ControlKind::Edit, "", 186, top + 91, 50, 12);
    Add(t, IDC_DRILL_DEPTH_UNIT, ControlKind::Static, "mm", 240, top + 93, 20, 8);
}

// The preview is 124 wide here instead of 150, because the fields start at 138 to make room for
// two columns of corners.
void AddSurfIndex(CDialogTemplate& t, int top) {
    AddPreview(t, top, 124, 96, {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_PAN, IDC_AREA_TOOL_ZOOM},
               {IDC_AREA_VIEW_PLAN, IDC_AREA_VIEW_FRONT});
    Add(t, IDC_AREA_PICTURE, ControlKind::Picture, "", 138, top, 10, 10);
    Add(t, IDC_STATIC, ControlKind::Static, "Surface-level area", 151, top + 1, 120, 8);
    // CS_GROUP on the first radio button opens the group, and the second joins it by following
    // directly. A control placed between them would need care to keep the two exclusive.
    Add(t, IDC_SURF_AREA_FORM, ControlKind::Radio, "Inside modeling &form", 144, top + 12, 120, 10, CS_GROUP);
    Add(t, IDC_SURF_AREA_SPECIFIED, ControlKind::Radio, "S&pecified area", 144, top + 23, 120, 10);
    AddAreaCorners(t, 144, 210, top + 35, top + 45, 14);
    Add(t, IDC_DEPTH_PICTURE, ControlKind::Picture, "", 138, top + 76, 10, 10);
    Add(t, IDC_STATIC, ControlKind::Static, "Depth", 151, top + 77, 60, 8);
    const struct {
        int icon;
        const char* label;
        int edit, unit;
    } heights[] = {
        {IDC_SURF_INDEX_START_ICON, "&Start Height:", IDC_SURF_INDEX_START, IDC_SURF_INDEX_START_UNIT},
        {IDC_SURF_INDEX_END_ICON, "&End Height:", IDC_SURF_INDEX_END, IDC_SURF_INDEX_END_UNIT}};
    // The two rows start at top + 88 and top + 102, so the last edit ends at top + 114, which is
    // 121 in the dialog and clear of its buttons.
    for (int i = 0; i < 2; ++i) {
        const int y = top + 88 + i * 14;
        Add(t, heights[i].icon, ControlKind::Picture, "", 144, y + 1, 9, 9);
        Add(t, IDC_STATIC, ControlKind::Static, heights[i].label, 156, y + 2, 50, 8);
        Add(t, heights[i].edit, ControlKind::Edit, "", 208, y, 40, 12);
        Add(t, heights[i].unit, ControlKind::Static, "mm", 251, y + 2, 20, 8);
    }
}

// Builds a wizard page and a settings dialog from one layout, so a change to the layout shows in
// both. The page starts it at 20, below the prompt; the dialog has no prompt, starts it at 7 and
// uses the height gained for OK and Cancel.
void RegisterPair(unsigned pageId, const char* prompt, unsigned dialogId, const char* caption,
                  int dialogHeight, Layout layout) {
    CDialogTemplate page;
    page.id = pageId;
    page.style = DS_CHILD;
    page.cx = kWidth;
    page.cy = kPageHeight;
    // This assignment replaces the whole list, so it must come before the layout, which appends to
    // it.
    page.controls = {{IDC_STATIC, ControlKind::Static, 0, prompt, 7, 7, 266, 10, 0}};
    layout(page, 20);
    RegisterDialogTemplate(page);

    CDialogTemplate dialog;
    dialog.id = dialogId;
    dialog.caption = caption;
    dialog.cx = kWidth;
    dialog.cy = dialogHeight;
    layout(dialog, 7);
    // A height of 150 puts the buttons at 130, and with their height of 14 leaves 6 below them.
    const int buttons = dialogHeight - 20;
    Add(dialog, IDOK, ControlKind::DefButton, "OK", 160, buttons, 50, 14);
    Add(dialog, IDCANCEL, ControlKind::Button, "Cancel", 220, buttons, 50, 14);
    RegisterDialogTemplate(dialog);
}

}  // namespace

// Takes its positions from the caller, so templates with other column places can use it too. A
// column is 65 wide, from the label to the end of the unit, so right must be at least that far
// from left; the surfacing layout has 144 and 210.
void AddAreaCorners(CDialogTemplate& t, int left, int right, int labelY, int rowY, int rowStep) {
    Add(t, IDC_AREA_LOWER_LEFT, ControlKind::Static, "Lower left", left, labelY, 60, 8);
    Add(t, IDC_AREA_UPPER_RIGHT, ControlKind::Static, "Upper right", right, labelY, 60, 8);
    const struct {
        int x;
        int edit, unit;
    } corners[] = {{left, IDC_AREA_X1, IDC_AREA_X1_UNIT},
                   {left, IDC_AREA_Y1, IDC_AREA_Y1_UNIT},
                   {right, IDC_AREA_X2, IDC_AREA_X2_UNIT},
                   {right, IDC_AREA_Y2, IDC_AREA_Y2_UNIT}};
    for (int i = 0; i < 4; ++i) {
        const int x = corners[i].x;
        // An even index is an X row and an odd one the Y row below it. With rowY 65 and rowStep
        // 14, both corners have X at 65 and Y at 79.
        const int y = rowY + (i % 2) * rowStep;
        Add(t, IDC_STATIC, ControlKind::Static, i % 2 ? "&Y:" : "&X:", x, y + 2, 10, 8);
        Add(t, corners[i].edit, ControlKind::Edit, "", x + 11, y, 36, 12);
        Add(t, corners[i].unit, ControlKind::Static, "mm", x + 49, y + 2, 16, 8);
    }
}

// The dialogs are as high as the pages, 150, although they also carry buttons: their layouts start
// 13 higher.
void RegisterIndexAndDrillTemplates() {
    RegisterPair(IDD_NEWPROC_CUT_SIDE_INDEX, "Specify the angle of the cutting surface.",
                 IDD_SET_CUT_SIDE_INDEX, "Cutting Surface", 150, AddIndexAngle);
    RegisterPair(IDD_NEWPROC_DRILL, "Set hole location and depth.", IDD_SET_DRILL, "Hole Location and Depth",
                 150, AddHoles);
    RegisterPair(IDD_NEWPROC_SURF_INDEX, "Set the area and depth for surface leveling.",
                 IDD_SET_SURF_AREA_INDEX, "Surface-level Area", 150, AddSurfIndex);
}
