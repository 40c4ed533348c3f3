/*
 * Supplies the numeric dialog that the tests open, from its template to its validation. The
 * template has to be registered before a dialog is shown. When an editable field loses the focus,
 * the members are read and range-checked, then written back, and the two expression fields are
 * reformatted; during a cancel nothing of this happens.
 */
#include "numdlg_support.h"

void RegisterNumDlgTemplate() {
    CDialogTemplate t;
    t.id = kNumDlg;
    t.caption = "Numbers";
    t.cx = 200;
    t.cy = 120;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Length:", 7, 9, 50, 8, 0},
        {kLength, ControlKind::Edit, 0, "", 60, 7, 60, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Real:", 7, 25, 50, 8, 0},
        {kReal, ControlKind::Edit, 0, "", 60, 23, 60, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Count:", 7, 41, 50, 8, 0},
        {kCount, ControlKind::Edit, 0, "", 60, 39, 60, 12, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Fixed:", 7, 57, 50, 8, 0},
        {kFixed, ControlKind::Edit, 0, "", 60, 55, 60, 12, CS_READONLY},
        {IDOK, ControlKind::DefButton, 0, "OK", 40, 95, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 110, 95, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CNumDlg::CNumDlg() : CPropertyPageDlg(kNumDlg, 0) {
    // The fixed field is read-only, so leaving it needs no validation.
    for (int id : {kLength, kReal, kCount})
        MapCommand(id, EN_KILLFOCUS, [this] { OnFieldKillFocus(); });
}

int CNumDlg::OnInitDialog() {
    if (m_numericFields) {
        m_editLength.SubclassDlgItem(kLength, this);
        m_editLength.SetDecimals(LengthDecimals());
        m_editReal.SubclassDlgItem(kReal, this);
        m_editReal.SetDecimals(m_realDecimals);
    }
    CPropertyPageDlg::OnInitDialog();
    return 1;
}

void CNumDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    DDX_Length(pDX, kLength, m_length);
    // Each range check directly follows the exchange of its own field, so a failure concerns the
    // field just read.
    DDV_LengthRange(pDX, m_length, m_lengthMin, m_lengthMax);
    DDX_Real(pDX, kReal, m_real, m_realDecimals);
    DDV_RealRange(pDX, m_real, m_realMin, m_realMax, m_realDecimals);
    DDX_Int(pDX, kCount, m_count);
    DDV_IntRange(pDX, m_count, m_countMin, m_countMax);
    DDX_Length(pDX, kFixed, m_fixed);
}

void CNumDlg::OnFieldKillFocus() {
    if (m_cancel)
        return;
    ++m_validations;
    // After a failed check the typed text must stay for correction; writing the members back would
    // overwrite it.
    if (!UpdateData(1))
        return;
    UpdateData(0);
    m_editLength.ReformatNumber();
    m_editReal.ReformatNumber();
}
