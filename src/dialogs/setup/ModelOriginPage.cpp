#include "dialogs/setup/ModelOriginPage.h"

#include "dialogs/setup/SetupDialogIds.h"

CModelOriginPage::CModelOriginPage() : CPropertyPage(IDD_MODEL_ORIGIN, 0) {}
