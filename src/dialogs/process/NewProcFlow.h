#pragma once
// The page flow of the new-process wizard as one pure function: which page
// follows a page on Next or Back, for the flat or rotary work, cylindrical
// or indexed, the current kind, whether a tool is chosen and how many holes
// there are. The pages call it after their own checks (a page whose save
// exchange fails stays without asking).

// Template ids of the wizard's pages; they are the pages' identities.
enum : unsigned {
    IDD_NEWPROC_TYPE = 116,
    IDD_NEWPROC_TOOL = 117,
    IDD_NEWPROC_CUT_SIDE = 118,
    IDD_NEWPROC_SURFACE = 119,
    IDD_NEWPROC_ROUGH_AREA = 120,
    IDD_NEWPROC_FINISH_AREA = 121,
    IDD_NEWPROC_DRILL = 122,
    IDD_NEWPROC_PATH_TYPE = 123,
    IDD_NEWPROC_CUT_PARAM = 124,
    IDD_NEWPROC_MAKE_PATH = 125,
    IDD_NEWPROC_TYPE_CYL = 409,
    IDD_NEWPROC_CUT_SIDE_INDEX = 410,
    IDD_NEWPROC_SURF_CYL = 411,
    IDD_NEWPROC_ROUGH_AREA_CYL = 412,
    IDD_NEWPROC_FINISH_AREA_CYL = 413,
    IDD_NEWPROC_SURF_INDEX = 418,
};

// Answers of the flow: a page's template id, or these.
enum : int {
    NEWPROC_DEFAULT = 0,  // the next (previous) page in the order they were added
    NEWPROC_STAY = -1,
};

enum class NewProcMove { Next, Back };

struct tagNEWPROCSTATE {
    int rotary = 0;       // 1: the part is worked on the rotary axis
    int cylindrical = 1;  // rotary work: 1 cylindrical, 0 indexed
    int kind = 1;         // the current kind: 1 surfacing .. 4 drilling
    int hasTool = 1;      // the tool page has a tool chosen
    int holeCount = 0;    // holes on the drill page
};

int NewProcFlow(unsigned page, NewProcMove move, const tagNEWPROCSTATE& state);
