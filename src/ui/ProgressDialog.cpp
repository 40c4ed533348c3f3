/*
 * Runs a modeless progress window whose owner is disabled from Create until DestroyWindow. The
 * computation drives it through SetPos, StepIt or SetProgress, which dispatch waiting messages as
 * they go; that is how OnCancel gets to run in the middle of the work and leave its flags for
 * IsCancelled and WasCancelled. Range and step may be set before the window exists: they are
 * stored, and OnInitDialog hands them to the bar.
 */
#include "ui/ProgressDialog.h"

#include <climits>
#include <cstdint>

#include "ui/DialogBackend.h"
#include "ui/IControlHost.h"
#include "platform/ProgressMath.h"
#include "platform/StringTable.h"

CProgressDialog::CProgressDialog(unsigned templateId, unsigned captionId)
    : CDialog(templateId, nullptr), m_captionId(captionId) {}

CProgressDialog::~CProgressDialog() {
    if (HasWindow() || m_ownerDisabled)
        CProgressDialog::DestroyWindow();
}

int CProgressDialog::Create(CWnd* parent) {
    CWnd* owner = GetSafeOwner(parent);
    SetParentWnd(owner);
    if (owner && owner->IsWindowEnabled()) {
        owner->EnableWindow(0);
        m_ownerDisabled = 1;
    }
    if (!CreateModeless(GetTemplateId(), parent)) {
        if (m_ownerDisabled && owner)
            owner->EnableWindow(1);
        m_ownerDisabled = 0;
        return 0;
    }
    // DestroyWindow enables whatever GetParentWnd returns, so the stored parent must be the owner
    // disabled above, which may differ from the parent given to CreateModeless.
    SetParentWnd(owner);
    return 1;
}

void CProgressDialog::SetText(const char* text) {
    if (HasWindow())
        SetDlgItemText(GetTextId(), text ? text : "");
}

void CProgressDialog::SetText(unsigned stringId) {
    SetText(LoadString(stringId).c_str());
}

int CProgressDialog::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    return m_bar.IsAttached() ? m_bar.SetRange32(lower, upper) : 0;
}

int CProgressDialog::SetPos(int position) {
    PumpMessages();
    if (!m_bar.IsAttached())
        return 0;
    int previous = m_bar.SetPos(position);
    UpdatePercent(position);
    return previous;
}

void CProgressDialog::SetTotal(int total) {
    m_total = total;
}

int CProgressDialog::SetProgress(int done) {
    // A zero total has no position to show; the cancel query still runs.
    if (m_total != 0) {
        int position = ProgressPosition(m_lower, m_upper, done, m_total);
        if (position != m_lastPos) {
            m_lastPos = position;
            SetPos(position);
        }
    }
    // The query uses up the request: after one Cancel a single call returns 0 and the next returns
    // 1 again, while WasCancelled keeps answering 1.
    return IsCancelled() ? 0 : 1;
}

int CProgressDialog::SetStep(int step) {
    m_step = step;
    return m_bar.IsAttached() ? m_bar.SetStep(step) : 0;
}

int CProgressDialog::StepIt() {
    PumpMessages();
    if (!m_bar.IsAttached())
        return 0;
    int previous = m_bar.StepIt();
    // The bar returns the position before the step, so the step is added for the label: 30 with
    // step 10 shows 40. The sum is made in 64 bits because a position near INT_MAX would overflow
    // an int.
    UpdatePercent(ClampToInt(static_cast<int64_t>(previous) + m_step));
    return previous;
}

int CProgressDialog::IsCancelled() {
    PumpMessages();
    int request = m_cancelRequest;
    m_cancelRequest = 0;
    return request;
}

int CProgressDialog::WasCancelled() {
    return m_cancelled;
}

void CProgressDialog::Destroy() {
    DestroyWindow();
}

int CProgressDialog::DestroyWindow() {
    // The owner is enabled before the window goes, so it becomes the active
    // window again instead of some other application's.
    if (m_ownerDisabled) {
        if (CWnd* owner = GetParentWnd())
            owner->EnableWindow(1);
        m_ownerDisabled = 0;
    }
    m_bar.Detach();
    return CDialog::DestroyWindow();
}

void CProgressDialog::PumpMessages() {
    CurrentDialogBackend().PumpMessages();
}

void CProgressDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (!m_bar.IsAttached())
        m_bar.Attach(this, GetProgressId());
}

int CProgressDialog::OnInitDialog() {
    // The base runs first so that its data exchange can attach m_bar before the calls below use
    // it.
    CDialog::OnInitDialog();
    m_bar.SetRange16(m_lower, m_upper);
    m_bar.SetStep(m_step);
    m_bar.SetPos(m_lower);
    SetWindowText(m_captionId ? LoadString(m_captionId) : std::string());
    return 1;
}

void CProgressDialog::OnOK() {}

void CProgressDialog::OnCancel() {
    m_cancelRequest = 1;
    m_cancelled = 1;
}

void CProgressDialog::UpdatePercent(int position) {
    if (!HasWindow())
        return;
    std::string text = ProgressPercentText(position, m_lower, m_upper);
    if (GetDlgItemText(GetPercentId()) != text)
        SetDlgItemText(GetPercentId(), text);
}
