/*
 * Moves values between a dialog's controls and its members, one control per call, in the direction
 * set by m_bSaveAndValidate. A DDX routine first marks its control as the last one prepared, so a
 * range check called right after it fails on that field. A failure leaves by exception, so the
 * exchanges after it do not run and their members keep their old values.
 */
#include "ui/DataExchange.h"

#include "ui/Dialog.h"
#include "ui/IControlHost.h"
#include "ui/UiStrings.h"
#include "platform/Messages.h"
#include "platform/NumText.h"

void CDataExchange::PrepareEditCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = 1;
}

void CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = 0;
}

void CDataExchange::Fail() {
    // Id 0 means that no control has been prepared yet, so the focus stays where it is.
    if (m_pDlgWnd && m_idLastControl) {
        if (m_bEditLastControl) {
            m_pDlgWnd->GotoDlgCtrl(m_idLastControl);
        } else if (IControlHost* host = m_pDlgWnd->GetHost()) {
            host->SetFocus(m_idLastControl);
        }
    }
    throw CDataExchangeFailure();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        value = pDX->m_pDlgWnd->IsDlgButtonChecked(id);
    } else {
        pDX->m_pDlgWnd->CheckDlgButton(id, value);
    }
}

void DDX_Radio(CDataExchange* pDX, int firstId, int lastId, int& value) {
    pDX->PrepareCtrl(firstId);
    if (pDX->m_bSaveAndValidate) {
        int checked = pDX->m_pDlgWnd->GetCheckedRadioButton(firstId, lastId);
        // With firstId 100 and button 102 checked the value is 2; the answer 0 for no checked
        // button becomes -1.
        value = checked ? checked - firstId : -1;
    } else {
        // A negative value passes 0, an id outside the group, which clears all its buttons.
        pDX->m_pDlgWnd->CheckRadioButton(firstId, lastId, value >= 0 ? firstId + value : 0);
    }
}

namespace {

void DDX_Index(CDataExchange* pDX, int id, int& index) {
    pDX->PrepareCtrl(id);
    IControlHost* host = pDX->m_pDlgWnd->GetHost();
    if (!host)
        return;
    if (pDX->m_bSaveAndValidate) {
        index = host->GetCurSel(id);
    } else {
        host->SetCurSel(id, index);
    }
}

}  // namespace

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    DDX_Index(pDX, id, index);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    DDX_Index(pDX, id, index);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum) {
    // A NaN fails both comparisons, so it is refused when saving.
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    constexpr int kDigits = 15;  // every decimal digit a double holds
    ShowMessage(IDS_FRAMEWORK_RANGE_REAL, MB_OK | MB_ICONEXCLAMATION,
                {FormatC("%.*g", kDigits, minimum), FormatC("%.*g", kDigits, maximum)});
    pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatC("%d", value));
        return;
    }
    const std::string text = pDX->m_pDlgWnd->GetDlgItemText(id);
    size_t start = text.find_first_not_of(" \t");
    size_t used = 0;
    const int number = start == std::string::npos ? 0 : StrToIntC(text.c_str() + start, &used);
    // For " 12 " start is 1 and used is 2, so rest is 3 and only a blank follows; for "12a" rest
    // is 2 and the search finds the a. Blank text leaves used at 0 and is refused as well.
    const size_t rest = start == std::string::npos ? std::string::npos : start + used;
    if (used == 0 || text.find_first_not_of(" \t", rest) != std::string::npos) {
        ShowMessage(IDS_PARSE_INT, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    // Reached only with valid text because Fail throws, so a refused entry leaves the member
    // unchanged.
    value = number;
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    ShowMessage(IDS_FRAMEWORK_RANGE_INT, MB_OK | MB_ICONEXCLAMATION,
                {FormatC("%d", minimum), FormatC("%d", maximum)});
    pDX->Fail();
}
