#pragma once
// Numbers of the Controller bar: its template and control ids, the
// pictures it shows and the texts it uses.

enum : unsigned {
    IDD_CTRL_BAR = 102,
    ID_CTRL_BAR = 103,  // the bar's id and the command that shows or hides it
};

// Controls of template 102 (the command buttons carry their command ids).
enum : int {
    IDC_CTRL_MATERIAL_LABEL = 1135,
    IDC_CTRL_MATERIAL = 1007,
    IDC_CTRL_PART_LABEL = 1137,
    IDC_CTRL_PART = 1005,
    IDC_CTRL_SURFACES = 1289,
    IDC_CTRL_NEW_PROCESS_LABEL = 1138,
    IDC_CTRL_ARROW1 = 1008,
    IDC_CTRL_TABS = 1670,
    IDC_CTRL_TREE = 1010,
    IDC_CTRL_OUTPUT = 1290,
    IDC_CTRL_MOVE_UP = 1291,
    IDC_CTRL_MOVE_DOWN = 1292,
    IDC_CTRL_ARROW2 = 1009,
    IDC_CTRL_ROTARY = 1731,
    IDC_CTRL_MODEL = 32804,
    IDC_CTRL_MODELING_FORM = 32795,
    IDC_CTRL_NEW_PROCESS = 32805,
    IDC_CTRL_CREATE_PATH = 32802,
    IDC_CTRL_DUPLICATE = 32782,
    IDC_CTRL_DELETE = 32781,
    IDC_CTRL_CUT_POSITION = 32808,
    IDC_CTRL_PREVIEW = 32774,
    IDC_CTRL_CUT = 32772,
};

// Images of the bar: bitmaps cut into cells.
enum : unsigned {
    IDB_CTRL_TREE_STATES = 171,
    IDB_CTRL_TREE_IMAGES = 172,
    IDB_CTRL_TABS = 371,
};

enum : unsigned {
    IDS_CTRL_UNTITLED = 133,
    IDS_CTRL_CAPTION = 139,          // "Controller"
    IDS_CTRL_CUT_PARAMS = 150,       // "Cutting Parameters"
    IDS_CTRL_TOP_SURFACE = 151,      // 151..156: the six surfaces
    IDS_CTRL_MODELING_FORM = 160,    // "Modeling Form"
    IDS_CTRL_USER_DEFINED = 161,     // "User-defined"
    IDS_CTRL_MARGIN = 162,           // "Margin"
    IDS_CTRL_PARTIAL = 163,          // "Partial"
    IDS_CTRL_ALL = 164,              // "All"
    IDS_CTRL_PLACES = 165,           // "place(s)"
    IDS_CTRL_SCAN_LINES = 166,       // "Scan Lines"
    IDS_CTRL_UNIDIRECTIONAL = 167,   // "Unidirectional"
    IDS_CTRL_SPIRAL = 168,           // "Spiral"
    IDS_CTRL_CONTOUR_LINES = 169,    // "Contour Lines"
    IDS_CTRL_AXIAL = 190,            // "Axial"
    IDS_CTRL_CIRCUMFERENTIAL = 191,  // "Circumferential"
    IDS_CTRL_BAD_NAME = 3010,        // a name with one of the nine characters
    IDS_CTRL_NAME_EXISTS = 3024,     // "This process name already exists."
};
