/*
 * Proposes a process name from the current kind, takes the user's changes to it and checks the
 * result before the wizard may finish. m_kind remembers which kind the proposal was made for, so
 * an activation replaces the name when the kind differs and otherwise leaves it alone. The name
 * travels through the exchange both ways, but the choice of when to make the path is saved by the
 * radio handlers.
 */
#include "dialogs/process/NewProcMakePathPage.h"

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

// What a process name may not contain: it becomes part of file names.
constexpr char kForbidden[] = "\\/:*?\"<>|";

unsigned KindText(int kind) {
    switch (kind) {
        case 1:
            return IDS_KIND_SURFACING;
        case 2:
            return IDS_KIND_ROUGHING;
        case 3:
            return IDS_KIND_FINISHING;
        case 4:
            return IDS_KIND_DRILLING;
        default:
            return IDS_KIND_OTHER;
    }
}

}  // namespace

CNewProcMakePathPage::CNewProcMakePathPage() : CPropertyPage(IDD_NEWPROC_MAKE_PATH, 0) {
    for (int id : {IDC_NEWPROC_RIGHT_NOW, IDC_NEWPROC_LATER})
        MapCommand(id, BN_CLICKED, [this] {
            // Saving first brings the typed name into m_name; otherwise the UpdateData(0) below
            // would put the older name back into the field.
            UpdateData(1);
            m_createNow = IsDlgButtonChecked(IDC_NEWPROC_RIGHT_NOW) ? 1 : 0;
            UpdateData(0);
        });
    MapCommand(IDC_NEWPROC_NAME, EN_SETFOCUS, [this] {
        // The range 0 to -1 selects the whole text, so typing replaces the proposal.
        if (IControlHost* host = GetHost())
            host->SetSel(IDC_NEWPROC_NAME, 0, -1);
    });
}

// Counts the part's processes of kind m_kind, so m_kind must be set first. With two roughing
// processes and one drilling process, a new roughing process gets the number 3. Without a part the
// number is 1. Whether the name is already in use is left to OnWizardFinish.
void CNewProcMakePathPage::MakeDefaultName() {
    int count = 0;
    if (const CNewProcSheet* sheet = WizardOf(*this); sheet && sheet->m_part) {
        const IProcessPart& part = *sheet->m_part;
        for (int i = 0; i < part.GetProcessCount(); ++i)
            if (part.GetProcessKind(i) == m_kind)
                ++count;
    }
    m_name = LoadString(KindText(m_kind)) + std::to_string(count + 1);
}

int CNewProcMakePathPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The flat page's kind; the activation that follows corrects it for
    // rotary work.
    if (const CNewProcSheet* sheet = WizardOf(*this))
        m_kind = sheet->m_typePage.m_kind;
    MakeDefaultName();
    m_createNow = 1;
    UpdateData(0);
    return 1;
}

void CNewProcMakePathPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEWPROC_NAME, m_name);
    // The radios are set from m_createNow here, but a save does not read them back.
    if (!pDX->m_bSaveAndValidate) {
        CheckDlgButton(IDC_NEWPROC_RIGHT_NOW, m_createNow == 1 ? 1 : 0);
        CheckDlgButton(IDC_NEWPROC_LATER, m_createNow == 1 ? 0 : 1);
    }
}

int CNewProcMakePathPage::OnSetActive() {
    const int ok = CPropertyPage::OnSetActive();
    const CNewProcSheet* sheet = WizardOf(*this);
    if (CPropertySheet* owner = GetSheet())
        owner->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // A name the user typed survives Back and Finish unless the kind changed.
    if (sheet && sheet->GetCurrentKind() != m_kind) {
        // m_kind has to change before MakeDefaultName, which takes both the text and the count
        // from it.
        m_kind = sheet->GetCurrentKind();
        MakeDefaultName();
        UpdateData(0);
    }
    return ok;
}

int CNewProcMakePathPage::OnWizardFinish() {
    UpdateData(1);
    // An empty name gets the same message as a forbidden character. Returning 0 keeps the wizard
    // open, and the name stays as typed for the user to correct.
    if (m_name.empty() || m_name.find_first_of(kForbidden) != std::string::npos) {
        ShowMessage(IDS_NAME_BAD_CHARACTERS, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Exact comparison: case and blanks make names different.
    if (const CNewProcSheet* sheet = WizardOf(*this); sheet && sheet->m_part) {
        const IProcessPart& part = *sheet->m_part;
        for (int i = 0; i < part.GetProcessCount(); ++i) {
            if (part.GetProcessName(i) == m_name) {
                ShowMessage(IDS_NAME_EXISTS, MB_OK | MB_ICONEXCLAMATION);
                return 0;
            }
        }
    }
    return CPropertyPage::OnWizardFinish();
}
