/*
 * Lets the user adjust cutting values that start from the library entry for the chosen material,
 * tool and kind. The page keeps the choices its values were loaded for, and OnSetActive compares
 * them with the wizard's to decide whether the defaults are loaded again. Text and values meet in
 * UpdateData, and CutParamReformat follows whenever the fields have been rewritten.
 */
#include "ui/DataExchange.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcPages.h"
#include "dialogs/process/NewProcSheet.h"

// Back to the holes or the path type only after the values were taken.
CNewProcCutParamPage::CNewProcCutParamPage() : CNewProcPageDlg(IDD_NEWPROC_CUT_PARAM) {
    m_saveOnBack = 1;
    MapCommand(IDC_CUTPARAM_INITIALIZE, BN_CLICKED, [this] {
        UpdateData(1);
        LoadDefaults();
        UpdateData(0);
        CutParamReformat(Fields());
    });
    // Covers the ids from speed to stay as one unbroken range, so an id placed between them gets
    // this handler too.
    for (int id = IDC_CUTPARAM_XY_SPEED; id <= IDC_CUTPARAM_STAY; ++id)
        MapCommand(id, EN_KILLFOCUS, [this] {
            if (IsWizardCancelling())
                return;
            // If the text is not accepted, it is left as typed so that the user can correct it.
            if (UpdateData(1)) {
                UpdateData(0);
                CutParamReformat(Fields());
            }
        });
}

CCutParamFields CNewProcCutParamPage::Fields() {
    return {{&m_edits[0], &m_edits[1], &m_edits[2], &m_edits[3], &m_edits[4], &m_edits[5], &m_edits[6]}};
}

void CNewProcCutParamPage::LoadDefaults() {
    const CMachineInfo* info = ContextMachineInfo();
    CutParamLibraryBlock(info, m_materialName, m_toolName, m_kind, m_cutParam);
    m_limits = CutParamLimits(info, m_kind, m_toolName, 1.0);
}

int CNewProcCutParamPage::OnInitDialog() {
    if (const CNewProcSheet* sheet = GetWizard()) {
        m_materialName = sheet->GetMaterialName();
        m_toolName = sheet->m_toolPage.m_toolName;
        m_kind = sheet->GetCurrentKind();
        m_pathType = sheet->m_pathTypePage.m_pathType;
    }
    // Must run before CutParamInit, which is given the limits worked out here.
    LoadDefaults();
    CutParamInit(*this, Fields(), ContextMachineInfo(), m_limits);
    CNewProcPageDlg::OnInitDialog();
    CutParamReformat(Fields());
    return 1;
}

void CNewProcCutParamPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcPageDlg::DoDataExchange(pDX);
    CutParamExchange(*this, pDX, m_cutParam, m_limits, m_kind, m_pathType, m_materialName, m_toolName);
}

int CNewProcCutParamPage::OnSetActive() {
    const int ok = CNewProcPageDlg::OnSetActive();
    if (const CNewProcSheet* sheet = GetWizard()) {
        const int kind = sheet->GetCurrentKind();
        const std::string& tool = sheet->m_toolPage.m_toolName;
        // Compared before the two members are overwritten below; afterwards the difference would
        // be gone.
        const bool changed = kind != m_kind || tool != m_toolName;
        m_kind = kind;
        m_toolName = tool;
        // Typed values survive Back and Next unless kind, tool or path
        // type changed.
        if (sheet->m_pathTypePage.m_pathType != m_pathType) {
            m_pathType = sheet->m_pathTypePage.m_pathType;
            LoadDefaults();
        } else if (changed) {
            LoadDefaults();
        }
    }
    UpdateData(0);
    CutParamReformat(Fields());
    return ok;
}

int CNewProcCutParamPage::OnWizardBack() {
    const int back = CNewProcPageDlg::OnWizardBack();
    // The fields are still on view when the move back is refused, so their format is restored.
    if (back == NEWPROC_STAY)
        CutParamReformat(Fields());
    return back;
}
