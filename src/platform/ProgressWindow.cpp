/*
 * Hands out progress windows through a replaceable factory pointer, with a window-less object
 * behind it, so callers get an object whether or not a factory is installed.
 */
#include "platform/ProgressWindow.h"

namespace {

class HeadlessProgressWindow : public IProgressWindow {
public:
    int Create(CWnd*) override { return 0; }
    void SetText(const char*) override {}
    void SetTextId(unsigned) override {}
    void SetRange(int lower, int upper) override {
        m_lower = lower;
        m_upper = upper;
    }
    int SetPos(int position) override {
        m_pos = position;
        return 0;  // no window: nothing to answer
    }
    int StepIt() override {
        m_pos += 1;
        return 0;
    }
    int IsCancelled() override { return 0; }

private:
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};

ProgressWindowFactory g_factory = nullptr;

}  // namespace

std::unique_ptr<IProgressWindow> CreateProgressWindow(unsigned captionId) {
    if (g_factory) {
        // A factory may decline by returning null; the headless window then takes its place.
        if (auto window = g_factory(captionId)) return window;
    }
    return std::make_unique<HeadlessProgressWindow>();
}

ProgressWindowFactory SetProgressWindowFactory(ProgressWindowFactory factory) {
    // Read before the switch so that a caller can put it back later.
    ProgressWindowFactory previous = g_factory;
    g_factory = factory;
    return previous;
}
