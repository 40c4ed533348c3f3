// The templates of the model sheet's pages, in dialog units.

#include "ui/DialogTemplate.h"
#include "ui/UiDefs.h"
#include "dialogs/setup/SetupDialogIds.h"

namespace {

// Builds the page's template by value. Code reaches the three unit labels as IDC_MODEL_UNIT_X + i
// and the six face buttons as IDC_MODEL_TOP_1 + code - 1, so neither run of ids may be reordered
// or broken up.
CDialogTemplate SizePage() {
    CDialogTemplate t;
    // This must be the id that CModelSizePage hands to its base class, as the id is what ties the
    // page to this template.
    t.id = IDD_MODEL_SIZE;
    t.caption = "Size and Orientation";
    // The page leaves a margin of 7 units: groups 236 wide make 7 + 236 + 7 = 250, and the lowest
    // group ends at 121 + 104 = 225, which gives 232 with the margin. A taller group needs a
    // larger cy.
    t.cx = 250;
    t.cy = 232;
    t.style = DS_CHILD;
    // Each row gives the id, the kind, a zero, the text, then x, y, width, height and style.
    // CS_GROUP stands on the first radio button of a set, here Length and the first face, so that
    // the two sets stay independent. A label with a mnemonic comes directly before its edit field,
    // the order Windows dialogs use to pass the focus on. IDC_STATIC serves for texts that no code
    // looks up.
    t.controls = {
        {IDC_STATIC, ControlKind::GroupBox, 0, "Model Size", 7, 7, 236, 76, 0},
        {IDC_MODEL_LENGTH, ControlKind::Radio, 0, "Length", 15, 19, 50, 10, CS_GROUP},
        {IDC_MODEL_SCALE, ControlKind::Radio, 0, "Scale", 70, 19, 50, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&X:", 15, 36, 10, 8, 0},
        {IDC_MODEL_SIZE_X, ControlKind::Edit, 0, "", 27, 34, 50, 12, 0},
        {IDC_MODEL_UNIT_X, ControlKind::Static, 0, "mm", 80, 36, 20, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Y:", 15, 51, 10, 8, 0},
        {IDC_MODEL_SIZE_Y, ControlKind::Edit, 0, "", 27, 49, 50, 12, 0},
        {IDC_MODEL_UNIT_X + 1, ControlKind::Static, 0, "mm", 80, 51, 20, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Z:", 15, 66, 10, 8, 0},
        {IDC_MODEL_SIZE_Z, ControlKind::Edit, 0, "", 27, 64, 50, 12, 0},
        {IDC_MODEL_UNIT_X + 2, ControlKind::Static, 0, "mm", 80, 66, 20, 8, 0},
        {IDC_MODEL_RATIO_ICON, ControlKind::Picture, 0, "", 102, 45, 15, 14, 0},
        {IDC_MODEL_KEEP_RATIO, ControlKind::CheckBox, 0, "Keep XYZ r&atio", 125, 36, 110, 10, 0},
        {IDC_MODEL_FULL_SCALE, ControlKind::Button, 0, "1/1 Scale", 125, 58, 60, 14, 0},
        {IDC_MODEL_CURVE_GROUP, ControlKind::GroupBox, 0, "Curve &Reproduction", 7, 87, 236, 30, 0},
        {IDC_MODEL_CURVE_CHANGE, ControlKind::Button, 0, "&Change...", 15, 98, 60, 14, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Orientation", 7, 121, 236, 104, 0},
        {IDC_MODEL_PREVIEW, ControlKind::Frame, 0, "", 15, 133, 100, 84, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Selected Top Surface", 125, 124, 110, 8, 0},
        // The six faces around their picture: top and back above it, left
        // and right beside it, front and bottom below it.
        {IDC_MODEL_TOP_1, ControlKind::Radio, 0, "", 166, 135, 10, 10, CS_GROUP},
        {IDC_MODEL_TOP_1 + 1, ControlKind::Radio, 0, "", 166, 187, 10, 10, 0},
        {IDC_MODEL_TOP_1 + 2, ControlKind::Radio, 0, "", 150, 187, 10, 10, 0},
        {IDC_MODEL_TOP_1 + 3, ControlKind::Radio, 0, "", 182, 135, 10, 10, 0},
        {IDC_MODEL_TOP_1 + 4, ControlKind::Radio, 0, "", 134, 161, 10, 10, 0},
        {IDC_MODEL_TOP_1 + 5, ControlKind::Radio, 0, "", 204, 161, 10, 10, 0},
        {IDC_MODEL_ORIENT_PICTURE, ControlKind::Picture, 0, "", 147, 146, 52, 40, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Rotate", 125, 206, 24, 8, 0},
        {IDC_MODEL_ROTATE_Z, ControlKind::ComboBox, 0, "", 151, 204, 34, 13, 0},
        {IDC_STATIC, ControlKind::Static, 0, "degrees around Z axis", 187, 202, 54, 18, 0},
    };
    return t;
}

// The fixed rows hold only the text and the picture; the loop then adds the ten radio buttons,
// whose ids are IDC_MODEL_ORIGIN_0 plus the origin code.
CDialogTemplate OriginPage() {
    CDialogTemplate t;
    t.id = IDD_MODEL_ORIGIN;
    t.caption = "Origin";
    t.cx = 250;
    t.cy = 120;
    t.style = DS_CHILD;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Select the origin on the top of the model.", 7, 7, 236, 8, 0},
        {IDC_MODEL_ORIGIN_PICTURE, ControlKind::Picture, 0, "", 60, 30, 114, 56, 0},
    };
    // The five points stand on the picture (placed when the page opens);
    // the codes 5..9 exist only in older data and are never offered.
    for (int code = 0; code < 10; ++code) {
        // Code 0 opens the radio group, codes 1 to 4 get no style, and codes 5 to 9 are hidden and
        // disabled. For example, code 7 yields CS_HIDDEN | CS_DISABLED.
        const unsigned style = (code == 0 ? CS_GROUP : 0u) | (code >= 5 ? CS_HIDDEN | CS_DISABLED : 0u);
        // All ten buttons start at the same spot, 7, 100, below the picture, which ends at y = 30
        // + 56 = 86. These coordinates are therefore not the places the user sees.
        t.controls.push_back({IDC_MODEL_ORIGIN_0 + code, ControlKind::Radio, 0, "", 7, 100, 10, 10, style});
    }
    return t;
}

// The combo box is left empty here; CModelWorkCoordPage::OnInitDialog fills it with its six
// entries.
CDialogTemplate WorkCoordPage() {
    CDialogTemplate t;
    t.id = IDD_MODEL_WORKCOORD;
    t.caption = "Workpiece Coordinate System";
    t.cx = 250;
    t.cy = 60;
    t.style = DS_CHILD;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "&Workpiece coordinate system:", 7, 9, 110, 8, 0},
        {IDC_MODEL_WORKCOORD, ControlKind::ComboBox, 0, "", 120, 7, 50, 13, 0},
    };
    return t;
}

// Has the same caption as the plain origin page, so only the dialog id tells the two templates
// apart. IDC_MODEL_PREVIEW also occurs on the size page, which works because a control id has to
// be unique only within its own dialog.
CDialogTemplate OrgCylPage() {
    CDialogTemplate t;
    t.id = IDD_MODEL_ORG_CYL;
    t.caption = "Origin";
    t.cx = 260;
    t.cy = 168;
    t.style = DS_CHILD;
    // The tool and view switches are push-like check boxes because they have a state to show,
    // while the fit button is a plain button without one. The offset labels and units have ids of
    // their own, unlike the IDC_STATIC text, so that code can address them.
    t.controls = {
        {IDC_MODEL_PREVIEW, ControlKind::Frame, 0, "", 7, 7, 150, 130, 0},
        {IDC_MODEL_TOOL_MOVE, ControlKind::CheckBox, 0, "", 7, 141, 20, 18, CS_PUSHLIKE},
        {IDC_MODEL_TOOL_PAN, ControlKind::CheckBox, 0, "", 29, 141, 20, 18, CS_PUSHLIKE},
        {IDC_MODEL_TOOL_ZOOM, ControlKind::CheckBox, 0, "", 51, 141, 20, 18, CS_PUSHLIKE},
        {IDC_MODEL_FIT, ControlKind::Button, 0, "", 73, 141, 20, 18, 0},
        {IDC_MODEL_VIEW_FRONT, ControlKind::CheckBox, 0, "", 115, 141, 20, 18, CS_PUSHLIKE},
        {IDC_MODEL_VIEW_SIDE, ControlKind::CheckBox, 0, "", 137, 141, 20, 18, CS_PUSHLIKE},
        {IDC_MODEL_CENTER_PICTURE, ControlKind::Picture, 0, "", 165, 7, 40, 30, 0},
        {IDC_MODEL_CENTER_LABEL, ControlKind::Static, 0, "Offset from model center", 165, 40, 90, 8, 0},
        {IDC_MODEL_OFFSET_Y_LABEL, ControlKind::Static, 0, "&Y:", 165, 55, 10, 8, 0},
        {IDC_MODEL_OFFSET_Y, ControlKind::Edit, 0, "", 177, 53, 50, 12, 0},
        {IDC_MODEL_OFFSET_Y_UNIT, ControlKind::Static, 0, "mm", 230, 55, 22, 8, 0},
        {IDC_MODEL_OFFSET_Z_LABEL, ControlKind::Static, 0, "&Z:", 165, 71, 10, 8, 0},
        {IDC_MODEL_OFFSET_Z, ControlKind::Edit, 0, "", 177, 69, 50, 12, 0},
        {IDC_MODEL_OFFSET_Z_UNIT, ControlKind::Static, 0, "mm", 230, 71, 22, 8, 0},
        {IDC_MODEL_XORIGIN_PICTURE, ControlKind::Picture, 0, "", 165, 88, 40, 30, 0},
        {IDC_STATIC, ControlKind::Static, 0, "X-axis Origin", 165, 121, 90, 8, 0},
        {IDC_MODEL_X_LEFT, ControlKind::Radio, 0, "&Left edge", 165, 133, 85, 10, CS_GROUP},
        {IDC_MODEL_X_CENTER, ControlKind::Radio, 0, "&Center", 165, 145, 85, 10, 0},
        {IDC_MODEL_X_RIGHT, ControlKind::Radio, 0, "&Right edge", 165, 157, 85, 10, 0},
    };
    return t;
}

}  // namespace

// Called from the constructors of the size page and the work coordinate page, so it has to bear
// repeated calls: the first one registers all four templates and the later ones return at once.
void RegisterModelDialogTemplates() {
    static bool done = false;
    if (done)
        return;
    // Set ahead of the registrations, so that a call nested in one of them would return instead of
    // registering again.
    done = true;
    RegisterDialogTemplate(SizePage());
    RegisterDialogTemplate(OriginPage());
    RegisterDialogTemplate(WorkCoordPage());
    RegisterDialogTemplate(OrgCylPage());
}
