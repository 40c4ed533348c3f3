#pragma once
// The main frame's tables: menu 128, tool bar 128, accelerator table 128,
// the status bar's panes, and where a stored window rectangle lands on the
// desktop. Texts come from the active resources when the window is built.

#include <string>
#include <vector>

#include "app/doc/DocCommands.h"

enum : int {
    // Commands of the framework that the frame shows.
    ID_FILE_OPEN = 57601,
    ID_FILE_PRINT = 57607,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_CUT = 57635,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_CONTROLLER = 103,  // shows or hides the Controller bar
    ID_INDICATOR_MODEL_SIZE = 59143,
    // The application's own commands.
    ID_HELP_CONTENTS = 32831,
    ID_PREFERENCES = 32776,
    IDR_MAINFRAME = 128,
};

enum : unsigned {
    IDS_TOOLBAR_TITLE = 158,   // "Standard"
    IDS_IDLE_MESSAGE = 57345,  // "Ready": the message pane when no prompt shows
    // Titles of the menu bar's pop-up menus.
    IDS_MENU_FILE = 21300,
    IDS_MENU_EDIT = 21301,
    IDS_MENU_VIEW = 21302,
    IDS_MENU_SET = 21303,
    IDS_MENU_OPTIONS = 21304,
    IDS_MENU_HELP = 21305,
};

// One pop-up menu of the menu bar: its title's string id and its command
// ids in order, 0 for a separator.
struct CMenuDef {
    unsigned title;
    std::vector<int> commands;
};
const std::vector<CMenuDef>& MainMenuLayout();

// Tool bar 128: command ids in button order, 0 for a separator. Button i
// (not counting separators) shows cell i of bitmap 128.
const std::vector<int>& ToolBarLayout();
constexpr int kToolBarButtonWidth = 18;
constexpr int kToolBarButtonHeight = 19;

// A menu text split into what the item shows and the shortcut it names
// ("&Cut...\tCtrl+P" -> "&Cut...", "Ctrl+P"). The shortcut is only shown:
// keys are bound by the accelerator table alone, so a text that names
// another key than the table binds (Cut shows Ctrl+P, which prints) never
// rebinds it.
struct CMenuText {
    std::string label;
    std::string shortcut;
};
CMenuText SplitMenuText(const std::string& text);
// A menu or tool-bar text as a tool tip: no '&', no shortcut, no "...".
std::string ToolTipText(const std::string& text);

// Accelerator table 128.
enum : int { kModCtrl = 1, kModShift = 2, kModAlt = 4 };
enum : int { kKeyDelete = 0x100, kKeyInsert, kKeyBack, kKeyF6 };  // letters are 'A'..'Z'
struct CAccelDef {
    int key;
    int modifiers;
    int command;
};
const std::vector<CAccelDef>& AcceleratorTable();
// The command of a key press; 0 when the table has none. While a text
// field has the focus the editing keys (Del, copy, paste, cut, undo, redo)
// stay with the field.
int FindAccelerator(int key, int modifiers, int textFieldHasFocus);

// Status bar: the message pane, then the model-size pane 59143, as wide as
// its string ("999.999 x 999.999 x 999.999 [inch]").

// Where a stored window rectangle (left, top, right, bottom) opens inside
// the desktop's work area: no larger than the area, and moved back inside
// where it reaches past an edge.
struct CWindowRect {
    int x, y, width, height;
    bool operator==(const CWindowRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
CWindowRect ClampToWorkArea(int left, int top, int right, int bottom, const CWindowRect& workArea);
