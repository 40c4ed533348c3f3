/*
 * Lets the user edit the model's size or scale and turn the model, with a preview that follows. An
 * edit passes through DoDataExchange into m_fieldValues, from there through ApplySizeField into
 * m_size and m_scale, and returns to the controls by UpdateSizeFields and UpdateData(0).
 * m_axisScale holds the scale by model axis: SyncAxisScale(0) stores it after an edit, and
 * SyncAxisScale(1) reads it back after a turn. TurnPreview turns the page's own copy of the
 * geometry, and UpdatePreview stretches its display to m_size.
 */
#include "dialogs/setup/ModelSizePage.h"

#include <cmath>
#include <new>

#include "ui/ApproxSurfDlg.h"
#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/ModelSheet.h"
#include "dialogs/setup/ModelSizeMath.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "geometry/Tolerance.h"
#include "platform/StringTable.h"
#include "view/preview/ViewScreen.h"

namespace {

constexpr int kScaleDecimals = 2;
constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kRatioIconWidth = 22;
constexpr uint32_t kIconMask = 0xFF00FF;
const int kRotations[] = {0, 90, 180, 270};

// Relies on the ids of X, Y and Z being consecutive. Any other id gives -1, including the 0 that
// m_focusedField holds before a size field has had the focus.
int FieldIndex(int id) {
    return id >= IDC_MODEL_SIZE_X && id <= IDC_MODEL_SIZE_Z ? id - IDC_MODEL_SIZE_X : -1;
}

CVector BoxExtents(const TBox<double>& box) {
    return box.valid ? box.max - box.min : CVector();
}

}  // namespace

CModelSizePage::CModelSizePage() : CPropertyPageDlg(IDD_MODEL_SIZE, 0) {
    // The base class constructor has run by now with nothing but the dialog id; the template
    // behind that id is registered here.
    RegisterModelDialogTemplates();
    try {
        m_previewGeometry = std::make_unique<CGeometry>();
    } catch (const std::bad_alloc&) {
        // The page works without its preview.
    }
    MapCommand(IDC_MODEL_ROTATE_Z, CBN_SELCHANGE, [this] { OnRotateZ(); });
    MapCommand(IDC_MODEL_KEEP_RATIO, BN_CLICKED, [this] { OnKeepRatio(); });
    MapCommand(IDC_MODEL_FULL_SCALE, BN_CLICKED, [this] { OnFullScale(); });
    MapCommand(IDC_MODEL_CURVE_CHANGE, BN_CLICKED, [this] { OnCurveReproduction(); });
    MapCommand(IDC_MODEL_LENGTH, BN_CLICKED, [this] { OnSizeMode(); });
    MapCommand(IDC_MODEL_SCALE, BN_CLICKED, [this] { OnSizeMode(); });
    // All six faces share one handler, which learns the chosen one from DoDataExchange.
    for (int code = 1; code <= 6; ++code)
        MapCommand(IDC_MODEL_TOP_1 + code - 1, BN_CLICKED, [this] { OnTopSurface(); });
    for (int id = IDC_MODEL_SIZE_X; id <= IDC_MODEL_SIZE_Z; ++id) {
        // The id is captured by value because the loop variable is gone when the handler runs.
        // OnKillActive uses the remembered field to take over its value.
        MapCommand(id, EN_SETFOCUS, [this, id] { m_focusedField = id; });
        MapCommand(id, EN_KILLFOCUS, [this, id] { OnSizeFieldKillFocus(id); });
    }
}

// Defined here and not in the header, where CViewScreen is only declared: the unique_ptr needs the
// complete type to delete it.
CModelSizePage::~CModelSizePage() = default;

CModelSheet* CModelSizePage::Sheet() const {
    // Yields null when the page is in no sheet or in one of another type, so callers test the
    // result.
    return dynamic_cast<CModelSheet*>(GetSheet());
}

