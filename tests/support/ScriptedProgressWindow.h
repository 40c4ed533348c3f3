#pragma once
// The kernel's own progress window, scripted for tests. While a
// ScopedProgressWindowFactory lives, CreateProgressWindow hands out
// ScriptedProgressWindow objects; each records into a log that outlives the
// window, so a test can look at it after the code under test deleted it.
// "Cancel at step k": the k-th IsCancelled of a window (counted from 1)
// answers 1 once, like one press of Cancel (the request is one-shot).

#include <memory>
#include <string>
#include <vector>

#include "platform/ProgressWindow.h"

struct ProgressWindowLog {
    unsigned captionId = 0;
    bool created = false;
    bool destroyed = false;
    std::vector<std::string> calls;  // operation names in order
    std::string text;
    unsigned textId = 0;
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int queries = 0;             // IsCancelled calls
    std::vector<int> positions;  // every position reached (SetPos and StepIt)
};

class ScriptedProgressWindow : public IProgressWindow {
public:
    ScriptedProgressWindow(std::shared_ptr<ProgressWindowLog> log, int cancelAtStep, bool failCreate);
    ~ScriptedProgressWindow() override;

    int Create(CWnd* parent) override;
    void SetText(const char* text) override;
    void SetTextId(unsigned stringId) override;
    void SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    int StepIt() override;
    int IsCancelled() override;

private:
    std::shared_ptr<ProgressWindowLog> m_log;
    int m_cancelAt;
    bool m_failCreate;
};

// Installs the scripted factory for its lifetime (one at a time), restoring
// the previous factory afterwards.
class ScopedProgressWindowFactory {
public:
    // cancelAtStep 0: never cancel. failCreate: Create answers 0, as when no
    // window can be made.
    explicit ScopedProgressWindowFactory(int cancelAtStep = 0, bool failCreate = false);
    ~ScopedProgressWindowFactory();
    ScopedProgressWindowFactory(const ScopedProgressWindowFactory&) = delete;
    ScopedProgressWindowFactory& operator=(const ScopedProgressWindowFactory&) = delete;

    size_t Count() const { return m_logs.size(); }
    const ProgressWindowLog& Window(size_t index) const { return *m_logs.at(index); }

private:
    static std::unique_ptr<IProgressWindow> Make(unsigned captionId);

    ProgressWindowFactory m_previous;
    int m_cancelAt;
    bool m_failCreate;
    std::vector<std::shared_ptr<ProgressWindowLog>> m_logs;
};
