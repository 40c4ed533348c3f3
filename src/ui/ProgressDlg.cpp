/*
 * Implements the progress window handed out as an IProgressWindow by the factory at the end. The
 * caller's SetPos, StepIt and IsCancelled calls keep the window alive by dispatching messages, and
 * a Cancel handled there waits in m_cancelRequest until IsCancelled reads and clears it. Create
 * and DestroyWindow share m_ownerDisabled, so the owner is enabled again exactly when this window
 * disabled it.
 */
#include "ui/ProgressDlg.h"

#include <climits>
#include <cstdint>

#include "ui/DialogBackend.h"
#include "ui/UiStrings.h"
#include "platform/ProgressMath.h"
#include "platform/StringTable.h"

CProgressDlg::CProgressDlg(unsigned captionId)
    : CDialog(IDD_PROGRESSDLG, nullptr), m_captionId(captionId ? captionId : IDS_PROCESSING) {}

CProgressDlg::~CProgressDlg() {
    // The call names the class because virtual dispatch in a destructor stops at this class
    // anyway. The second test covers an owner still disabled when no window is left.
    if (HasWindow() || m_ownerDisabled)
        CProgressDlg::DestroyWindow();
}

int CProgressDlg::Create(CWnd* parent) {
    CWnd* owner = GetSafeOwner(parent);
    SetParentWnd(owner);
    // An owner that is already disabled is left alone and not remembered, so closing this window
    // does not enable it behind the back of whoever disabled it.
    if (owner && owner->IsWindowEnabled()) {
        owner->EnableWindow(0);
        m_ownerDisabled = 1;
    }
    if (!CreateModeless(IDD_PROGRESSDLG, parent)) {
        if (m_ownerDisabled && owner)
            owner->EnableWindow(1);
        m_ownerDisabled = 0;
        return 0;
    }
    SetParentWnd(owner);
    return 1;
}

void CProgressDlg::SetText(const char* text) {
    if (HasWindow())
        SetDlgItemText(IDC_PROGRESS_TEXT, text ? text : "");
}

void CProgressDlg::SetTextId(unsigned stringId) {
    SetText(LoadString(stringId).c_str());
}

void CProgressDlg::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    if (m_bar.IsAttached())
        m_bar.SetRange32(lower, upper);
}

int CProgressDlg::SetPos(int position) {
    PumpMessages();
    // Tested after the pump, because a dispatched message can run code that destroys the window
    // and detaches the bar.
    if (!m_bar.IsAttached())
        return 0;
    int previous = m_bar.SetPos(position);
    UpdatePercent(position);
    return previous;
}

int CProgressDlg::StepIt() {
    PumpMessages();
    if (!m_bar.IsAttached())
        return 0;
    int previous = m_bar.StepIt();
    UpdatePercent(ClampToInt(static_cast<int64_t>(previous) + m_step));
    return previous;
}

int CProgressDlg::IsCancelled() {
    PumpMessages();
    int request = m_cancelRequest;
    m_cancelRequest = 0;
    return request;
}

int CProgressDlg::DestroyWindow() {
    if (m_ownerDisabled) {
        if (CWnd* owner = GetParentWnd())
            owner->EnableWindow(1);
        m_ownerDisabled = 0;
    }
    m_bar.Detach();
    return CDialog::DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (!m_bar.IsAttached())
        m_bar.Attach(this, IDC_PROGRESS_BAR);
}

int CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bar.SetRange16(m_lower, m_upper);
    m_bar.SetStep(m_step);
    m_bar.SetPos(m_lower);
    SetWindowText(LoadString(m_captionId));
    return 1;
}

void CProgressDlg::OnOK() {}

void CProgressDlg::OnCancel() {
    m_cancelRequest = 1;
}

void CProgressDlg::PumpMessages() {
    CurrentDialogBackend().PumpMessages();
}

void CProgressDlg::UpdatePercent(int position) {
    if (!HasWindow())
        return;
    std::string text = ProgressPercentText(position, m_lower, m_upper);
    // Many positions give the same percentage; comparing with the text shown avoids needless
    // repaints of the label.
    if (GetDlgItemText(IDC_PROGRESS_PERCENT) != text)
        SetDlgItemText(IDC_PROGRESS_PERCENT, text);
}

std::unique_ptr<IProgressWindow> CreateProgressDlgWindow(unsigned captionId) {
    return std::make_unique<CProgressDlg>(captionId);
}
