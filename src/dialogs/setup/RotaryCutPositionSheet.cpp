#include "dialogs/setup/RotaryCutPositionSheet.h"

#include "app/ui/DialogTemplate.h"
#include "dialogs/setup/CutPositionIds.h"
#include "platform/StringTable.h"

CWorkSizePage::CWorkSizePage() : CPropertyPageDlg(IDD_WORK_SIZE, 0) {
    RegisterCutPositionTemplates();
}

CCutPosition0Page::CCutPosition0Page() : CPropertyPage(IDD_CUT_POSITION_0, 0) {
    RegisterCutPositionTemplates();
}

CCutPosition90Page::CCutPosition90Page() : CPropertyPage(IDD_CUT_POSITION_90, 0) {
    RegisterCutPositionTemplates();
}

CUpperDepthPage::CUpperDepthPage() : CPropertyPageDlg(IDD_UPPER_DEPTH, 0) {
    RegisterCutPositionTemplates();
}

CToolUpHeightPage::CToolUpHeightPage() : CPropertyPageDlg(IDD_TOOL_UP_HEIGHT, 0) {
    RegisterCutPositionTemplates();
}

CRotaryCutPositionSheet::CRotaryCutPositionSheet(CWnd* parent)
    : CPropertySheet(IDS_CUT_POSITION_SETUP, parent) {
    AddPage(&m_workSizePage);
    AddPage(&m_position0Page);
    AddPage(&m_position90Page);
    AddPage(&m_upperDepthPage);
    AddPage(&m_toolUpHeightPage);
    SetWizardMode();
}

CRotaryCutPositionSheet::~CRotaryCutPositionSheet() = default;

int CRotaryCutPositionSheet::DoModal() {
    // A part with one cutting surface starts at the position page.
    SetActivePage(m_sheetMode == 1 ? 1 : 0);
    return CPropertySheet::DoModal();
}

int CRotaryCutPositionSheet::OnInitDialog() {
    SetTitle(LoadString(IDS_CUT_POSITION_SETUP));
    return 1;
}

void RegisterCutPositionTemplates() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The pages' controls and previews come with their windows; until then
    // each page is an empty child window the sheet can show.
    const struct {
        unsigned id;
        const char* caption;
    } pages[] = {
        {IDD_Z_CUT_POSITION, "Z Direction"},
        {IDD_WORK_SIZE, "Enter the size of the workpiece."},
        {IDD_CUT_POSITION_0, "Enter the cutting location on the model."},
        {IDD_CUT_POSITION_90, "Enter the height of the workpiece surface."},
        {IDD_UPPER_DEPTH, "Enter the depth of the model's upper edge."},
        {IDD_TOOL_UP_HEIGHT, "Enter the tool-up height."},
    };
    for (const auto& page : pages) {
        CDialogTemplate t;
        t.id = page.id;
        t.caption = page.caption;
        t.style = DS_CHILD;
        t.cx = 280;
        t.cy = 180;
        t.controls = {{IDC_STATIC, ControlKind::Static, 0, page.caption, 7, 7, 266, 8, 0}};
        RegisterDialogTemplate(t);
    }
    CDialogTemplate cyl;
    cyl.id = IDD_TOOL_UP_HEIGHT_CYL;
    cyl.caption = "Tool-up Height (Cylindrical Cutting)";
    cyl.cx = 200;
    cyl.cy = 70;
    cyl.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Tool-up &Height:", 7, 9, 70, 8, 0},
        {IDC_CUTPOS_TOOL_UP_ROTARY, ControlKind::Edit, 0, "", 80, 7, 60, 12, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 85, 48, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 143, 48, 50, 14, 0},
    };
    RegisterDialogTemplate(cyl);
    RegisterXYCutPositionTemplate();
}
