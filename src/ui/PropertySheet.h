#pragma once
// Property sheets and wizards. The sheet keeps the state machine (active
// page, first-time initialisation, save exchange on leaving with veto,
// wizard page answers, wizard buttons, end result, destroy order); a sheet
// host shows it: the headless one in memory, the wx one over a book control.
// Callers read the pages' members after DoModal returned, when every page's
// OnDestroy has run.

#include <memory>
#include <string>
#include <vector>

#include "ui/UiDefs.h"
#include "platform/Messages.h"
#include "ui/Wnd.h"

class CPropertyPage;
class IControlHost;

// Sheet flags.
enum : unsigned {
    PSH_NOAPPLYNOW = 0x0080,
    PSH_WIZARD = 0x0020,
};

// What a sheet asks of its window.
class ISheetHost {
public:
    virtual ~ISheetHost() = default;
    // The window of a page about to be shown the first time; null on failure.
    virtual std::unique_ptr<IControlHost> CreatePageHost(CPropertyPage& page, int index) = 0;
    virtual void ShowPage(int index) = 0;
    // Buttons changed (wizard buttons, Apply): read them from the sheet.
    virtual void UpdateButtons() = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void EndModal(int result) = 0;
    // Takes the focus away from the page's control (a sheet button was pressed).
    virtual void FocusSheetButton(int id) = 0;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(unsigned captionId = 0, CWnd* parent = nullptr, unsigned selectPage = 0);
    ~CPropertySheet() override;

    // Pages are borrowed; they must outlive the modal run.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;  // -1 when not ours
    int GetActiveIndex() const { return m_active; }
    CPropertyPage* GetActivePage() const;
    // Leaves the active page (with its save exchange) and shows index; 1 on success.
    int SetActivePage(int index);

    void SetWizardMode() { m_flags |= PSH_WIZARD; }
    int IsWizardMode() const { return (m_flags & PSH_WIZARD) ? 1 : 0; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    unsigned GetFlags() const { return m_flags; }
    void SetWizardButtons(unsigned flags);
    unsigned GetWizardButtons() const { return m_wizardButtons; }
    unsigned GetCaptionId() const { return m_captionId; }
    std::string GetCaption() const;
    void SetTitle(const std::string& caption);
    CWnd* GetParentWnd() const { return m_parentWnd; }

    // ID_WIZFINISH (wizard), IDOK or IDCANCEL.
    virtual int DoModal();
    void EndDialog(int result);
    int IsEnded() const { return m_ended; }
    int GetModalResult() const { return m_result; }

    // Buttons of the sheet: which exist and may be pressed now.
    int IsButtonVisible(int id) const;
    int IsButtonEnabled(int id) const;

    // --- Entry points for hosts ------------------------------------------
    int RunStart(ISheetHost* host);  // OnInitDialog and the first page; 0 on failure
    void RunEnd();                   // pages' and sheet's destroy handlers
    int HandlePreTranslate(const MSG& msg) { return PreTranslateMessage(msg); }
    // A sheet button pressed (after the focus left the page); 1 when it acted.
    int HandleButton(int id);
    // Esc and Enter after pre-translation.
    void HandleDialogKey(int key);
    // Close box or the system menu's Close.
    void HandleClose() { OnClose(); }
    // A tab chosen in a tabbed sheet.
    int HandleTab(int index) { return SetActivePage(index); }

protected:
    virtual int OnInitDialog() { return 1; }
    virtual int PreTranslateMessage(const MSG&) { return 0; }
    virtual void OnClose();  // default: Cancel
    virtual void OnDestroy() {}

private:
    friend class CPropertyPage;
    // A page that goes before its sheet (pages are often members of a sheet
    // subclass, destroyed before the base) takes itself off the list.
    void ForgetPage(CPropertyPage* page);
    int ActivatePage(int index);
    int LeaveActivePage();
    int DoNext();
    int DoBack();
    int DoFinish();
    int DoOK(int end);
    int DoCancel();
    int FindTemplate(int templateId) const;

    unsigned m_captionId;
    std::string m_caption;
    CWnd* m_parentWnd;
    unsigned m_startPage;
    unsigned m_flags = 0;
    unsigned m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    ISheetHost* m_host = nullptr;
    int m_ended = 0;
    int m_result = 0;
};
