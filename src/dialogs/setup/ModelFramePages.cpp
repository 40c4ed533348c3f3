// The margin, slope and cutting-area pages.

#include "dialogs/setup/ModelFramePages.h"

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/ModelFrameSheet.h"
#include "geometry/Geometry.h"
#include "platform/StringTable.h"

namespace {

// The fields take a narrower range than SlopeReach, which caps an angle only at 60 degrees; the 10
// degrees that DefaultSlopes sets lie inside it, while an entry of 25 is refused.
constexpr int kSlopeMin = 0, kSlopeMax = 20;  // degrees
constexpr int kLegendWidth = 26;
constexpr uint32_t kLegendMask = 0xFF00FF;

// The margin fields with the slot each edits and its unit label.
const struct {
    // Row i also sets up m_edits[i], so rows follow the edits, not the slots: row 0 edits the left
    // margin, kept in slot 4 of m_margins.
    int id, slot, unit;
} kMarginFields[FRAME_MARGIN_COUNT] = {
    {IDC_FRAME_MARGIN_LEFT, FRAME_MARGIN_LEFT, IDC_FRAME_UNIT_LEFT},
    {IDC_FRAME_MARGIN_RIGHT, FRAME_MARGIN_RIGHT, IDC_FRAME_UNIT_RIGHT},
    {IDC_FRAME_MARGIN_FRONT, FRAME_MARGIN_FRONT, IDC_FRAME_UNIT_FRONT},
    {IDC_FRAME_MARGIN_REAR, FRAME_MARGIN_REAR, IDC_FRAME_UNIT_REAR},
    {IDC_FRAME_MARGIN_LOWER, FRAME_MARGIN_LOWER, IDC_FRAME_UNIT_LOWER},
    {IDC_FRAME_MARGIN_UPPER, FRAME_MARGIN_UPPER, IDC_FRAME_UNIT_UPPER},
};

}  // namespace

// --- shared by the pages ----------------------------------------------------

void ReformatFields(CMathEdit* edits, int count) {
    for (int i = 0; i < count; ++i) {
        // An edit whose control id is 0 is passed over, so count may cover edits with no control
        // behind them.
        if (edits[i].GetDlgCtrlID())
            edits[i].ReformatNumber();
    }
}

// Null when the page is not in a CModelFrameSheet, so callers test the result before they use it.
CModelFrameSheet* CFrameSheetPage::Sheet() const {
    return dynamic_cast<CModelFrameSheet*>(GetSheet());
}

int CFrameSheetPage::PreTranslateMessage(const MSG& msg) {
    // The base class handles the message first; m_cancel is copied afterwards, eaten or not, so a
    // change made there reaches the sheet at once and the kill-focus handlers can see it.
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    if (CModelFrameSheet* sheet = Sheet())
        sheet->m_cancel = m_cancel;
    return eaten;
}

// Asks the sheet's shared flag first, because the user may have cancelled while another page was
// active; a page without a sheet falls back to its own flag.
int CFrameSheetPage::SheetCancelling() const {
    const CModelFrameSheet* sheet = Sheet();
    return sheet ? sheet->m_cancel : m_cancel;
}

// Without a sheet the defaults stand in: one surface, no rotary axis and a largest tool of 0.
tagFRAMERULES CFrameSheetPage::Rules() const {
    const CModelFrameSheet* sheet = Sheet();
    return sheet ? sheet->GetRules() : tagFRAMERULES();
}

void CFrameSheetPage::SetUnitLabels(std::initializer_list<int> ids) {
    const std::string unit = LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    for (int id : ids)
        SetDlgItemText(id, unit);
}

// --- margins ----------------------------------------------------------------

