#pragma once
// The progress interface that loading, saving, import, tool-path and output
// code receive as a pointer (null: no progress display). The operations and
// their order are fixed: every caller and every implementation uses them so.

class CWnd;  // a window of the user interface; opaque to the core

class IProgress {
public:
    virtual ~IProgress() = default;  // deleting destroys the window
    virtual int Create(CWnd* parent) = 0;
    virtual void SetText(const char* text) = 0;
    virtual int SetRange(int lower, int upper) = 0;  // previous range as the control answers
    virtual int SetPos(int position) = 0;            // previous position
    virtual void SetTotal(int total) = 0;            // denominator of SetProgress
    virtual int SetProgress(int done) = 0;           // 0 when the user asked to cancel
    virtual int SetStep(int step) = 0;               // previous step
    virtual int StepIt() = 0;                        // previous position
    virtual int IsCancelled() = 0;                   // one-shot
    virtual int WasCancelled() = 0;                  // sticky
    virtual void Destroy() = 0;
};
