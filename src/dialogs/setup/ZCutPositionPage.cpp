// The "Z Direction" page: the depth of the model's top edge and the tool-up
// height, each snapped to the machine's grid, and a front view of the table
// with the model where the "X and Y Directions" page placed it.

#include "dialogs/setup/ZCutPositionPage.h"

#include <new>

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/HeadMove.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "view/preview/CutPositionViewScreen.h"

namespace {}  // namespace

// Mouse tools: the button, the page's mouse mode and the preview's.
CZCutPositionPage::CZCutPositionPage()
    : CCutPositionPage(IDD_Z_CUT_POSITION,
                       {{IDC_CUTPOS_TOOL_PAN, 0, 2, 2}, {IDC_CUTPOS_TOOL_ZOOM, 1, 3, 3}}) {
    // Only running out of memory is absorbed here; whatever else the preview's constructor throws
    // still leaves this constructor.
    try {
        m_ownedPreview = std::make_unique<CZCutPositionViewScreen>(this);
    } catch (const std::bad_alloc&) {
        // The page then opens without a preview.
    }
    // A plain alias of the owned object, null when the allocation failed. OnMouse therefore tests
    // it before each use, and the page must not delete it.
    m_preview = m_ownedPreview.get();
    // The two heights are read when their field loses the focus, not while the user types, so a
    // half-typed number is never range-checked.
    MapCommand(IDC_CUTPOS_DEPTH, EN_KILLFOCUS, [this] { OnDepthKillFocus(); });
    MapCommand(IDC_CUTPOS_TOOL_UP, EN_KILLFOCUS, [this] { OnToolUpKillFocus(); });
}

// Defined here because the header only forward-declares the preview class, and the unique_ptr
// needs the complete type to delete it.
CZCutPositionPage::~CZCutPositionPage() = default;

// Hands the shared base page this page's own preview. The result can be null, see the constructor.
CXYCutPositionViewScreen* CZCutPositionPage::Preview() const {
    return m_preview;
}

// Tells the kill-focus handlers to do nothing. With a sheet, its cancel flag or its ended state
// decides and the page's own m_cancel is not looked at; without one, only m_cancel counts.
int CZCutPositionPage::Leaving() const {
    // Also once the sheet has ended: a field that loses the focus as the
    // window goes must not read its text back over what OK took.
    const CManualCutPositionSheet* sheet = Sheet();
    return (sheet ? sheet->m_cancel == 1 || sheet->IsEnded() : m_cancel == 1) ? 1 : 0;
}

// Stores the sum only; the text on the page changes when DoDataExchange next loads the controls. A
// box from z = -5 to 20 with a depth of 3 gives 25 + 3 = 28; without a valid box the result is the
// depth alone, 3.
void CZCutPositionPage::UpdateWorkpieceHeight() {
    const double height = m_modelBox.valid ? m_modelBox.max.z - m_modelBox.min.z : 0.0;
    m_workpieceHeight = height + m_topEdgeDepth;
}

void CZCutPositionPage::ReformatEdits() {
    for (CMathEdit* edit : {&m_depthEdit, &m_toolUpEdit}) {
        // The edits are tied to their controls in OnInitDialog; one that reports id 0 is skipped.
        if (edit->GetDlgCtrlID())
            edit->ReformatNumber();
    }
}

// Uses the stored depth, not the text in the edit, so typing does not move the model in the view
// until UpdateData(1) has accepted the value.
double CZCutPositionPage::ModelLowering() const {
    return m_topEdgeDepth;
}

