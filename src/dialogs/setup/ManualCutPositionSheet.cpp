/*
 * Builds a sheet of two pages, X and Y first, and drops its Apply button just before the base
 * class runs it.
 */
#include "dialogs/setup/ManualCutPositionSheet.h"

#include "dialogs/setup/CutPositionIds.h"

CManualCutPositionSheet::CManualCutPositionSheet(CWnd* parent)
    : CLeavingSheet(IDS_CUT_POSITION_SETUP, parent, 0) {
    AddPage(&m_xyPage);
    AddPage(&m_zPage);
}

CManualCutPositionSheet::~CManualCutPositionSheet() = default;

int CManualCutPositionSheet::DoModal() {
    SetFlags(GetFlags() | PSH_NOAPPLYNOW);
    return CLeavingSheet::DoModal();
}
