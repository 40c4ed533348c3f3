#include "dialogs/setup/ManualCutPositionSheet.h"

#include "dialogs/setup/CutPositionIds.h"

CManualCutPositionSheet::CManualCutPositionSheet(CWnd* parent)
    : CPropertySheet(IDS_CUT_POSITION_SETUP, parent) {
    AddPage(&m_xyPage);
    AddPage(&m_zPage);
}

CManualCutPositionSheet::~CManualCutPositionSheet() = default;
