#pragma once
// Dialog templates: what a dialog's window holds, by control number, in
// dialog units. Both hosts build their windows from them (the headless host
// a map of control states, the wx host real controls at the same places), so
// a dialog's logic finds the same ids whichever host runs it. Subsystems
// register their templates once at start-up (and tests before use).

#include <map>
#include <string>
#include <vector>

enum class ControlKind {
    Static,     // text label
    Edit,       // single-line edit field
    Button,     // push button
    DefButton,  // default push button (Enter)
    CheckBox,
    Radio,
    GroupBox,
    ListBox,
    ComboBox,  // drop-down list
    Progress,  // progress bar
    Picture,   // static picture, filled by resource number
    Frame,     // placeholder rectangle (previews paint into it)
};

// Control styles.
enum : unsigned {
    CS_READONLY = 0x0001,  // edit: read-only
    CS_DISABLED = 0x0002,
    CS_HIDDEN = 0x0004,
    CS_CENTER = 0x0008,    // static text centred
    CS_RIGHT = 0x0010,     // static text right-aligned
    CS_GROUP = 0x0020,     // first radio button of a group
    CS_PUSHLIKE = 0x0040,  // check box drawn as a button that stays pressed
};

// Dialog styles.
enum : unsigned {
    DS_CAPTION = 0x0001,
    DS_SYSMENU = 0x0002,  // system menu and close box
    DS_VISIBLE = 0x0004,  // shown as soon as created (modeless windows)
    DS_CHILD = 0x0008,    // a property page
};

struct CDialogControl {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    unsigned textId = 0;  // string-table id of the text; 0 = use text
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    unsigned style = 0;
};

struct CDialogTemplate {
    unsigned id = 0;
    unsigned captionId = 0;  // string-table id of the caption; 0 = use caption
    std::string caption;
    int cx = 0, cy = 0;  // dialog units
    unsigned style = DS_CAPTION | DS_SYSMENU;
    std::vector<CDialogControl> controls;

    // The control of id, null when the template has none.
    const CDialogControl* FindControl(int controlId) const;
    // Caption and control texts with string-table ids resolved.
    std::string CaptionText() const;
    static std::string ControlText(const CDialogControl& control);
};

// Registers (or replaces) a built-in template.
void RegisterDialogTemplate(const CDialogTemplate& dialogTemplate);
// The template of id: the active language's own when it has one, else the
// built-in one; null when neither exists.
const CDialogTemplate* FindDialogTemplate(unsigned id);
// The registered (built-in) template of id, whatever language is active.
const CDialogTemplate* FindBuiltInDialogTemplate(unsigned id);
// The ids of the registered templates, ascending.
std::vector<unsigned> BuiltInDialogTemplateIds();

// Templates of the active language that replace built-in ones of the same
// id (not owned; null for none). Set at start-up before any window exists.
void SetDialogTemplateOverrides(const std::map<unsigned, CDialogTemplate>* overrides);
