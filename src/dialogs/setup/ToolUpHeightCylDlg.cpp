#include "dialogs/setup/ToolUpHeightCylDlg.h"

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/UiDefs.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/CutPositionIds.h"
#include "geometry/Geometry.h"
#include "platform/StringTable.h"

CToolUpHeightCylDlg::CToolUpHeightCylDlg(CWnd* parent) : CPropertyPageDlg(IDD_TOOL_UP_HEIGHT_CYL, 0) {
    SetParentWnd(parent);
    RegisterCutPositionTemplates();
    MapCommand(IDC_CUTPOS_TOOL_UP_ROTARY, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
    MapCommand(IDC_CUTPOS_CIRCUMSCRIBED_RADIUS, BN_CLICKED, [this] { OnRadius(); });
}

CToolUpHeightCylDlg::~CToolUpHeightCylDlg() = default;

void CToolUpHeightCylDlg::ReformatEdits() {
    if (m_editHeight.GetDlgCtrlID())
        m_editHeight.ReformatNumber();
}

int CToolUpHeightCylDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    if (IControlHost* host = GetHost())
        host->SetPicture(IDC_CUTPOS_TOOL_UP_PICTURE, IDB_CUTPOS_TOOL_UP_CYL);
    m_editHeight.SubclassDlgItem(IDC_CUTPOS_TOOL_UP_ROTARY, this);
    m_editHeight.SetDecimals(LengthDecimals());
    SetDlgItemText(IDC_CUTPOS_UNIT_TOOL_UP_ROTARY, LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    if (m_partGeometry) {
        m_circumRadius = MaxRadiusAboutX(*m_partGeometry);
        m_toolUpHeight += m_circumRadius;
    }
    UpdateData(0);
    ReformatEdits();
    return 1;
}

void CToolUpHeightCylDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    // Never inside the circumscribed circle: the stored height is not negative.
    double value = m_toolUpHeight;
    DDX_Length(pDX, IDC_CUTPOS_TOOL_UP_ROTARY, value);
    DDV_LengthRange(pDX, value, m_circumRadius, m_upperLimit);
    m_toolUpHeight = value;
}

void CToolUpHeightCylDlg::OnOK() {
    CPropertyPageDlg::OnOK();
    // Only a confirmed height goes back, and only once measured from the
    // circle: a refused OK leaves the dialog open and the height as shown.
    if (IsEnded() && GetModalResult() == IDOK)
        m_toolUpHeight -= m_circumRadius;
}

void CToolUpHeightCylDlg::OnEditKillFocus() {
    // Once ended, the field that loses the focus as the window goes must
    // not read the height back over the one OK measured from the circle.
    if (m_cancel == 1 || IsEnded() || !UpdateData(1))
        return;
    UpdateData(0);
    ReformatEdits();
}

void CToolUpHeightCylDlg::OnRadius() {
    m_toolUpHeight = m_circumRadius;  // right on the circle
    UpdateData(0);
    ReformatEdits();
}
