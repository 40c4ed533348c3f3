/*
 * Runs tabbed sheets and wizards over pages that the caller owns, and supplies the pages' default
 * behaviour. The host starts a run with RunStart, passes buttons to HandleButton and finishes with
 * RunEnd; page windows are made by ActivatePage on first showing and released in RunEnd. Every
 * change of page through Next, Back or SetActivePage first saves the active page, which can refuse
 * to be left. Page and sheet point at each other, so each destructor clears the other's link, and
 * either may be destroyed first.
 */
#include "ui/PropertySheet.h"

#include "ui/DialogBackend.h"
#include "ui/IControlHost.h"
#include "ui/PropertyPage.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

// --- CPropertyPage -------------------------------------------------------

CPropertyPage::CPropertyPage(unsigned templateId, unsigned captionId)
    : CDialog(templateId, nullptr), m_captionId(captionId) {}

CPropertyPage::~CPropertyPage() {
    if (m_sheet) {
        m_sheet->ForgetPage(this);
        m_sheet = nullptr;
    }
    // The dialog lets go of its host before the host is freed, so it never holds a dangling
    // pointer.
    if (m_pageHost) {
        DetachHost();
        m_pageHost.reset();
    }
}

int CPropertyPage::OnSetActive() {
    // The first activation follows OnInitDialog, which already loaded the controls.
    if (m_firstSetActive) {
        m_firstSetActive = 0;
    } else {
        UpdateData(0);
    }
    return 1;
}

int CPropertyPage::OnKillActive() {
    return UpdateData(1);
}

int CPropertyPage::OnApply() {
    // Inside a sheet the base OnOK ends nothing, so this runs a derived page's own OK code while
    // the sheet decides whether to close.
    OnOK();
    return 1;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

int CPropertyPage::OnQueryCancel() {
    return 1;
}

int CPropertyPage::OnWizardBack() {
    return 0;
}

int CPropertyPage::OnWizardNext() {
    return 0;
}

int CPropertyPage::OnWizardFinish() {
    return 1;
}

void CPropertyPage::OnOK() {
    if (!m_sheet)
        CDialog::OnOK();
}

void CPropertyPage::OnCancel() {
    if (!m_sheet)
        CDialog::OnCancel();
}

int CPropertyPage::HandlePreTranslate(const MSG& msg) {
    // The page has first claim on a message; the sheet sees it only if the page did not consume
    // it.
    if (CDialog::HandlePreTranslate(msg))
        return 1;
    return m_sheet ? m_sheet->HandlePreTranslate(msg) : 0;
}

void CPropertyPage::HandleDialogKey(int key) {
    if (m_sheet) {
        m_sheet->HandleDialogKey(key);
    } else {
        CDialog::HandleDialogKey(key);
    }
}

void CPropertyPage::HandleClose() {
    if (m_sheet) {
        m_sheet->HandleClose();
    } else {
        CDialog::HandleClose();
    }
}

// --- CPropertySheet ------------------------------------------------------

CPropertySheet::CPropertySheet(unsigned captionId, CWnd* parent, unsigned selectPage)
    : m_captionId(captionId), m_parentWnd(parent), m_startPage(selectPage) {}

CPropertySheet::~CPropertySheet() {
    for (CPropertyPage* page : m_pages) {
        if (page->m_sheet == this)
            page->m_sheet = nullptr;
    }
}

void CPropertySheet::ForgetPage(CPropertyPage* page) {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i] == page) {
            m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(i));
            // The active index must keep naming the same page after the erase: with page 2 active,
            // removing page 0 makes it 1. Removing the active page itself leaves -1, for which
            // GetActivePage returns null.
            if (m_active == static_cast<int>(i))
                m_active = -1;
            else if (m_active > static_cast<int>(i))
                --m_active;
            return;
        }
    }
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    page->m_sheet = this;
    page->SetParentWnd(this);
    page->SetChildWindow(1);
    page->SetParent(this);
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(m_active);
}

std::string CPropertySheet::GetCaption() const {
    // A text from SetTitle wins over the string resource; setting an empty title brings the
    // resource caption back if there is an id.
    if (!m_caption.empty() || !m_captionId)
        return m_caption;
    return LoadString(m_captionId);
}

void CPropertySheet::SetTitle(const std::string& caption) {
    m_caption = caption;
    if (m_host)
        m_host->SetCaption(GetCaption());
}