CFrameMarginPage::CFrameMarginPage() : CFrameSheetPage(IDD_FRAME_MARGIN, 0) {
    RegisterModelFrameTemplates();
    MapCommand(IDC_FRAME_LEAVE_CORNER, BN_CLICKED, [this] { OnLeaveCorner(); });
    for (int id : {IDC_FRAME_AUTOMATIC, IDC_FRAME_MANUAL})
        MapCommand(id, BN_CLICKED, [this] { OnMarginMode(); });
    for (const auto& field : kMarginFields) {
        // Captured by value so that the one handler can tell the front field, which also drives
        // the rear, from the others.
        const int id = field.id;
        MapCommand(id, EN_KILLFOCUS, [this, id] { OnMarginKillFocus(id); });
    }
}

int CFrameMarginPage::OnInitDialog() {
    CFrameSheetPage::OnInitDialog();
    const int surfaces = Sheet() ? Sheet()->GetSurfaceCount() : 1;
    for (int i = 0; i < FRAME_MARGIN_COUNT; ++i) {
        m_edits[i].SubclassDlgItem(kMarginFields[i].id, this);
        m_edits[i].SetDecimals(LengthDecimals());
        SetUnitLabels({kMarginFields[i].unit});
    }
    if (IControlHost* host = GetHost())
        host->SetPicture(IDC_FRAME_MARGIN_PICTURE, surfaces == 4 ? IDB_FRAME_MARGIN_4 : IDB_FRAME_MARGIN);
    // Hiding is only visual: DoDataExchange still moves and range-checks the lower and upper
    // margins, so their slots must hold valid values.
    if (surfaces < 4) {
        for (int id : {IDC_FRAME_MARGIN_LOWER, IDC_FRAME_UNIT_LOWER, IDC_FRAME_LABEL_LOWER,
                       IDC_FRAME_MARGIN_UPPER, IDC_FRAME_UNIT_UPPER, IDC_FRAME_LABEL_UPPER})
            ShowDlgItem(id, 0);
    }
    UpdateEnabling();
    // In automatic mode the stored margins are replaced on opening, before the fields are filled.
    // With a largest tool of 6 mm on flat work of one surface, the four sides become 6.5 and upper
    // and lower 0. Manual margins stay as they were.
    if (Sheet() && Sheet()->m_autoMargin == 1)
        ComputeAutoMargins();
    UpdateData(0);
    ReformatEdits();
    return 1;
}

void CFrameMarginPage::DoDataExchange(CDataExchange* pDX) {
    CFrameSheetPage::DoDataExchange(pDX);
    CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    for (const auto& field : kMarginFields) {
        // The range check reads the sheet's value, so it has to follow the exchange of the same
        // field.
        DDX_Length(pDX, field.id, sheet->m_margins[field.slot]);
        DDV_LengthRange(pDX, sheet->m_margins[field.slot], 0.0, m_marginMax);
    }
    // Saving ends here: the mode and the corner flag are taken over by their own click handlers,
    // so UpdateData(1) leaves both alone.
    if (pDX->m_bSaveAndValidate)
        return;
    CheckDlgButton(IDC_FRAME_AUTOMATIC, sheet->m_autoMargin == 1);
    CheckDlgButton(IDC_FRAME_MANUAL, sheet->m_autoMargin == 0);
    CheckDlgButton(IDC_FRAME_LEAVE_CORNER, sheet->m_leaveCorner);
}

void CFrameMarginPage::UpdateEnabling() {
    const CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    const int manual = sheet->m_autoMargin == 0;
    const tagFRAMERULES rules = Rules();
    for (const auto& field : kMarginFields) {
        // Automatic mode locks the fields; the cases below can only take a field away in manual
        // mode, never open one in automatic mode.
        int enable = manual;
        if (field.slot == FRAME_MARGIN_REAR && rules.surfaces < 2 && rules.rotary == 1)
            enable = 0;  // the rear follows the front around the axis
        if (field.slot == FRAME_MARGIN_UPPER || field.slot == FRAME_MARGIN_LOWER)
            enable = manual && rules.surfaces == 4;
        EnableDlgItem(field.id, enable);
        EnableDlgItem(field.unit, enable);
    }
}

