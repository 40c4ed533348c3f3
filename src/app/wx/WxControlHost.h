#pragma once
// The wx control host: real controls made from a dialog template inside a
// container window (a wxDialog for dialogs, a panel for sheet pages), with
// the same numeric ids, and their events routed to the dialog logic in the
// order the logic expects: pre-translation of key-down and left-button-down
// first, then commands, focus changes, paint and mouse.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dialog.h>

#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"

class CDialog;

class CWxControlHost : public IControlHost {
public:
    // container holds the controls; top is the dialog window the container
    // belongs to (the container itself for a dialog, null for a page).
    CWxControlHost(const CDialogTemplate& dialogTemplate, CDialog* dialog, wxWindow* container,
                   wxDialog* top);
    ~CWxControlHost() override;
    CWxControlHost(const CWxControlHost&) = delete;
    CWxControlHost& operator=(const CWxControlHost&) = delete;

    // Makes the controls (and, for a dialog, sizes it and routes its keys and close box).
    void Build();
    // Stops routing events to the logic (the window is going).
    void StopRouting();
    wxWindow* Control(int id) const;
    int IdOf(const wxWindow* window) const;  // 0 when not one of ours
    wxWindow* Container() const { return m_container; }
    // The pixel size the template asks for.
    wxSize TemplateSize() const;

    // --- IControlHost ----------------------------------------------------
    void SetCaption(const std::string& text) override;
    std::string GetCaption() const override;
    void ShowWindow(int show) override;
    int IsWindowVisible() const override;
    void EnableWindow(int enable) override;
    int IsWindowEnabled() const override;
    void SetSystemMenu(int on) override;
    int HasSystemMenu() const override;
    void EndModal(int result) override;
    int HasControl(int id) const override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void EnableControl(int id, int enable) override;
    int IsControlEnabled(int id) const override;
    void ShowControl(int id, int show) override;
    int IsControlVisible(int id) const override;
    void SetFocus(int id) override;
    int GetFocus() const override;
    void SetSel(int id, int start, int end) override;
    void GetSel(int id, int* start, int* end) const override;
    void SetReadOnly(int id, int readOnly) override;
    int IsReadOnly(int id) const override;
    void SetCheck(int id, int check) override;
    int GetCheck(int id) const override;
    void ResetContent(int id) override;
    int AddString(int id, const std::string& text) override;
    int InsertString(int id, int index, const std::string& text) override;
    int DeleteString(int id, int index) override;
    int GetCount(int id) const override;
    std::string GetItemText(int id, int index) const override;
    void SetItemData(int id, int index, std::intptr_t data) override;
    std::intptr_t GetItemData(int id, int index) const override;
    void SetCurSel(int id, int index) override;
    int GetCurSel(int id) const override;
    void SetPicture(int id, unsigned resourceId) override;
    unsigned GetPicture(int id) const override;
    void SetPictureCell(int id, unsigned stripId, int cell, int cellWidth, uint32_t maskRgb) override;
    void PlaceOnPicture(int id, int pictureId, int dx, int dy) override;
    void SetCapture(int id) override;
    void ReleaseCapture() override;
    int GetCapture() const override { return m_capture; }
    void SetBar(int id, int lower, int upper, int position) override;
    void Invalidate(int id) override;
    int GetControlRect(int id, int* left, int* top, int* right, int* bottom) const override;
    void SetControlImage(int id, int width, int height, const uint32_t* pixels) override;
    void SetControlCursor(int id, unsigned resourceId) override;
    int GetPixelsPerInch() const override;
    unsigned GetControlCursor(int id) const;  // as last set, 0 for the arrow
    void MoveWindowTo(int screenX, int screenY) override;
    // A window inside another (a page): its client origin on the screen, so
    // that a control's client rectangle can be turned into screen pixels.
    void GetWindowOrigin(int* screenX, int* screenY) const override;
    void SetOwnerDrawnList(int id, IOwnerDrawnList* list) override;
    void SetStaticDrawing(int id, const DrawnStatic& drawing) override;
    int GetLineHeight() const override;

