/*
 * Runs the surface-level area editor inside an owning page, working on the caller's corners, area
 * kind and Z0 flag through the pointers in m_values. The tool, fit and area-kind handlers follow
 * one path: save the fields, change the state, then call Refresh, which lays out the preview from
 * the corners. Init creates the preview, and until it has succeeded Paint and Mouse do nothing.
 * The slope rectangle and the geometry are expected before Init.
 */
#include "dialogs/process/SurfAreaForm.h"

#include <iterator>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "ui/UiStrings.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "platform/StringTable.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolCellWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;

// The order matters: the first four are the corner fields, the fifth is the depth. Loops that stop
// at 4 leave the depth out, and kUnitIds runs parallel to this table.
const int kFieldIds[5] = {IDC_AREA_X1, IDC_AREA_Y1, IDC_AREA_X2, IDC_AREA_Y2, IDC_SURF_DEPTH};
const int kUnitIds[5] = {IDC_AREA_X1_UNIT, IDC_AREA_Y1_UNIT, IDC_AREA_X2_UNIT, IDC_AREA_Y2_UNIT,
                         IDC_SURF_DEPTH_UNIT};
// Icon cells of the tool and view buttons, in strip order.
const int kButtonCells[7] = {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_ROTATE, IDC_AREA_TOOL_PAN,  IDC_AREA_TOOL_ZOOM,
                             IDC_AREA_FIT,       IDC_AREA_VIEW_PLAN,   IDC_AREA_VIEW_FRONT};

tagAREAPOLICY SurfPolicy() {
    tagAREAPOLICY p;
    p.initialMode = AREA_TOOL_PAN;
    return p;
}

}  // namespace

// The handlers registered here capture this, so the form has to live as long as the owner can call
// them. A page value of 0 means the stand-alone dialog; other values mean a page, which differs in
// its first tool mode and in keeping the depth.
CSurfAreaForm::CSurfAreaForm(CPropertyPageDlg& owner, const tagSURFAREAVALUES& values, int page)
    : m_engine(SurfPolicy()), m_owner(owner), m_values(values), m_page(page), m_mouse(owner) {
    BindAreaEdit(
        m_mouse, m_engine, m_limits, *m_values.corner1, *m_values.corner2, [this] { return Editable(); },
        [] { return 0; }, [this] { Refresh(); });
    MapAreaToolButtons(
        owner, m_engine.Policy(), [this](int mode) { OnToolButton(mode); }, [this] { OnFit(); });
    owner.MapCommand(IDC_SURF_AREA_FORM, BN_CLICKED, [this] { OnAreaKind(0); });
    owner.MapCommand(IDC_SURF_AREA_SPECIFIED, BN_CLICKED, [this] { OnAreaKind(1); });
    owner.MapCommand(IDC_SURF_SET_Z0, BN_CLICKED, [this] { OnSetZ0(); });
    for (int id : kFieldIds)
        owner.MapCommand(id, EN_KILLFOCUS, [this] { OnKillFocus(); });
}

// Deleting the preview through its unique_ptr needs the complete screen type, which is known here.
CSurfAreaForm::~CSurfAreaForm() = default;

// Makes the slope rectangle the area and clears both heights, so the depth becomes 0 as well. A
// rectangle from (-5, -5) to (105, 55) gives corners (-5, -5, 0) and (105, 55, 0). Callers that
// want to keep the depth must save the z values first.
void CSurfAreaForm::SetFullArea() {
    m_values.corner1->x = m_slopeRect.x0;
    m_values.corner1->y = m_slopeRect.y0;
    m_values.corner2->x = m_slopeRect.x1;
    m_values.corner2->y = m_slopeRect.y1;
    m_values.corner1->z = 0.0;
    m_values.corner2->z = 0.0;
}

// Works on copies; a null argument leaves the matching copy empty. Before Init it only copies,
// while later calls also redraw the preview and refit the view.
void CSurfAreaForm::SetGeometry(const CGeometry* side, const CGeometry* form) {
    m_sideGeometry.Reset();
    if (side) {
        m_sideGeometry.CopyState(side);
        m_sideGeometry.Copy(side);
        m_sideGeometry.UpdateBox();
    }
    m_formOutline.Reset();
    if (form) {
        m_formOutline.CopyState(form);
        m_formOutline.Copy(form);
        m_formOutline.UpdateBox();
    }
    if (m_preview)
        AddDrawObjects();
}