const CGeometry* CModelSizePage::ModelGeometry() const {
    const CModelSheet* sheet = Sheet();
    return sheet ? sheet->m_modelGeometry : nullptr;
}

CVector CModelSizePage::GetBaseExtents() const {
    // The leading :: is needed, as the member of the same name would otherwise hide the free
    // function.
    return ::GetBaseExtents(ModelGeometry(), m_topSurface, m_rotationZ);
}

// The index is a displayed axis, so the answer can change with each turn. Without a model or a
// valid box no axis counts as flat, which leaves the fields editable.
int CModelSizePage::IsFlatAxis(int i) const {
    const CGeometry* model = ModelGeometry();
    return model && model->geometryBox.valid && IsZeroTol(Axis(GetBaseExtents(), i)) ? 1 : 0;
}

// Call this after any change to size, scale, mode or orientation and before UpdateData(0), because
// the exchange shows m_fieldValues and checks against the range set here.
void CModelSizePage::UpdateSizeFields() {
    const CVector& values = m_lengthMode ? m_size : m_scale;
    for (int i = 0; i < 3; ++i)
        m_fieldValues[i] = Axis(values, i);
    SizeFieldRange(m_lengthMode, GetBaseExtents(), &m_fieldMin, &m_fieldMax);
}

void CModelSizePage::SyncAxisScale(int apply) {
    const CGeometry* model = ModelGeometry();
    // These are the extents before turning, in model axes, unlike those of GetBaseExtents; the
    // free function does the mapping itself.
    const CVector extents = model ? BoxExtents(model->geometryBox) : CVector();
    ::SyncAxisScale(apply, extents, m_topSurface, m_rotationZ, m_axisScale, m_size, m_scale);
}

void CModelSizePage::OnSizeFieldChanged(int id) {
    // If the input is refused, size and scale keep their last values.
    if (!UpdateData(1))
        return;
    const int field = FieldIndex(id);
    ApplySizeField(field, field >= 0 ? m_fieldValues[field] : 0.0, m_lengthMode, m_keepRatio,
                   GetBaseExtents(), m_size, m_scale);
    UpdateSizeFields();
    // Stores the new scale by model axis; without this the next turn would bring back the scale
    // from before the edit.
    SyncAxisScale(0);
    UpdateData(0);
    ReformatEdits();
}

void CModelSizePage::TurnPreview(int code) {
    CGeometry* g = m_previewGeometry.get();
    if (!g)
        return;
    // Rotations do not commute, so the old turn is undone in the reverse order, Z, Y, X, before
    // the new one is made in the order X, Y, Z. m_previewAngles must therefore always describe how
    // the copy stands at the moment.
    g->RotateZ(-m_previewAngles[2] * GEO_DEG_TO_RAD);
    g->RotateY(-m_previewAngles[1] * GEO_DEG_TO_RAD);
    g->RotateX(-m_previewAngles[0] * GEO_DEG_TO_RAD);
    ModelPreviewAngles(code, m_rotationZ, m_previewAngles);
    g->RotateX(m_previewAngles[0] * GEO_DEG_TO_RAD);
    g->RotateY(m_previewAngles[1] * GEO_DEG_TO_RAD);
    g->RotateZ(m_previewAngles[2] * GEO_DEG_TO_RAD);
    const CModelSheet* sheet = Sheet();
    if (sheet && sheet->m_workCentering == 1 && g->displayBox.valid) {
        // The rotary axis runs through the middle of the model.
        const TBox<double>& box = g->displayBox;
        // Moves only Y and Z, using the box as read after the turn: with y from 10 to 30 the shift
        // is -20, which leaves -10 to 10.
        g->Translate(CVector(0.0, -(box.min.y + box.max.y) / 2.0, -(box.min.z + box.max.z) / 2.0));
    }
}

