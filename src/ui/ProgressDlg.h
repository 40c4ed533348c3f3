#pragma once
// The small stand-alone progress window (template 106) that the geometry
// kernel opens itself through CreateProgressWindow. Same behaviour as the
// IProgress window, without total, SetProgress or lasting cancel flag. The
// program installs CreateProgressDlgWindow with SetProgressWindowFactory.

#include <memory>

#include "ui/Dialog.h"
#include "ui/ProgressCtrl.h"
#include "platform/ProgressWindow.h"

enum : int {
    IDD_PROGRESSDLG = 106,
    IDC_PROGRESS_BAR = 1003,
    IDC_PROGRESS_PERCENT = 1004,
    IDC_PROGRESS_TEXT = 1006,
};

class CProgressDlg : public CDialog, public IProgressWindow {
public:
    explicit CProgressDlg(unsigned captionId = 0);  // 0: "Processing"
    ~CProgressDlg() override;

    int Create(CWnd* parent) override;
    void SetText(const char* text) override;
    void SetText(unsigned stringId) { SetTextId(stringId); }
    void SetTextId(unsigned stringId) override;
    void SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    int StepIt() override;
    int IsCancelled() override;
    int DestroyWindow() override;

    int IsOwnerDisabled() const { return m_ownerDisabled; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void PumpMessages();
    void UpdatePercent(int position);

    CProgressCtrl m_bar;
    unsigned m_captionId;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 1;
    int m_cancelRequest = 0;
    int m_ownerDisabled = 0;
};

// Factory for SetProgressWindowFactory: a CProgressDlg with the caption.
std::unique_ptr<IProgressWindow> CreateProgressDlgWindow(unsigned captionId);