int CZCutPositionPage::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    SetToolPictures();
    SetLegendPictures({{IDC_CUTPOS_LEGEND_MODEL, 0},
                       {IDC_CUTPOS_LEGEND_MARGIN, 1},
                       {IDC_CUTPOS_LEGEND_SLOPE, 2},
                       {IDC_CUTPOS_LEGEND_MACHINE_ORIGIN, 8},
                       {IDC_CUTPOS_LEGEND_MODEL_ORIGIN, 5},
                       {IDC_CUTPOS_LEGEND_CUT_AREA, 3}});
    if (IControlHost* host = GetHost())
        host->SetPicture(IDC_CUTPOS_Z_PICTURE, IDB_CUTPOS_Z_PICTURE);
    m_depthEdit.SubclassDlgItem(IDC_CUTPOS_DEPTH, this);
    m_depthEdit.SetDecimals(LengthDecimals());
    m_toolUpEdit.SubclassDlgItem(IDC_CUTPOS_TOOL_UP, this);
    m_toolUpEdit.SetDecimals(LengthDecimals());
    SetUnitTexts({IDC_CUTPOS_UNIT_DEPTH, IDC_CUTPOS_UNIT_TOOL_UP, IDC_CUTPOS_UNIT_WORK_HEIGHT});

    if (!InitPreview(2))
        return 0;
    // The height is shown by the refresh.
    UpdateWorkpieceHeight();
    // Has to follow UpdateWorkpieceHeight, or the page would open showing the previous height.
    Refresh();
    return 1;
}

void CZCutPositionPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    // Loading writes all three numbers. The workpiece height is a result, so the saving branch
    // below never reads it back.
    if (!pDX->m_bSaveAndValidate) {
        DDX_Length(pDX, IDC_CUTPOS_DEPTH, m_topEdgeDepth);
        DDX_Length(pDX, IDC_CUTPOS_TOOL_UP, m_toolUpHeight);
        SetDlgItemLength(IDC_CUTPOS_WORK_HEIGHT, m_workpieceHeight);
        return;
    }
    // Both heights lie between the table and the machine's travel and on
    // its grid; a failing field keeps it and the one after it as stored.
    for (const auto& f : {std::pair<int, double*>{IDC_CUTPOS_DEPTH, &m_topEdgeDepth},
                          std::pair<int, double*>{IDC_CUTPOS_TOOL_UP, &m_toolUpHeight}}) {
        // Works on a copy, so the member is written only after both the parse and the range check
        // have passed. A good depth is stored even if the tool-up height after it fails.
        double value = *f.second;
        DDX_Length(pDX, f.first, value);
        // The number as typed is checked, before snapping. The stored value can thus differ from
        // the text until the controls are loaded again.
        DDV_LengthRange(pDX, value, 0.0, m_workArea.z);
        *f.second = SnapToResolution(value, m_resolution);
    }
}

void CZCutPositionPage::TakeFromSheet(const CManualCutPositionSheet& sheet) {
    // A drag, a typed value or Fit on the other page shows here.
    m_modelPosition = sheet.m_xyPage.m_modelPosition;
}

// Accepts a new depth: read and check, recompute the height that depends on it, then refresh the
// page and the view.
void CZCutPositionPage::OnDepthKillFocus() {
    if (Leaving())
        return;  // the user is leaving: no message
    // Reads both fields, not just the depth, so an invalid tool-up height also stops here.
    if (!UpdateData(1))
        return;
    UpdateWorkpieceHeight();
    Refresh();
}

// The tool-up height enters neither the workpiece height nor the model's lowering, so no refresh
// of the view is needed.
void CZCutPositionPage::OnToolUpKillFocus() {
    if (Leaving())
        return;
    if (!UpdateData(1))
        return;
    // Puts the snapped value back in the field. Reformatting comes after it because loading
    // replaces the text of both edits.
    UpdateData(0);
    ReformatEdits();
}

void CZCutPositionPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    (void)id;
    IControlHost* host = GetHost();
    if (!m_preview || !host)
        return;
    // The preview only pans and zooms here.
    const POINT p{x, y};
    switch (action) {
        case MouseAction::LButtonDown:
        case MouseAction::RButtonDown:
            PreviewButtonDown(action, p, flags);
            break;
        case MouseAction::MouseMove:
            // The cursor follows the mouse mode on a mere hover too, so this comes before the
            // capture test.
            if (m_preview->IsPtInScreen(p))
                host->SetControlCursor(IDC_PREVIEW_FRAME, m_preview->GetModeCursor(flags));
            // Without the capture no drag is under way in the frame: the move stops here, and
            // hovering costs no redraw.
            if (host->GetCapture() != IDC_PREVIEW_FRAME)
                return;
            m_preview->MouseMove(p, flags);
            Refresh();
            break;
        case MouseAction::LButtonUp:
        case MouseAction::RButtonUp:
            PreviewButtonUp(action, p, flags);
            break;
        case MouseAction::LButtonDblClk:
            break;
    }
}

