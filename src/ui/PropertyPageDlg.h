#pragma once
// The base of every property page and numeric settings dialog: the display
// unit (lengths are held in millimetres, shown in millimetres with 2
// decimals or in inches with 4), the exchange routines and range checks for
// lengths, reals and integers, and the cancel flag that tells derived
// dialogs to skip the validation they run when a field loses the focus
// while the user is leaving with Esc, Cancel or the close box.
//
// In DoDataExchange a derived dialog calls the base first, then for each
// numeric field its exchange routine immediately followed by its range
// check: a failing check points the focus at the field exchanged last.

#include <string>

#include "ui/PropertyPage.h"

class CDataExchange;

class CPropertyPageDlg : public CPropertyPage {
public:
    CPropertyPageDlg();
    CPropertyPageDlg(unsigned templateId, unsigned captionId);

    // 1 when lengths are shown in inches (taken from the settings when built).
    int IsInch() const { return m_inch; }
    // 1 once the user started leaving the dialog (Esc, Cancel, close box).
    int IsCancelling() const { return m_cancel; }

    void DDX_Length(CDataExchange* pDX, int id, double& valueMm);
    void DDX_Real(CDataExchange* pDX, int id, double& value, int decimals);
    void DDX_Int(CDataExchange* pDX, int id, int& value);
    void DDV_LengthRange(CDataExchange* pDX, double& valueMm, double minMm, double maxMm);
    void DDV_RealRange(CDataExchange* pDX, double& value, double minimum, double maximum, int decimals);
    void DDV_IntRange(CDataExchange* pDX, int& value, int minimum, int maximum);

    // 1 when text is one complete finite decimal number (blanks around it
    // allowed); the value read is stored in *out even when the text is
    // then refused (a value that is not finite is never stored).
    static int ParseDouble(const char* text, double* out);
    // The value as it is displayed with decimals.
    static double RoundToDecimals(double value, int decimals);
    // Fixed-point text with trailing zeros (and a trailing point) removed.
    static std::string FormatTrimmed(double value, int decimals);
    // Shows a length in the display unit, trailing zeros removed.
    void SetDlgItemLength(int id, double valueMm);

    // The decimals lengths are shown with (4 inch, 2 millimetre).
    int LengthDecimals() const { return m_inch ? 4 : 2; }

protected:
    int PreTranslateMessage(const MSG& msg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    int m_inch = 0;
    int m_cancel = 0;

private:
    void FailRange(CDataExchange* pDX, const std::string& minText, const std::string& maxText);
};

// Millimetres per inch when text is read back, and its inverse when a
// millimetre value is shown in inches.
constexpr double MM_PER_INCH = 25.4;
constexpr double INCH_PER_MM = 0.03937007874015748;
