#include "ui/PropertyPageDlg.h"

#include <cctype>
#include <cmath>

#include "core/AppContext.h"
#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/UiStrings.h"
#include "geometry/Tolerance.h"
#include "platform/Messages.h"
#include "platform/NumText.h"

namespace {

// The exchange reads at most this many characters of a field, whatever the
// field shows; longer text is cut before it is parsed.
constexpr size_t kFieldChars = 7;

int DisplayUnitOfSettings() {
    CAppContext* context = GetAppContext();
    return context && context->Settings().Unit == 1 ? 1 : 0;
}

std::string ReadField(CDataExchange* pDX, int id) {
    std::string text = pDX->m_pDlgWnd->GetDlgItemText(id);
    if (text.size() > kFieldChars)
        text.resize(kFieldChars);
    return text;
}

void ShowParseError(CDataExchange* pDX) {
    ShowMessage(IDS_PARSE_REAL, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

}  // namespace

CPropertyPageDlg::CPropertyPageDlg() : CPropertyPage(0, 0), m_inch(DisplayUnitOfSettings()) {}

CPropertyPageDlg::CPropertyPageDlg(unsigned templateId, unsigned captionId)
    : CPropertyPage(templateId, captionId), m_inch(DisplayUnitOfSettings()) {}

int CPropertyPageDlg::ParseDouble(const char* text, double* out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p == ' ' || *p == '\t')
        ++p;
    const unsigned char* first = p;

    // Only the decimal form is a number here: the C library would also read
    // "nan", "inf" and hexadecimal numbers, and a NaN passes every range
    // check. Scan the decimal prefix strtod would take and convert just that.
    const unsigned char* s = p;
    while (*s && std::isspace(*s))
        ++s;
    const unsigned char* numberStart = s;
    if (*s == '+' || *s == '-')
        ++s;
    int mantissaDigits = 0;
    while (std::isdigit(*s)) {
        ++s;
        ++mantissaDigits;
    }
    if (*s == '.') {
        ++s;
        while (std::isdigit(*s)) {
            ++s;
            ++mantissaDigits;
        }
    }
    double value = 0.0;
    const unsigned char* end = first;
    if (mantissaDigits > 0) {
        if (*s == 'e' || *s == 'E') {
            const unsigned char* e = s + 1;
            if (*e == '+' || *e == '-')
                ++e;
            if (std::isdigit(*e)) {
                while (std::isdigit(*e))
                    ++e;
                s = e;
            }
        }
        std::string number(reinterpret_cast<const char*>(numberStart), static_cast<size_t>(s - numberStart));
        value = StrToDoubleC(number.c_str());
        end = s;
        if (!std::isfinite(value))
            return 0;
    }
    if (out)
        *out = value;
    // A zero read from text that does not start with '0' is no number
    // (".0", "-0", "+0", or nothing converted at all).
    if (value == 0.0 && *first != '0')
        return 0;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' ? 1 : 0;
}

double CPropertyPageDlg::RoundToDecimals(double value, int decimals) {
    std::string text = FormatC("%.*f", decimals, value);
    return StrToDoubleC(text.c_str());
}

std::string CPropertyPageDlg::FormatTrimmed(double value, int decimals) {
    std::string text = FormatC("%.*f", decimals, value);
    if (text.find('.') != std::string::npos) {
        size_t length = text.size();
        while (length > 1) {
            char c = text[length - 1];
            if (c == '0') {
                --length;
                continue;
            }
            if (c == '.')
                --length;
            break;
        }
        text.resize(length);
    }
    // A small negative value prints as "-0", which the exchange refuses as
    // no number; it is shown as the zero it is.
    if (text == "-0")
        text = "0";
    return text;
}

void CPropertyPageDlg::SetDlgItemLength(int id, double valueMm) {
    SetDlgItemText(id, m_inch ? FormatTrimmed(valueMm * INCH_PER_MM, 4) : FormatTrimmed(valueMm, 2));
}

void CPropertyPageDlg::DDX_Length(CDataExchange* pDX, int id, double& valueMm) {
    pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(id, m_inch ? FormatC("%.4f", valueMm * INCH_PER_MM) : FormatC("%.2f", valueMm));
        return;
    }
    IControlHost* host = GetHost();
    if (host && host->IsReadOnly(id))
        return;
    double number = 0.0;
    if (!ParseDouble(ReadField(pDX, id).c_str(), &number))
        ShowParseError(pDX);
    valueMm = m_inch ? number * MM_PER_INCH : number;
}

