// The rotary cutting-position wizard. The flow follows the part's number of
// cutting surfaces: one runs position -> upper-edge depth -> tool-up
// height; two run work size -> position -> tool-up height; four run work
// size -> position -> height after turning -> tool-up height.

#include "dialogs/setup/RotaryCutPositionSheet.h"

#include <climits>
#include <cmath>

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "ui/UiDefs.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/HeadMove.h"
#include "platform/StringTable.h"

namespace {

// Mask colours are written with red in the high byte, while a COLORREF has it in the low byte.
// Magenta reads the same in both orders; the olive one does not.
constexpr uint32_t kMaskMagenta = 0xFF00FF;
constexpr uint32_t kMaskOlive = 0x808000;  // 0x00008080 as a COLORREF
// These sizes go to SetPictureCell along with a cell number, so each has to match the cells of the
// bitmap it is used with.
constexpr int kBigCell = 101;              // cells of the work-size and origin pictures
constexpr int kRotaryViewCell = 98;
constexpr int kHeightCell = 92;
constexpr int kMarkCell = 7;
constexpr int kLegendCell = 17;

// Gives null for a page that sits in no sheet or in another kind of sheet. The helpers below all
// test for that, so the pages can call them at any time.
CRotaryCutPositionSheet* Wizard(const CPropertyPage& page) {
    return dynamic_cast<CRotaryCutPositionSheet*>(page.GetSheet());
}

// The number of cutting surfaces, which decides the flow. A page without the wizard behaves as for
// one surface.
int SheetMode(const CPropertyPage& page) {
    const CRotaryCutPositionSheet* sheet = Wizard(page);
    return sheet ? sheet->m_sheetMode : 1;
}

// 1 while the user is leaving the wizard, or once it has ended: the
// kill-focus checks keep quiet and read nothing back.
int Leaving(const CPropertyPage& page) {
    const CRotaryCutPositionSheet* sheet = Wizard(page);
    return sheet && (sheet->m_cancel == 1 || sheet->IsEnded()) ? 1 : 0;
}

// A page with a cancel flag of its own hands it to the wizard; the wizard's
// flag never goes back to 0.
void ShareCancel(const CPropertyPage& page, int cancel) {
    // Only raises the flag. A page whose own flag is 0 says nothing about the others, so it must
    // not clear what another page has set.
    if (CRotaryCutPositionSheet* sheet = Wizard(page); sheet && cancel)
        sheet->m_cancel = 1;
}

void SetWizardButtons(const CPropertyPage& page, unsigned buttons) {
    if (CRotaryCutPositionSheet* sheet = Wizard(page))
        sheet->SetWizardButtons(buttons);
}

// Skips edits that are not yet attached to a control. Pages call this from OnSetActive as well as
// after their own setup, and an unattached edit has no text to format.
void Reformat(std::initializer_list<CMathEdit*> edits) {
    for (CMathEdit* edit : edits) {
        if (edit->GetDlgCtrlID())
            edit->ReformatNumber();
    }
}

// The templates carry "mm" as fixed text; this replaces it with the unit the page really uses.
void SetUnitLabels(CPropertyPageDlg& page, std::initializer_list<int> ids) {
    const std::string unit = LoadString(page.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    for (int id : ids)
        page.SetDlgItemText(id, unit);
}

// The length of a field read into a temporary and checked; the member
// takes it only when it lies in range.
void ExchangeLength(CPropertyPageDlg& page, CDataExchange* pDX, int id, double& member, double minimum,
                    double maximum) {
    // Working on the member directly would leave an out-of-range number in it after a refused
    // check. With the temporary, the member still holds the last accepted value, which a later
    // UpdateData(0) can show again.
    double value = member;
    page.DDX_Length(pDX, id, value);
    page.DDV_LengthRange(pDX, value, minimum, maximum);
    member = value;
}

}  // namespace

// Finds, in machine steps, the Y of the workpiece surface after turning, from the Z read before
// it. W and H are the workpiece's and the model's size along Z, and r is the length of one step.
// Returns 0 and leaves *y untouched when r cannot be used.
int DeriveTurnedY(double W, double H, double r, int z0Steps, int originCode, int* y) {
    // Codes above 4 need no calculation and give 0. This comes before the check of r, so it
    // succeeds even without a usable resolution.
    if (originCode > 4) {
        *y = 0;
        return 1;
    }
    if (!IsUsableResolution(r))
        return 0;  // no grid to count steps on
    // The margin on one side of a model centred in the workpiece: W = 50 and H = 30 give 10.
    const double d = (W - H) * 0.5;
    const double z0 = z0Steps * r;
    // The distance grows with the origin: the margin alone, plus the whole model for codes 2 and
    // 3, or plus half of it for code 4. With W = 50 and H = 30 that is 10, 40 or 25.
    double offset = d;
    if (originCode == 2 || originCode == 3)
        offset = d + H;
    else if (originCode == 4)
        offset = d + H * 0.5;
    // Whole steps, halves away from zero as on every grid of the machine.
    const double steps = std::round((z0 - offset) * -1.0 / r);
    *y = steps >= INT_MAX ? INT_MAX : steps <= INT_MIN ? INT_MIN : static_cast<int>(steps);
    return 1;
}

// --- work size ----------------------------------------------------------------

CWorkSizePage::CWorkSizePage() : CPropertyPageDlg(IDD_WORK_SIZE, 0) {
    // Every page constructor makes this call, so the templates exist whichever page is built
    // first.
    RegisterCutPositionTemplates();
    for (int id : {IDC_CUTPOS_WORK_X, IDC_CUTPOS_WORK_Y, IDC_CUTPOS_WORK_Z})
        MapCommand(id, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

void CWorkSizePage::ReformatEdits() {
    Reformat({&m_editX, &m_editY, &m_editZ});
}

// The base class sees the message first and may raise m_cancel while handling it. Passing the flag
// on right away lets the wizard know before a later kill-focus check asks Leaving.
int CWorkSizePage::PreTranslateMessage(const MSG& msg) {
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    ShareCancel(*this, m_cancel);
    return eaten;
}

// Sets up pictures, edits and units, then shows the values. The edits are subclassed and given
// their decimals before ReformatEdits, which passes over edits that are not attached.
int CWorkSizePage::OnInitDialog() {
    // Only the two kinds of rotary axis have a picture; another kind leaves
    // the page without its pictures, fields and values (the base's exchange
    // would fill them).
    if (m_rotaryAxisKind != 1 && m_rotaryAxisKind != 2)
        return 0;
    CPropertyPageDlg::OnInitDialog();
    if (IControlHost* host = GetHost()) {
        // The kinds count from 1 and the cells from 0: kind 1 shows cell 0 and kind 2 shows cell
        // 1.
        host->SetPictureCell(IDC_CUTPOS_WORK_PICTURE, IDB_CUTPOS_WORK_SIZE, m_rotaryAxisKind - 1, kBigCell,
                             kMaskMagenta);
        for (int id : {IDC_CUTPOS_WORK_MARK_X, IDC_CUTPOS_WORK_MARK_Y, IDC_CUTPOS_WORK_MARK_Z})
            host->SetPictureCell(id, IDB_CUTPOS_MARK, 0, kMarkCell, kMaskMagenta);
    }
    const struct {
        CMathEdit* edit;
        int id;
    } edits[] = {{&m_editX, IDC_CUTPOS_WORK_X}, {&m_editY, IDC_CUTPOS_WORK_Y}, {&m_editZ, IDC_CUTPOS_WORK_Z}};
    for (const auto& e : edits) {
        e.edit->SubclassDlgItem(e.id, this);
        e.edit->SetDecimals(LengthDecimals());
    }
    SetUnitLabels(*this,
                  {IDC_CUTPOS_UNIT_WORK_X, IDC_CUTPOS_UNIT_WORK_Y, IDC_CUTPOS_UNIT_WORK_Z,
                   IDC_CUTPOS_UNIT_MODEL_SIZE_X, IDC_CUTPOS_UNIT_MODEL_SIZE_Y, IDC_CUTPOS_UNIT_MODEL_SIZE_Z});
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// Each size may run from the model's size to the upper limit of its axis: a model 40 long with a
// limit of 100 accepts 40 to 100, both ends included in the pair passed on. The axes are stored
// one by one, so X may already be taken when Y is refused.
void CWorkSizePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    // The workpiece holds the model on every axis.
    ExchangeLength(*this, pDX, IDC_CUTPOS_WORK_X, m_workSize.x, m_modelSize.x, m_upperLimitX);
    ExchangeLength(*this, pDX, IDC_CUTPOS_WORK_Y, m_workSize.y, m_modelSize.y, m_upperLimitY);
    ExchangeLength(*this, pDX, IDC_CUTPOS_WORK_Z, m_workSize.z, m_modelSize.z, m_upperLimitZ);
    // The model's sizes are for display only and are never read back, so they are written just on
    // the way to the controls.
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemLength(IDC_CUTPOS_MODEL_SIZE_X, m_modelSize.x);
        SetDlgItemLength(IDC_CUTPOS_MODEL_SIZE_Y, m_modelSize.y);
        SetDlgItemLength(IDC_CUTPOS_MODEL_SIZE_Z, m_modelSize.z);
    }
}

// The first page of the flow for two and four surfaces, so it offers Next without Back.
int CWorkSizePage::OnSetActive() {
    if (!CPropertyPageDlg::OnSetActive())
        return 0;
    SetWizardButtons(*this, PSWIZB_NEXT);
    ReformatEdits();
    return 1;
}

// Pages name their successor by template id. The flow therefore follows these return values and
// not the order in which the sheet added its pages.
int CWorkSizePage::OnWizardNext() {
    return IDD_CUT_POSITION_0;
}

// A refused value stops here and stays in the field as typed. An accepted one is written back, so
// that the text shows the value as stored.
void CWorkSizePage::OnEditKillFocus() {
    if (Leaving(*this) || !UpdateData(1))
        return;
    UpdateData(0);
    ReformatEdits();
}

// --- position at 0 degrees ----------------------------------------------------

CCutPosition0Page::CCutPosition0Page() : CPropertyPage(IDD_CUT_POSITION_0, 0) {
    RegisterCutPositionTemplates();
    for (int id : {IDC_CUTPOS_STEP_X, IDC_CUTPOS_STEP_Y, IDC_CUTPOS_STEP_Z})
        MapCommand(id, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

void CCutPosition0Page::ReformatEdits() {
    Reformat({&m_editX, &m_editY, &m_editZ});
}

// The origin picture and the view of the turned workpiece both depend on m_originCode, and the
// view on the sheet mode too, so these must be set before the page is first shown.
int CCutPosition0Page::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (IControlHost* host = GetHost()) {
        // Only codes 0 to 4 have a cell; the picture stays empty for any other.
        if (m_originCode >= 0 && m_originCode <= 4)
            host->SetPictureCell(IDC_CUTPOS_ORIGIN_PICTURE, IDB_CUTPOS_ORIGIN, m_originCode, kBigCell,
                                 kMaskMagenta);
        // Indexed work on two or four surfaces: which edge of the turned
        // workpiece the reading is taken at.
        static const int kEdgeCell[5] = {0, 2, 2, 0, 1};
        // The range test also protects the table, which has five entries. Codes 0 and 3 share cell
        // 0, codes 1 and 2 share cell 2, and code 4 uses cell 1. With one surface the workpiece is
        // not turned and the view stays empty.
        if (SheetMode(*this) != 1 && m_originCode >= 0 && m_originCode <= 4)
            host->SetPictureCell(IDC_CUTPOS_ROTARY_VIEW_PICTURE, IDB_CUTPOS_ROTARY_VIEW,
                                 kEdgeCell[m_originCode], kRotaryViewCell, kMaskMagenta);
    }
    const struct {
        CMathEdit* edit;
        int id;
    } edits[] = {{&m_editX, IDC_CUTPOS_STEP_X}, {&m_editY, IDC_CUTPOS_STEP_Y}, {&m_editZ, IDC_CUTPOS_STEP_Z}};
    // The coordinates are whole machine steps, held as integers, so the fields have no decimals
    // and, unlike the length pages, no unit labels to switch.
    for (const auto& e : edits) {
        e.edit->SubclassDlgItem(e.id, this);
        e.edit->SetDecimals(0);
    }
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// Steps are read without a range check: the position may be negative, and this page knows no
// limits of travel.
void CCutPosition0Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUTPOS_STEP_X, m_x);
    DDX_Text(pDX, IDC_CUTPOS_STEP_Y, m_y);
    DDX_Text(pDX, IDC_CUTPOS_STEP_Z, m_z);
}

int CCutPosition0Page::OnSetActive() {
    if (!CPropertyPage::OnSetActive())
        return 0;
    // With one surface this is the wizard's first page, so Back is left out. That also keeps
    // OnWizardBack from leading to the work-size page, which is not part of that flow.
    SetWizardButtons(*this, SheetMode(*this) == 1 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_NEXT);
    ReformatEdits();
    return 1;
}

// The flow parts here. Whatever is changed in this switch has to be matched by the Back steps of
// the upper-depth, turned-height and tool-up pages, or Back would not retrace Next.
int CCutPosition0Page::OnWizardNext() {
    switch (SheetMode(*this)) {
        case 1:
            return IDD_UPPER_DEPTH;
        case 2:
            return IDD_TOOL_UP_HEIGHT;
        default:
            return IDD_CUT_POSITION_90;
    }
}

int CCutPosition0Page::OnWizardBack() {
    return IDD_WORK_SIZE;
}

// The result of the read is not tested, in contrast to the length pages: the fields are written
// again from the members in any case.
void CCutPosition0Page::OnEditKillFocus() {
    if (Leaving(*this))
        return;
    UpdateData(1);
    UpdateData(0);
    ReformatEdits();
}

// --- height after turning -----------------------------------------------------

CCutPosition90Page::CCutPosition90Page() : CPropertyPage(IDD_CUT_POSITION_90, 0) {
    RegisterCutPositionTemplates();
    // The same control id as Z on the 0-degree page. They belong to different windows and to
    // different members, so the two readings stay apart.
    MapCommand(IDC_CUTPOS_STEP_Z, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

void CCutPosition90Page::ReformatEdits() {
    Reformat({&m_editZ});
}

int CCutPosition90Page::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (IControlHost* host = GetHost())
        host->SetPictureCell(IDC_CUTPOS_HEIGHT_PICTURE, IDB_CUTPOS_HEIGHT, 0, kHeightCell, kMaskMagenta);
    m_editZ.SubclassDlgItem(IDC_CUTPOS_STEP_Z, this);
    // Whole steps again, as on the 0-degree page.
    m_editZ.SetDecimals(0);
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// Z is the one value typed here; X and Y have no control and are filled in by OnSetActive.
void CCutPosition90Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUTPOS_STEP_Z, m_z);
}

// X and Y are worked out at each activation and not once in OnInitDialog, because the user may go
// back, change the work size or the first reading, and return.
int CCutPosition90Page::OnSetActive() {
    if (!CPropertyPage::OnSetActive())
        return 0;
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_NEXT);
    // X and Y are not typed: X is the reading at 0 degrees, Y where the
    // workpiece surface lies after turning.
    if (const CRotaryCutPositionSheet* sheet = Wizard(*this)) {
        m_x = sheet->m_position0Page.m_x;
        // Passes the workpiece's and the model's Z sizes and the Z read at 0 degrees. The pages
        // that supply them come earlier in the flow for four surfaces, so their values have been
        // entered by now.
        DeriveTurnedY(sheet->m_workSizePage.m_workSize.z, sheet->m_workSizePage.m_modelSize.z, m_resolution,
                      sheet->m_position0Page.m_z, m_originCode, &m_y);
    }
    ReformatEdits();
    return 1;
}

// Only the flow for four surfaces reaches this page, so neither direction needs to look at the
// sheet mode.
int CCutPosition90Page::OnWizardNext() {
    return IDD_TOOL_UP_HEIGHT;
}

int CCutPosition90Page::OnWizardBack() {
    return IDD_CUT_POSITION_0;
}

void CCutPosition90Page::OnEditKillFocus() {
    if (Leaving(*this))
        return;
    UpdateData(1);
    UpdateData(0);
    ReformatEdits();
}

// --- upper-edge depth ---------------------------------------------------------

CUpperDepthPage::CUpperDepthPage() : CPropertyPageDlg(IDD_UPPER_DEPTH, 0) {
    RegisterCutPositionTemplates();
    MapCommand(IDC_CUTPOS_DEPTH, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

void CUpperDepthPage::ReformatEdits() {
    Reformat({&m_editDepth});
}

// Does the same as on the work-size page: a cancel flag raised by the base class is handed on with
// the message that caused it.
int CUpperDepthPage::PreTranslateMessage(const MSG& msg) {
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    ShareCancel(*this, m_cancel);
    return eaten;
}

int CUpperDepthPage::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    if (IControlHost* host = GetHost()) {
        host->SetPicture(IDC_CUTPOS_DEPTH_PICTURE, IDB_CUTPOS_UPPER_DEPTH);
        // The legend takes single cells from one shared bitmap. The cell numbers must match the
        // captions that the template places beside these pictures.
        const struct {
            int id, cell;
        } legend[] = {{IDC_CUTPOS_LEGEND_MODEL, 0},
                      {IDC_CUTPOS_LEGEND_WORKPIECE, 1},
                      {IDC_CUTPOS_LEGEND_REFERENCE, 6},
                      {IDC_CUTPOS_LEGEND_MODEL_ORIGIN, 5}};
        for (const auto& l : legend)
            host->SetPictureCell(l.id, IDB_CUTPOS_LEGEND, l.cell, kLegendCell, kMaskOlive);
    }
    m_editDepth.SubclassDlgItem(IDC_CUTPOS_DEPTH, this);
    m_editDepth.SetDecimals(LengthDecimals());
    SetUnitLabels(*this, {IDC_CUTPOS_UNIT_UPPER_DEPTH, IDC_CUTPOS_UNIT_UPPER_HEIGHT});
    // The height is derived and not typed: a model 20 high with a depth of 2 gives 22. It has to
    // be set before UpdateData(0), which displays it.
    m_workpieceHeight = m_modelSize.z + m_upperDepth;
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// The depth may run from 0, where the model's upper edge is level with the workpiece's surface, up
// to the Z size of the work area. The height is written out but never read back.
void CUpperDepthPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    ExchangeLength(*this, pDX, IDC_CUTPOS_DEPTH, m_upperDepth, 0.0, m_workArea.z);
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemLength(IDC_CUTPOS_WORK_HEIGHT, m_workpieceHeight);
}

// Used in the flow for one surface only, as its middle page, so both directions are open.
int CUpperDepthPage::OnSetActive() {
    if (!CPropertyPageDlg::OnSetActive())
        return 0;
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_NEXT);
    ReformatEdits();
    return 1;
}

int CUpperDepthPage::OnWizardNext() {
    return IDD_TOOL_UP_HEIGHT;
}

int CUpperDepthPage::OnWizardBack() {
    return IDD_CUT_POSITION_0;
}

// The height is worked out again only from an accepted depth; after a refused one the old pair of
// depth and height stays consistent.
void CUpperDepthPage::OnEditKillFocus() {
    if (Leaving(*this) || !UpdateData(1))
        return;
    m_workpieceHeight = m_modelSize.z + m_upperDepth;
    UpdateData(0);
    ReformatEdits();
}

// --- tool-up height -----------------------------------------------------------

CToolUpHeightPage::CToolUpHeightPage() : CPropertyPageDlg(IDD_TOOL_UP_HEIGHT, 0) {
    RegisterCutPositionTemplates();
    MapCommand(IDC_CUTPOS_TOOL_UP_ROTARY, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

void CToolUpHeightPage::ReformatEdits() {
    Reformat({&m_editHeight});
}

int CToolUpHeightPage::PreTranslateMessage(const MSG& msg) {
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    ShareCancel(*this, m_cancel);
    return eaten;
}

// Picture, edit and unit first, then the value, as on the other length pages.
int CToolUpHeightPage::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    if (IControlHost* host = GetHost())
        host->SetPicture(IDC_CUTPOS_TOOL_UP_PICTURE, IDB_CUTPOS_TOOL_UP);
    m_editHeight.SubclassDlgItem(IDC_CUTPOS_TOOL_UP_ROTARY, this);
    m_editHeight.SetDecimals(LengthDecimals());
    SetUnitLabels(*this, {IDC_CUTPOS_UNIT_TOOL_UP_ROTARY});
    UpdateData(0);
    ReformatEdits();
    return 1;
}

void CToolUpHeightPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    // Measured from the workpiece, not bounded by the machine's travel.
    ExchangeLength(*this, pDX, IDC_CUTPOS_TOOL_UP_ROTARY, m_toolUpHeight, 0.0, m_upperLimit);
}

int CToolUpHeightPage::OnSetActive() {
    if (!CPropertyPageDlg::OnSetActive())
        return 0;
    // Finish takes the place of Next, since no page follows.
    SetWizardButtons(*this, PSWIZB_BACK | PSWIZB_FINISH);
    ReformatEdits();
    return 1;
}

// The reverse of the Next steps that lead here: the upper depth for one surface, the 0-degree
// position for two, and the height after turning for any other mode.
int CToolUpHeightPage::OnWizardBack() {
    switch (SheetMode(*this)) {
        case 1:
            return IDD_UPPER_DEPTH;
        case 2:
            return IDD_CUT_POSITION_0;
        default:
            return IDD_CUT_POSITION_90;
    }
}

// Returning 0 keeps the wizard open. The refused text is then replaced by the last accepted
// height, because ExchangeLength did not store the new one.
int CToolUpHeightPage::OnWizardFinish() {
    if (UpdateData(1))
        return 1;
    UpdateData(0);
    ReformatEdits();
    return 0;
}

// While the wizard is being left the value is not checked, so that cancelling with a half-typed
// number brings up no message.
void CToolUpHeightPage::OnEditKillFocus() {
    if (Leaving(*this) || !UpdateData(1))
        return;
    UpdateData(0);
    ReformatEdits();
}

// --- the wizard ---------------------------------------------------------------

CRotaryCutPositionSheet::CRotaryCutPositionSheet(CWnd* parent)
    : CLeavingSheet(IDS_CUT_POSITION_SETUP, parent, 0) {
    // All five pages are added whatever the mode, and they are members of the sheet, so it needs
    // no clean-up for them. The first two must stay in this order, because DoModal picks its
    // starting page by index.
    AddPage(&m_workSizePage);
    AddPage(&m_position0Page);
    AddPage(&m_position90Page);
    AddPage(&m_upperDepthPage);
    AddPage(&m_toolUpHeightPage);
    SetWizardMode();
}

CRotaryCutPositionSheet::~CRotaryCutPositionSheet() = default;

// The caller has to set m_sheetMode before this call, since the starting page is chosen here:
// index 1 is the 0-degree position, index 0 the work size.
int CRotaryCutPositionSheet::DoModal() {
    // A part with one cutting surface starts at the position page.
    SetActivePage(m_sheetMode == 1 ? 1 : 0);
    return CLeavingSheet::DoModal();
}

int CRotaryCutPositionSheet::OnInitDialog() {
    SetTitle(LoadString(IDS_CUT_POSITION_SETUP));
    return 1;
}

// --- templates ----------------------------------------------------------------

void RegisterCutPositionTemplates() {
    // The three functions called below run once per process, behind this flag. The rotary one has
    // no guard of its own, so it should be reached through here.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterXYCutPositionTemplate();
    RegisterZCutPositionTemplate();
    RegisterRotaryCutPositionTemplates();
}

// Builds five wizard pages and one separate dialog. A control id may appear in several templates,
// as IDC_CUTPOS_STEP_Z does, because each becomes a window of its own.
void RegisterRotaryCutPositionTemplates() {
    CDialogTemplate work;
    work.id = IDD_WORK_SIZE;
    work.caption = "Cutting-position Setup";
    // Marks the template as a page shown inside the sheet. The five pages also share the size 280
    // by 150, so the wizard keeps its size from page to page.
    work.style = DS_CHILD;
    work.cx = 280;
    work.cy = 150;
    work.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Enter the size of the workpiece.", 7, 7, 266, 8, 0},
        {IDC_CUTPOS_WORK_PICTURE, ControlKind::Picture, 0, "", 7, 22, 68, 68, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Workpiece", 120, 22, 60, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Model", 205, 22, 60, 8, 0},
        {IDC_CUTPOS_WORK_MARK_X, ControlKind::Picture, 0, "", 84, 37, 5, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&X:", 92, 37, 14, 8, 0},
        {IDC_CUTPOS_WORK_X, ControlKind::Edit, 0, "", 108, 35, 55, 12, 0},
        {IDC_CUTPOS_UNIT_WORK_X, ControlKind::Static, 0, "mm", 167, 37, 22, 8, 0},
        {IDC_CUTPOS_MODEL_SIZE_X, ControlKind::Static, 0, "", 195, 37, 45, 8, CS_RIGHT},
        {IDC_CUTPOS_UNIT_MODEL_SIZE_X, ControlKind::Static, 0, "mm", 244, 37, 22, 8, 0},
        {IDC_CUTPOS_WORK_MARK_Y, ControlKind::Picture, 0, "", 84, 55, 5, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Y:", 92, 55, 14, 8, 0},
        {IDC_CUTPOS_WORK_Y, ControlKind::Edit, 0, "", 108, 53, 55, 12, 0},
        {IDC_CUTPOS_UNIT_WORK_Y, ControlKind::Static, 0, "mm", 167, 55, 22, 8, 0},
        {IDC_CUTPOS_MODEL_SIZE_Y, ControlKind::Static, 0, "", 195, 55, 45, 8, CS_RIGHT},
        {IDC_CUTPOS_UNIT_MODEL_SIZE_Y, ControlKind::Static, 0, "mm", 244, 55, 22, 8, 0},
        {IDC_CUTPOS_WORK_MARK_Z, ControlKind::Picture, 0, "", 84, 73, 5, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Z:", 92, 73, 14, 8, 0},
        {IDC_CUTPOS_WORK_Z, ControlKind::Edit, 0, "", 108, 71, 55, 12, 0},
        {IDC_CUTPOS_UNIT_WORK_Z, ControlKind::Static, 0, "mm", 167, 73, 22, 8, 0},
        {IDC_CUTPOS_MODEL_SIZE_Z, ControlKind::Static, 0, "", 195, 73, 45, 8, CS_RIGHT},
        {IDC_CUTPOS_UNIT_MODEL_SIZE_Z, ControlKind::Static, 0, "mm", 244, 73, 22, 8, 0},
    };
    RegisterDialogTemplate(work);

    // Carries two pictures, the origin and the turned view. The second stays empty for one
    // surface, but its place is kept so that the fields do not move.
    CDialogTemplate position;
    position.id = IDD_CUT_POSITION_0;
    position.caption = "Cutting-position Setup";
    position.style = DS_CHILD;
    position.cx = 280;
    position.cy = 150;
    position.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Enter the cutting location on the model.", 7, 7, 266, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0,
         "1. Operate the cutting machine to move the tool tip to the reference point.", 7, 20, 266, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0,
         "2. Read the tool position (coordinates), then enter the values in the text boxes.", 7, 30, 266, 8,
         0},
        {IDC_CUTPOS_ORIGIN_PICTURE, ControlKind::Picture, 0, "", 7, 44, 68, 68, 0},
        {IDC_CUTPOS_ROTARY_VIEW_PICTURE, ControlKind::Picture, 0, "", 80, 44, 66, 66, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&X:", 160, 52, 14, 8, 0},
        {IDC_CUTPOS_STEP_X, ControlKind::Edit, 0, "", 176, 50, 55, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "step", 235, 52, 30, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Y:", 160, 70, 14, 8, 0},
        {IDC_CUTPOS_STEP_Y, ControlKind::Edit, 0, "", 176, 68, 55, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "step", 235, 70, 30, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Z:", 160, 88, 14, 8, 0},
        {IDC_CUTPOS_STEP_Z, ControlKind::Edit, 0, "", 176, 86, 55, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "step", 235, 88, 30, 8, 0},
    };
    RegisterDialogTemplate(position);

    // Only Z has a field, matching the single value that this page exchanges.
    CDialogTemplate height;
    height.id = IDD_CUT_POSITION_90;
    height.caption = "Cutting-position Setup";
    height.style = DS_CHILD;
    height.cx = 280;
    height.cy = 150;
    height.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Enter the height of the workpiece surface.", 7, 7, 266, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "1. Rotate the workpiece 90 degrees.", 7, 20, 266, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "2. Move the tool tip to the surface of the workpiece.", 7, 30,
         266, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0,
         "3. Read the tool height (Z coordinate), then enter the value in the text box.", 7, 40, 266, 8, 0},
        {IDC_CUTPOS_HEIGHT_PICTURE, ControlKind::Picture, 0, "", 7, 54, 62, 62, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Z:", 160, 80, 14, 8, 0},
        {IDC_CUTPOS_STEP_Z, ControlKind::Edit, 0, "", 176, 78, 55, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "step", 235, 80, 30, 8, 0},
    };
    RegisterDialogTemplate(height);

    // The depth is an edit, while the workpiece height beside it is a static text, as the page
    // works it out itself.
    CDialogTemplate depth;
    depth.id = IDD_UPPER_DEPTH;
    depth.caption = "Cutting-position Setup";
    depth.style = DS_CHILD;
    depth.cx = 280;
    depth.cy = 150;
    depth.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Enter the depth of the model's upper edge.", 7, 7, 266, 8, 0},
        {IDC_CUTPOS_DEPTH_PICTURE, ControlKind::Picture, 0, "", 7, 22, 120, 80, 0},
        {IDC_CUTPOS_LEGEND_MODEL, ControlKind::Picture, 0, "", 7, 108, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Model", 20, 109, 50, 8, 0},
        {IDC_CUTPOS_LEGEND_WORKPIECE, ControlKind::Picture, 0, "", 7, 120, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Workpiece", 20, 121, 50, 8, 0},
        {IDC_CUTPOS_LEGEND_REFERENCE, ControlKind::Picture, 0, "", 72, 108, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Reference Point", 85, 109, 60, 8, 0},
        {IDC_CUTPOS_LEGEND_MODEL_ORIGIN, ControlKind::Picture, 0, "", 72, 120, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Model Origin", 85, 121, 60, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Depth:", 150, 40, 50, 8, 0},
        {IDC_CUTPOS_DEPTH, ControlKind::Edit, 0, "", 150, 51, 60, 12, 0},
        {IDC_CUTPOS_UNIT_UPPER_DEPTH, ControlKind::Static, 0, "mm", 214, 53, 30, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Workpiece Height:", 150, 72, 80, 8, 0},
        {IDC_CUTPOS_WORK_HEIGHT, ControlKind::Static, 0, "", 150, 83, 60, 8, CS_RIGHT},
        {IDC_CUTPOS_UNIT_UPPER_HEIGHT, ControlKind::Static, 0, "mm", 214, 83, 30, 8, 0},
    };
    RegisterDialogTemplate(depth);

    // Has no OK or Cancel: as a page it relies on the wizard's own buttons.
    CDialogTemplate toolUp;
    toolUp.id = IDD_TOOL_UP_HEIGHT;
    toolUp.caption = "Cutting-position Setup";
    toolUp.style = DS_CHILD;
    toolUp.cx = 280;
    toolUp.cy = 150;
    toolUp.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Enter the tool-up height.", 7, 7, 266, 8, 0},
        {IDC_CUTPOS_TOOL_UP_PICTURE, ControlKind::Picture, 0, "", 7, 22, 120, 80, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Tool-up &Height:", 150, 40, 80, 8, 0},
        {IDC_CUTPOS_TOOL_UP_ROTARY, ControlKind::Edit, 0, "", 150, 51, 60, 12, 0},
        {IDC_CUTPOS_UNIT_TOOL_UP_ROTARY, ControlKind::Static, 0, "mm", 214, 53, 30, 8, 0},
    };
    RegisterDialogTemplate(toolUp);

    // Not a page: it leaves out DS_CHILD and brings its own OK and Cancel. It takes over the
    // picture, edit and unit ids of the page above, and adds a button for the radius of the
    // model's circumscribed circle.
    CDialogTemplate cyl;
    cyl.id = IDD_TOOL_UP_HEIGHT_CYL;
    cyl.caption = "Tool-up Height (Cylindrical Cutting)";
    cyl.cx = 230;
    cyl.cy = 126;
    cyl.controls = {
        {IDC_CUTPOS_TOOL_UP_PICTURE, ControlKind::Picture, 0, "", 7, 7, 100, 75, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Tool-up &Height:", 115, 9, 70, 8, 0},
        {IDC_CUTPOS_TOOL_UP_ROTARY, ControlKind::Edit, 0, "", 115, 20, 60, 12, 0},
        {IDC_CUTPOS_UNIT_TOOL_UP_ROTARY, ControlKind::Static, 0, "mm", 179, 22, 30, 8, 0},
        {IDC_CUTPOS_CIRCUMSCRIBED_RADIUS, ControlKind::Button, 0, "Radius of model's circumscribed circle", 7,
         86, 216, 14, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 115, 105, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 173, 105, 50, 14, 0},
    };
    RegisterDialogTemplate(cyl);
}
