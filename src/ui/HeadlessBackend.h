#pragma once
// The default dialog backend: windows are in-memory hosts, no display is
// needed and the message pump does nothing. Tests queue one script per
// modal run (the script acts like the user, then the run ends; a run whose
// script did not end it is closed with the close box, IDCANCEL); without a
// script a modal run answers IDCANCEL at once.

#include <deque>
#include <functional>

#include "ui/DialogBackend.h"

class CHeadlessHost;
class CPropertySheet;

class CHeadlessBackend : public IDialogBackend {
public:
    using DialogScript = std::function<void(CHeadlessHost&)>;
    using SheetScript = std::function<void(CPropertySheet&)>;

    void QueueDialogScript(DialogScript script) { m_dialogScripts.push_back(std::move(script)); }
    void QueueSheetScript(SheetScript script) { m_sheetScripts.push_back(std::move(script)); }
    void ClearScripts();
    // Called on every PumpMessages (tests press Cancel of a progress window here).
    void SetPumpHook(std::function<void()> hook) { m_pumpHook = std::move(hook); }
    // Makes the next modeless windows fail to be created (0 = they succeed).
    void SetFailModeless(int fail) { m_failModeless = fail; }
    int GetPumpCount() const { return m_pumpCount; }

    int RunModal(CDialog& dialog) override;
    int RunSheet(CPropertySheet& sheet) override;
    std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) override;
    void PumpMessages() override;

private:
    std::deque<DialogScript> m_dialogScripts;
    std::deque<SheetScript> m_sheetScripts;
    std::function<void()> m_pumpHook;
    int m_failModeless = 0;
    int m_pumpCount = 0;
    int m_inPump = 0;
};

// The headless backend that is in force when no other was installed.
CHeadlessBackend& DefaultHeadlessBackend();

// The headless host of a dialog or page whose window exists; null otherwise.
CHeadlessHost* HeadlessHostOf(const CDialog& dialog);

// A sheet button clicked by the user: pre-translation, the focus leaves the
// page's control, then the button acts. 0 when it could not be pressed.
int ClickSheetButton(CPropertySheet& sheet, int id);
// A key pressed in the focused control of the sheet's active page.
int PressSheetKey(CPropertySheet& sheet, int key);
