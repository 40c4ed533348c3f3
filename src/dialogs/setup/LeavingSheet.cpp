/*
 * Sets m_cancel before handing the message on to the base class, which may move the focus while
 * handling it.
 */
#include "dialogs/setup/LeavingSheet.h"

#include <cstdint>

int CLeavingSheet::PreTranslateMessage(const MSG& msg) {
    if ((msg.message == WM_KEYDOWN && msg.key == VK_ESCAPE) ||
        (msg.message == WM_LBUTTONDOWN && msg.controlId == IDCANCEL))
        m_cancel = 1;
    return CPropertySheet::PreTranslateMessage(msg);
}

void CLeavingSheet::OnSysCommand(unsigned id) {
    // 0xF060 + 4000 is 0x10000, which the cast wraps to 0, so 0xF060..0xF06F give 0..15 while
    // 0xF05F gives 65535.
    if (static_cast<uint16_t>(id + 4000u) < 16u)
        m_cancel = 1;
    if (id == SC_CLOSE)
        CPropertySheet::OnClose();
}

void CLeavingSheet::OnClose() {
    OnSysCommand(SC_CLOSE);
}