// The global qualifier is needed: inside the class the bare name finds this member, which takes no
// arguments.
void CFrameMarginPage::ComputeAutoMargins() {
    if (CModelFrameSheet* sheet = Sheet())
        ::ComputeAutoMargins(Rules(), sheet->m_margins);
}

// Works on the sheet's data alone; the slope page shows the outcome when it is next activated. If
// flat work loses its last margin, a top slope of 10 becomes 0 and m_makeSloped goes to 0 with it.
void CFrameMarginPage::ResetSlopes() {
    if (CModelFrameSheet* sheet = Sheet())
        ::ResetSlopes(Rules(), sheet->m_margins, sheet->m_slopes, sheet->m_makeSloped);
}

void CFrameMarginPage::ReformatEdits() {
    ReformatFields(m_edits, FRAME_MARGIN_COUNT);
}

int CFrameMarginPage::OnSetActive() {
    if (!CFrameSheetPage::OnSetActive())
        return 0;
    UpdateData(0);
    ReformatEdits();
    return 1;
}

void CFrameMarginPage::OnMarginMode() {
    CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    UpdateData(1);  // a bad field stays as it is: the mode changes anyway
    sheet->m_autoMargin = IsDlgButtonChecked(IDC_FRAME_AUTOMATIC);
    // Order matters from here: the new margins must be in the sheet before the fields are
    // rewritten, and the slopes are judged last, against those margins. A switch to manual keeps
    // the present margins as starting values.
    UpdateEnabling();
    if (sheet->m_autoMargin)
        ComputeAutoMargins();
    UpdateData(0);
    ReformatEdits();
    ResetSlopes();
}

void CFrameMarginPage::OnMarginKillFocus(int id) {
    CModelFrameSheet* sheet = Sheet();
    // The cancel test stands before UpdateData so that leaving the sheet does not validate a
    // half-typed field. A refused entry also ends the handler, with the slopes untouched.
    if (!sheet || SheetCancelling() == 1 || !UpdateData(1))
        return;
    // Around the rotary axis front and rear are the same stock.
    if (id == IDC_FRAME_MARGIN_FRONT && sheet->m_rotary == 1)
        sheet->m_margins[FRAME_MARGIN_REAR] = sheet->m_margins[FRAME_MARGIN_FRONT];
    UpdateData(0);
    ReformatEdits();
    ResetSlopes();
}

void CFrameMarginPage::OnLeaveCorner() {
    CModelFrameSheet* sheet = Sheet();
    if (!sheet || !UpdateData(1))
        return;
    sheet->m_leaveCorner = IsDlgButtonChecked(IDC_FRAME_LEAVE_CORNER);
    UpdateData(0);
    ReformatEdits();
}

// --- slopes -----------------------------------------------------------------

CFrameSlopePage::CFrameSlopePage() : CFrameSheetPage(IDD_FRAME_SLOPE, 0) {
    RegisterModelFrameTemplates();
    MapCommand(IDC_FRAME_MAKE_SLOPED, BN_CLICKED, [this] { OnMakeSloped(); });
    // The field ids run in slot order, 1552 for top to 1555 for back, so i serves as both slot and
    // id offset; renumbering one would break the pairing.
    for (int i = 0; i < FRAME_SURFACES; ++i)
        MapCommand(IDC_FRAME_SLOPE_TOP + i, EN_KILLFOCUS, [this] { OnSlopeKillFocus(); });
}

int CFrameSlopePage::OnInitDialog() {
    CFrameSheetPage::OnInitDialog();
    if (IControlHost* host = GetHost())
        host->SetPicture(IDC_FRAME_SLOPE_PICTURE, IDB_FRAME_SLOPE);
    for (int i = 0; i < FRAME_SURFACES; ++i) {
        m_edits[i].SubclassDlgItem(IDC_FRAME_SLOPE_TOP + i, this);
        m_edits[i].SetDecimals(1);
    }
    // The fields are not filled here; OnSetActive repeats this check and then writes them.
    CheckSlopes();
    return 1;
}

