/*
 * Keeps an indexed surfacing window's fields, preview and area choice working on the same two
 * corners, reached through pointers. Exchange moves typed values into the corners, and the mouse
 * editing bound in the constructor works on them too; Refresh then lays the area out from them.
 * The index angle turns the part in the preview and in TurnedTop, which gives the height of the
 * full area. SetGeometry has to come before Init, because Init takes the lower height limit from
 * the radius measured there.
 */
#include "dialogs/process/SurfIndexForm.h"

#include <iterator>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/Box.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "platform/StringTable.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolCellWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;
constexpr int kHeightCellWidth = 9;
constexpr uint32_t kHeightMask = 0x808080;
constexpr double kCornerLimit = 9999.9;

// The index is shared with kUnitIds and m_edits: 0 to 3 are corner fields, 4 and 5 heights. The
// constructor and Exchange split at index 4, so a new order changes which view a field opens and
// which fields turn read-only.
const int kFieldIds[6] = {IDC_AREA_X1, IDC_AREA_Y1,          IDC_AREA_X2,
                          IDC_AREA_Y2, IDC_SURF_INDEX_START, IDC_SURF_INDEX_END};
const int kUnitIds[6] = {IDC_AREA_X1_UNIT, IDC_AREA_Y1_UNIT,          IDC_AREA_X2_UNIT,
                         IDC_AREA_Y2_UNIT, IDC_SURF_INDEX_START_UNIT, IDC_SURF_INDEX_END_UNIT};
// Icon cells of strip 331 for the buttons this window has (no rotate).
const struct {
    int id;
    int cell;
} kButtonCells[] = {{IDC_AREA_TOOL_EDIT, 0}, {IDC_AREA_TOOL_PAN, 2},  {IDC_AREA_TOOL_ZOOM, 3},
                    {IDC_AREA_FIT, 4},       {IDC_AREA_VIEW_PLAN, 5}, {IDC_AREA_VIEW_FRONT, 6}};

tagAREAPOLICY IndexPolicy() {
    tagAREAPOLICY p;
    p.frontView = 1;
    p.initialMode = AREA_TOOL_PAN;
    return p;
}

// A null source leaves the target empty, because the reset comes before the test. The box is
// updated last, once the copied contents are in place.
void CopyGeometry(CGeometry& to, const CGeometry* from) {
    to.Reset();
    if (!from)
        return;
    to.CopyState(from);
    to.Copy(from);
    to.UpdateBox();
}

}  // namespace

// Both corner pointers are dereferenced here, so they must be set before construction. The
// handlers capture this, so the object must stay at its address while the owner can still dispatch
// commands.
CSurfIndexForm::CSurfIndexForm(CPropertyPageDlg& owner, const tagSURFINDEXVALUES& values)
    : m_owner(owner), m_values(values), m_engine(IndexPolicy()), m_mouse(owner) {
    BindAreaEdit(
        m_mouse, m_engine, m_limits, *m_values.corner1, *m_values.corner2, [] { return 1; },
        [] { return 0; }, [this] { Refresh(); });
    MapAreaToolButtons(
        owner, m_engine.Policy(), [this](int mode) { OnToolButton(mode); }, [this] { OnFit(); });
    owner.MapCommand(IDC_AREA_VIEW_PLAN, BN_CLICKED, [this] { OnOrientation(AREA_VIEW_PLAN); });
    owner.MapCommand(IDC_AREA_VIEW_FRONT, BN_CLICKED, [this] { OnOrientation(AREA_VIEW_FRONT); });
    owner.MapCommand(IDC_SURF_AREA_FORM, BN_CLICKED, [this] { OnAreaKind(0); });
    owner.MapCommand(IDC_SURF_AREA_SPECIFIED, BN_CLICKED, [this] { OnAreaKind(1); });
    for (int i = 0; i < 6; ++i) {
        // Entering a corner shows the plan, entering a height the front view.
        const int orientation = i < 4 ? AREA_VIEW_PLAN : AREA_VIEW_FRONT;
        owner.MapCommand(kFieldIds[i], EN_SETFOCUS, [this, orientation] { OnOrientation(orientation); });
        owner.MapCommand(kFieldIds[i], EN_KILLFOCUS, [this] { OnKillFocus(); });
    }
}

