#pragma once
// What the cutting-area dialogs share: the tool modes of their previews, the
// view orientation, the drag kinds and the hit rectangles in client pixels.

class CMachineInfo;

enum AreaToolMode : int {
    AREA_TOOL_EDIT = 0,
    AREA_TOOL_ROTATE = 1,
    AREA_TOOL_PAN = 2,
    AREA_TOOL_ZOOM = 3,
};

enum AreaViewOrientation : int {
    AREA_VIEW_PLAN = 0,
    AREA_VIEW_FRONT = 1,
};

enum AreaDragKind : int {
    AREA_DRAG_NONE = 0,
    AREA_DRAG_LOWER_LEFT = 1,
    AREA_DRAG_UPPER_RIGHT = 2,
    AREA_DRAG_WHOLE = 3,
    AREA_DRAG_START_HEIGHT = 4,
    AREA_DRAG_END_HEIGHT = 5,
};

// A pixel rectangle of the preview; right and bottom inclusive.
struct tagHITRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The library manager of the application context in force, null without one.
CMachineInfo* ContextMachineInfo();
