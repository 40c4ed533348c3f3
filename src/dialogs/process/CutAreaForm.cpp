/*
 * Connects the area controls of a roughing or finishing window to values that belong to the
 * window, reached through the pointers in m_values. The constructor binds the handlers; Init
 * creates the preview and attaches the fields, so the owner has to fill the full area, limits and
 * flags before calling it. From then on a handler changes the values and calls Refresh, which
 * shows them and lays the preview out from the same corners. Until Init succeeds m_preview is
 * null, and methods that can run earlier test for that. End height is the z of corner1 and start
 * height the z of corner2.
 */
#include "dialogs/process/CutAreaForm.h"

#include <cfloat>
#include <iterator>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "ui/UiStrings.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/Box.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineOption.h"
#include "platform/StringTable.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolCellWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;
constexpr int kMarkCellWidth = 9;
constexpr uint32_t kMarkMask = 0x808080;

// One index serves this table, kUnitIds and m_edits. The constructor also relies on the order:
// indexes 0 to 3 are plan fields, 4 and 5 heights. Start height comes before end height, so the z
// values stand in the reverse order of their corners.
const int kFieldIds[6] = {IDC_AREA_X1, IDC_AREA_Y1,           IDC_AREA_X2,
                          IDC_AREA_Y2, IDC_AREA_START_HEIGHT, IDC_AREA_END_HEIGHT};
const int kUnitIds[6] = {IDC_AREA_X1_UNIT, IDC_AREA_Y1_UNIT,    IDC_AREA_X2_UNIT,
                         IDC_AREA_Y2_UNIT, IDC_AREA_START_UNIT, IDC_AREA_END_UNIT};
// Icon cells of the tool and view buttons, in strip order.
const int kButtonCells[7] = {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_ROTATE, IDC_AREA_TOOL_PAN,  IDC_AREA_TOOL_ZOOM,
                             IDC_AREA_FIT,       IDC_AREA_VIEW_PLAN,   IDC_AREA_VIEW_FRONT};

tagAREAPOLICY CutAreaPolicy(int page) {
    tagAREAPOLICY p;
    p.frontView = 1;
    p.rotateTool = 1;
    // Page 0, the dialog, gives 1; a wizard page gives 0. AddDrawObjects makes the same
    // distinction from m_page, so the two have to stay in step.
    p.formFirst = page ? 0 : 1;
    p.initialMode = AREA_TOOL_PAN;
    return p;
}

}  // namespace

double RotatedTop(const CGeometry& g, double degrees) {
    TBox<double> box;
    RotatedExtents(box, g, degrees);
    // The box comes back marked invalid even when it holds vertices: only
    // an untouched maximum says there was none.
    return box.max.z == -DBL_MAX ? 0.0 : box.max.z;
}

CCutAreaForm::CCutAreaForm(CPropertyPageDlg& owner, const tagCUTAREAVALUES& values, int page)
    : m_engine(CutAreaPolicy(page)), m_owner(owner), m_values(values), m_page(page), m_mouse(owner) {
    // The mouse editing works directly on the corners the window owns and calls back through this,
    // so the corners must outlive the form and the form must stay at its address.
    BindAreaEdit(
        m_mouse, m_engine, m_limits, *m_values.corner1, *m_values.corner2, [] { return 1; },
        [this] { return StartLocked(); }, [this] { Refresh(); });
    MapAreaToolButtons(
        owner, m_engine.Policy(), [this](int mode) { OnToolButton(mode); }, [this] { OnFit(); });
    owner.MapCommand(IDC_AREA_VIEW_PLAN, BN_CLICKED, [this] { OnOrientation(AREA_VIEW_PLAN); });
    owner.MapCommand(IDC_AREA_VIEW_FRONT, BN_CLICKED, [this] { OnOrientation(AREA_VIEW_FRONT); });
    owner.MapCommand(IDC_CUT_AREA_ALL, BN_CLICKED, [this] { OnAll(); });
    owner.MapCommand(IDC_CUT_AREA_PARTIAL, BN_CLICKED, [this] { OnPartial(); });
    owner.MapCommand(IDC_AREA_EXTEND_DEPTH, BN_CLICKED, [this] { OnExtend(); });
    // The two roughing flags come as a pair: cutFromTop alone is tested here, and OnMarginOnly
    // dereferences marginOnly without a test of its own.
    if (values.cutFromTop) {
        owner.MapCommand(IDC_AREA_MARGIN_ONLY, BN_CLICKED, [this] { OnMarginOnly(); });
        owner.MapCommand(IDC_AREA_CUT_FROM_TOP, BN_CLICKED, [this] { OnCutFromTop(); });
    }
    for (int i = 0; i < 6; ++i) {
        owner.MapCommand(kFieldIds[i], EN_KILLFOCUS, [this] { OnKillFocus(); });
        // Entering a corner shows the plan, entering a height the front view.
        const int orientation = i < 4 ? AREA_VIEW_PLAN : AREA_VIEW_FRONT;
        owner.MapCommand(kFieldIds[i], EN_SETFOCUS, [this, orientation] { OnOrientation(orientation); });
    }
}