void CPropertySheet::SetWizardButtons(unsigned flags) {
    m_wizardButtons = flags;
    if (m_host)
        m_host->UpdateButtons();
}

int CPropertySheet::DoModal() {
    m_ended = 0;
    m_result = 0;
    m_active = -1;
    return CurrentDialogBackend().RunSheet(*this);
}

void CPropertySheet::EndDialog(int result) {
    m_ended = 1;
    m_result = result;
    if (m_host)
        m_host->EndModal(result);
}

int CPropertySheet::IsButtonVisible(int id) const {
    const unsigned finish = PSWIZB_FINISH | PSWIZB_DISABLEDFINISH;
    if (IsWizardMode()) {
        switch (id) {
            case ID_WIZBACK:
            case IDCANCEL:
                return 1;
            case ID_WIZNEXT:
                // Next and Finish replace each other. Either finish flag brings up Finish, but
                // IsButtonEnabled wants PSWIZB_FINISH itself, so with only PSWIZB_DISABLEDFINISH
                // the button is shown greyed and Next is gone.
                return (m_wizardButtons & finish) ? 0 : 1;
            case ID_WIZFINISH:
                return (m_wizardButtons & finish) ? 1 : 0;
            default:
                return 0;
        }
    }
    switch (id) {
        case IDOK:
        case IDCANCEL:
            return 1;
        case ID_APPLY_NOW:
            return (m_flags & PSH_NOAPPLYNOW) ? 0 : 1;
        default:
            return 0;
    }
}

int CPropertySheet::IsButtonEnabled(int id) const {
    if (!IsButtonVisible(id))
        return 0;
    if (!IsWizardMode())
        return 1;
    switch (id) {
        case ID_WIZBACK:
            return (m_wizardButtons & PSWIZB_BACK) ? 1 : 0;
        case ID_WIZNEXT:
            return (m_wizardButtons & PSWIZB_NEXT) ? 1 : 0;
        case ID_WIZFINISH:
            return (m_wizardButtons & PSWIZB_FINISH) ? 1 : 0;
        default:
            return 1;
    }
}

int CPropertySheet::RunStart(ISheetHost* host) {
    m_host = host;
    m_ended = 0;
    m_result = 0;
    m_active = -1;
    if (m_pages.empty())
        return 0;
    m_host->SetCaption(GetCaption());
    // Runs before any page window is created, so a derived sheet can still choose its wizard
    // buttons or start page here.
    OnInitDialog();
    m_host->UpdateButtons();
    int start = static_cast<int>(m_startPage) < GetPageCount() ? static_cast<int>(m_startPage) : 0;
    return ActivatePage(start);
}

void CPropertySheet::RunEnd() {
    // Pages first, in order, then the sheet: the caller reads the members
    // only after every destroy handler has run.
    for (CPropertyPage* page : m_pages) {
        if (!page->m_pageHost)
            continue;
        // The destroy handler runs while the page's controls can still be reached; only then is
        // the host detached and freed. The first-activation flag is set again for a later run,
        // which creates the window anew.
        page->HandleDestroy();
        page->DetachHost();
        page->m_pageHost.reset();
        page->m_firstSetActive = 1;
    }
    OnDestroy();
    m_host = nullptr;
}

int CPropertySheet::ActivatePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page || !m_host)
        return 0;
    if (!page->m_pageHost) {
        std::unique_ptr<IControlHost> pageHost = m_host->CreatePageHost(*page, index);
        if (!pageHost)
            return 0;
        page->m_pageHost = std::move(pageHost);
        page->AttachHost(page->m_pageHost.get());
        page->m_firstSetActive = 1;
        page->ResetModalState();
        page->RunInitDialog();
    }
    int previous = m_active;
    // The new page is made active and shown before it is asked, so its OnSetActive already sees
    // itself as the sheet's active page. A refusal returns to the previous page, whose OnSetActive
    // is not called again. The first page of a run has no previous one, so its refusal has no
    // effect.
    m_active = index;
    m_host->ShowPage(index);
    if (!page->OnSetActive() && previous >= 0 && previous != index) {
        m_active = previous;
        m_host->ShowPage(previous);
        return 0;
    }
    // A wizard's page shown by Next or Back, by a click or a key, starts
    // at its first field as a new page does: what the user types next goes
    // there, not to the button pressed or a field no longer shown.
    if (IsWizardMode())
        page->FocusFirstControl();
    return 1;
}

