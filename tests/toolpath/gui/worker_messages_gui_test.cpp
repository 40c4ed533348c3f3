// The accelerated pass with the program's message boxes installed: a worker
// that runs out of memory must not open a message box itself (that is a
// toolkit call off the user-interface thread); the box comes once, from
// the calling thread, after the workers ended.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "toolpath/FailingWorkersPass.h"
#include "support/wx/WxEnvironment.h"

namespace {

// Sees every modal dialog before the toolkit opens it and answers it as the
// user pressing OK would.
class AnsweringHook : public wxModalDialogHook {
public:
    struct Entered {
        std::thread::id thread;
        std::string text;
        long style = 0;
    };

    AnsweringHook() { Register(); }
    ~AnsweringHook() override { Unregister(); }

    std::vector<Entered> Dialogs() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entered;
    }

protected:
    int Enter(wxDialog* dialog) override {
        Entered entered;
        entered.thread = std::this_thread::get_id();
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            entered.text = box->GetMessage().utf8_string();
            entered.style = box->GetMessageDialogStyle();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entered.push_back(entered);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::mutex m_mutex;  // a faulty pass would call from several threads
    std::vector<Entered> m_entered;
};

TEST(WorkerMessagesGui, OutOfMemoryOnWorkersOpensOneMessageBoxOnTheUserInterfaceThread) {
    REQUIRE_WX();
    AnsweringHook hook;
    const FailingWorkersResult run = RunPassWithFailingWorkers();
    EXPECT_EQ(0, run.result);
    EXPECT_EQ(0, run.polylines);
    const std::vector<AnsweringHook::Entered> dialogs = hook.Dialogs();
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_EQ(std::this_thread::get_id(), dialogs[0].thread);
    EXPECT_EQ("Out of memory.", dialogs[0].text);
    EXPECT_EQ(wxOK | wxICON_ERROR, dialogs[0].style & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK));
}

}  // namespace
