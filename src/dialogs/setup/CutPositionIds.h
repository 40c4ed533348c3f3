#pragma once
// Template, string and control ids of the cutting-position sheets and the
// cylindrical tool-up height dialog.

enum : unsigned {
    IDS_CUT_POSITION_SETUP = 354,  // "Cutting-position Setup"
    IDD_XY_CUT_POSITION = 356,
    IDD_Z_CUT_POSITION = 358,
    IDD_WORK_SIZE = 367,
    IDD_CUT_POSITION_0 = 372,
    IDD_CUT_POSITION_90 = 374,
    IDD_UPPER_DEPTH = 375,
    IDD_TOOL_UP_HEIGHT = 376,
    IDD_TOOL_UP_HEIGHT_CYL = 460,
};

enum : int {
    IDC_CUTPOS_RAISE_TOOL = 1055,
    IDC_CUTPOS_SPINDLE = 1056,
    IDC_CUTPOS_MOVE_UNIT = 1027,
    IDC_CUTPOS_MODEL_X = 1028,
    IDC_CUTPOS_MODEL_Y = 1029,
    IDC_CUTPOS_PROCESS = 1033,
    IDC_CUTPOS_TOOL_X = 1036,
    IDC_CUTPOS_TOOL_Y = 1037,
    IDC_CUTPOS_TOOL_UP = 1073,
    IDC_CUTPOS_WORK_X = 1146,
    IDC_CUTPOS_WORK_Y = 1147,
    IDC_CUTPOS_WORK_Z = 1148,
    IDC_CUTPOS_STEP_X = 1159,
    IDC_CUTPOS_STEP_Y = 1160,
    IDC_CUTPOS_STEP_Z = 1161,
    IDC_CUTPOS_DEPTH = 1164,
    IDC_CUTPOS_TOOL_UP_ROTARY = 1514,
    IDC_CUTPOS_WORK_HEIGHT = 1675,
    // "X and Y Directions": hidden buttons over the arrow picture that only
    // give the arrows' hit rectangles.
    IDC_CUTPOS_ARROW_YPLUS = 1021,
    IDC_CUTPOS_ARROW_YMINUS = 1022,
    IDC_CUTPOS_ARROW_XPLUS = 1023,
    IDC_CUTPOS_ARROW_XMINUS = 1024,
    IDC_CUTPOS_FIT = 1030,
    IDC_CUTPOS_MOVE = 1042,
    IDC_CUTPOS_PICK_POSITION = 1058,
    IDC_CUTPOS_MOVE_UNIT_LABEL = 1685,
    IDC_CUTPOS_MOVE_UNIT_UNIT = 1068,
    IDC_CUTPOS_MOVED_STATE = 1678,
    IDC_CUTPOS_TOOL_EDIT = 1495,
    IDC_CUTPOS_TOOL_PAN = 1497,
    IDC_CUTPOS_TOOL_ZOOM = 1498,
    IDC_CUTPOS_TOOL_RESET = 1499,
    IDC_CUTPOS_UNIT_TOOL_X = 1039,
    IDC_CUTPOS_UNIT_TOOL_Y = 1040,
    IDC_CUTPOS_UNIT_MODEL_X = 1070,
    IDC_CUTPOS_UNIT_MODEL_Y = 1071,
};

// Pictures and cursors of the "X and Y Directions" page.
enum : unsigned {
    IDB_CUTPOS_TOOLS = 331,
    IDB_CUTPOS_MOVED_STATE = 379,  // cell 0 not moved, cell 1 at the tool position
    IDB_CUTPOS_FIT = 387,
    IDB_CUTPOS_PICKER = 397,
    IDC_CURSOR_MOVE_MODEL = 332,
    IDC_CURSOR_MOVE_HEAD = 389,
};

// Registers the templates of the cutting-position dialogs (once).
void RegisterCutPositionTemplates();
// Registers the "X and Y Directions" page's own template (once).
void RegisterXYCutPositionTemplate();
