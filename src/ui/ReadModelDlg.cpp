/*
 * Offers a choice of two import programs in a dialog whose template is made in code. The
 * constructor registers that template, so it is in place before the dialog can run, and the
 * exchange ties the radio pair to m_road.
 */
#include "ui/ReadModelDlg.h"

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"

void RegisterReadModelTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_READMODEL;
    t.caption = "Read model data";
    t.cx = 186;
    t.cy = 78;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Select the program for importing the model.", 7, 7, 172, 8, 0},
        {IDC_READMODEL_OWN, ControlKind::Radio, 0, "Carvenna 4", 20, 22, 120, 10, CS_GROUP},
        {IDC_READMODEL_RHINO, ControlKind::Radio, 0, "Rhinoceros", 20, 36, 120, 10, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 75, 57, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 129, 57, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CReadModelDlg::CReadModelDlg(CWnd* parent) : CDialog(IDD_READMODEL, parent) {
    RegisterReadModelTemplate();
}

void CReadModelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The two ids are the first and last button of the group, so their order fixes the numbers:
    // OWN is 0 and RHINO is 1.
    DDX_Radio(pDX, IDC_READMODEL_OWN, IDC_READMODEL_RHINO, m_road);
}
