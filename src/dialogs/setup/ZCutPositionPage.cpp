#include "dialogs/setup/ZCutPositionPage.h"

#include "dialogs/setup/CutPositionIds.h"

CZCutPositionPage::CZCutPositionPage() : CPropertyPageDlg(IDD_Z_CUT_POSITION, 0) {
    RegisterCutPositionTemplates();
}

CZCutPositionPage::~CZCutPositionPage() = default;
