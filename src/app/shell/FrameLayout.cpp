/*
 * Holds the main frame's fixed tables and the small rules for using them. Menus, tool bar and
 * accelerators share the same command ids, so a command is added to each table where it should
 * appear. The text functions derive labels and tool tips from one menu text, while key presses are
 * looked up in the accelerator table and never in those texts.
 */
#include "app/shell/FrameLayout.h"

#include <algorithm>

const std::vector<CMenuDef>& MainMenuLayout() {
    static const std::vector<CMenuDef> menus{
        {IDS_MENU_FILE,
         {ID_FILE_OPEN, 32840, 0, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_FILE_CUT, 32774, 0, 32775, 0,
          ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}},
        {IDS_MENU_EDIT, {32782, ID_EDIT_DELETE}},
        {IDS_MENU_VIEW,
         {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_CONTROLLER, 0, 32816, 32817, 32818, 0, 32811, 32812,
          32813, 32814, 32815, 0, 32810, 32809, 0, 32824}},
        {IDS_MENU_SET,
         {32804, 32795, 0, ID_SET_NEW_PROCESS, 32796, 32799, 32807, 32800, 32801, 0, 32802, 0, 32808}},
        {IDS_MENU_OPTIONS, {32825, 32826, 32827, 32828, 0, ID_PREFERENCES}},
        {IDS_MENU_HELP, {ID_HELP_CONTENTS, 0, ID_APP_ABOUT}},
    };
    return menus;
}

// Separators don't count towards the bitmap cell: 32816 is the fourth entry but the third button,
// so it shows cell 2. A button put in the middle moves the cells of those after it.
const std::vector<int>& ToolBarLayout() {
    static const std::vector<int> buttons{ID_FILE_OPEN, ID_FILE_SAVE, 0,     32816, 32817, 32818, 0,
                                          32819,        32820,        32821, 32810, 32809, 0,     32811,
                                          32812,        32813,        32814, 32815};
    return buttons;
}

CMenuText SplitMenuText(const std::string& text) {
    const size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// The order matters: "Open(&O)..." must lose its dots first, or the key mark would not be at the
// end to be found. The result is "Open".
std::string ToolTipText(const std::string& text) {
    std::string label = SplitMenuText(text).label;
    if (label.size() >= 3 && label.compare(label.size() - 3, 3, "...") == 0)
        label.resize(label.size() - 3);
    // Languages that mark the key letter after the text ("Open(&O)") lose
    // the whole mark, not only the ampersand.
    if (label.size() >= 4 && label.compare(label.size() - 4, 2, "(&") == 0 && label.back() == ')')
        label.resize(label.size() - 4);
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    return label;
}

const std::vector<CAccelDef>& AcceleratorTable() {
    static const std::vector<CAccelDef> table{
        {'O', kModCtrl, ID_FILE_OPEN},
        {'S', kModCtrl, ID_FILE_SAVE},
        {'N', kModCtrl, ID_SET_NEW_PROCESS},
        // The menu shows Ctrl+P beside Cut, but the key prints: a key that
        // starts the machine by mistake would be worse.
        {'P', kModCtrl, ID_FILE_PRINT},
        {kKeyDelete, 0, ID_EDIT_DELETE},
        {'C', kModCtrl, ID_EDIT_COPY},
        {kKeyInsert, kModCtrl, ID_EDIT_COPY},
        {'V', kModCtrl, ID_EDIT_PASTE},
        {kKeyInsert, kModShift, ID_EDIT_PASTE},
        {'X', kModCtrl, ID_EDIT_CUT},
        {kKeyDelete, kModShift, ID_EDIT_CUT},
        {'Z', kModCtrl, ID_EDIT_UNDO},
        {kKeyBack, kModAlt, ID_EDIT_UNDO},
        {'Y', kModCtrl, ID_EDIT_REDO},
        {kKeyF6, 0, ID_NEXT_PANE},
        {kKeyF6, kModShift, ID_PREV_PANE},
    };
    return table;
}

// Letters are folded to the table's upper case; the special keys start at 0x100 and are not
// touched. Modifiers must match exactly, so Ctrl+Shift+O finds nothing.
int FindAccelerator(int key, int modifiers, int textFieldHasFocus) {
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    for (const CAccelDef& entry : AcceleratorTable()) {
        if (entry.key != key || entry.modifiers != modifiers)
            continue;
        switch (entry.command) {
            case ID_EDIT_DELETE:
            case ID_EDIT_COPY:
            case ID_EDIT_PASTE:
            case ID_EDIT_CUT:
            case ID_EDIT_UNDO:
            case ID_EDIT_REDO:
                // 0 leaves the key to the text field. Commands not listed above, such as Ctrl+S,
                // still work there.
                if (textFieldHasFocus)
                    return 0;
                break;
            default:
                break;
        }
        return entry.command;
    }
    return 0;
}

// The size is limited first because the position depends on it. In an area of 1920 x 1080 at 0,0,
// the stored 1800,100,2600,900 keeps its 800 x 800 and moves left to x = 1120, with y still 100. A
// rectangle with its edges swapped gets size 0.
CWindowRect ClampToWorkArea(int left, int top, int right, int bottom, const CWindowRect& area) {
    CWindowRect r;
    r.width = std::max(0, std::min(right - left, area.width));
    r.height = std::max(0, std::min(bottom - top, area.height));
    r.x = std::max(area.x, std::min(area.x + area.width - r.width, left));
    r.y = std::max(area.y, std::min(area.y + area.height - r.height, top));
    return r;
}
