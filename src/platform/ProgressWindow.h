#pragma once
// The small modeless progress window that kernel code (tessellation, mesh
// copies) opens on its own. The core cannot create windows, so it asks the
// installed factory; without one (headless runs, tests) it gets a window-less
// object that keeps the values and never reports a cancel.

#include <memory>

class CWnd;

class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;  // destroys the window, re-enables its owner
    virtual int Create(CWnd* parent) = 0;  // 0 when no window could be made
    virtual void SetText(const char* text) = 0;
    virtual void SetTextId(unsigned stringId) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual int SetPos(int position) = 0;  // previous position
    virtual int StepIt() = 0;              // previous position
    virtual int IsCancelled() = 0;         // one-shot
};

using ProgressWindowFactory = std::unique_ptr<IProgressWindow> (*)(unsigned captionId);

// A new progress window (caption string id, 0 for "Processing") from the
// installed factory, or the window-less default.
std::unique_ptr<IProgressWindow> CreateProgressWindow(unsigned captionId = 0);
// Installs a factory (null restores the default); returns the previous one.
ProgressWindowFactory SetProgressWindowFactory(ProgressWindowFactory factory);