void CFrameSlopePage::DoDataExchange(CDataExchange* pDX) {
    CFrameSheetPage::DoDataExchange(pDX);
    CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    for (int i = 0; i < FRAME_SURFACES; ++i) {
        DDX_Text(pDX, IDC_FRAME_SLOPE_TOP + i, sheet->m_slopes[i]);
        DDV_MinMaxInt(pDX, sheet->m_slopes[i], kSlopeMin, kSlopeMax);
    }
    if (!pDX->m_bSaveAndValidate)
        CheckDlgButton(IDC_FRAME_MAKE_SLOPED, sheet->m_makeSloped);
}

void CFrameSlopePage::CheckSlopes() {
    CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    const tagFRAMERULES rules = Rules();
    int* slopes = sheet->m_slopes;
    ClearUnsupportedSlopes(rules, sheet->m_margins, slopes);
    // The flag is rebuilt from the angles that survived, so it is 1 exactly when some slope is
    // positive, whatever it held before.
    sheet->m_makeSloped = 0;
    for (int i = 0; i < FRAME_SURFACES; ++i)
        sheet->m_makeSloped |= slopes[i] > 0;
    // One positive margin out of the six is enough to offer the check box; which walls may then
    // slope is decided separately by SlopeEnabling.
    int anyMargin = 0;
    for (double margin : sheet->m_margins)
        anyMargin |= IsPositiveMargin(margin);
    EnableDlgItem(IDC_FRAME_MAKE_SLOPED, anyMargin);
    // No slope is positive at this point, so this only turns values below zero into 0.
    if (!sheet->m_makeSloped) {
        for (int i = 0; i < FRAME_SURFACES; ++i)
            slopes[i] = 0;
    }
    UpdateEnabling();
}

void CFrameSlopePage::UpdateEnabling() {
    const CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    int enabled[FRAME_SURFACES];
    SlopeEnabling(Rules(), sheet->m_margins, sheet->m_makeSloped, enabled);
    // Label and unit ids alternate from 1581 while field ids are consecutive: for back, i = 3, the
    // label is 1587, the field 1555 and the unit 1588.
    for (int i = 0; i < FRAME_SURFACES; ++i) {
        // Label, field and unit label of each wall go together.
        EnableDlgItem(IDC_FRAME_SLOPE_TOP_LABEL + 2 * i, enabled[i]);
        EnableDlgItem(IDC_FRAME_SLOPE_TOP + i, enabled[i]);
        EnableDlgItem(IDC_FRAME_SLOPE_TOP_LABEL + 2 * i + 1, enabled[i]);
    }
}

void CFrameSlopePage::ReformatEdits() {
    ReformatFields(m_edits, FRAME_SURFACES);
}

int CFrameSlopePage::OnSetActive() {
    if (!CFrameSheetPage::OnSetActive())
        return 0;
    // The margins may have changed on another page since the last visit, so unsupported slopes are
    // cleared before the fields are written.
    CheckSlopes();
    UpdateData(0);
    ReformatEdits();
    return 1;
}

void CFrameSlopePage::OnMakeSloped() {
    CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    UpdateData(1);  // a bad angle is overwritten below
    const int checked = IsDlgButtonChecked(IDC_FRAME_MAKE_SLOPED);
    // Without a real change the handler stops, so angles typed by hand are not reset to the
    // defaults.
    if (checked == sheet->m_makeSloped)
        return;
    // Set before UpdateEnabling, which reads it. For two surfaces with only a left margin of 3,
    // checking the box then gives top and bottom 10 degrees and leaves front and back at 0.
    sheet->m_makeSloped = checked;
    UpdateEnabling();
    if (checked) {
        DefaultSlopes(Rules(), sheet->m_margins, sheet->m_slopes);
    } else {
        for (int& slope : sheet->m_slopes)
            slope = 0;
    }
    UpdateData(0);
    ReformatEdits();
}

