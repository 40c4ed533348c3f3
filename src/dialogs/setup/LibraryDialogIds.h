#pragma once
// Template, control and message ids of the library dialogs: machine
// selection, magazine setup, tool and material registration and the
// cutting-parameter dialogs.

#include "ui/UiStrings.h"  // the unit labels

enum : unsigned {
    IDD_SEL_MACHINE = 166,
    IDD_SET_MAGAZINE = 301,
    IDD_REG_CUTPARAM = 288,
    IDD_LOAD_CUTPARAM = 335,
    IDD_REG_TOOL = 284,
    IDD_REG_MATERIAL = 286,
};

// Messages.
enum : unsigned {
    IDS_PRINTER_PROCESSING = 179,  // "Processing"
    IDS_PRINTER_READY = 180,       // "Ready"
    IDS_NO_DRIVER_INFO = 3008,     // "Can't get driver information."
    IDS_SAME_TOOL_SET = 3031,      // "The same tool is already set."
    IDS_EQUIPMENT_CHANGED = 3052,  // processes will be deleted; Yes/No
    IDS_SPEC_TOOL_TYPE = 309,        // "Tool Type"
    IDS_SPEC_FLUTE_DIAMETER = 311,   // "Flute Diameter"
    IDS_SPEC_TOOL_DIAMETER = 313,    // "Tool Diameter" (conical tools)
    IDS_UNREGISTERED_PARAMS = 3036,  // "Unregistered cutting parameters in settings.\nOK?"
    IDS_COPY_OF = 174,               // "Copy of "
    IDS_NEW_TOOL = 175,              // "New tool"
    IDS_NEW_MATERIAL = 176,          // "New material"
    IDS_FLUTE_DIAMETER_LABEL = 312,  // "Flute Diameter [d]:"
    IDS_TOOL_DIAMETER_LABEL = 314,   // "Tool Diameter [d]:"
    IDS_BAD_NAME_CHARS = 3010,
    IDS_MATERIAL_NAME_TAKEN = 3041,
    IDS_TOOL_NAME_TAKEN = 3042,
    IDS_INTERVAL_CHANGED = 3043,
    IDS_DRILL_TYPE_CHANGE = 3044,
    IDS_NAME_TOO_LONG = 22200,
    IDS_MATERIAL_COPY_REFUSED = 22201,
    IDS_NO_SPINDLE_UNIT = 22202,
};

// "Machine Selection".
enum : int {
    IDC_SEL_PRINTER_TYPE = 1014,
    IDC_SEL_PRINTER_STATUS = 1016,
    IDC_SEL_PRINTER_WHERE = 1017,
    IDC_SEL_PRINTER_COMMENT = 1018,
    IDC_SEL_PRINTER = 1019,
    IDC_SEL_MODEL = 1020,
    IDC_SEL_QPL1 = 1044,
    IDC_SEL_NC = 1045,
    IDC_SEL_SPINDLE = 1046,
    IDC_SEL_ROTARY = 1048,
    IDC_SEL_ATC = 1049,
    IDC_SEL_ROTARY_CHECK = 1314,
    IDC_SEL_ATC_CHECK = 1315,
    IDC_SEL_SPINDLE_LABEL = 1316,
    IDC_SEL_STOCKS = 1641,
    IDC_SEL_STOCKS_LABEL = 1642,
    // The fixed "QPL-1" shown in place of the command-set radios outside
    // the Japanese resources.
    IDC_SEL_QPL1_TEXT = 1643,
};

// "Magazine Setup": eight rows, row n (1..8) of check box, tool list,
// tool data text and offset list.
enum : int {
    IDC_MAG_ROW_CHECK = 1455,   // + n
    IDC_MAG_ROW_TOOL = 1463,    // + n
    IDC_MAG_ROW_SPEC = 1471,    // + n
    IDC_MAG_ROW_OFFSET = 1479,  // + n
    IDC_MAG_HEAD_NO = 1646,
    IDC_MAG_HEAD_OFFSET = 1647,
    IDC_MAG_HEAD_TOOL = 1648,
    IDC_MAG_HEAD_SPEC = 1649,
    kMagazineRows = 8,
};