void CSurfAreaForm::AddDrawObjects() {
    // The same two members are added again on each call, so the earlier entries have to go first.
    m_preview->RemoveAllDrawObjects();
    m_preview->AddDrawObject(&m_sideGeometry, kOutline, kSecond);
    if (m_formOutline.HasApproximation())
        m_preview->AddDrawObject(&m_formOutline, kOutline, kSecond);
    m_preview->FitView();
}

int CSurfAreaForm::Init() {
    IControlHost* host = m_owner.GetHost();
    if (host) {
        for (int cell = 0; cell < 7; ++cell)
            if (host->HasControl(kButtonCells[cell]))
                host->SetPictureCell(kButtonCells[cell], IDB_AREA_TOOLS, cell, kToolCellWidth, kToolMask);
    }
    m_preview = std::make_unique<CCutAreaViewScreen>(&m_owner);
    if (!m_preview->InitScreen(IDC_PREVIEW_FRAME)) {
        // Dropping the screen makes the later m_preview tests treat it as absent.
        m_preview.reset();
        return 0;
    }
    // The engine gets a plain pointer to the screen that m_preview owns, and only once the screen
    // has started.
    m_engine.m_screen = m_preview.get();
    m_preview->SetViewDirection(1);
    AddDrawObjects();
    // Edit mode is the first mode only in the stand-alone dialog with a specified area; otherwise
    // the preview starts with panning.
    m_engine.SetToolMode(!m_page && Editable() ? AREA_TOOL_EDIT : AREA_TOOL_PAN);
    if (host) {
        host->SetPicture(IDC_AREA_PICTURE, IDB_AREA_HEADING);
        host->SetPicture(IDC_DEPTH_PICTURE, IDB_DEPTH_HEADING);
    }
    for (int i = 0; i < 5; ++i) {
        m_edits[i].SubclassDlgItem(kFieldIds[i], &m_owner);
        m_edits[i].SetDecimals(m_owner.LengthDecimals());
        m_owner.SetDlgItemText(kUnitIds[i], LoadString(m_owner.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    }

    // The corners are bounded only by each other: what lies outside the
    // machine's travel is the output's to clip.
    m_limits = tagAREALIMITS{};
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    // This is the largest depth that Exchange accepts: a value of 60 allows 0 to 60. Without a
    // current machine it is 0.
    m_limits.maxHeight = machine ? machine->m_workZ : 0.0;
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    // NC command mode or a rotary axis takes the Z0 choice away. The caller's flag is then cleared
    // too, so a hidden box cannot leave it set.
    m_optionHidesZ0 = option && (option->m_commandMode == CMDMODE_NC || option->m_hasRotary) ? 1 : 0;
    if (m_optionHidesZ0) {
        *m_values.setZ0 = 0;
        m_owner.ShowDlgItem(IDC_SURF_SET_Z0, 0);
        m_owner.EnableDlgItem(IDC_SURF_SET_Z0, 0);
    }
    m_preview->m_enableRotate = 0;
    // Comes last, since the layout needs the screen, the edits and the limits set above.
    Refresh();
    return 1;
}

// Carries values both ways between the fields and the caller's variables. On a save it stops after
// the depth and the Z0 flag; only a load also updates the radio buttons, the read-only state and
// the tool buttons.
void CSurfAreaForm::Exchange(CDataExchange* pDX) {
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    const tagAREALIMITS& l = m_limits;
    ExchangeAreaCorners(m_owner, pDX, kFieldIds, 4, l, c1, c2);
    // The user sees a positive depth while corner 1 holds its negative: z = -2.5 shows as 2.5, and
    // a typed 3 is stored as -3.
    double depth = -c1.z;
    m_owner.DDX_Length(pDX, IDC_SURF_DEPTH, depth);
    m_owner.DDV_LengthRange(pDX, depth, 0.0, l.maxHeight);
    if (pDX->m_bSaveAndValidate) {
        c1.z = -depth;
        *m_values.setZ0 = m_owner.IsDlgButtonChecked(IDC_SURF_SET_Z0);
        return;
    }
    const int specified = Editable();
    m_owner.CheckRadioButton(IDC_SURF_AREA_FORM, IDC_SURF_AREA_SPECIFIED,
                             specified ? IDC_SURF_AREA_SPECIFIED : IDC_SURF_AREA_FORM);
    // Only the corner fields are locked for the form's area; the depth can be typed with either
    // kind.
    if (IControlHost* host = m_owner.GetHost())
        for (int i = 0; i < 4; ++i)
            host->SetReadOnly(kFieldIds[i], !specified);
    m_owner.CheckDlgButton(IDC_SURF_SET_Z0, *m_values.setZ0);
    m_engine.ShowButtons(m_owner, specified);
}

void CSurfAreaForm::ReformatEdits() {
    ReformatAreaEdits(m_edits, static_cast<int>(std::size(m_edits)));
}

void CSurfAreaForm::Refresh() {
    // Without a preview an empty function is passed, so the fields can still be refreshed with no
    // layout.
    RefreshAreaForm(m_owner, m_edits, static_cast<int>(std::size(m_edits)),
                    m_preview ? std::function<void()>([this] {
                        m_engine.Layout(*m_values.corner1, *m_values.corner2, Editable());
                    })
                              : std::function<void()>());
}

int CSurfAreaForm::Validate() {
    return ValidateAreaFields(m_owner, m_edits, static_cast<int>(std::size(m_edits)));
}

void CSurfAreaForm::OnToolButton(int mode) {
    // Typed corners must reach the caller's values before Refresh lays the area out from them.
    m_owner.UpdateData(1);
    m_engine.SetToolMode(mode);
    Refresh();
}

void CSurfAreaForm::OnFit() {
    m_owner.UpdateData(1);
    if (m_preview)
        m_preview->FitView();
    Refresh();
}

// Switches between the form's area (0) and a specified one (1). Going to 1 keeps the corners, so
// editing starts from the area shown before.
void CSurfAreaForm::OnAreaKind(int kind) {
    m_owner.UpdateData(1);
    int& areaKind = *m_values.areaKind;
    if (kind == 0) {
        // The form's area has no edges to edit, so edit mode falls back to panning; other tools
        // stay selected.
        if (areaKind == 1 && m_engine.GetToolMode() == AREA_TOOL_EDIT)
            m_engine.SetToolMode(AREA_TOOL_PAN);
        areaKind = 0;
        // The page keeps the typed depth; the dialog starts the form's area afresh.
        const CVector c1 = *m_values.corner1, c2 = *m_values.corner2;
        SetFullArea();
        // With a typed depth of 2, corner 1 has z = -2: a page puts that back, the dialog keeps
        // the 0 from SetFullArea.
        if (m_page) {
            m_values.corner1->z = c1.z;
            m_values.corner2->z = c2.z;
        }
    } else {
        // Only a real change of kind selects the edit tool; clicking the chosen button again
        // leaves the current tool alone.
        if (areaKind == 0)
            m_engine.SetToolMode(AREA_TOOL_EDIT);
        areaKind = 1;
    }
    Refresh();
}

// The box is read again after the save pass, so the flag follows the click even if that pass
// stopped at a refused field. The flag moves no corner, hence no new layout.
void CSurfAreaForm::OnSetZ0() {
    m_owner.UpdateData(1);
    *m_values.setZ0 = m_owner.IsDlgButtonChecked(IDC_SURF_SET_Z0);
    m_owner.UpdateData(0);
    ReformatEdits();
}

void CSurfAreaForm::OnKillFocus() {
    // The callback lets the helper tell a field left by cancelling from an ordinary change of
    // focus.
    if (AreaFieldLeft(m_owner, m_cancelling))
        Refresh();
}

void CSurfAreaForm::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (m_preview)
        m_mouse.Route(*m_preview, action, id, POINT{x, y}, flags);
}

void CSurfAreaForm::Paint(int id) {
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    // Laid out on each paint, so the drawing follows the corners as they are now.
    m_engine.Layout(*m_values.corner1, *m_values.corner2, Editable());
    m_preview->PaintScreen();
}

void CSurfAreaForm::Destroy() {
    // Only the mouse handling ends here; the preview object stays with the form.
    m_mouse.Destroy();
}
