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
    // Legend pictures of the previews and the pages' pictures.
    IDC_CUTPOS_LEGEND_MODEL = 1590,
    IDC_CUTPOS_LEGEND_MARGIN = 1591,
    IDC_CUTPOS_LEGEND_SLOPE = 1592,
    IDC_CUTPOS_LEGEND_MACHINE_ORIGIN = 1032,
    IDC_CUTPOS_LEGEND_MODEL_ORIGIN = 1050,
    IDC_CUTPOS_LEGEND_CUT_AREA = 1034,
    IDC_CUTPOS_MARK_TOOL_POSITION = 1031,
    IDC_CUTPOS_LEGEND_TOOL_POSITION = 1035,
    IDC_CUTPOS_Z_PICTURE = 1671,
    // "Z Direction": unit labels of the depth, the tool-up height and the
    // workpiece height.
    IDC_CUTPOS_UNIT_DEPTH = 1076,
    IDC_CUTPOS_UNIT_TOOL_UP = 1074,
    IDC_CUTPOS_UNIT_WORK_HEIGHT = 1078,
    // The rotary wizard and the cylindrical dialog.
    IDC_CUTPOS_WORK_PICTURE = 1145,
    IDC_CUTPOS_WORK_MARK_X = 1153,
    IDC_CUTPOS_WORK_MARK_Y = 1293,
    IDC_CUTPOS_WORK_MARK_Z = 1294,
    IDC_CUTPOS_UNIT_WORK_X = 1154,
    IDC_CUTPOS_UNIT_WORK_Y = 1155,
    IDC_CUTPOS_UNIT_WORK_Z = 1152,
    IDC_CUTPOS_UNIT_MODEL_SIZE_X = 1156,
    IDC_CUTPOS_UNIT_MODEL_SIZE_Y = 1157,
    IDC_CUTPOS_UNIT_MODEL_SIZE_Z = 1158,
    IDC_CUTPOS_MODEL_SIZE_X = 1682,
    IDC_CUTPOS_MODEL_SIZE_Y = 1683,
    IDC_CUTPOS_MODEL_SIZE_Z = 1684,
    IDC_CUTPOS_ORIGIN_PICTURE = 1680,
    IDC_CUTPOS_ROTARY_VIEW_PICTURE = 1069,
    IDC_CUTPOS_HEIGHT_PICTURE = 1681,
    IDC_CUTPOS_DEPTH_PICTURE = 1163,
    IDC_CUTPOS_LEGEND_WORKPIECE = 1673,
    IDC_CUTPOS_LEGEND_REFERENCE = 1674,
    IDC_CUTPOS_UNIT_UPPER_DEPTH = 1165,
    IDC_CUTPOS_UNIT_UPPER_HEIGHT = 1676,
    IDC_CUTPOS_TOOL_UP_PICTURE = 1513,
    IDC_CUTPOS_UNIT_TOOL_UP_ROTARY = 1124,
    IDC_CUTPOS_CIRCUMSCRIBED_RADIUS = 1724,
    // Pictures of the "X and Y Directions" page: the head beside the tool
    // position, the pointers to the movement unit and from the picker, the
    // picker's points on the model.
    IDC_CUTPOS_HEAD_PICTURE = 1069,
    IDC_CUTPOS_MOVE_UNIT_POINTER = 1677,
    IDC_CUTPOS_PICK_POINTER = 1057,
    IDC_CUTPOS_PICK_PICTURE = 1059,
};

// Pictures and cursors of the "X and Y Directions" page.
enum : unsigned {
    IDB_CUTPOS_TOOLS = 331,
    IDB_CUTPOS_MOVED_STATE = 379,  // cell 0 not moved, cell 1 at the tool position
    IDB_CUTPOS_FIT = 387,
    IDB_CUTPOS_PICKER = 397,
    IDB_CUTPOS_HEAD = 381,          // 28-pixel cell on teal
    IDB_CUTPOS_POINTER = 388,       // 7-pixel cell
    IDB_CUTPOS_PICK_POINTS = 399,   // 47-pixel cell on teal
    IDC_CURSOR_MOVE_MODEL = 332,
    IDC_CURSOR_MOVE_HEAD = 389,
    IDB_CUTPOS_LEGEND = 386,  // cells: 0 model, 1 margin, 2 slope, 3 cutting area, 5 model origin,
                              // 6 reference point, 7 and 8 machine origin (top, front)
    IDB_CUTPOS_Z_PICTURE = 384,
};

// Pictures of the rotary wizard and the cylindrical dialog.
enum : unsigned {
    IDB_CUTPOS_WORK_SIZE = 186,  // cell by rotary-axis kind (1, 2)
    IDB_CUTPOS_ORIGIN = 193,     // cell by origin code (0..4)
    IDB_CUTPOS_HEIGHT = 194,
    IDB_CUTPOS_MARK = 254,
    IDB_CUTPOS_ROTARY_VIEW = 385,  // 0 left, 1 centre, 2 right edge
    IDB_CUTPOS_UPPER_DEPTH = 319,
    IDB_CUTPOS_TOOL_UP = 326,
    IDB_CUTPOS_TOOL_UP_CYL = 464,
};

// Registers the templates of the cutting-position dialogs (once).
void RegisterCutPositionTemplates();
// Register the pages' own templates (once each).
void RegisterXYCutPositionTemplate();
void RegisterZCutPositionTemplate();
void RegisterRotaryCutPositionTemplates();