CSurfIndexForm::~CSurfIndexForm() = default;

// The radius is measured on the part as it lies: a turn about X leaves distances from that axis
// unchanged, so SetAngle need not measure again. Before Init there is no preview, and Init adds
// the draw objects itself.
void CSurfIndexForm::SetGeometry(const CGeometry* model, const CGeometry* form) {
    CopyGeometry(m_model, model);
    CopyGeometry(m_formOutline, form);
    m_radius = MaxRadiusAboutX(m_model);
    if (m_preview)
        AddDrawObjects();
}

void CSurfIndexForm::AddDrawObjects() {
    m_preview->RemoveAllDrawObjects();
    m_preview->AddDrawObject(&m_model, kOutline, kSecond);
    if (m_formOutline.HasApproximation())
        m_preview->AddDrawObject(&m_formOutline, kOutline, kSecond);
    m_preview->SetRotationX(m_angle);
    m_preview->FitView();
}

// The corners keep their values here. TurnedTop uses the new angle on its next call, so an area
// inside the form needs SetFullArea after a change of angle.
void CSurfIndexForm::SetAngle(double degrees) {
    m_angle = degrees;
    if (m_preview)
        m_preview->SetRotationX(degrees);
}

double CSurfIndexForm::TurnedTop() const {
    TBox<double> box;
    RotatedExtents(box, m_model, m_angle);
    // The box's valid flag says nothing here: only an empty box has its
    // maximum below its minimum.
    return box.max.z < box.min.z ? 0.0 : box.max.z;
}

// Both corners get the same z: with the turned top at 12.5, the start and end heights are both
// 12.5. The rectangle goes back to its default when the callback answers 0, so nothing it wrote
// before failing is used.
void CSurfIndexForm::SetFullArea() {
    const double top = TurnedTop();
    tagRECT2D rect;
    if (!m_formRectAt || !m_formRectAt(top, rect))
        rect = tagRECT2D();
    *m_values.corner1 = CVector(rect.x0, rect.y0, top);
    *m_values.corner2 = CVector(rect.x1, rect.y1, top);
}

