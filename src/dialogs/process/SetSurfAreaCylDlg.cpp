/*
 * Opens the cylindrical area window as its surfacing kind, with the other window settings left at
 * their defaults.
 */
#include "dialogs/process/SetSurfAreaCylDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

namespace {

tagCYLAREAWINDOW Window() {
    tagCYLAREAWINDOW w;
    w.kind = CYL_AREA_SURFACING;
    return w;
}

}  // namespace

CSetSurfAreaCylDlg::CSetSurfAreaCylDlg(CWnd* parent) : CCylAreaDlg(IDD_SET_SURF_AREA_CYL, Window(), parent) {}
