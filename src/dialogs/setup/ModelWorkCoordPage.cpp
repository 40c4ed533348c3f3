#include "dialogs/setup/ModelWorkCoordPage.h"

#include "dialogs/setup/SetupDialogIds.h"

CModelWorkCoordPage::CModelWorkCoordPage() : CPropertyPage(IDD_MODEL_WORKCOORD, 0) {}
