#pragma once
// The modal dialogs a command of the real program opens, answered in order
// from a timer of the running event loop.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

namespace wxtest {

// Each step names the control that tells its dialog apart and acts on the
// shown window; its act must end the dialog. A dialog that comes when no
// step waits for it, or that is not the one expected, fails the test and is
// cancelled. A script made inside a step answers the dialogs that step
// opens.
class DialogScript {
public:
    struct Step {
        std::string name;
        int markId;  // a control only this dialog shows
        std::function<void(wxDialog*)> act;
    };
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;
    void Expect(const std::string& name, int markId, std::function<void(wxDialog*)> act);
    // Runs the command and answers its dialogs; the steps met, in order.
    std::vector<std::string> Run(const std::function<void()>& command);
    // Every step met and no dialog open any more (for a command whose
    // dialogs are answered while the test waits on the event loop).
    bool Done() const;

private:
    static std::vector<DialogScript*>& Scripts();
    void Poll();

    wxTimer m_poll;
    std::deque<Step> m_steps;
    std::vector<std::string> m_met;
    bool m_busy = false;
    wxDialog* m_acting = nullptr;  // the dialog a step acts on
};

}  // namespace wxtest
