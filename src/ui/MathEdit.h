#pragma once
// The numeric field of the setup and process dialogs: the user may type an
// arithmetic expression, which is evaluated and replaced by the formatted
// value when the field loses the focus, before the dialog hears of it.
// Gaining the focus selects the whole text, so typing replaces it.

#include "ui/Edit.h"

class CMathEdit : public CEdit {
public:
    CMathEdit() = default;

    void SetDecimals(int decimals) { m_decimals = decimals; }
    int GetDecimals() const { return m_decimals; }

    // Evaluates the text; on success replaces it by the value with the
    // field's decimals, trailing zeros removed, and answers 1. On failure
    // the text stays as typed (the dialog's exchange then reports it).
    int ReformatNumber();

    void OnKillFocus(int newFocusId) override;
    void OnSetFocus(int oldFocusId) override;
    // A value written by the exchange ("12.50") shows as one left by the
    // user does ("12.5").
    void OnTextLoaded() override;

private:
    int m_decimals = 0;
};
