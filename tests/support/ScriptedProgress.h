#pragma once
// A progress object for tests of long operations. It records every call and
// behaves like the progress window's bookkeeping (range, position, step,
// total). "Cancel at step k": the k-th cancel query (IsCancelled or
// SetProgress, counted from 1) and every later one report a cancel, as if
// the user pressed Cancel and kept the request standing; WasCancelled is 1
// from then on. Zero ranges and totals are safe.

#include <string>
#include <thread>
#include <vector>

#include "platform/IProgress.h"

class ScriptedProgress : public IProgress {
public:
    struct Call {
        std::string op;  // "Create", "SetText", "SetRange", ...
        int a = 0;
        int b = 0;
        std::string text;
        std::thread::id thread;  // the thread that called
    };

    explicit ScriptedProgress(int cancelAtStep = 0) : m_cancelAt(cancelAtStep) {}

    int Create(CWnd* parent) override;
    void SetText(const char* text) override;
    int SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    void SetTotal(int total) override;
    int SetProgress(int done) override;
    int SetStep(int step) override;
    int StepIt() override;
    int IsCancelled() override;
    int WasCancelled() override;
    void Destroy() override;

    // Changes the step at which the cancel comes (0: never).
    void CancelAt(int step) { m_cancelAt = step; }

    const std::vector<Call>& Calls() const { return m_calls; }
    int CountOf(const std::string& op) const;
    // Positions passed to SetPos, in order (also those SetProgress made).
    std::vector<int> Positions() const;

    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Pos() const { return m_pos; }
    int Total() const { return m_total; }
    int Queries() const { return m_queries; }
    const std::string& Text() const { return m_text; }
    bool Created() const { return m_created; }
    bool Destroyed() const { return m_destroyed; }

private:
    void Record(const char* op, int a = 0, int b = 0, const std::string& text = std::string());

    std::vector<Call> m_calls;
    int m_cancelAt;
    int m_queries = 0;
    int m_cancelled = 0;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
    int m_total = 100;
    int m_lastPos = 0;
    std::string m_text;
    bool m_created = false;
    bool m_destroyed = false;
};
