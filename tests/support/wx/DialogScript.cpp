/*
 * Answers modal dialogs while the command that opened them is still blocked. Run calls the
 * command, and a 30 ms timer, served by the dialog's own event loop, calls Poll. Poll matches the
 * dialog on screen with the first expected step and runs its action, which has to end the dialog.
 * Dialogs that do not match are reported and cancelled, so that the test fails instead of hanging.
 * Scripts can nest, and the list they share lets only the newest one answer.
 */
#include "support/wx/DialogScript.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/wx/WxDrive.h"

namespace wxtest {

std::vector<DialogScript*>& DialogScript::Scripts() {
    static std::vector<DialogScript*> scripts;
    return scripts;
}

DialogScript::DialogScript() {
    Scripts().push_back(this);
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    m_poll.Start(30);
}

DialogScript::~DialogScript() {
    Scripts().erase(std::find(Scripts().begin(), Scripts().end(), this));
}

void DialogScript::Expect(const std::string& name, int markId, std::function<void(wxDialog*)> act) {
    m_steps.push_back({name, markId, std::move(act)});
}

std::vector<std::string> DialogScript::Run(const std::function<void()>& command) {
    m_met.clear();
    command();
    // Poll removes each step it starts, so what is left never met its dialog. Clearing it keeps
    // old steps out of the next Run.
    for (const Step& step : m_steps)
        ADD_FAILURE() << "no dialog came for " << step.name;
    m_steps.clear();
    return m_met;
}

bool DialogScript::Done() const {
    return m_steps.empty() && !m_busy && !ModalDialog();
}

void DialogScript::Poll() {
    // Only the latest script answers: one made inside a step waits for the
    // dialogs that step opens.
    if (Scripts().empty() || Scripts().back() != this)
        return;
    wxDialog* dialog = ModalDialog();
    if (!dialog || !dialog->IsShownOnScreen())
        return;
    // The dialog an outer script acts on, before the one this waits for.
    for (DialogScript* script : Scripts())
        if (script != this && script->m_acting == dialog)
            return;
    if (m_busy) {
        // A dialog over the one a step acts on that no script waits for:
        // it would wait for ever.
        if (dialog != m_acting) {
            ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().utf8_string() << "\" over \""
                          << m_acting->GetTitle().utf8_string() << "\"";
            dialog->EndModal(wxID_CANCEL);
        }
        return;
    }
    // Set before the waiting and the action, so that a timer tick arriving during either does not
    // start another step.
    m_busy = true;
    if (!WaitManaged(dialog)) {
        ADD_FAILURE() << "the window manager never framed \"" << dialog->GetTitle().utf8_string() << "\"";
        dialog->EndModal(wxID_CANCEL);
        m_busy = false;
        return;
    }
    Pump(2);
    if (m_steps.empty() || !Shown(dialog, m_steps.front().markId)) {
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().utf8_string() << "\""
                      << (m_steps.empty() ? std::string() : " instead of " + m_steps.front().name);
        dialog->EndModal(wxID_CANCEL);
    } else {
        // Taken off the queue before it acts, so m_steps holds only dialogs still to come.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_met.push_back(step.name);
        m_acting = dialog;
        step.act(dialog);
        // A dialog left modal would keep the command from returning, so it is cancelled after the
        // failure is noted.
        if (dialog->IsModal()) {
            ADD_FAILURE() << step.name << " did not end its dialog";
            dialog->EndModal(wxID_CANCEL);
        }
        m_acting = nullptr;
    }
    m_busy = false;
}

}  // namespace wxtest