CCutAreaForm::~CCutAreaForm() = default;

// Leaves the extendDepthLimit flag alone although it takes the limit back to the unextended depth;
// a caller that drops the extension clears the flag itself, as OnAll does.
void CCutAreaForm::SetFullArea() {
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    c1 = CVector(m_full.rect.x0, m_full.rect.y0, m_full.bottom);
    c2 = CVector(m_full.rect.x1, m_full.rect.y1, m_full.top);
    m_limits.minHeight = m_depthLimit;
}

// With a depth limit of -10 and a tool diameter of 6, ticking the extension gives a minimum of -16
// and leaves an end height of -10 where it is, so 0 is returned. If the user then enters -14 and
// unticks, the minimum is -10 again, the end height is lifted from -14 to -10 and the result is 1.
// An unknown tool has diameter 0, so the extension adds nothing.
int CCutAreaForm::ApplyExtension() {
    m_limits.minHeight = *m_values.extendDepthLimit ? m_depthLimit - m_toolDiameter : m_depthLimit;
    if (!IsGreaterTol(m_limits.minHeight, m_values.corner1->z))
        return 0;
    m_values.corner1->z = m_limits.minHeight;
    return 1;
}

// May be called before or after Init: without a preview the copies just wait, and Init adds them.
// A null argument leaves the matching member empty.
void CCutAreaForm::SetGeometry(const CGeometry* side, const CGeometry* form) {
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

void CCutAreaForm::AddDrawObjects() {
    // The same two members are registered again on each call, so the earlier entries have to go
    // first or they would be listed twice.
    m_preview->RemoveAllDrawObjects();
    const int withForm = m_formOutline.HasApproximation();
    // The dialogs draw the form first; the pages the part first.
    if (withForm && !m_page)
        m_preview->AddDrawObject(&m_formOutline, kOutline, kSecond);
    m_preview->AddDrawObject(&m_sideGeometry, kOutline, kSecond);
    if (withForm && m_page)
        m_preview->AddDrawObject(&m_formOutline, kOutline, kSecond);
    m_preview->FitView();
}

// The angle is remembered even without a preview; Init passes it on when m_indexed is set.
void CCutAreaForm::SetRotationX(double degrees) {
    m_rotationX = degrees;
    if (m_preview)
        m_preview->SetRotationX(degrees);
}

void CCutAreaForm::FitView() {
    if (m_preview)
        m_preview->FitView();
}

int CCutAreaForm::HasRotaryUnit() const {
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    return option && option->m_hasRotary ? 1 : 0;
}

// On failure the icons are already set but the fields are not yet attached, and m_preview is null
// again.
int CCutAreaForm::Init() {
    IControlHost* host = m_owner.GetHost();
    if (host) {
        // The loop index is both the table position and the cell in the strip, so reordering
        // kButtonCells changes the icons. Buttons the window does not have are passed over.
        for (int cell = 0; cell < 7; ++cell)
            if (host->HasControl(kButtonCells[cell]))
                host->SetPictureCell(kButtonCells[cell], IDB_AREA_TOOLS, cell, kToolCellWidth, kToolMask);
    }
    m_preview = std::make_unique<CCutAreaViewScreen>(&m_owner);
    if (!m_preview->InitScreen(IDC_PREVIEW_FRAME)) {
        m_preview.reset();
        return 0;
    }
    // The engine gets a bare pointer; m_preview remains the owner.
    m_engine.m_screen = m_preview.get();
    m_preview->SetViewDirection(1);
    // Set before AddDrawObjects, which ends by fitting the view, so that the fit follows the turn.
    if (m_indexed)
        m_preview->SetRotationX(m_rotationX);
    AddDrawObjects();
    // A dialog opened on a partial area starts ready to edit; a wizard page, or a full area,
    // starts in pan.
    m_engine.SetToolMode(!m_page && Editable() ? AREA_TOOL_EDIT : AREA_TOOL_PAN);
    if (host) {
        host->SetPicture(IDC_AREA_PICTURE, IDB_AREA_HEADING);
        host->SetPicture(IDC_DEPTH_PICTURE, IDB_DEPTH_HEADING);
    }
    for (int i = 0; i < 6; ++i) {
        m_edits[i].SubclassDlgItem(kFieldIds[i], &m_owner);
        m_edits[i].SetDecimals(m_owner.LengthDecimals());
        m_owner.SetDlgItemText(kUnitIds[i], LoadString(m_owner.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    }

    // Margin only is exchanged with the process but never offered.
    m_owner.ShowDlgItem(IDC_AREA_MARGIN_ONLY, 0);
    if (IsRoughing() && m_hideCutFromTop) {
        m_owner.ShowDlgItem(IDC_AREA_CUT_FROM_TOP, 0);
        m_owner.EnableDlgItem(IDC_AREA_CUT_FROM_TOP, 0);
    }
    // The flag is cleared before the check box is set from it below, so the hidden box and the
    // caller's value agree.
    if (m_indexed) {
        *m_values.extendDepthLimit = 0;
        m_owner.ShowDlgItem(IDC_AREA_EXTEND_DEPTH, 0);
    }
    m_owner.CheckDlgButton(IDC_AREA_EXTEND_DEPTH, *m_values.extendDepthLimit);

    if (host) {
        host->SetPictureCell(IDC_AREA_START_ICON, IDB_HEIGHT_MARKS, 0, kMarkCellWidth, kMarkMask);
        host->SetPictureCell(IDC_AREA_END_ICON, IDB_HEIGHT_MARKS, 1, kMarkCellWidth, kMarkMask);
    }
    Refresh();
    return 1;
}

// Saving ends after the fields; showing goes on to set the radio buttons, read-only states and
// enabling. The extension flag is not exchanged here: OnExtend reads its box on the click, and
// Init and OnAll write it.
void CCutAreaForm::Exchange(CDataExchange* pDX) {
    if (m_values.cutFromTop)
        DDX_Check(pDX, IDC_AREA_CUT_FROM_TOP, *m_values.cutFromTop);
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    const tagAREALIMITS& l = m_limits;
    ExchangeAreaCorners(m_owner, pDX, kFieldIds, 6, l, c1, c2);
    if (pDX->m_bSaveAndValidate)
        return;
    const int partial = Editable();
    m_owner.CheckRadioButton(IDC_CUT_AREA_ALL, IDC_CUT_AREA_PARTIAL,
                             partial ? IDC_CUT_AREA_PARTIAL : IDC_CUT_AREA_ALL);
    if (IControlHost* host = m_owner.GetHost()) {
        for (int i = 0; i < 6; ++i)
            host->SetReadOnly(kFieldIds[i], !partial);
        // Has to follow the loop, which would otherwise open the start height again in a partial
        // area.
        if (StartLocked())
            host->SetReadOnly(IDC_AREA_START_HEIGHT, 1);
    }
    // Governs the tool buttons, not the fields: partial 1 with margin-only 1 gives 0 here, yet the
    // fields stay open for typing.
    int editable = partial;
    if (m_values.marginOnly) {
        m_owner.CheckDlgButton(IDC_AREA_MARGIN_ONLY, *m_values.marginOnly);
        m_owner.EnableDlgItem(IDC_AREA_MARGIN_ONLY, partial);
        m_owner.EnableDlgItem(IDC_AREA_CUT_FROM_TOP, partial && !m_hideCutFromTop);
        editable = partial && !*m_values.marginOnly;
    }
    m_owner.EnableDlgItem(IDC_AREA_EXTEND_DEPTH, partial);
    m_engine.ShowButtons(m_owner, editable);
}

// The layout callback reads the corners when it is called, not when it is made, so it sees values
// changed in between. Without a preview an empty function is passed.
void CCutAreaForm::Refresh() {
    RefreshAreaForm(m_owner, m_edits, static_cast<int>(std::size(m_edits)),
                    m_preview ? std::function<void()>([this] {
                        m_engine.Layout(*m_values.corner1, *m_values.corner2, Editable());
                    })
                              : std::function<void()>());
}

int CCutAreaForm::Validate() {
    return ValidateAreaFields(m_owner, m_edits, static_cast<int>(std::size(m_edits)));
}

void CCutAreaForm::OnToolButton(int mode) {
    m_engine.SetToolMode(mode);
    Refresh();
}

void CCutAreaForm::OnFit() {
    FitView();
    Refresh();
}

void CCutAreaForm::OnOrientation(int orientation) {
    // Another field of the same group, or the button of the view shown: nothing.
    if (!m_engine.SetOrientation(orientation))
        return;
    Refresh();
}

// The corners are overwritten with the full area, so a partial area entered before is lost.
void CCutAreaForm::OnAll() {
    *m_values.partial = 0;
    if (m_values.cutFromTop)
        *m_values.cutFromTop = 1;
    // Nothing can be edited in a full area, so the edit tool gives way to pan; pan, zoom or rotate
    // stay selected.
    if (m_engine.GetToolMode() == AREA_TOOL_EDIT)
        m_engine.SetToolMode(AREA_TOOL_PAN);
    SetFullArea();
    *m_values.extendDepthLimit = 0;
    m_owner.CheckDlgButton(IDC_AREA_EXTEND_DEPTH, 0);
    Refresh();
}

void CCutAreaForm::OnPartial() {
    *m_values.partial = 1;
    // OnAll sets this flag even when its box is hidden. Left at 1, it would lock the start height
    // with no box for the user to release it.
    if (m_values.cutFromTop && m_hideCutFromTop)
        *m_values.cutFromTop = 0;
    m_engine.SetToolMode(AREA_TOOL_EDIT);
    Refresh();
}

void CCutAreaForm::OnMarginOnly() {
    *m_values.marginOnly = m_owner.IsDlgButtonChecked(IDC_AREA_MARGIN_ONLY);
    Refresh();
}

void CCutAreaForm::OnCutFromTop() {
    // The check box is exchanged first: a later field's failure leaves the
    // flag read.
    m_owner.UpdateData(1);
    // Ticking moves a start height of 42 to a work top of 50; unticking leaves it at 50 and merely
    // makes the field editable.
    if (*m_values.cutFromTop)
        m_values.corner2->z = m_workTop;
    Refresh();
}

void CCutAreaForm::OnExtend() {
    *m_values.extendDepthLimit = m_owner.IsDlgButtonChecked(IDC_AREA_EXTEND_DEPTH);
    // The new minimum is in force either way; the fields need showing again just when the end
    // height moved.
    if (ApplyExtension())
        Refresh();
}

void CCutAreaForm::OnKillFocus() {
    if (AreaFieldLeft(m_owner, m_cancelling))
        Refresh();
}

void CCutAreaForm::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (m_preview)
        m_mouse.Route(*m_preview, action, id, POINT{x, y}, flags);
}

void CCutAreaForm::Paint(int id) {
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    // Laid out again before painting so that the drawn area matches the present corners.
    m_engine.Layout(*m_values.corner1, *m_values.corner2, Editable());
    m_preview->PaintScreen();
}

void CCutAreaForm::Destroy() {
    m_mouse.Destroy();
}
