/*
 * Moves the path type choice between the page's members and its controls by way of a temporary
 * tagPATHTYPEVIEW. View() joins the sheet's kind and cylindrical mode to the page's own fields,
 * the PathType helpers work on that copy, and DoDataExchange writes the fields back. On activation
 * the choice is first fitted to the current kind and mode, then shown.
 */
#include "ui/DataExchange.h"
#include "dialogs/process/NewProcPages.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/PathTypeView.h"

// It keeps the buttons the area page before it set.
CNewProcPathTypePage::CNewProcPathTypePage() : CNewProcPageDlg(IDD_NEWPROC_PATH_TYPE) {
    m_wizardButtons = 0;
    PathTypeMapControls(*this);
}

tagPATHTYPEVIEW CNewProcPathTypePage::View() const {
    tagPATHTYPEVIEW v;
    if (const CNewProcSheet* sheet = GetWizard()) {
        v.kind = sheet->GetCurrentKind();
        v.cylindrical = sheet->IsCylindrical();
    }
    v.pathType = m_pathType;
    v.startCorner = m_startCorner;
    v.outlineOnly = m_outlineOnly;
    v.optimizedPitch = m_optimizedPitch;
    return v;
}

int CNewProcPathTypePage::OnInitDialog() {
    // The combos are filled ahead of the base call, so anything it loads finds their entries.
    PathTypeFillCombos(*this, View().cylindrical);
    CNewProcPageDlg::OnInitDialog();
    return 1;
}

void CNewProcPathTypePage::DoDataExchange(CDataExchange* pDX) {
    CNewProcPageDlg::DoDataExchange(pDX);
    tagPATHTYPEVIEW v = View();
    if (pDX->m_bSaveAndValidate)
        PathTypeSave(*this, v);
    else
        PathTypeLoad(*this, v, 1);
    // Copied back after a load too, so a value the helper changes in v reaches the members.
    m_pathType = v.pathType;
    m_startCorner = v.startCorner;
    m_outlineOnly = v.outlineOnly;
    m_optimizedPitch = v.optimizedPitch;
}

int CNewProcPathTypePage::OnSetActive() {
    const int ok = CNewProcPageDlg::OnSetActive();
    const tagPATHTYPEVIEW v = View();
    const int scanType = PathTypeRefillForMode(*this, v.cylindrical);
    // A type the kind or mode no longer offers falls back to the scan lines.
    const bool contour = m_pathType == 31 || m_pathType == 32;
    const bool spiral = m_pathType == 21 || m_pathType == 22;
    // With type 31 and contours not enabled, m_pathType becomes scanType; types outside 21, 22, 31
    // and 32 stay as they are. UpdateData(0) must follow, as it shows the result.
    if ((contour && !PathTypeContourEnabled(v.kind, v.cylindrical)) ||
        (spiral && !PathTypeSpiralEnabled(v.kind, v.cylindrical)))
        m_pathType = scanType;
    UpdateData(0);
    return ok;
}
