#pragma once
// An edit control taken over by a logic object (the framework's subclassing
// of a dialog item): focus events of the control reach the object first, and
// it decides when the default processing (the dialog's EN_KILLFOCUS or
// EN_SETFOCUS command) runs.

#include <string>

class CDialog;

class CEdit {
public:
    CEdit() = default;
    virtual ~CEdit();
    CEdit(const CEdit&) = delete;
    CEdit& operator=(const CEdit&) = delete;

    // Attaches to control id of parent; 1 on success.
    int SubclassDlgItem(int id, CDialog* parent);
    void UnsubclassWindow();
    int GetDlgCtrlID() const { return m_id; }
    CDialog* GetParentDialog() const { return m_parent; }

    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    void SetSel(int start, int end);

    // Focus events (newFocusId / oldFocusId: the other control, 0 for none).
    virtual void OnKillFocus(int newFocusId);
    virtual void OnSetFocus(int oldFocusId);
    // The dialog has just written its members into the controls: a field
    // shows what it was given in its own display form.
    virtual void OnTextLoaded() {}

protected:
    void DefaultKillFocus();
    void DefaultSetFocus();

private:
    int m_id = 0;
    CDialog* m_parent = nullptr;
};
