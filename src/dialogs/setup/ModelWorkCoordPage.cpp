/*
 * Offers the work coordinate systems G54 to G59 and keeps the choice as a number from 1 to 6 in
 * m_workCoordinate. The number travels as item data, and a selection is stored at once.
 */
#include "dialogs/setup/ModelWorkCoordPage.h"

#include <string>

#include "ui/IControlHost.h"
#include "dialogs/setup/SetupDialogIds.h"

CModelWorkCoordPage::CModelWorkCoordPage() : CPropertyPage(IDD_MODEL_WORKCOORD, 0) {
    RegisterModelDialogTemplates();
    MapCommand(IDC_MODEL_WORKCOORD, CBN_SELCHANGE, [this] { OnWorkCoordSelect(); });
}

int CModelWorkCoordPage::OnInitDialog() {
    if (IControlHost* host = GetHost()) {
        host->ResetContent(IDC_MODEL_WORKCOORD);
        // A number outside 1 to 6 shows the first entry, G54, but m_workCoordinate changes only
        // when the user selects.
        int selected = 0;
        for (int number = 1; number <= 6; ++number) {
            const int index = host->AddString(IDC_MODEL_WORKCOORD, "G" + std::to_string(53 + number));
            host->SetItemData(IDC_MODEL_WORKCOORD, index, number);
            if (number == m_workCoordinate)
                selected = index;
        }
        host->SetCurSel(IDC_MODEL_WORKCOORD, selected);
    }
    UpdateData(0);
    return 1;
}

void CModelWorkCoordPage::OnWorkCoordSelect() {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(IDC_MODEL_WORKCOORD) : -1;
    if (index >= 0)
        m_workCoordinate = static_cast<int>(host->GetItemData(IDC_MODEL_WORKCOORD, index));
}
