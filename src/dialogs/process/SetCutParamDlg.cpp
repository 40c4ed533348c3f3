/*
 * Edits one set of cutting parameters in a dialog and can overwrite it with the library block for
 * the current material, tool and kind. Leaving an edit saves, reloads and reformats the fields,
 * and the limits worked out at the start are used by later exchanges.
 */
#include "dialogs/process/SetCutParamDlg.h"

#include "ui/DataExchange.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetCutParamDlg::CSetCutParamDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_CUT_PARAM, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
    RegisterNewProcTemplates();
    MapCommand(IDC_CUTPARAM_INITIALIZE, BN_CLICKED, [this] {
        // Saved first, so typed values that the block does not replace survive the load that
        // follows.
        UpdateData(1);
        LoadBlock();
        UpdateData(0);
        CutParamReformat(Fields());
    });
    for (int id = IDC_CUTPARAM_XY_SPEED; id <= IDC_CUTPARAM_STAY; ++id)
        MapCommand(id, EN_KILLFOCUS, [this] {
            // A dialog being cancelled skips the check of a value it will drop.
            if (m_cancel)
                return;
            if (UpdateData(1)) {
                UpdateData(0);
                CutParamReformat(Fields());
            }
        });
}

CCutParamFields CSetCutParamDlg::Fields() {
    return {{&m_xySpeedEdit, &m_zSpeedEdit, &m_spindleEdit, &m_cutInEdit, &m_intervalEdit, &m_marginEdit,
             &m_stayEdit}};
}

void CSetCutParamDlg::LoadBlock() {
    CutParamLibraryBlock(m_machineInfo, m_materialName, m_toolName, m_kind, m_cutParam);
}

int CSetCutParamDlg::OnInitDialog() {
    // Worked out before the base class runs, since CutParamInit and the exchange both take them.
    m_limits = CutParamLimits(m_machineInfo, m_kind, m_toolName, CUTPARAM_MAX_STAY);
    CutParamInit(*this, Fields(), m_machineInfo, m_limits);
    CPropertyPageDlg::OnInitDialog();
    CutParamReformat(Fields());
    return 1;
}

void CSetCutParamDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    CutParamExchange(*this, pDX, m_cutParam, m_limits, m_kind, m_pathType, m_materialName, m_toolName);
}

void CSetCutParamDlg::OnOK() {
    CPropertyPageDlg::OnOK();
    CutParamReformat(Fields());
}
