#pragma once
// The general-purpose progress window (template 299) that loading, saving,
// import, tool-path and output code receive as IProgress. Created with
// cancel not allowed it shows no Cancel button and no close box.

#include "ui/ProgressDialog.h"

enum : int {
    IDD_MYPROGDLG = 299,
    IDC_MYPROG_BAR = 1453,
    IDC_MYPROG_PERCENT = 1454,
    IDC_MYPROG_TEXT = 1455,
};

class CMyProgDlg : public CProgressDialog {
public:
    explicit CMyProgDlg(unsigned captionId);

    using CProgressDialog::Create;
    int Create(CWnd* parent, int allowCancel);
    int IsCancelAllowed() const { return m_cancelAllowed; }

    unsigned GetTemplateId() override { return IDD_MYPROGDLG; }
    int GetTextId() override { return IDC_MYPROG_TEXT; }
    int GetPercentId() override { return IDC_MYPROG_PERCENT; }
    int GetProgressId() override { return IDC_MYPROG_BAR; }

protected:
    int OnInitDialog() override;

private:
    int m_cancelAllowed = 1;
};
