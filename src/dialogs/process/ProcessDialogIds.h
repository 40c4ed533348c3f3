#pragma once
// Template numbers of the process settings dialogs. They are the numbers the
// dialog templates are registered under and must not change. Also the texts
// of the new-process wizard.

enum : unsigned {
    IDD_SET_SURF_AREA = 275,
    IDD_SET_CUT_SIDE = 276,
    IDD_SET_TOOL = 277,
    IDD_SET_PATH_TYPE = 278,
    IDD_SET_CUT_PARAM = 283,
    IDD_SET_DRILL = 363,
    IDD_SET_FINISH_AREA = 364,
    IDD_SET_ROUGH_AREA = 365,
    IDD_SET_ROUGH_AREA_CYL = 414,
    IDD_SET_SURF_AREA_CYL = 415,
    IDD_SET_CUT_SIDE_INDEX = 416,
    IDD_SET_FINISH_AREA_CYL = 417,
    IDD_SET_SURF_AREA_INDEX = 419,
};

enum : unsigned {
    IDS_NEW_PROC_CAPTION = 110,  // "Wizard"
    IDS_NEW_PROC_TITLE = 131,    // "New Process Creation"
};