int CPropertySheet::LeaveActivePage() {
    CPropertyPage* page = GetActivePage();
    return page ? page->OnKillActive() : 1;
}

int CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return 0;
    if (index == m_active)
        return 1;
    // Before the run there is no window to leave or show, so the index is only kept as the page to
    // start with.
    if (!m_host) {
        m_startPage = static_cast<unsigned>(index);
        return 1;
    }
    if (!LeaveActivePage())
        return 0;
    return ActivatePage(index);
}

int CPropertySheet::FindTemplate(int templateId) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (static_cast<int>(m_pages[static_cast<size_t>(i)]->GetDialogTemplateId()) == templateId)
            return i;
    }
    return -1;
}

int CPropertySheet::DoNext() {
    CPropertyPage* page = GetActivePage();
    if (!page)
        return 0;
    // The page chooses the target before its fields are saved, so an override that depends on what
    // was typed must read the controls or save them itself. The target is checked before the page
    // is left: on the last of three pages, 2 + 1 = 3 is out of range and nothing is saved.
    int answer = page->OnWizardNext();
    if (answer == -1)
        return 0;
    int target = answer == 0 ? m_active + 1 : FindTemplate(answer);
    if (target < 0 || target >= GetPageCount())
        return 0;
    if (!LeaveActivePage())
        return 0;
    return ActivatePage(target);
}

int CPropertySheet::DoBack() {
    CPropertyPage* page = GetActivePage();
    if (!page)
        return 0;
    int answer = page->OnWizardBack();
    if (answer == -1)
        return 0;
    int target = answer == 0 ? m_active - 1 : FindTemplate(answer);
    if (target < 0 || target >= GetPageCount())
        return 0;
    // Going back saves too, so a field that fails validation holds the user on the page in this
    // direction as well.
    if (!LeaveActivePage())
        return 0;
    return ActivatePage(target);
}

int CPropertySheet::DoFinish() {
    CPropertyPage* page = GetActivePage();
    if (!page)
        return 0;
    if (!page->OnWizardFinish())
        return 0;
    // The last page's fields are saved like on any other leave, so the
    // caller never reads a value the user typed but the page did not take.
    if (!LeaveActivePage())
        return 0;
    EndDialog(ID_WIZFINISH);
    return 1;
}

int CPropertySheet::DoOK(int end) {
    // Only the active page needs saving here, as the others were saved when they were left. Pages
    // never shown have no host and are skipped, so their members keep the values they had.
    if (!LeaveActivePage())
        return 0;
    for (CPropertyPage* page : m_pages) {
        if (page->m_pageHost && !page->OnApply())
            return 0;
    }
    if (end)
        EndDialog(IDOK);
    return 1;
}

int CPropertySheet::DoCancel() {
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnQueryCancel())
        return 0;
    // Pages left earlier have already stored their fields in their members, so each created page
    // gets OnReset, not just the active one.
    for (CPropertyPage* each : m_pages) {
        if (each->m_pageHost)
            each->OnReset();
    }
    EndDialog(IDCANCEL);
    return 1;
}

int CPropertySheet::HandleButton(int id) {
    // Buttons, keys and the close box all pass this test. A hidden button counts as disabled, so
    // IDOK does nothing in a wizard, and nothing is handled once EndDialog has run.
    if (m_ended || !IsButtonEnabled(id))
        return 0;
    switch (id) {
        case ID_WIZNEXT:
            return DoNext();
        case ID_WIZBACK:
            return DoBack();
        case ID_WIZFINISH:
            return DoFinish();
        case IDOK:
            return DoOK(1);
        case ID_APPLY_NOW:
            return DoOK(0);
        case IDCANCEL:
            return DoCancel();
        default:
            return 0;
    }
}

void CPropertySheet::HandleDialogKey(int key) {
    if (key == VK_ESCAPE) {
        HandleButton(IDCANCEL);
    } else if (key == VK_RETURN) {
        if (!IsWizardMode()) {
            HandleButton(IDOK);
        } else if (IsButtonVisible(ID_WIZFINISH)) {
            HandleButton(ID_WIZFINISH);
        } else {
            HandleButton(ID_WIZNEXT);
        }
    }
}

void CPropertySheet::OnClose() {
    // The close box acts as Cancel, so the active page's OnQueryCancel can keep the sheet open.
    HandleButton(IDCANCEL);
}
