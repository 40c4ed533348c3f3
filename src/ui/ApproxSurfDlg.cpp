/*
 * Registers the surface-to-polygon dialog's layout and runs its two number fields, a length and an
 * angle. The constructor sees to the template and hooks focus loss on both edits; initialisation
 * attaches the edit controls, sets their decimals and applies the enable flags. DoDataExchange
 * moves values between the members and the fields, and leaving a field uses it to check and
 * normalise what was typed.
 */
#include "ui/ApproxSurfDlg.h"

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "ui/UiStrings.h"
#include "platform/StringTable.h"

namespace {
constexpr int kAngleDecimals = 2;
}  // namespace

void RegisterApproxSurfTemplate() {
    // The flag outlives the call, so the constructor of a later dialog returns here and the
    // template is registered once.
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_APPROXSURF;
    t.caption = "Convert Surface to Polygons";
    t.cx = 192;
    t.cy = 177;
    t.controls = {
        {IDC_APPROX_TOLERANCE_LABEL, ControlKind::Static, 0, "&Tolerance:", 7, 9, 38, 8, 0},
        {IDC_APPROX_TOLERANCE, ControlKind::Edit, 0, "", 51, 7, 35, 12, 0},
        {IDC_APPROX_TOLERANCE_UNIT, ControlKind::Static, 0, "", 90, 9, 20, 8, 0},
        {IDC_APPROX_TOLERANCE_PICTURE, ControlKind::Picture, 0, "", 117, 7, 67, 63, 0},
        {IDC_APPROX_ANGLE_LABEL, ControlKind::Static, 0, "&Angle Tolerance:", 7, 77, 38, 16, 0},
        {IDC_APPROX_ANGLE, ControlKind::Edit, 0, "", 51, 79, 35, 12, 0},
        {IDC_APPROX_ANGLE_UNIT, ControlKind::Static, 0, "deg.", 90, 81, 20, 8, 0},
        {IDC_APPROX_ANGLE_PICTURE, ControlKind::Picture, 0, "", 117, 79, 67, 63, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 82, 156, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 135, 156, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CApproxSurfDlg::CApproxSurfDlg(CWnd* parent) : CPropertyPageDlg(IDD_APPROXSURF, 0) {
    RegisterApproxSurfTemplate();
    SetParentWnd(parent);
    MapCommand(IDC_APPROX_TOLERANCE, EN_KILLFOCUS, [this] { OnKillFocusField(); });
    MapCommand(IDC_APPROX_ANGLE, EN_KILLFOCUS, [this] { OnKillFocusField(); });
}

int CApproxSurfDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    m_editTolerance.SubclassDlgItem(IDC_APPROX_TOLERANCE, this);
    m_editTolerance.SetDecimals(LengthDecimals());
    m_editAngle.SubclassDlgItem(IDC_APPROX_ANGLE, this);
    m_editAngle.SetDecimals(kAngleDecimals);
    SetDlgItemText(IDC_APPROX_TOLERANCE_UNIT, LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    m_editTolerance.ReformatNumber();
    m_editAngle.ReformatNumber();
    if (IControlHost* host = GetHost()) {
        host->SetPicture(IDC_APPROX_TOLERANCE_PICTURE, IDB_APPROX_TOLERANCE);
        host->SetPicture(IDC_APPROX_ANGLE_PICTURE, IDB_APPROX_ANGLE);
    }

    for (int id : {IDC_APPROX_TOLERANCE_LABEL, IDC_APPROX_TOLERANCE, IDC_APPROX_TOLERANCE_UNIT})
        EnableDlgItem(id, m_toleranceEnabled != 0);
    // The flags are tested in two ways: a non-zero value enables the fields, but only exactly 1
    // shows the picture, so 2 gives live fields without one.
    ShowDlgItem(IDC_APPROX_TOLERANCE_PICTURE, m_toleranceEnabled == 1);
    for (int id : {IDC_APPROX_ANGLE_LABEL, IDC_APPROX_ANGLE, IDC_APPROX_ANGLE_UNIT})
        EnableDlgItem(id, m_angleEnabled != 0);
    ShowDlgItem(IDC_APPROX_ANGLE_PICTURE, m_angleEnabled == 1);
    return 1;
}

void CApproxSurfDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    DDX_Length(pDX, IDC_APPROX_TOLERANCE, m_tolerance);
    // The bounds apply to the member just exchanged, so they are in millimetres even when the unit
    // label says inch.
    DDV_LengthRange(pDX, m_tolerance, 0.01, 100.0);
    DDX_Real(pDX, IDC_APPROX_ANGLE, m_angleTolerance, kAngleDecimals);
    DDV_MinMaxDouble(pDX, m_angleTolerance, 0.01, 30.0);
}

void CApproxSurfDlg::OnKillFocusField() {
    if (m_cancel)
        return;  // the user is leaving: no range message
    // Reading runs the exchange for both fields, so leaving one also checks the other. The stored
    // values are written back and reformatted only when the read succeeds; after a failure nothing
    // is written back here.
    if (UpdateData(1)) {
        UpdateData(0);
        m_editTolerance.ReformatNumber();
        m_editAngle.ReformatNumber();
    }
}