void CPropertyPageDlg::DDX_Real(CDataExchange* pDX, int id, double& value, int decimals) {
    pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(id, FormatC("%.*f", decimals, value));
        return;
    }
    if (!ParseDouble(ReadField(pDX, id).c_str(), &value))
        ShowParseError(pDX);
}

void CPropertyPageDlg::DDX_Int(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(id, FormatC("%d", value));
        return;
    }
    // A leading number is taken and the rest ignored ("12abc" is 12); text
    // without one leaves the member as it is, without a message.
    size_t used = 0;
    int number = StrToIntC(ReadField(pDX, id).c_str(), &used);
    if (used > 0)
        value = number;
}

void CPropertyPageDlg::FailRange(CDataExchange* pDX, const std::string& minText, const std::string& maxText) {
    ShowMessage(IDS_ENTER_NUMBER_BETWEEN, MB_OK | MB_ICONEXCLAMATION, {minText, maxText});
    pDX->Fail();
}

void CPropertyPageDlg::DDV_LengthRange(CDataExchange* pDX, double& valueMm, double minMm, double maxMm) {
    if (!pDX->m_bSaveAndValidate)
        return;
    // The value is judged as the user sees it: rounded to the decimals shown.
    double factor = m_inch ? INCH_PER_MM : 1.0;
    int decimals = LengthDecimals();
    double value = m_inch ? valueMm * factor : valueMm;
    double minimum = m_inch ? minMm * factor : minMm;
    double maximum = m_inch ? maxMm * factor : maxMm;
    double v = RoundToDecimals(value, decimals);
    double lo = RoundToDecimals(minimum, decimals);
    double hi = RoundToDecimals(maximum, decimals);
    if (IsGreaterTol(lo, v) || IsGreaterTol(v, hi)) {
        FailRange(pDX, FormatC("%.*f", decimals, lo), FormatC("%.*f", decimals, hi));
    }
}

void CPropertyPageDlg::DDV_RealRange(CDataExchange* pDX, double& value, double minimum, double maximum,
                                     int decimals) {
    if (!pDX->m_bSaveAndValidate)
        return;
    double lo = RoundToDecimals(minimum, decimals);
    double hi = RoundToDecimals(maximum, decimals);
    if (IsGreaterTol(lo, value) || IsGreaterTol(value, hi)) {
        FailRange(pDX, FormatC("%.*f", decimals, lo), FormatC("%.*f", decimals, hi));
    }
}

void CPropertyPageDlg::DDV_IntRange(CDataExchange* pDX, int& value, int minimum, int maximum) {
    if (!pDX->m_bSaveAndValidate)
        return;
    if (value < minimum || value > maximum) {
        FailRange(pDX, FormatC("%d", minimum), FormatC("%d", maximum));
    }
}

int CPropertyPageDlg::PreTranslateMessage(const MSG& msg) {
    // The flag is set already at the button-down, before the field being
    // edited loses the focus to the Cancel button and validates itself.
    if ((msg.message == WM_LBUTTONDOWN && msg.controlId == IDCANCEL) ||
        (msg.message == WM_KEYDOWN && msg.key == VK_ESCAPE)) {
        m_cancel = 1;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

void CPropertyPageDlg::OnOK() {
    CPropertyPage::OnOK();
    // After a failed validation every field shows its member again.
    UpdateData(0);
}

void CPropertyPageDlg::OnCancel() {
    m_cancel = 1;
    CPropertyPage::OnCancel();
}

void CPropertyPageDlg::OnClose() {
    m_cancel = 1;
    CPropertyPage::OnClose();
}
