#pragma once
// Template, string, control and picture ids of the "Modeling Form" sheet.

enum : unsigned {
    IDD_FRAME_MARGIN = 318,
    IDD_FRAME_DEPTH = 328,
    IDD_FRAME_SLOPE = 344,
    IDD_FRAME_INFO = 345,
    IDD_FRAME_DEPTH_CYL = 461,
    IDS_FRAME_TOP_DEPTH = 315,     // "Top depth [D1]:"
    IDS_FRAME_BOTTOM_DEPTH = 316,  // "Bottom depth [D2]:"
    IDS_FRAME_FRONT_DEPTH = 317,   // "Front depth [D1]:"
    IDS_FRAME_BACK_DEPTH = 318,    // "Back depth [D2]:"
};

enum : int {
    // Margin page: fields, their unit labels, mode radios, picture.
    IDC_FRAME_MARGIN_LEFT = 1102,
    IDC_FRAME_MARGIN_RIGHT = 1103,
    IDC_FRAME_MARGIN_FRONT = 1104,
    IDC_FRAME_MARGIN_REAR = 1105,
    IDC_FRAME_MARGIN_LOWER = 1106,
    IDC_FRAME_MARGIN_UPPER = 1107,
    IDC_FRAME_UNIT_LEFT = 1114,
    IDC_FRAME_UNIT_RIGHT = 1116,
    IDC_FRAME_UNIT_FRONT = 1117,
    IDC_FRAME_UNIT_REAR = 1118,
    IDC_FRAME_UNIT_LOWER = 1119,
    IDC_FRAME_UNIT_UPPER = 1120,
    IDC_FRAME_LABEL_LOWER = 1121,  // the labels of the two margins only four surfaces have
    IDC_FRAME_LABEL_UPPER = 1122,
    IDC_FRAME_AUTOMATIC = 1173,
    IDC_FRAME_MANUAL = 1174,
    IDC_FRAME_LEAVE_CORNER = 1558,
    IDC_FRAME_MARGIN_PICTURE = 1559,
    // Slope page.
    IDC_FRAME_MAKE_SLOPED = 1172,
    IDC_FRAME_SLOPE_TOP = 1552,  // 1552..1555 top, bottom, front, back
    IDC_FRAME_SLOPE_PICTURE = 1580,
    IDC_FRAME_SLOPE_TOP_LABEL = 1581,  // label, unit: 1581/1582, 1583/1584, 1585/1586, 1587/1588
    // Info page.
    IDC_FRAME_INFO_PLAN = 1557,
    IDC_FRAME_INFO_SIDE = 1589,
    IDC_FRAME_INFO_LEGEND = 1590,  // 1590..1592 model, margin, slope
    IDC_FRAME_INFO_WIDTH = 1597,
    IDC_FRAME_INFO_DEPTH = 1598,
    IDC_FRAME_INFO_HEIGHT = 1599,
    IDC_FRAME_INFO_WIDTH_UNIT = 1217,
    IDC_FRAME_INFO_DEPTH_UNIT = 1218,
    IDC_FRAME_INFO_HEIGHT_UNIT = 1124,
    // Depth pages: mouse tools, pair radios, fields and their marks.
    IDC_FRAME_TOOL_MOVE = 1495,
    IDC_FRAME_TOOL_ROTATE = 1496,
    IDC_FRAME_TOOL_PAN = 1497,
    IDC_FRAME_TOOL_ZOOM = 1498,
    IDC_FRAME_FIT = 1499,
    IDC_FRAME_TOP_BOTTOM = 1560,
    IDC_FRAME_FRONT_BACK = 1561,
    IDC_FRAME_DEPTH_PICTURE = 1562,
    IDC_FRAME_D1 = 1563,
    IDC_FRAME_D2 = 1564,
    IDC_FRAME_OVERLAP = 1565,
    IDC_FRAME_D1_UNIT = 1566,
    IDC_FRAME_OVERLAP_UNIT = 1567,
    IDC_FRAME_D2_UNIT = 1568,
    IDC_FRAME_D1_LABEL = 1576,
    IDC_FRAME_D2_LABEL = 1577,
    IDC_FRAME_OVERLAP_LABEL = 1578,
    IDC_FRAME_CENTER = 1579,
    IDC_FRAME_D1_MARK = 1600,
    IDC_FRAME_D2_MARK = 1601,
    IDC_FRAME_CYL_LABEL = 1733,
    IDC_FRAME_CYL_DEPTH = 1734,
    IDC_FRAME_CYL_UNIT = 1735,
    IDC_FRAME_CYL_MARK = 1741,
    IDC_FRAME_CYL_MAXIMUM = 1742,
};

enum : unsigned {
    IDB_FRAME_MARGIN = 344,      // the part from above with its four side margins
    IDB_FRAME_MARGIN_4 = 362,    // the same with a side view for four surfaces
    IDB_FRAME_DEPTH = 346,       // D1, D2 and the overlap
    IDB_FRAME_SLOPE = 347,       // a sloped wall and its angle
    IDB_FRAME_INFO_PLAN = 348,   // the stock from above: width and depth
    IDB_FRAME_INFO_SIDE = 349,   // the stock from the side: height
    IDB_FRAME_LEGEND = 350,      // strip of 26-pixel icons: model, margin, slope
    IDB_FRAME_LINE_MARKS = 352,  // strip of 9-pixel icons: 0 blue (D2), 1 red (D1, D)
};

// The templates of the sheet's pages (registered once; the pages do).
void RegisterModelFrameTemplates();
