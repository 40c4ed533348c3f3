#include "dialogs/setup/ManualCutPositionSheet.h"

#include "dialogs/setup/CutPositionIds.h"

CXYCutPositionPage::CXYCutPositionPage() : CPropertyPageDlg(IDD_XY_CUT_POSITION, 0) {
    RegisterCutPositionTemplates();
}

CXYCutPositionPage::~CXYCutPositionPage() = default;

CManualCutPositionSheet::CManualCutPositionSheet(CWnd* parent)
    : CPropertySheet(IDS_CUT_POSITION_SETUP, parent) {
    AddPage(&m_xyPage);
    AddPage(&m_zPage);
}

CManualCutPositionSheet::~CManualCutPositionSheet() = default;
