#include "dialogs/setup/ModelOrgCylPage.h"

#include "dialogs/setup/SetupDialogIds.h"

CModelOrgCylPage::CModelOrgCylPage() : CPropertyPageDlg(IDD_MODEL_ORG_CYL, 0) {}

CModelOrgCylPage::~CModelOrgCylPage() = default;