int CSurfIndexForm::Init() {
    IControlHost* host = m_owner.GetHost();
    if (host)
        for (const auto& b : kButtonCells)
            host->SetPictureCell(b.id, IDB_AREA_TOOLS, b.cell, kToolCellWidth, kToolMask);
    m_preview = std::make_unique<CCutAreaViewScreen>(&m_owner);
    // A preview that cannot be bound is released, so later null tests skip it; the engine gets its
    // pointer only after success.
    if (!m_preview->InitScreen(IDC_PREVIEW_FRAME)) {
        m_preview.reset();
        return 0;
    }
    m_engine.m_screen = m_preview.get();
    m_preview->SetViewDirection(1);
    AddDrawObjects();
    // Both windows start in pan, even on a specified area.
    m_engine.SetToolMode(AREA_TOOL_PAN);
    if (host) {
        host->SetPicture(IDC_AREA_PICTURE, IDB_AREA_HEADING);
        host->SetPicture(IDC_DEPTH_PICTURE, IDB_DEPTH_HEADING);
        host->SetPictureCell(IDC_SURF_INDEX_START_ICON, IDB_HEIGHT_ROWS, 0, kHeightCellWidth, kHeightMask);
        host->SetPictureCell(IDC_SURF_INDEX_END_ICON, IDB_HEIGHT_ROWS, 1, kHeightCellWidth, kHeightMask);
    }
    for (int i = 0; i < 6; ++i) {
        m_edits[i].SubclassDlgItem(kFieldIds[i], &m_owner);
        m_edits[i].SetDecimals(m_owner.LengthDecimals());
        m_owner.SetDlgItemText(kUnitIds[i], LoadString(m_owner.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    }
    // Heights run from minus the part's radius to the machine's work Z, or to 0 without a current
    // machine. A radius of 20 and a work Z of 60 give -20 to 60.
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    m_limits = tagAREALIMITS{-kCornerLimit, -kCornerLimit, kCornerLimit,
                             kCornerLimit,  -m_radius,     machine ? machine->m_workZ : 0.0};
    Refresh();
    return 1;
}

void CSurfIndexForm::Exchange(CDataExchange* pDX) {
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    const tagAREALIMITS& l = m_limits;
    ExchangeAreaCorners(m_owner, pDX, kFieldIds, 6, l, c1, c2);
    if (pDX->m_bSaveAndValidate)
        return;
    const int specified = Editable();
    m_owner.CheckRadioButton(IDC_SURF_AREA_FORM, IDC_SURF_AREA_SPECIFIED,
                             specified ? IDC_SURF_AREA_SPECIFIED : IDC_SURF_AREA_FORM);
    // Only the four corner fields turn read-only; the two heights stay open to typing for either
    // area kind.
    if (IControlHost* host = m_owner.GetHost())
        for (int i = 0; i < 4; ++i)
            host->SetReadOnly(kFieldIds[i], !specified);
    m_engine.ShowButtons(m_owner, specified);
}

void CSurfIndexForm::Refresh() {
    RefreshAreaForm(m_owner, m_edits, static_cast<int>(std::size(m_edits)),
                    m_preview ? std::function<void()>([this] {
                        m_engine.Layout(*m_values.corner1, *m_values.corner2, Editable());
                    })
                              : std::function<void()>());
}

int CSurfIndexForm::Validate() {
    return ValidateAreaFields(m_owner, m_edits, static_cast<int>(std::size(m_edits)));
}

void CSurfIndexForm::OnToolButton(int mode) {
    // Typed text is saved to the corners first, because Refresh shows the fields again from them
    // and would replace it.
    m_owner.UpdateData(1);
    m_engine.SetToolMode(mode);
    Refresh();
}

void CSurfIndexForm::OnFit() {
    m_owner.UpdateData(1);
    if (m_preview)
        m_preview->FitView();
    Refresh();
}

void CSurfIndexForm::OnOrientation(int orientation) {
    if (m_engine.SetOrientation(orientation))
        Refresh();
}

void CSurfIndexForm::OnAreaKind(int kind) {
    m_owner.UpdateData(1);
    int& areaKind = *m_values.areaKind;
    if (kind == 0) {
        // The form's area is not editable, so the edit tool gives way to pan, while another tool
        // stays active. SetFullArea then overwrites both corners, typed heights included.
        if (m_engine.GetToolMode() == AREA_TOOL_EDIT)
            m_engine.SetToolMode(AREA_TOOL_PAN);
        areaKind = 0;
        SetFullArea();
    } else {
        areaKind = 1;
        m_engine.SetToolMode(AREA_TOOL_EDIT);
    }
    Refresh();
}

void CSurfIndexForm::OnKillFocus() {
    if (AreaFieldLeft(m_owner, m_cancelling))
        Refresh();
}

void CSurfIndexForm::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (m_preview)
        m_mouse.Route(*m_preview, action, id, POINT{x, y}, flags);
}

void CSurfIndexForm::Paint(int id) {
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    // Laid out again from the current corners, so a repaint also follows values changed since the
    // last Refresh.
    m_engine.Layout(*m_values.corner1, *m_values.corner2, Editable());
    m_preview->PaintScreen();
}

void CSurfIndexForm::Destroy() {
    m_mouse.Destroy();
}