// "Register Cutting Parameters": the grid of four columns (surfacing,
// roughing, finishing, drilling) by seven values; the edit of value v in
// column c is IDC_REG_GRID + 7 * c + v.
enum : int {
    IDC_REG_GRID = 1410,
    kGridColumns = 4,
    kGridValues = 7,  // XY speed, Z speed, spindle, cutting-in, interval, margin, stay
    IDC_REG_IMPORT = 1438,
    IDC_REG_DELETE = 1439,
    IDC_REG_TOOL_SPEC = 1440,
    IDC_REG_MATERIAL = 1403,
    IDC_REG_TOOL = 1404,
    IDC_REG_SET = 1529,
    IDC_REG_REGISTER = 1530,
    IDC_REG_STATE_ICON = 1531,
    IDC_REG_PICTURE = 1545,
    IDC_REG_UNIT_CUTIN = 1254,
    IDC_REG_UNIT_INTERVAL = 1256,
    IDC_REG_UNIT_MARGIN = 1258,
    IDC_REG_COLUMN_ICON = 1405,  // .. 1408, the icon of column c is 1405 + c
};

// The pictures of the cutting-parameter dialogs.
enum : unsigned {
    IDB_CUTPARAM_ROW_ICONS = 244,   // 18-pixel cells, one per value
    IDB_CUTPARAM_KIND_ICONS = 247,  // 15-pixel cells, one per column
    IDB_CUTPARAM_STATES = 334,      // 36-pixel cells: built-in, user-defined, none
    IDB_CUTPARAM_SECTION = 336,     // what the grid's values mean, in one section
};

// "Import Cutting Parameters".
enum : int {
    IDC_LOAD_REGISTERED = 1532,
    IDC_LOAD_INTERPOLATED = 1533,
    IDC_LOAD_MATERIAL1 = 1534,
    IDC_LOAD_TOOL1 = 1535,
    IDC_LOAD_MATERIAL2 = 1537,
    IDC_LOAD_TOOL2 = 1538,
    IDC_LOAD_STATE1 = 1540,
    IDC_LOAD_GROUP2 = 1541,
    IDC_LOAD_MATERIAL2_LABEL = 1542,
    IDC_LOAD_TOOL2_LABEL = 1543,
    IDC_LOAD_STATE2 = 1544,
    IDC_LOAD_SPEC1 = 1663,
    IDC_LOAD_SPEC2 = 1664,
};

// "Add/Remove Material".
enum : int {
    IDC_MAT_TOOLS = 1401,
    IDC_MAT_NAME = 1402,
    IDC_MAT_NEW = 1397,
    IDC_MAT_COPY = 1398,
    IDC_MAT_DELETE = 1399,
    IDC_LIB_CUTPARAMS = 1400,  // "Cutting Parameters..." of both registration dialogs
    IDC_MAT_LIST = 1517,
};

// "Add/Remove Tool".
enum : int {
    IDC_TOOL_LIST = 1372,
    IDC_TOOL_NAME = 1373,
    IDC_TOOL_TYPE = 1379,
    IDC_TOOL_MATERIAL = 1380,
    IDC_TOOL_TYPE_TEXT = 1374,      // shown in place of the type list for built-in tools
    IDC_TOOL_MATERIAL_TEXT = 1378,  // the same for the tool material
    IDC_TOOL_DIAMETER_LABEL = 1377,
    IDC_TOOL_DIAMETER = 1381,
    IDC_TOOL_RADIUS_LABEL = 1339,
    IDC_TOOL_RADIUS = 1383,
    IDC_TOOL_RADIUS_UNIT = 1388,
    IDC_TOOL_WIDTH_LABEL = 1340,
    IDC_TOOL_WIDTH = 1384,
    IDC_TOOL_WIDTH_UNIT = 1389,
    IDC_TOOL_ANGLE_LABEL = 1341,
    IDC_TOOL_ANGLE = 1385,
    IDC_TOOL_ANGLE_UNIT = 1390,
    IDC_TOOL_DIAMETER_UNIT = 1386,
    IDC_TOOL_MATERIALS = 1391,
    IDC_TOOL_NEW = 1392,
    IDC_TOOL_COPY = 1393,
    IDC_TOOL_DELETE = 1394,
    IDC_TOOL_PICTURE = 1510,
    IDC_TOOL_OFFSET = 1643,
    IDC_TOOL_OFFSET_LABEL = 1644,
};
