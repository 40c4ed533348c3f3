#pragma once
// A setup sheet that knows when the user is leaving it: Esc, a press on
// Cancel or the window menu's Close set the cancel flag before any field
// loses the focus, so that the pages skip their kill-focus checks then.

#include "ui/PropertySheet.h"

class CLeavingSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;

    // A system command of the window menu: the Close command and its
    // variants (0xF060..0xF06F) count as leaving.
    void OnSysCommand(unsigned id);

    int m_cancel = 0;  // 1 once the user leaves with Esc, Cancel or Close

protected:
    int PreTranslateMessage(const MSG& msg) override;
    void OnClose() override;
};