void CModelSizePage::UpdatePreview() {
    if (!m_preview)
        return;
    const CVector d = m_previewGeometry ? BoxExtents(m_previewGeometry->displayBox) : CVector();
    for (int i = 0; i < 3; ++i) {
        const double extent = Axis(d, i);
        // The copy is not resized itself; the screen gets a factor per axis. A size of 50 over an
        // extent of 25 gives 2, and a flat axis gets 1 to avoid dividing by zero.
        Axis(m_previewScale, i) = IsZeroTol(extent) ? 1.0 : Axis(m_size, i) / extent;
    }
    m_preview->EnableScale(1);
    m_preview->SetScale(m_previewScale.x, m_previewScale.y, m_previewScale.z);
    m_preview->FitView();
    InvalidatePreview(*this, PREVIEW_INSET);
}

void CModelSizePage::ReformatEdits() {
    for (CMathEdit& edit : m_sizeEdits) {
        if (edit.GetDlgCtrlID())
            edit.ReformatNumber();
    }
}

void CModelSizePage::ShowRatioIcon() {
    if (IControlHost* host = GetHost())
        host->SetPictureCell(IDC_MODEL_RATIO_ICON, IDB_MODEL_RATIO, m_keepRatio ? 1 : 0, kRatioIconWidth,
                             kIconMask);
}

void CModelSizePage::SetUnitLabels() {
    // The percentage is tested first, since it applies whether lengths are in inches or mm.
    const unsigned unit = !m_lengthMode ? IDS_UNIT_PERCENT : IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM;
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_MODEL_UNIT_X + i, LoadString(unit));
}

void CModelSizePage::LockFlatAxes() {
    if (IControlHost* host = GetHost()) {
        // Has to be repeated after each turn, because the flat axis moves to another field: a
        // plate without z extent locks Z at top surface 1 but Y at top surface 3.
        for (int i = 0; i < 3; ++i)
            host->SetReadOnly(IDC_MODEL_SIZE_X + i, IsFlatAxis(i));
    }
}

int CModelSizePage::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    // The page opens with lengths, whatever mode was set before.
    m_lengthMode = 1;
    ShowRatioIcon();
    if (IControlHost* host = GetHost()) {
        host->SetPicture(IDC_MODEL_ORIENT_PICTURE, IDB_MODEL_ORIENTATION);
        host->ResetContent(IDC_MODEL_ROTATE_Z);
        // If m_rotationZ matches none of the four angles, the first entry, 0 degrees, is shown.
        int selected = 0;
        for (int angle : kRotations) {
            const int index = host->AddString(IDC_MODEL_ROTATE_Z, std::to_string(angle));
            // The angle travels as item data, so that OnRotateZ needs neither the text nor the
            // position of an entry.
            host->SetItemData(IDC_MODEL_ROTATE_Z, index, angle);
            if (IsEqualTol(static_cast<double>(angle), m_rotationZ))
                selected = index;
        }
        host->SetCurSel(IDC_MODEL_ROTATE_Z, selected);
    }
    EnableDlgItem(IDC_MODEL_CURVE_GROUP, m_hasFreeForm == 1);
    EnableDlgItem(IDC_MODEL_CURVE_CHANGE, m_hasFreeForm == 1);
    for (int i = 0; i < 3; ++i) {
        m_sizeEdits[i].SubclassDlgItem(IDC_MODEL_SIZE_X + i, this);
        m_sizeEdits[i].SetDecimals(LengthDecimals());
    }
    SetUnitLabels();

    m_preview = std::make_unique<CViewScreen>(this);
    if (!m_preview->InitScreen(IDC_MODEL_PREVIEW)) {
        m_preview.reset();
        return 0;
    }
    m_preview->SetViewDirection(1);
    m_preview->m_arrowInset = 4;
    const CGeometry* model = ModelGeometry();
    if (m_previewGeometry && model) {
        // The preview turns this copy, so the sheet's model stays as it is.
        m_previewGeometry->CopyState(model);
        m_previewGeometry->Copy(model);
        m_previewGeometry->UpdateBox();
        m_preview->AddDrawObject(m_previewGeometry.get(), kOutline, kSecond);
    }
    m_preview->EnableScale(1);
    m_preview->FitView();
    // The copy already stands in the model's orientation.
    ModelPreviewAngles(m_topSurface, m_rotationZ, m_previewAngles);

    UpdateSizeFields();
    // Fills m_axisScale from the scale the caller supplied, so that a first turn starts from it
    // and not from the default 100 percent.
    SyncAxisScale(0);
    UpdateData(0);
    ReformatEdits();
    LockFlatAxes();
    return 1;
}

void CModelSizePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MODEL_KEEP_RATIO, m_keepRatio);
    for (int i = 0; i < 3; ++i) {
        const int id = IDC_MODEL_SIZE_X + i;
        // A flat axis has no size to check: its field only shows.
        const int check = !IsFlatAxis(i);
        if (m_lengthMode) {
            DDX_Length(pDX, id, m_fieldValues[i]);
            if (check)
                DDV_LengthRange(pDX, m_fieldValues[i], m_fieldMin, m_fieldMax);
        } else {
            // Percentages are judged as shown and never turned into inches.
            DDX_Real(pDX, id, m_fieldValues[i], kScaleDecimals);
            double shown = RoundToDecimals(m_fieldValues[i], kScaleDecimals);
            if (check)
                DDV_RealRange(pDX, shown, m_fieldMin, m_fieldMax, kScaleDecimals);
        }
    }
    if (pDX->m_bSaveAndValidate) {
        // The mode is taken over only after the fields were read, so their text is still
        // understood in the unit in which it was shown.
        m_lengthMode = IsDlgButtonChecked(IDC_MODEL_LENGTH);
        const int checked = GetCheckedRadioButton(IDC_MODEL_TOP_1, IDC_MODEL_TOP_1 + 5);
        // With no button checked the old code stays. The third button gives 2 + 1 = 3.
        if (checked)
            m_topSurface = checked - IDC_MODEL_TOP_1 + 1;
        // The Z rotation is not read here; OnRotateZ fetches it from the combo box.
        return;
    }
    CheckRadioButton(IDC_MODEL_LENGTH, IDC_MODEL_SCALE,
                     m_lengthMode == 1 ? IDC_MODEL_LENGTH : IDC_MODEL_SCALE);
    // A code outside 1 to 6 is shown as 1, while m_topSurface itself stays unchanged.
    const int code = m_topSurface >= 2 && m_topSurface <= 6 ? m_topSurface : 1;
    CheckRadioButton(IDC_MODEL_TOP_1, IDC_MODEL_TOP_1 + 5, IDC_MODEL_TOP_1 + code - 1);
    if (IControlHost* host = GetHost()) {
        const int angle = static_cast<int>(m_rotationZ);
        for (int i = 0; i < host->GetCount(IDC_MODEL_ROTATE_Z); ++i) {
            if (host->GetItemData(IDC_MODEL_ROTATE_Z, i) == angle)
                host->SetCurSel(IDC_MODEL_ROTATE_Z, i);
        }
    }
}

int CModelSizePage::PreTranslateMessage(const MSG& msg) {
    // The base class goes first, so that an m_cancel set during this call reaches the sheet with
    // the same message.
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    // The sheet learns that the user is leaving; its flag never goes back.
    if (CModelSheet* sheet = Sheet(); sheet && m_cancel)
        sheet->m_cancel = 1;
    return eaten;
}

void CModelSizePage::OnSizeMode() {
    // Reads the fields in the old mode and then the newly chosen one. No conversion is needed
    // afterwards, because m_size and m_scale are both kept current and UpdateSizeFields just picks
    // the other.
    UpdateData(1);
    UpdateSizeFields();
    SetUnitLabels();
    UpdateData(0);
    ReformatEdits();
}

void CModelSizePage::OnSizeFieldKillFocus(int id) {
    const CModelSheet* sheet = Sheet();
    // The sheet's flag takes precedence, as it also covers leaving by the sheet's own Cancel or
    // Close; the page's flag serves only without a sheet.
    if ((sheet ? sheet->m_cancel : m_cancel) == 1)
        return;  // the user is leaving: no range message
    OnSizeFieldChanged(id);
    UpdatePreview();
}

