#pragma once
// Control and text numbers of the new-process wizard's pages and of the
// cutting-surface dialog. The templates, the language bundles and the
// handlers all use them, so they must not change.

#include "ui/UiStrings.h"  // the unit labels

enum : int {
    // Process type pages.
    IDC_NEWPROC_SURFACING = 1094,
    IDC_NEWPROC_ROUGHING = 1095,
    IDC_NEWPROC_FINISHING = 1096,
    IDC_NEWPROC_DRILLING = 1097,
    IDC_NEWPROC_TYPE_PICTURE = 1176,
    IDC_NEWPROC_TYPE_ICON1 = 1271,
    IDC_NEWPROC_TYPE_ICON2 = 1272,
    IDC_NEWPROC_TYPE_ICON3 = 1273,
    IDC_NEWPROC_TYPE_ICON4 = 1275,
    IDC_NEWPROC_CYLINDRICAL = 1235,
    IDC_NEWPROC_INDEXED = 1718,
    // Cutting side page and dialog: radio 1193 + side, icon 1199 + side.
    IDC_CUTSIDE_TOP = 1194,
    IDC_CUTSIDE_BOTTOM = 1195,
    IDC_CUTSIDE_FRONT = 1196,
    IDC_CUTSIDE_BACK = 1197,
    IDC_CUTSIDE_LAST_COMMAND = 1199,  // end of the radios' command range
    IDC_CUTSIDE_ICON1 = 1200,
    IDC_CUTSIDE_ICON4 = 1203,
    IDC_CUTSIDE_COUNT_ICON = 1206,
    IDC_CUTSIDE_COUNT_TEXT = 1207,
    IDC_CUTSIDE_PICTURE = 1221,
    // Name page.
    IDC_NEWPROC_RIGHT_NOW = 1236,
    IDC_NEWPROC_LATER = 1237,
    IDC_NEWPROC_NAME = 1238,
    // Path type page and dialog.
    IDC_PATH_SCAN = 1225,
    IDC_PATH_UNIDIRECTIONAL = 1226,
    IDC_PATH_CONTOUR = 1227,
    IDC_PATH_SPIRAL = 1228,
    IDC_PATH_CONTOUR_SENSE = 1229,
    IDC_PATH_SPIRAL_SENSE = 1230,
    IDC_PATH_SCAN_DIR = 1231,
    IDC_PATH_UNI_DIR = 1232,
    IDC_PATH_CORNER_ICON = 1233,
    IDC_PATH_START_CORNER = 1234,
    IDC_PATH_PICTURE = 1511,
    IDC_PATH_OPTIMIZED_PITCH = 1665,
    IDC_PATH_OUTLINE_ONLY = 1666,
    IDC_PATH_CORNER_GROUP = 1726,
    // Cutting parameter page and dialog.
    IDC_CUTPARAM_MATERIAL = 1135,
    IDC_CUTPARAM_TOOL = 1136,
    IDC_CUTPARAM_INITIALIZE = 1239,
    IDC_CUTPARAM_XY_SPEED = 1240,
    IDC_CUTPARAM_Z_SPEED = 1241,
    IDC_CUTPARAM_SPINDLE = 1242,
    IDC_CUTPARAM_CUT_IN = 1243,
    IDC_CUTPARAM_INTERVAL = 1244,
    IDC_CUTPARAM_MARGIN = 1245,
    IDC_CUTPARAM_STAY = 1246,
    IDC_CUTPARAM_PICTURE = 1526,
    // Tool page and dialog.
    IDC_TOOL_LIST = 1177,
    IDC_TOOL_ATC_TEXT = 1179,
    IDC_TOOL_ATC_LIST = 1180,
    IDC_TOOL_TYPE = 1181,
    IDC_TOOL_MATERIAL = 1182,
    IDC_TOOL_DIAMETER = 1183,
    IDC_TOOL_CORNER_RADIUS = 1186,
    IDC_TOOL_BLADE_ANGLE = 1187,
    IDC_TOOL_BLADE_WIDTH = 1188,
    IDC_TOOL_DIAMETER_UNIT = 1189,
    IDC_TOOL_CORNER_RADIUS_UNIT = 1191,
    IDC_TOOL_BLADE_WIDTH_UNIT = 1192,
    IDC_TOOL_BLADE_ANGLE_UNIT = 1193,
    IDC_TOOL_ATC_GROUP = 1338,
    IDC_TOOL_CORNER_RADIUS_LABEL = 1339,
    IDC_TOOL_BLADE_WIDTH_LABEL = 1340,
    IDC_TOOL_BLADE_ANGLE_LABEL = 1341,
    IDC_TOOL_DIAMETER_LABEL = 1377,
    IDC_TOOL_PICTURE = 1510,
    IDC_TOOL_RUNOUT_LABEL = 1519,
    IDC_TOOL_RUNOUT = 1520,
    IDC_TOOL_RUNOUT_UNIT = 1521,
};

