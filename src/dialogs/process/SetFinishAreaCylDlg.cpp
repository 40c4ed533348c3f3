/*
 * Window() describes the finishing variant of the cylindrical area window: defaults apart from its
 * kind and the limits retaken by All.
 */
#include "dialogs/process/SetFinishAreaCylDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

namespace {

tagCYLAREAWINDOW Window() {
    tagCYLAREAWINDOW w;
    w.kind = CYL_AREA_FINISHING;
    w.relimitOnAll = 1;  // "&All" takes the form's limits again
    return w;
}

}  // namespace

CSetFinishAreaCylDlg::CSetFinishAreaCylDlg(CWnd* parent) : CCylAreaDlg(IDD_SET_FINISH_AREA_CYL, Window(), parent) {}