void CModelSizePage::OnKeepRatio() {
    UpdateData(1);
    // Nothing is recomputed here. The ratio kept from now on is whatever the axes have at the next
    // edit.
    m_keepRatio = IsDlgButtonChecked(IDC_MODEL_KEEP_RATIO);
    ShowRatioIcon();
    UpdateData(0);
    ReformatEdits();
}

void CModelSizePage::OnFullScale() {
    UpdateData(1);
    // Size and scale are set together, since 100 percent is by definition the base extents in the
    // present orientation.
    m_size = GetBaseExtents();
    m_scale = CVector(100.0, 100.0, 100.0);
    UpdateSizeFields();
    SyncAxisScale(0);
    UpdateData(0);
    ReformatEdits();
    UpdatePreview();
}

void CModelSizePage::ApplyOrientation() {
    // Expects the new orientation in the members already, with m_axisScale still holding the scale
    // from before the turn. It comes first because the fields, their range and the preview are all
    // derived from the size it sets.
    SyncAxisScale(1);
    UpdateSizeFields();
    TurnPreview(m_topSurface);
    if (m_preview) {
        m_preview->RemoveAllDrawObjects();
        if (m_previewGeometry)
            m_preview->AddDrawObject(m_previewGeometry.get(), kOutline, kSecond);
    }
    UpdateData(0);
    ReformatEdits();
    LockFlatAxes();
    UpdatePreview();
}

void CModelSizePage::OnTopSurface() {
    UpdateData(1);  // reads the new code
    ApplyOrientation();
}

void CModelSizePage::OnRotateZ() {
    UpdateData(1);
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(IDC_MODEL_ROTATE_Z) : -1;
    // Covers a missing host as well as an empty selection, so host can be used below.
    if (index < 0)
        return;
    const double angle = static_cast<double>(host->GetItemData(IDC_MODEL_ROTATE_Z, index));
    // Choosing the present angle again does nothing; the angles have to differ by more than
    // 0.00002.
    if (!(std::fabs(angle - m_rotationZ) - 0.00001 > 0.00001))
        return;
    m_rotationZ = angle;
    ApplyOrientation();
}

void CModelSizePage::OnCurveReproduction() {
    CApproxSurfDlg dlg(this);
    dlg.m_tolerance = m_surfaceTolerance;
    dlg.m_angleTolerance = m_angleTolerance;
    // Only the angle can be changed here.
    dlg.m_toleranceEnabled = 0;
    dlg.m_angleEnabled = 1;
    // The dialog works on its own copies, so leaving it without OK keeps both tolerances.
    if (dlg.DoModal() == IDOK) {
        m_surfaceTolerance = dlg.m_tolerance;
        m_angleTolerance = dlg.m_angleTolerance;
    }
}

void CModelSizePage::OnPaint(int id) {
    if (id == IDC_MODEL_PREVIEW && m_preview)
        m_preview->PaintScreen();
}

void CModelSizePage::OnDestroy() {
    CPropertyPageDlg::OnDestroy();
}

int CModelSizePage::OnSetActive() {
    if (!CPropertyPageDlg::OnSetActive())
        return 0;
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// If no size field ever had the focus, the id is 0 and no value is set; a kept ratio then merely
// has the vector derived again.
int CModelSizePage::OnKillActive() {
    if (!CPropertyPageDlg::OnKillActive())
        return 0;
    // The last edited value reaches size and scale before the page is left.
    OnSizeFieldKillFocus(m_focusedField);
    return 1;
}

int CModelSizePage::OnApply() {
    if (UpdateData(1))
        return CPropertyPageDlg::OnApply();
    // After refused input the controls are filled again from the members, and the 0 reports the
    // failure.
    UpdateData(0);
    ReformatEdits();
    return 0;
}
