#include "ui/MathEdit.h"

#include "ui/Eval.h"
#include "ui/PropertyPageDlg.h"

int CMathEdit::ReformatNumber() {
    std::string text = GetWindowText();
    CEval eval;
    double value = 0.0;
    if (!eval.Evaluate(&value, text.c_str()))
        return 0;
    SetWindowText(CPropertyPageDlg::FormatTrimmed(value, m_decimals));
    return 1;
}

void CMathEdit::OnTextLoaded() {
    // Only a text that changes is written: writing tells the dialog of a
    // change, and a dialog may load its fields again when told.
    const std::string text = GetWindowText();
    CEval eval;
    double value = 0.0;
    if (!eval.Evaluate(&value, text.c_str()))
        return;
    const std::string shown = CPropertyPageDlg::FormatTrimmed(value, m_decimals);
    if (shown != text)
        SetWindowText(shown);
}

void CMathEdit::OnKillFocus(int) {
    // The dialog's kill-focus handler must see the evaluated number.
    ReformatNumber();
    DefaultKillFocus();
}

void CMathEdit::OnSetFocus(int) {
    DefaultSetFocus();
    SetSel(0, -1);
}
