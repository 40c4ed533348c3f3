#pragma once
// Template, string and control ids of the setup dialogs.

enum : unsigned {
    IDS_MODEL_SHEET = 132,        // "Model"
    IDS_MODEL_FRAME_SHEET = 160,  // "Modeling Form"
    IDD_MODEL_SIZE = 114,
    IDD_MODEL_ORIGIN = 355,
    IDD_MODEL_WORKCOORD = 373,
    IDD_MODEL_ORG_CYL = 408,
};

// Controls of the model sheet's pages.
enum : int {
    IDC_MODEL_SIZE_X = 1060,
    IDC_MODEL_SIZE_Y = 1061,
    IDC_MODEL_SIZE_Z = 1062,
    IDC_MODEL_ROTATE_Z = 1067,
    IDC_MODEL_TOP_1 = 1194,  // top-surface radios 1194..1199 = codes 1..6
    IDC_MODEL_KEEP_RATIO = 1284,
    IDC_MODEL_LENGTH = 1490,
    IDC_MODEL_SCALE = 1491,
    IDC_MODEL_FULL_SCALE = 1614,
    IDC_MODEL_CURVE_CHANGE = 1699,
    IDC_MODEL_ORIGIN_0 = 1604,  // origin radios 1604..1613 = codes 0..9
    IDC_MODEL_WORKCOORD = 1516,
    IDC_MODEL_OFFSET_Y = 1713,
    IDC_MODEL_OFFSET_Z = 1714,
    IDC_MODEL_X_LEFT = 1738,
    IDC_MODEL_X_CENTER = 1739,
    IDC_MODEL_X_RIGHT = 1740,
    IDC_MODEL_UNIT_X = 1063,  // unit labels 1063..1065
    IDC_MODEL_RATIO_ICON = 1280,
    IDC_MODEL_ORIENT_PICTURE = 1281,
    IDC_MODEL_CURVE_GROUP = 1698,
    IDC_MODEL_PREVIEW = 1208,
    IDC_MODEL_ORIGIN_PICTURE = 1602,
    IDC_MODEL_TOOL_MOVE = 1495,
    IDC_MODEL_TOOL_PAN = 1497,
    IDC_MODEL_TOOL_ZOOM = 1498,
    IDC_MODEL_FIT = 1499,
    IDC_MODEL_CENTER_PICTURE = 1711,
    IDC_MODEL_XORIGIN_PICTURE = 1712,
    IDC_MODEL_OFFSET_Y_UNIT = 1715,
    IDC_MODEL_OFFSET_Z_UNIT = 1716,
    IDC_MODEL_CENTER_LABEL = 1728,
    IDC_MODEL_OFFSET_Y_LABEL = 1729,
    IDC_MODEL_OFFSET_Z_LABEL = 1730,
    IDC_MODEL_VIEW_FRONT = 1736,
    IDC_MODEL_VIEW_SIDE = 1737,
};

// Pictures and cursors of the model sheet's pages.
enum : unsigned {
    IDB_MODEL_RATIO = 248,  // strip of 22-pixel icons: 0 ratio free, 1 ratio kept
    IDB_MODEL_ORIENTATION = 249,
    IDB_MODEL_MOUSE_TOOLS = 331,  // strip of 18-pixel icons
    IDB_MODEL_ORIGIN_BOX = 357,
    IDB_MODEL_CENTER_LEGEND = 434,
    IDB_MODEL_XORIGIN_LEGEND = 465,
    IDC_MODEL_MARKER_CURSOR = 389,
};

// The templates of the model sheet's pages (registered once; the sheet does).
void RegisterModelDialogTemplates();
