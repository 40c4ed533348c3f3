/*
 * Builds the new-process wizard from pages held as members and then serves as their common source
 * of answers. The constructor registers the templates, adds the pages in order and turns on wizard
 * mode. Later calls read the kind, tool and holes directly from the page members and the geometry
 * from the part, while m_cancel records that the user is leaving.
 */
#include "dialogs/process/NewProcSheet.h"

#include "ui/UiDefs.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "platform/StringTable.h"

CNewProcSheet::CNewProcSheet(IProcessPart* part, CWnd* parent)
    : CPropertySheet(IDS_NEW_PROC_CAPTION, parent, 0), m_part(part) {
    RegisterNewProcTemplates();
    // Only one of the two type pages is ever added: the other one's values
    // stay at their defaults.
    if (part && part->GetRotaryMode())
        AddPage(&m_typeCylPage);
    else
        AddPage(&m_typePage);
    AddPage(&m_cutSidePage);
    AddPage(&m_cutSideIndexPage);
    AddPage(&m_toolPage);
    AddPage(&m_surfacePage);
    AddPage(&m_surfCylPage);
    AddPage(&m_surfIndexPage);
    AddPage(&m_roughAreaPage);
    AddPage(&m_roughAreaCylPage);
    AddPage(&m_finishAreaPage);
    AddPage(&m_finishAreaCylPage);
    AddPage(&m_drillPage);
    AddPage(&m_pathTypePage);
    AddPage(&m_cutParamPage);
    AddPage(&m_makePathPage);
    SetWizardMode();
}

CNewProcSheet::~CNewProcSheet() = default;

int CNewProcSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetTitle(LoadString(IDS_NEW_PROC_TITLE));
    return 1;
}

int CNewProcSheet::PreTranslateMessage(const MSG& msg) {
    // Set before the field being edited loses the focus to the Cancel
    // button, so its validation stays quiet.
    if ((msg.message == WM_KEYDOWN && msg.key == VK_ESCAPE) ||
        (msg.message == WM_LBUTTONDOWN && msg.controlId == IDCANCEL))
        m_cancel = 1;
    return CPropertySheet::PreTranslateMessage(msg);
}

void CNewProcSheet::OnClose() {
    m_cancel = 1;
    CPropertySheet::OnClose();
}

int CNewProcSheet::GetCurrentKind() const {
    // Follows m_rotary and not the page that was added. The constructor leaves m_rotary at 0, so
    // it has to be set to match the part before the rotary page's kind is returned.
    return m_rotary ? m_typeCylPage.m_kind : m_typePage.m_kind;
}

tagNEWPROCSTATE CNewProcSheet::GetFlowState() const {
    tagNEWPROCSTATE state;
    state.rotary = m_rotary ? 1 : 0;
    // Taken from the rotary page even when rotary is 0, unlike IsCylindrical(), which tests both.
    state.cylindrical = m_typeCylPage.m_cylindrical ? 1 : 0;
    state.kind = GetCurrentKind();
    state.hasTool = m_toolPage.m_toolName.empty() ? 0 : 1;
    state.holeCount = m_drillPage.m_holes.GetSize();
    return state;
}

int CNewProcSheet::GetSurfaceCount() const {
    return m_part ? m_part->GetSurfaceCount() : 0;
}

int CNewProcSheet::GetSideGeometry(int side, CGeometry& out) const {
    return m_part ? m_part->GetSideGeometry(side, out) : 0;
}

CGeometry* CNewProcSheet::GetPartGeometry() const {
    return m_part ? m_part->GetPartGeometry() : nullptr;
}

CNewProcSheet* WizardOf(const CPropertyPage& page) {
    // The cast gives null for a page without a sheet and for a sheet of another class, so callers
    // test the result.
    return dynamic_cast<CNewProcSheet*>(page.GetSheet());
}
