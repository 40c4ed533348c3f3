/*
 * Keeps a progress bar's numbers in plain fields and appends each recorded call, with its thread,
 * to one list. SetProgress works through SetPos and IsCancelled, so one call leaves two or three
 * records and counts as one cancel query.
 */
#include "support/ScriptedProgress.h"

#include "platform/ProgressMath.h"

void ScriptedProgress::Record(const char* op, int a, int b, const std::string& text) {
    m_calls.push_back({op, a, b, text, std::this_thread::get_id()});
}

int ScriptedProgress::Create(CWnd*) {
    Record("Create");
    m_created = true;
    return 1;
}

void ScriptedProgress::SetText(const char* text) {
    m_text = text ? text : "";
    Record("SetText", 0, 0, m_text);
}

// From the initial range of 0 to 100 the answer is 100 * 65536 + 0 = 6553600. Each half keeps 16
// bits, so a limit of 65536 comes back as 0.
int ScriptedProgress::SetRange(int lower, int upper) {
    Record("SetRange", lower, upper);
    // The control answers the previous range packed as two 16-bit halves.
    int previous = static_cast<int>((static_cast<unsigned>(m_upper) & 0xFFFFu) << 16 |
                                    (static_cast<unsigned>(m_lower) & 0xFFFFu));
    m_lower = lower;
    m_upper = upper;
    return previous;
}

int ScriptedProgress::SetPos(int position) {
    Record("SetPos", position);
    int previous = m_pos;
    m_pos = position;
    return previous;
}

void ScriptedProgress::SetTotal(int total) {
    Record("SetTotal", total);
    m_total = total;
}

int ScriptedProgress::SetProgress(int done) {
    Record("SetProgress", done);
    int position = ProgressPosition(m_lower, m_upper, done, m_total);
    // m_lastPos starts at 0 and follows SetProgress alone, so a first result of 0 makes no SetPos
    // record, and direct SetPos or StepIt calls do not affect the comparison.
    if (position != m_lastPos) {
        m_lastPos = position;
        SetPos(position);
    }
    return IsCancelled() ? 0 : 1;
}

int ScriptedProgress::SetStep(int step) {
    Record("SetStep", step);
    int previous = m_step;
    m_step = step;
    return previous;
}

int ScriptedProgress::StepIt() {
    Record("StepIt");
    int previous = m_pos;
    long long next = static_cast<long long>(m_pos) + m_step;
    // The bar wraps to its start when a step passes the end.
    if (next > m_upper) {
        long long span = static_cast<long long>(m_upper) - m_lower;
        // In a range of 0 to 100, a step of 10 from 95 gives 105 and wraps to 5, while exactly 100
        // stays. An empty range goes to its lower end, avoiding a division by zero.
        next = span > 0 ? m_lower + (next - m_lower) % span : m_lower;
    }
    m_pos = static_cast<int>(next);
    return previous;
}

int ScriptedProgress::IsCancelled() {
    Record("IsCancelled");
    ++m_queries;
    if (m_cancelAt > 0 && m_queries >= m_cancelAt) {
        m_cancelled = 1;
        return 1;
    }
    return 0;
}

// Does not count as a query, so looking here never brings the cancel closer.
int ScriptedProgress::WasCancelled() {
    Record("WasCancelled");
    return m_cancelled;
}

void ScriptedProgress::Destroy() {
    Record("Destroy");
    m_destroyed = true;
}

int ScriptedProgress::CountOf(const std::string& op) const {
    int n = 0;
    for (const Call& c : m_calls)
        if (c.op == op)
            ++n;
    return n;
}

// Moves made by StepIt are missing here, as they are recorded under their own name.
std::vector<int> ScriptedProgress::Positions() const {
    std::vector<int> positions;
    for (const Call& c : m_calls)
        if (c.op == "SetPos")
            positions.push_back(c.a);
    return positions;
}
