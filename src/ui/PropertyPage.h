#pragma once
// A page of a property sheet or wizard. The sheet creates the page's window
// the first time the page is shown (OnInitDialog runs then), calls
// OnSetActive on every activation and OnKillActive (the save exchange, which
// may veto) before the page is left. Run alone with DoModal, a page behaves
// as a plain dialog.

#include <memory>

#include "ui/Dialog.h"

class CPropertySheet;
class IControlHost;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(unsigned templateId = 0, unsigned captionId = 0);
    ~CPropertyPage() override;

    unsigned GetCaptionId() const { return m_captionId; }
    CPropertySheet* GetSheet() const { return m_sheet; }
    // 1 once the page's window was created in its sheet.
    int IsPageCreated() const { return m_pageHost != nullptr; }
    void SetModified(int changed = 1) { m_modified = changed ? 1 : 0; }
    int IsModified() const { return m_modified; }

    // Sheet notifications.
    virtual int OnSetActive();    // 0 refuses the activation
    virtual int OnKillActive();   // 0 keeps the page (validation failed)
    virtual int OnApply();        // OK or Apply of a tabbed sheet
    virtual void OnReset();       // Cancel
    virtual int OnQueryCancel();  // 0 keeps the sheet open
    // Wizard buttons: the template id of the page to show, 0 for the next
    // (previous) page in order, -1 to stay.
    virtual int OnWizardBack();
    virtual int OnWizardNext();
    // 0 keeps the wizard open.
    virtual int OnWizardFinish();

    // Inside a sheet, keys, pre-translation and the close box reach the sheet too.
    int HandlePreTranslate(const MSG& msg) override;
    void HandleDialogKey(int key) override;
    void HandleClose() override;

protected:
    // Inside a sheet OK and Cancel end nothing (the sheet does); alone they are the dialog's.
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CPropertySheet;
    unsigned m_captionId;
    CPropertySheet* m_sheet = nullptr;
    std::unique_ptr<IControlHost> m_pageHost;
    int m_firstSetActive = 1;
    int m_modified = 0;
};
