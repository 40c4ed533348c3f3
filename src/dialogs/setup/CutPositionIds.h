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
};

// Registers the templates of the cutting-position dialogs (once).
void RegisterCutPositionTemplates();
