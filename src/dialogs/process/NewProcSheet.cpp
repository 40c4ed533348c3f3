#include "dialogs/process/NewProcSheet.h"

#include "dialogs/process/ProcessDialogIds.h"
#include "platform/StringTable.h"

CNewProcSheet::CNewProcSheet(CDivPart* part, CWnd* parent)
    : CPropertySheet(IDS_NEW_PROC_CAPTION, parent, 0), m_part(part) {
    SetWizardMode();
}

CNewProcSheet::~CNewProcSheet() = default;

int CNewProcSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetTitle(LoadString(IDS_NEW_PROC_TITLE));
    return 1;
}