// Later calls return at once, so the template is registered a single time.
void RegisterZCutPositionTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    // Must be the id the constructor passes to CCutPositionPage.
    t.id = IDD_Z_CUT_POSITION;
    t.caption = "Z Direction";
    t.style = DS_CHILD;
    t.cx = 336;
    t.cy = 220;
    // Order matters by the Windows dialog rule: a label's & key goes to the next control that can
    // take the focus, so D reaches the depth edit and H the tool-up edit. Keep each label directly
    // before its field.
    t.controls = {
        {IDC_PREVIEW_FRAME, ControlKind::Frame, 0, "", 7, 7, 190, 160, 0},
        {IDC_CUTPOS_TOOL_PAN, ControlKind::CheckBox, 0, "", 7, 170, 14, 14, CS_PUSHLIKE},
        {IDC_CUTPOS_TOOL_ZOOM, ControlKind::CheckBox, 0, "", 23, 170, 14, 14, CS_PUSHLIKE},
        {IDC_CUTPOS_TOOL_RESET, ControlKind::Button, 0, "", 39, 170, 14, 14, 0},
        {IDC_STATIC, ControlKind::Static, 0, "View Cutting Area:", 7, 190, 70, 8, 0},
        {IDC_CUTPOS_PROCESS, ControlKind::ComboBox, 0, "", 80, 188, 117, 60, 0},
        {IDC_CUTPOS_Z_PICTURE, ControlKind::Picture, 0, "", 203, 7, 120, 70, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Model Top-edge &Depth:", 203, 84, 90, 8, 0},
        {IDC_CUTPOS_DEPTH, ControlKind::Edit, 0, "", 210, 95, 60, 12, 0},
        {IDC_CUTPOS_UNIT_DEPTH, ControlKind::Static, 0, "mm", 274, 97, 30, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Workpiece Height:", 203, 112, 90, 8, 0},
        {IDC_CUTPOS_WORK_HEIGHT, ControlKind::Static, 0, "", 210, 123, 60, 8, CS_RIGHT},
        {IDC_CUTPOS_UNIT_WORK_HEIGHT, ControlKind::Static, 0, "mm", 274, 123, 30, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Tool-up &Height:", 203, 138, 90, 8, 0},
        {IDC_CUTPOS_TOOL_UP, ControlKind::Edit, 0, "", 210, 149, 60, 12, 0},
        {IDC_CUTPOS_UNIT_TOOL_UP, ControlKind::Static, 0, "mm", 274, 151, 30, 8, 0},
        {IDC_CUTPOS_LEGEND_MODEL, ControlKind::Picture, 0, "", 203, 170, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Model", 216, 171, 38, 8, 0},
        {IDC_CUTPOS_LEGEND_MARGIN, ControlKind::Picture, 0, "", 203, 182, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Margin", 216, 183, 38, 8, 0},
        {IDC_CUTPOS_LEGEND_SLOPE, ControlKind::Picture, 0, "", 203, 194, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Slope", 216, 195, 38, 8, 0},
        {IDC_CUTPOS_LEGEND_MACHINE_ORIGIN, ControlKind::Picture, 0, "", 255, 170, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Machine Origin", 268, 171, 62, 8, 0},
        {IDC_CUTPOS_LEGEND_MODEL_ORIGIN, ControlKind::Picture, 0, "", 255, 182, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Model Origin", 268, 183, 62, 8, 0},
        {IDC_CUTPOS_LEGEND_CUT_AREA, ControlKind::Picture, 0, "", 255, 194, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Cutting Area", 268, 195, 62, 8, 0},
    };
    RegisterDialogTemplate(t);
}
