#pragma once
// The logic object of a dialog: the members its caller fills and reads, its
// data exchange and its handlers. It reaches its controls only by id through
// the control host that the backend attaches while the window exists, and
// receives the window's events (commands, focus, keys, mouse, close, paint)
// through the Handle* entry points that every host calls in the same order.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ui/UiDefs.h"
#include "platform/Messages.h"
#include "ui/Wnd.h"

class CDataExchange;
class CEdit;
class IControlHost;

enum class MouseAction { LButtonDown, LButtonUp, LButtonDblClk, MouseMove, RButtonDown, RButtonUp };
// Buttons and modifier keys held during a mouse event.
enum : unsigned { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08 };

struct CDialogControl;
struct CDialogTemplate;

class CDialog : public CWnd {
public:
    explicit CDialog(unsigned templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    unsigned GetDialogTemplateId() const { return m_templateId; }
    void SetTemplateId(unsigned templateId) { m_templateId = templateId; }
    CWnd* GetParentWnd() const { return m_parentWnd; }
    void SetParentWnd(CWnd* parent) { m_parentWnd = parent; }

    // Modal run through the dialog backend; IDOK, IDCANCEL or the EndDialog value.
    virtual int DoModal();
    // Modeless window from the template (initialised at once); 1 when it exists.
    int CreateModeless(unsigned templateId, CWnd* parent);
    // Destroys a modeless window (runs OnDestroy); 1 when one existed.
    virtual int DestroyWindow();
    void EndDialog(int result);

    // Data exchange: save = 1 reads the controls into the members and
    // validates; 0 writes the members into the controls. 1 on success.
    int UpdateData(int save = 1);

    // Controls (ignored while no window exists).
    int HasWindow() const { return m_host != nullptr; }
    IControlHost* GetHost() const { return m_host; }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int check);
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;  // 0 when none
    void EnableDlgItem(int id, int enable);
    void ShowDlgItem(int id, int show);
    void GotoDlgCtrl(int id);  // focus the control, selecting an edit's whole text
    void SetWindowText(const std::string& caption);

    int IsWindowEnabled() const override;
    int EnableWindow(int enable) override;

    // Handlers registered by derived dialogs (the message map). A handler of
    // (id, code) runs before the virtual OnCommand.
    void MapCommand(int id, int code, std::function<void()> handler);

    // --- Entry points for hosts ------------------------------------------
    void AttachHost(IControlHost* host);
    void DetachHost();
    // OnInitDialog, then the focus on the first editable control when it answers 1.
    int RunInitDialog();
    // The focus on the first enabled and shown control that takes input,
    // an edit's whole text selected (a wizard's page each time it is shown).
    void FocusFirstControl();
    int IsEnded() const { return m_ended; }
    int GetModalResult() const { return m_result; }
    void ResetModalState();
    // PreTranslateMessage of this dialog and the windows around it (a
    // page's sheet); 1 when the message was eaten.
    virtual int HandlePreTranslate(const MSG& msg);
    void HandleCommand(int id, int code);
    void HandleKillFocus(int id, int newFocusId);
    void HandleSetFocus(int id, int oldFocusId);
    // Esc and Enter after pre-translation (the dialog manager's keys).
    virtual void HandleDialogKey(int key);
    virtual void HandleClose();
    void HandlePaint(int id) { OnPaint(id); }
    // x, y in the dialog's client pixels; flags the MK_* bits.
    void HandleMouse(MouseAction action, int id, int x, int y, unsigned flags = 0) {
        OnMouse(action, id, x, y, flags);
    }
    void HandleDestroy();

    // Edit controls subclassed by logic objects (CEdit::SubclassDlgItem).
    void RegisterSubclass(int id, CEdit* edit);
    void UnregisterSubclass(int id, CEdit* edit);
    CEdit* FindSubclass(int id) const;

protected:
    virtual int OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnClose();  // default: the Cancel command
    virtual int PreTranslateMessage(const MSG& msg);
    virtual int OnCommand(int id, int code);  // 1 when handled
    virtual void OnPaint(int id);
    virtual void OnMouse(MouseAction action, int id, int x, int y, unsigned flags);
    virtual void OnDestroy();
    // Default button (Enter).
    virtual int GetDefaultButton() const { return IDOK; }

private:
    // The chosen button of the radio group that starts at first (first
    // itself when none is chosen).
    int CheckedInGroup(const CDialogTemplate& dialogTemplate, const CDialogControl& first) const;

    unsigned m_templateId;
    CWnd* m_parentWnd;
    IControlHost* m_host = nullptr;
    std::unique_ptr<IControlHost> m_ownedHost;  // modeless windows only
    int m_ended = 0;
    int m_result = 0;
    int m_inExchange = 0;
    std::map<std::pair<int, int>, std::function<void()>> m_commands;
    std::map<int, CEdit*> m_subclasses;
};
