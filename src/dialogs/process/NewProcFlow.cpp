#include "dialogs/process/NewProcFlow.h"

namespace {

constexpr int kDrilling = 4;

// The page of the area (or the holes) for the current kind and mode; stay
// for a kind the mode does not offer.
int AreaPage(const tagNEWPROCSTATE& s) {
    if (s.rotary && s.cylindrical) {
        switch (s.kind) {
            case 1:
                return IDD_NEWPROC_SURF_CYL;
            case 2:
                return IDD_NEWPROC_ROUGH_AREA_CYL;
            case 3:
                return IDD_NEWPROC_FINISH_AREA_CYL;
            default:
                return NEWPROC_STAY;
        }
    }
    // Indexed work cuts from above like flat work; only its surfacing has a
    // page of its own.
    switch (s.kind) {
        case 1:
            return s.rotary ? IDD_NEWPROC_SURF_INDEX : IDD_NEWPROC_SURFACE;
        case 2:
            return IDD_NEWPROC_ROUGH_AREA;
        case 3:
            return IDD_NEWPROC_FINISH_AREA;
        case kDrilling:
            return IDD_NEWPROC_DRILL;
        default:
            return NEWPROC_STAY;
    }
}

bool IsAreaPage(unsigned page) {
    switch (page) {
        case IDD_NEWPROC_SURFACE:
        case IDD_NEWPROC_ROUGH_AREA:
        case IDD_NEWPROC_FINISH_AREA:
        case IDD_NEWPROC_SURF_CYL:
        case IDD_NEWPROC_ROUGH_AREA_CYL:
        case IDD_NEWPROC_FINISH_AREA_CYL:
        case IDD_NEWPROC_SURF_INDEX:
            return true;
        default:
            return false;
    }
}

int Next(unsigned page, const tagNEWPROCSTATE& s) {
    if (IsAreaPage(page))
        return IDD_NEWPROC_PATH_TYPE;
    switch (page) {
        case IDD_NEWPROC_TYPE:
            return IDD_NEWPROC_CUT_SIDE;
        case IDD_NEWPROC_TYPE_CYL:
            return s.cylindrical ? static_cast<int>(IDD_NEWPROC_TOOL)
                                 : static_cast<int>(IDD_NEWPROC_CUT_SIDE_INDEX);
        case IDD_NEWPROC_CUT_SIDE:
            return IDD_NEWPROC_TOOL;
        case IDD_NEWPROC_CUT_SIDE_INDEX:
            return NEWPROC_DEFAULT;
        case IDD_NEWPROC_TOOL:
            return s.hasTool ? AreaPage(s) : NEWPROC_STAY;
        case IDD_NEWPROC_DRILL:
            return s.holeCount > 0 ? static_cast<int>(IDD_NEWPROC_CUT_PARAM) : static_cast<int>(NEWPROC_STAY);
        case IDD_NEWPROC_PATH_TYPE:
        case IDD_NEWPROC_CUT_PARAM:
            return NEWPROC_DEFAULT;
        default:
            return NEWPROC_STAY;  // the name page finishes; unknown pages stay
    }
}

int Back(unsigned page, const tagNEWPROCSTATE& s) {
    if (IsAreaPage(page))
        return IDD_NEWPROC_TOOL;
    switch (page) {
        case IDD_NEWPROC_TYPE:
        case IDD_NEWPROC_TYPE_CYL:
            return NEWPROC_STAY;  // the first page
        case IDD_NEWPROC_CUT_SIDE:
            return NEWPROC_DEFAULT;
        case IDD_NEWPROC_CUT_SIDE_INDEX:
            return IDD_NEWPROC_TYPE_CYL;
        case IDD_NEWPROC_TOOL:
            if (!s.hasTool)
                return NEWPROC_STAY;
            if (!s.rotary)
                return IDD_NEWPROC_CUT_SIDE;
            return s.cylindrical ? static_cast<int>(IDD_NEWPROC_TYPE_CYL)
                                 : static_cast<int>(IDD_NEWPROC_CUT_SIDE_INDEX);
        case IDD_NEWPROC_DRILL:
            return IDD_NEWPROC_TOOL;
        case IDD_NEWPROC_PATH_TYPE:
            return AreaPage(s);
        // Drilling has no path type: back to the holes. The kind test gives
        // 0 or 1 over 122, so any other kind comes back to the path type.
        case IDD_NEWPROC_CUT_PARAM:
            return (s.kind != kDrilling ? 1 : 0) | IDD_NEWPROC_DRILL;
        case IDD_NEWPROC_MAKE_PATH:
            return NEWPROC_DEFAULT;
        default:
            return NEWPROC_STAY;
    }
}

}  // namespace

int NewProcFlow(unsigned page, NewProcMove move, const tagNEWPROCSTATE& state) {
    return move == NewProcMove::Next ? Next(page, state) : Back(page, state);
}