    // Routes a key pressed in this host's window (pre-translation first);
    // answers 1 when the logic took it.
    int RouteKey(int key);
    // Before the user's action on commandId (0: none) reaches the logic:
    // the field the user left is told so, and a field typed into and not
    // left (a key, a mnemonic or Space, can press a control without moving
    // the focus) is taken. Answers 0 when a check refused, now or since the
    // user's last key or press: the action is then dropped. The sheet's
    // window asks this before its buttons and tabs act.
    int TakeLeftField(int commandId);
    // A key or a press of the user's: a refusal before it no longer stands.
    void UserActs();
    // Mnemonic letters (lower case) that belong to the window around this
    // host (the sheet's or wizard's buttons shown with the page): a label
    // of the template that has one of them gets another of its letters, or
    // none. Before Build, or after it when the buttons shown change: the
    // labels get their letters again.
    void ReserveMnemonics(const std::string& letters);

private:
    struct Entry {
        wxWindow* window = nullptr;
        ControlKind kind = ControlKind::Static;
        std::vector<std::intptr_t> itemData;
        unsigned picture = 0;
        int readOnly = 0;
        wxBitmap image;  // a preview's finished image
        unsigned cursor = 0;
        // A static text as tall as two lines or more breaks its text into
        // lines at its width, as the system's static controls do; text is
        // then the unbroken text the dialog set.
        int wrapped = 0;
        std::string text;
        // A static drawn by the logic (text is then the text it set).
        int drawn = 0;
        DrawnStatic drawing;
    };
    Entry* Find(int id);
    const Entry* Find(int id) const;
    wxWindow* MakeControl(const CDialogControl& control, bool groupStart);
    void BindControl(int id, wxWindow* window, ControlKind kind);
    // Runs now, or after the current focus event when inside one: wxGTK
    // must not move the focus or the selection from a focus handler.
    void Later(std::function<void()> action);
    // The user's leaving of an edit field, told to the logic in the order a
    // user's action has: the field's kill-focus first, then what the action
    // did. Answers 0 when the field's check refused and kept the focus.
    int LeaveField(int id, int newFocusId);
    // The label text with its mnemonic moved off the reserved letters.
    wxString LabelText(const CDialogControl& control) const;
    // A point in a control's pixels in the dialog's client pixels.
    wxPoint ToClient(int id, const wxPoint& p) const;
    // The picture control as a panel that can hold other controls over
    // its picture (GTK cannot overlap sibling controls); null for no picture.
    wxWindow* PictureHolder(int pictureId);

    CDialogTemplate m_template;
    CDialog* m_dialog;
    wxWindow* m_container;
    wxDialog* m_top;
    std::map<int, Entry> m_controls;
    std::shared_ptr<bool> m_alive;
    int m_inFocusEvent = 0;
    // The field the logic sent the focus back to from a focus handler (its
    // check refused what was typed): other fields' focus changes on the way
    // back are not the user's and are not told.
    int m_refocus = 0;
    // The edit field typed into since the logic last read or wrote it, and
    // whether the program itself is setting a text.
    int m_typed = 0;
    int m_settingText = 0;
    // The field whose leaving the logic is being told, and whether the
    // logic sent the focus back to it meanwhile.
    int m_leaving = 0;
    int m_refused = 0;
    // The field the user left whose leaving is still to be told, and
    // whether a check refused since the user's last key or press.
    int m_pendingLeave = 0;
    int m_refusedSinceInput = 0;
    std::string m_reservedMnemonics;
    // The template's labels that mark a mnemonic, with their windows.
    std::vector<std::pair<const CDialogControl*, wxWindow*>> m_labels;
    // Set while the program itself changes a list: GTK reports some of
    // those changes as the user's selection, which a dialog must not see.
    int m_listUpdate = 0;
    int m_sysMenu = 1;
    int m_capture = 0;
};

// The keyboard order of the window's container and of every container
// above it made again from their controls as they are now (GTK keeps the
// order it made when the controls were added): after controls were added
// to a page already in its window, or enabled, shown or moved.
void WxRefreshTabOrder(wxWindow* window);

// Turns a resource number into a picture; the program installs one.
void SetWxPictureLoader(std::function<wxBitmap(unsigned)> loader);
// Turns a resource number into a cursor (previews' mouse modes).
void SetWxCursorLoader(std::function<wxCursor(unsigned)> loader);