// m_makeSloped is not touched here: if the user types 0 for the last slope, the flag stays 1 until
// the slopes are next checked.
void CFrameSlopePage::OnSlopeKillFocus() {
    if (SheetCancelling() == 1 || !UpdateData(1))
        return;
    UpdateData(0);
    ReformatEdits();
}

// --- cutting area -----------------------------------------------------------

CFrameInfoPage::CFrameInfoPage() : CFrameSheetPage(IDD_FRAME_INFO, 0) {
    RegisterModelFrameTemplates();
}

int CFrameInfoPage::OnInitDialog() {
    CFrameSheetPage::OnInitDialog();
    const int surfaces = Sheet() ? Sheet()->GetSurfaceCount() : 1;
    if (IControlHost* host = GetHost()) {
        host->SetPicture(IDC_FRAME_INFO_PLAN, IDB_FRAME_INFO_PLAN);
        // The side view explains the height, which is shown for four surfaces only.
        if (surfaces == 4)
            host->SetPicture(IDC_FRAME_INFO_SIDE, IDB_FRAME_INFO_SIDE);
        for (int i = 0; i < 3; ++i)
            host->SetPictureCell(IDC_FRAME_INFO_LEGEND + i, IDB_FRAME_LEGEND, i, kLegendWidth, kLegendMask);
    }
    SetUnitLabels({IDC_FRAME_INFO_WIDTH_UNIT, IDC_FRAME_INFO_DEPTH_UNIT, IDC_FRAME_INFO_HEIGHT_UNIT});
    if (surfaces != 4) {
        for (int id : {IDC_FRAME_INFO_HEIGHT, IDC_FRAME_INFO_HEIGHT_UNIT}) {
            ShowDlgItem(id, 0);
            EnableDlgItem(id, 0);
        }
    }
    ComputeArea();
    UpdateData(0);
    return 1;
}

void CFrameInfoPage::DoDataExchange(CDataExchange* pDX) {
    CFrameSheetPage::DoDataExchange(pDX);
    // The page only displays, so saving reads nothing back from it.
    if (pDX->m_bSaveAndValidate)
        return;
    SetDlgItemLength(IDC_FRAME_INFO_WIDTH, m_width);
    SetDlgItemLength(IDC_FRAME_INFO_DEPTH, m_depth);
    SetDlgItemLength(IDC_FRAME_INFO_HEIGHT, m_height);
}

int CFrameInfoPage::OnSetActive() {
    if (!CFrameSheetPage::OnSetActive())
        return 0;
    // Margins, slopes and depths belong to the sheet and may have been edited on other pages, so
    // the area is worked out anew on each activation.
    ComputeArea();
    UpdateData(0);
    return 1;
}

void CFrameInfoPage::ComputeArea() {
    const CModelFrameSheet* sheet = Sheet();
    if (!sheet)
        return;
    CVector extents;
    CGeometry side;
    if (sheet->GetSideGeometry(1, &side) && side.displayBox.valid)
        extents = side.displayBox.max - side.displayBox.min;
    // A turning part needs room for its full swing, so y becomes twice the largest radius about
    // the X axis instead of the box's depth: a radius of 15 gives 30. Without a part it is 0.
    if (sheet->m_rotary) {
        const CGeometry* part = sheet->GetPartGeometry();
        extents.y = part ? 2.0 * MaxRadiusAboutX(*part) : 0.0;
    }
    // For one surface, a width of 100, side margins of 6.5, a top depth of 10 and a top slope of
    // 10 degrees, the reach is about 1.76 per side, so the width is 113 + 3.53 = 116.53 and the
    // height is the top depth, 10.
    const tagFRAMEAREA area = ComputeFrameArea(sheet->GetSurfaceCount(), extents, sheet->m_margins,
                                               sheet->m_depths, sheet->m_slopes);
    m_width = area.width;
    m_depth = area.depth;
    m_height = area.height;
}
