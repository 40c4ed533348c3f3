#include "dialogs/process/SetRoughAreaCylDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

namespace {

tagCYLAREAWINDOW Window() {
    tagCYLAREAWINDOW w;
    w.kind = CYL_AREA_ROUGHING;
    w.dragXEdges = 1;  // the X edges follow the mouse in area edit
    return w;
}

}  // namespace

CSetRoughAreaCylDlg::CSetRoughAreaCylDlg(CWnd* parent) : CCylAreaDlg(IDD_SET_ROUGH_AREA_CYL, Window(), parent) {}
