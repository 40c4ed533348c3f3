/*
 * Moves the path type settings between the dialog's members and its controls, using a
 * tagPATHTYPEVIEW as the carrier for the PathTypeView helpers.
 */
#include "dialogs/process/SetPathTypeDlg.h"

#include "ui/DataExchange.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/PathTypeView.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetPathTypeDlg::CSetPathTypeDlg(CWnd* parent) : CPropertyPageDlg(IDD_SET_PATH_TYPE, 0) {
    SetParentWnd(parent);
    RegisterNewProcTemplates();
    PathTypeMapControls(*this);
}

int CSetPathTypeDlg::OnInitDialog() {
    // The combos need their entries before one can be selected.
    PathTypeFillCombos(*this, m_cylindrical);
    tagPATHTYPEVIEW v;
    v.pathType = m_pathType;
    v.startCorner = m_startCorner;
    PathTypeSelectEntries(*this, v);
    CPropertyPageDlg::OnInitDialog();
    return 1;
}

void CSetPathTypeDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    // The view starts from the current members, so whatever PathTypeSave leaves untouched is
    // copied back unchanged. The kind and the cylindrical flag are input only and are not copied
    // back.
    tagPATHTYPEVIEW v{m_kind, m_cylindrical, m_pathType, m_startCorner, m_outlineOnly, m_optimizedPitch};
    if (pDX->m_bSaveAndValidate)
        PathTypeSave(*this, v);
    else
        PathTypeLoad(*this, v, 0);
    m_pathType = v.pathType;
    m_startCorner = v.startCorner;
    m_outlineOnly = v.outlineOnly;
    m_optimizedPitch = v.optimizedPitch;
}
