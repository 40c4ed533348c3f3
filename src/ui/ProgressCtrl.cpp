/*
 * Keeps a progress bar's range, position and step, and pushes them to the dialog's host after each
 * change of range or position. Without a dialog or host the values are still kept, and Attach
 * shows them later.
 */
#include "ui/ProgressCtrl.h"

#include <cstdint>

#include "ui/Dialog.h"
#include "ui/IControlHost.h"
#include "platform/NumText.h"
#include "platform/ProgressMath.h"

void CProgressCtrl::Attach(CDialog* dialog, int id) {
    m_dialog = dialog;
    m_id = id;
    Show();
}

int CProgressCtrl::SetRangeValues(int lower, int upper) {
    // Packed before the bounds change: 0..100 answers 100 << 16 = 6553600, and higher bits of a
    // bound are lost.
    uint32_t previous = (static_cast<uint32_t>(m_lower) & 0xFFFFu) | (static_cast<uint32_t>(m_upper) << 16);
    m_lower = lower;
    m_upper = upper;
    // An inverted range has no inside, so the position is left alone.
    if (m_lower <= m_upper) {
        if (m_pos < m_lower)
            m_pos = m_lower;
        if (m_pos > m_upper)
            m_pos = m_upper;
    }
    Show();
    return static_cast<int>(previous);
}

int CProgressCtrl::SetRange16(int lower, int upper) {
    return SetRangeValues(lower & 0xFFFF, upper & 0xFFFF);
}

int CProgressCtrl::SetRange32(int lower, int upper) {
    return SetRangeValues(lower, upper);
}

int CProgressCtrl::SetPos(int position) {
    int previous = m_pos;
    if (m_lower <= m_upper) {
        if (position < m_lower)
            position = m_lower;
        if (position > m_upper)
            position = m_upper;
    }
    m_pos = position;
    Show();
    return previous;
}

int CProgressCtrl::SetStep(int step) {
    int previous = m_step;
    m_step = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    int previous = m_pos;
    // Added in 64 bits so that a position near the int limit cannot overflow before the range
    // test.
    int64_t next = static_cast<int64_t>(m_pos) + m_step;
    // In 0..100 with step 10, 90 goes to 100, and the next step wraps to 0.
    if (next > m_upper) {
        next = m_lower;
    } else if (next < m_lower) {
        next = m_upper;
    }
    m_pos = static_cast<int>(next);
    Show();
    return previous;
}

void CProgressCtrl::Show() const {
    if (m_dialog && m_dialog->GetHost())
        m_dialog->GetHost()->SetBar(m_id, m_lower, m_upper, m_pos);
}

std::string ProgressPercentText(int position, int lower, int upper) {
    int percent = ProgressPercent(position, lower, upper);
    int shown = percent == 100 ? 100 : percent % 100;
    return FormatC("%d%c", shown, '%');
}
