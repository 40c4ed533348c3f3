#pragma once
// The progress window behind IProgress: modeless, but it disables its owner
// while it exists, and every update first dispatches the pending window
// messages so the window repaints and its Cancel button works. Cancel (the
// button, Esc or the close box) sets a one-shot request and a lasting flag;
// the window stays open until the computation ends. Subclasses name the
// template and the ids of the status text, percent label and bar.

#include "ui/Dialog.h"
#include "ui/ProgressCtrl.h"
#include "platform/IProgress.h"

class CProgressDialog : public IProgress, public CDialog {
public:
    CProgressDialog(unsigned templateId, unsigned captionId);
    ~CProgressDialog() override;

    int Create(CWnd* parent) override;
    void SetText(const char* text) override;
    void SetText(unsigned stringId);
    int SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    void SetTotal(int total) override;
    int SetProgress(int done) override;
    int SetStep(int step) override;
    int StepIt() override;
    int IsCancelled() override;
    int WasCancelled() override;
    void Destroy() override;

    virtual unsigned GetTemplateId() = 0;
    virtual int GetTextId() = 0;
    virtual int GetPercentId() = 0;
    virtual int GetProgressId() = 0;

    int DestroyWindow() override;
    // Dispatches every pending window message, without waiting.
    void PumpMessages();

    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    int GetTotal() const { return m_total; }
    int IsOwnerDisabled() const { return m_ownerDisabled; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    void OnOK() override;  // Enter never closes the window
    void OnCancel() override;
    void UpdatePercent(int position);

    unsigned m_captionId;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_total = 100;
    int m_lastPos = 0;
    int m_cancelRequest = 0;
    int m_cancelled = 0;
    int m_ownerDisabled = 0;
    CProgressCtrl m_bar;
};
