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
};
