#pragma once
// The in-memory host: one state per control of the template, and the user's
// actions as calls (type, focus, click, keys, close box) that reach the
// dialog in the order a real window delivers them. Tests drive dialogs with
// it; headless runs of the program use it without a display.

#include <map>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"

class CDialog;

class CHeadlessHost : public IControlHost {
public:
    CHeadlessHost(const CDialogTemplate& dialogTemplate, CDialog* dialog);

    // --- what a user does (each answers 0 when the action is impossible:
    // no such control, disabled, hidden, or the dialog has ended) ---------
    // Replaces the text of an edit field, as typed (EN_CHANGE follows).
    int Type(int id, const std::string& text);
    // Moves the focus to a control (Tab or a click); kill and set focus follow.
    int Focus(int id);
    // Left button on a control: pre-translation, focus, then the click.
    int Click(int id);
    // A key pressed in the focused control (pre-translation, then Esc/Enter).
    int PressKey(int key);
    // The close box.
    int Close();
    // Chooses an item of a list or combo box (CBN_SELCHANGE follows).
    int Select(int id, int index);
    // The window goes: the focused control loses the focus, OnDestroy runs.
    void Destroy();
    // A mouse action at (x, y) of a control's own pixels (a left button
    // down is pre-translated first, as in a window). While a control holds
    // the capture every action goes to it, its point still measured from
    // the control named. 0 when the control cannot take it.
    int Mouse(MouseAction action, int id, int x, int y, unsigned flags = 0);
    // The system takes the capture away (another window grabbed the mouse).
    void LoseCapture() { m_capture = 0; }

    CDialog& Dialog() const { return *m_dialog; }
    int IsEnded() const { return m_ended; }
    const CDialogTemplate& Template() const { return m_template; }

    // --- IControlHost ----------------------------------------------------
    void SetCaption(const std::string& text) override { m_caption = text; }
    std::string GetCaption() const override { return m_caption; }
    void ShowWindow(int show) override { m_visible = show ? 1 : 0; }
    int IsWindowVisible() const override { return m_visible; }
    void EnableWindow(int enable) override { m_enabled = enable ? 1 : 0; }
    int IsWindowEnabled() const override { return m_enabled; }
    void SetSystemMenu(int on) override { m_sysMenu = on ? 1 : 0; }
    int HasSystemMenu() const override { return m_sysMenu; }
    void EndModal(int result) override;
    int HasControl(int id) const override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void EnableControl(int id, int enable) override;
    int IsControlEnabled(int id) const override;
    void ShowControl(int id, int show) override;
    int IsControlVisible(int id) const override;
    void SetFocus(int id) override;
    int GetFocus() const override { return m_focus; }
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
    void ReleaseCapture() override { m_capture = 0; }
    int GetCapture() const override { return m_capture; }
    void SetBar(int id, int lower, int upper, int position) override;
    void Invalidate(int id) override;
    // Dialog units become pixels as with the standard dialog font at 96
    // pixels per inch: 6 by 13 pixels per 4 by 8 units.
    int GetControlRect(int id, int* left, int* top, int* right, int* bottom) const override;
    void SetControlImage(int id, int width, int height, const uint32_t* pixels) override;
    void SetControlCursor(int id, unsigned resourceId) override;
    int GetPixelsPerInch() const override { return 96; }

    // The image last handed for a control (empty when none) and its size.
    const std::vector<uint32_t>& GetControlImage(int id, int* width, int* height) const;
    unsigned GetControlCursor(int id) const;
    // The cell shown by SetPictureCell, -1 when the control shows a whole picture.
    int GetPictureCell(int id) const;

    // Progress bar as last set (lower, upper, position); 0 without a bar.
    int GetBar(int id, int* lower, int* upper, int* position) const;
    int GetInvalidateCount(int id) const;
    // The logic that draws list id (null when it is plain).
    void SetOwnerDrawnList(int id, IOwnerDrawnList* list) override;
    IOwnerDrawnList* GetOwnerDrawnList(int id) const;
    void SetStaticDrawing(int id, const DrawnStatic& drawing) override;
    // The drawing a static was last given; null when none.
    const DrawnStatic* GetStaticDrawing(int id) const;

private:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };
    struct State {
        ControlKind kind = ControlKind::Static;
        std::string text;
        int enabled = 1;
        int visible = 1;
        int readOnly = 0;
        int check = 0;
        int selStart = 0;
        int selEnd = 0;
        std::vector<Item> items;
        int curSel = -1;
        unsigned picture = 0;
        int pictureCell = -1;
        int barLower = 0, barUpper = 100, barPos = 0;
        int invalidated = 0;
        int group = 0;  // radio group number
        IOwnerDrawnList* drawer = nullptr;
        std::vector<uint32_t> image;
        int imageWidth = 0, imageHeight = 0;
        unsigned cursor = 0;
        int drawn = 0;
        DrawnStatic drawing;
    };
    State* Find(int id);
    const State* Find(int id) const;
    int CanAct(int id) const;
    void MoveFocus(int id);
    static int TakesFocus(ControlKind kind);

    CDialogTemplate m_template;
    CDialog* m_dialog;
    std::map<int, State> m_states;
    std::string m_caption;
    int m_visible = 0;
    int m_enabled = 1;
    int m_sysMenu = 1;
    int m_ended = 0;
    int m_focus = 0;
    int m_focusAnnounced = 0;  // the focused control has had its set-focus event
    int m_destroyed = 0;
    int m_capture = 0;
    std::map<int, CDialogControl> m_placed;  // controls moved in pixels (x, y, cx, cy)
};
