/*
 * Makes progress windows that write their calls and state into a log shared with the factory
 * scope, so a test can read it after the window is gone. Make is static and has no object of its
 * own; it finds the living scope, with its cancel step and failure setting, through g_current.
 * Each window gets a fresh log and so its own query count.
 */
#include "support/ScriptedProgressWindow.h"

#include <gtest/gtest.h>

#include "platform/StringTable.h"

namespace {
ScopedProgressWindowFactory* g_current = nullptr;
}

ScriptedProgressWindow::ScriptedProgressWindow(std::shared_ptr<ProgressWindowLog> log, int cancelAtStep,
                                               bool failCreate)
    : m_log(std::move(log)), m_cancelAt(cancelAtStep), m_failCreate(failCreate) {}

ScriptedProgressWindow::~ScriptedProgressWindow() {
    m_log->calls.push_back("destroy");
    m_log->destroyed = true;
}

int ScriptedProgressWindow::Create(CWnd*) {
    m_log->calls.push_back("Create");
    m_log->created = !m_failCreate;
    // After a failed Create, SetPos and StepIt still record positions but answer 0 instead of the
    // previous one.
    return m_failCreate ? 0 : 1;
}

void ScriptedProgressWindow::SetText(const char* text) {
    m_log->calls.push_back("SetText");
    m_log->text = text ? text : "";
}

void ScriptedProgressWindow::SetTextId(unsigned stringId) {
    m_log->calls.push_back("SetTextId");
    m_log->textId = stringId;
    m_log->text = LoadString(stringId);
}

void ScriptedProgressWindow::SetRange(int lower, int upper) {
    m_log->calls.push_back("SetRange");
    m_log->lower = lower;
    m_log->upper = upper;
}

int ScriptedProgressWindow::SetPos(int position) {
    m_log->calls.push_back("SetPos");
    int previous = m_log->pos;
    m_log->pos = position;
    m_log->positions.push_back(position);
    return m_log->created ? previous : 0;
}

int ScriptedProgressWindow::StepIt() {
    m_log->calls.push_back("StepIt");
    int previous = m_log->pos;
    long long next = static_cast<long long>(m_log->pos) + 1;  // the kernel window steps by 1
    // In a range of 0 to 100, a step from 99 reaches 100 and stays there; the next gives 101 and
    // wraps to 1.
    if (next > m_log->upper) {
        long long span = static_cast<long long>(m_log->upper) - m_log->lower;
        next = span > 0 ? m_log->lower + (next - m_log->lower) % span : m_log->lower;
    }
    m_log->pos = static_cast<int>(next);
    // Recorded after wrapping, so positions holds steps as well as SetPos calls.
    m_log->positions.push_back(m_log->pos);
    return m_log->created ? previous : 0;
}

int ScriptedProgressWindow::IsCancelled() {
    m_log->calls.push_back("IsCancelled");
    ++m_log->queries;
    // Equality makes the cancel a single event: with 3, the third query answers 1 and the fourth 0
    // again. ScriptedProgress differs, as it goes on answering 1.
    return (m_cancelAt > 0 && m_log->queries == m_cancelAt) ? 1 : 0;
}

ScopedProgressWindowFactory::ScopedProgressWindowFactory(int cancelAtStep, bool failCreate)
    : m_previous(SetProgressWindowFactory(&ScopedProgressWindowFactory::Make)),
      m_cancelAt(cancelAtStep),
      m_failCreate(failCreate) {
    if (g_current)
        ADD_FAILURE() << "ScopedProgressWindowFactory: only one may be installed at a time";
    g_current = this;
}

ScopedProgressWindowFactory::~ScopedProgressWindowFactory() {
    // The earlier factory returns before g_current is cleared, so later requests no longer come to
    // Make.
    SetProgressWindowFactory(m_previous);
    g_current = nullptr;
}

std::unique_ptr<IProgressWindow> ScopedProgressWindowFactory::Make(unsigned captionId) {
    if (!g_current)
        return nullptr;
    auto log = std::make_shared<ProgressWindowLog>();
    log->captionId = captionId;
    // The scope keeps its own reference, in the order the windows were made.
    g_current->m_logs.push_back(log);
    return std::make_unique<ScriptedProgressWindow>(log, g_current->m_cancelAt, g_current->m_failCreate);
}
