/*
 * Runs dialogs and property sheets to completion without a display, using in-memory hosts built
 * from dialog templates and a queued script that plays the user. A modal run attaches a host,
 * initialises the dialog, runs the script, closes what the script left open and tears the host
 * down before the result is read. Sheets follow the same path, with page hosts made on request by
 * a sheet host. The click and key helpers pass input to a sheet's active page through the same
 * focus and pre-translation steps.
 */
#include "ui/HeadlessBackend.h"

#include <vector>

#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/HeadlessHost.h"
#include "ui/PropertyPage.h"
#include "ui/PropertySheet.h"
#include "platform/Messages.h"

namespace {

IDialogBackend* g_backend = nullptr;

class CHeadlessSheetHost : public ISheetHost {
public:
    explicit CHeadlessSheetHost(CPropertySheet& sheet) : m_sheet(sheet) {}

    std::unique_ptr<IControlHost> CreatePageHost(CPropertyPage& page, int) override {
        const CDialogTemplate* dialogTemplate = FindDialogTemplate(page.GetDialogTemplateId());
        if (!dialogTemplate)
            return nullptr;
        return std::make_unique<CHeadlessHost>(*dialogTemplate, &page);
    }
    void ShowPage(int index) override {
        for (int i = 0; i < m_sheet.GetPageCount(); ++i) {
            CPropertyPage* page = m_sheet.GetPage(i);
            // A page that has no host is skipped; the others are shown or hidden so that at most
            // one page is visible.
            if (IControlHost* host = page->GetHost())
                host->ShowWindow(i == index ? 1 : 0);
        }
    }
    void UpdateButtons() override {}
    void SetCaption(const std::string&) override {}
    void EndModal(int) override {}
    // Sheet buttons are not controls of the page host, so moving the focus to one becomes focus 0
    // there, which gives the page's edit field its kill-focus event.
    void FocusSheetButton(int) override {
        if (CPropertyPage* page = m_sheet.GetActivePage()) {
            if (IControlHost* host = page->GetHost())
                host->SetFocus(0);
        }
    }

private:
    CPropertySheet& m_sheet;
};

}  // namespace

CHeadlessBackend& DefaultHeadlessBackend() {
    static CHeadlessBackend backend;
    return backend;
}

IDialogBackend& CurrentDialogBackend() {
    return g_backend ? *g_backend : DefaultHeadlessBackend();
}

IDialogBackend* SetDialogBackend(IDialogBackend* backend) {
    IDialogBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

void CHeadlessBackend::ClearScripts() {
    m_dialogScripts.clear();
    m_sheetScripts.clear();
}

int CHeadlessBackend::RunModal(CDialog& dialog) {
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(dialog.GetDialogTemplateId());
    if (!dialogTemplate)
        return -1;
    DialogScript script;
    // The script leaves the queue before the dialog initialises, so a dialog opened during this
    // run takes the next one: with A and B queued, the outer run gets A and the nested one B.
    if (!m_dialogScripts.empty()) {
        script = std::move(m_dialogScripts.front());
        m_dialogScripts.pop_front();
    }
    CHeadlessHost host(*dialogTemplate, &dialog);
    dialog.AttachHost(&host);
    host.ShowWindow(1);
    dialog.RunInitDialog();
    if (!dialog.IsEnded() && script)
        script(host);
    if (!dialog.IsEnded())
        host.Close();
    // The dialog may have refused the close box; ending it here makes sure the run has a result.
    if (!dialog.IsEnded())
        dialog.EndDialog(IDCANCEL);
    // Destroy sends the last kill-focus and destroy events, so it must run while the dialog is
    // still attached to the host.
    host.Destroy();
    dialog.DetachHost();
    return dialog.GetModalResult();
}

int CHeadlessBackend::RunSheet(CPropertySheet& sheet) {
    SheetScript script;
    if (!m_sheetScripts.empty()) {
        script = std::move(m_sheetScripts.front());
        m_sheetScripts.pop_front();
    }
    CHeadlessSheetHost host(sheet);
    if (!sheet.RunStart(&host)) {
        sheet.RunEnd();
        return -1;
    }
    if (!sheet.IsEnded() && script)
        script(sheet);
    if (!sheet.IsEnded())
        sheet.HandleClose();
    if (!sheet.IsEnded())
        sheet.EndDialog(IDCANCEL);
    host.FocusSheetButton(IDCANCEL);  // the window goes: the page's field loses the focus
    sheet.RunEnd();
    return sheet.GetModalResult();
}

std::unique_ptr<IControlHost> CHeadlessBackend::CreateModeless(CDialog& dialog, CWnd*) {
    if (m_failModeless)
        return nullptr;
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(dialog.GetDialogTemplateId());
    if (!dialogTemplate)
        return nullptr;
    return std::make_unique<CHeadlessHost>(*dialogTemplate, &dialog);
}

void CHeadlessBackend::PumpMessages() {
    // Nested pumps count too, although they do not run the hook.
    ++m_pumpCount;
    if (m_pumpHook && !m_inPump) {
        // A copy: the hook may replace itself. It must not recurse when
        // what it does pumps again.
        std::function<void()> hook = m_pumpHook;
        m_inPump = 1;
        hook();
        m_inPump = 0;
    }
}

CHeadlessHost* HeadlessHostOf(const CDialog& dialog) {
    return dynamic_cast<CHeadlessHost*>(dialog.GetHost());
}

int ClickSheetButton(CPropertySheet& sheet, int id) {
    if (sheet.IsEnded() || !sheet.IsButtonEnabled(id))
        return 0;
    MSG msg;
    msg.message = WM_LBUTTONDOWN;
    msg.controlId = id;
    if (sheet.HandlePreTranslate(msg))
        return 1;
    if (CPropertyPage* page = sheet.GetActivePage()) {
        if (IControlHost* host = page->GetHost()) {
            host->SetFocus(0);
            // A field whose validation took the focus back swallows the click.
            if (host->GetFocus() != 0)
                return 1;
        }
    }
    // The kill-focus handler that just ran may have ended the sheet.
    if (sheet.IsEnded())
        return 1;
    sheet.HandleButton(id);
    return 1;
}

int PressSheetKey(CPropertySheet& sheet, int key) {
    CPropertyPage* page = sheet.GetActivePage();
    CHeadlessHost* host = page ? HeadlessHostOf(*page) : nullptr;
    if (!host || sheet.IsEnded())
        return 0;
    return host->PressKey(key);
}
