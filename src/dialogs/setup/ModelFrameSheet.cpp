#include "dialogs/setup/ModelFrameSheet.h"

#include "dialogs/setup/SetupDialogIds.h"

CModelFrameSheet::CModelFrameSheet(CDivPart* part, CWnd* parent)
    : CPropertySheet(IDS_MODEL_FRAME_SHEET, parent, 0), m_part(part) {
    SetFlags(GetFlags() | PSH_NOAPPLYNOW);
}

CModelFrameSheet::~CModelFrameSheet() = default;
