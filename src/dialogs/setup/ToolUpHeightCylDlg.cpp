#include "dialogs/setup/ToolUpHeightCylDlg.h"

#include "dialogs/setup/CutPositionIds.h"

CToolUpHeightCylDlg::CToolUpHeightCylDlg(CWnd* parent) : CPropertyPageDlg(IDD_TOOL_UP_HEIGHT_CYL, 0) {
    SetParentWnd(parent);
    RegisterCutPositionTemplates();
}

CToolUpHeightCylDlg::~CToolUpHeightCylDlg() = default;
