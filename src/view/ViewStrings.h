#pragma once
// Texts of the 3-D view window, by number in the string table.

enum : unsigned {
    IDS_VIEW_CANNOT_INIT_DEVICE = 22400,    // "Cannot initialize Device"
    IDS_VIEW_CANNOT_SELECT_ENGINE = 22401,  // "Cannot select DrawEngine"
    IDS_VIEW_TITLE = 22402,                 // "3DGLView", the title of its messages
    // The four panes' names.
    IDS_VIEW_PANE_PERSPECTIVE = 22403,  // "Perspective"
    IDS_VIEW_PANE_TOP = 22404,          // "Top"
    IDS_VIEW_PANE_FRONT = 22405,        // "Front"
    IDS_VIEW_PANE_SIDE = 22406,         // "Side"
};
