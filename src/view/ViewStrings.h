#pragma once
// Texts of the 3-D view window, by number in the string table.

enum : unsigned {
    IDS_VIEW_CANNOT_INIT_DEVICE = 22400,    // "Cannot initialize Device"
    IDS_VIEW_CANNOT_SELECT_ENGINE = 22401,  // "Cannot select DrawEngine"
    IDS_VIEW_TITLE = 22402,                 // "3DGLView", the title of its messages
};