enum : unsigned {
    IDS_KIND_SURFACING = 134,
    IDS_KIND_ROUGHING = 135,
    IDS_KIND_FINISHING = 136,
    IDS_KIND_DRILLING = 137,
    IDS_SURFACE_COUNT = 138,  // "Number of cutting surfaces: %1"
    IDS_KIND_OTHER = 157,     // "New Process"
    IDS_CORNER_LOWER_LEFT = 140,
    IDS_CORNER_LOWER_RIGHT = 141,
    IDS_CORNER_UPPER_LEFT = 142,
    IDS_CORNER_UPPER_RIGHT = 143,
    IDS_ATC_NOT_INSTALLED = 205,
    IDS_ATC_INSTALLED = 206,
    IDS_ATC_NONE = 207,
    IDS_TOOL_SQUARE = 300,  // .. 304 drill
    IDS_TOOL_HSS = 306,
    IDS_TOOL_CARBIDE = 307,
    IDS_FLUTE_DIAMETER = 312,
    IDS_TOOL_DIAMETER = 314,
    IDS_AXIAL = 190,
    IDS_CIRCUMFERENTIAL = 191,
    IDS_NAME_BAD_CHARACTERS = 3010,
    IDS_NAME_EXISTS = 3024,
    IDS_NO_HOLE = 3039,
    IDS_NO_ROTARY_FORM = 22810,
};

// Pictures of the pages (bitmap resources).
enum : unsigned {
    IDB_CUTSIDE_SURFACE_COUNT = 141,  // 23-pixel cells: 4, 5, 6 for one, two, four surfaces
    IDB_CUTSIDE_SIDES = 213,          // 40-pixel cells: 0-3 enabled sides, 6-9 disabled
    IDB_CUTSIDE_PICTURE = 227,
    IDB_NEWPROC_KIND_ICONS = 247,  // 15-pixel cells, one per kind
    IDB_PATH_CORNERS = 241,
    IDB_CUTPARAM_ICONS = 244,    // 18-pixel cells, one per row
    IDB_CUTPARAM_PICTURE = 361,  // 62-pixel cells: start corners 1..4
    IDB_PATH_SCAN = 315,
    IDB_PATH_CONTOUR = 316,
    IDB_PATH_SPIRAL = 317,
    IDB_PATH_UNIDIRECTIONAL = 411,
    IDB_PATH_CYL_AXIAL = 414,
    IDB_PATH_CYL_CIRCUMFERENTIAL = 415,
};

// One cell of an image-list strip as the number a picture control shows: the
// strip's bitmap with the cell width and index above it (resource numbers
// stay below 4096).
constexpr unsigned ImageCell(unsigned bitmap, unsigned width, unsigned index) {
    return 0x80000000u | (width & 0xFFu) << 20 | (index & 0xFFu) << 12 | (bitmap & 0xFFFu);
}
