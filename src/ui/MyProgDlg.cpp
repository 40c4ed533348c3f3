#include "ui/MyProgDlg.h"

#include "ui/IControlHost.h"
#include "platform/Messages.h"

CMyProgDlg::CMyProgDlg(unsigned captionId) : CProgressDialog(IDD_MYPROGDLG, captionId) {}

int CMyProgDlg::Create(CWnd* parent, int allowCancel) {
    m_cancelAllowed = allowCancel ? 1 : 0;
    return CProgressDialog::Create(parent);
}

int CMyProgDlg::OnInitDialog() {
    CProgressDialog::OnInitDialog();
    if (!m_cancelAllowed) {
        // Esc still reaches OnCancel and sets both flags, as the caller expects.
        ShowDlgItem(IDCANCEL, 0);
        if (IControlHost* host = GetHost())
            host->SetSystemMenu(0);
    }
    return 1;
}
