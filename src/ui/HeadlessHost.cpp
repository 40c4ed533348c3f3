/*
 * Models the controls of one dialog in memory: a map from control id to State, filled from the
 * template, which the dialog reads and writes through the host calls while a script acts as the
 * user through calls such as Type, Click and PressKey. A user action returns 0 when it could not
 * be performed; otherwise it updates the state and sends the dialog the matching event. Events are
 * delivered synchronously, so a handler may move the focus, end the dialog or change controls
 * before the call returns, and the code after such a call checks again where it matters.
 */
#include "ui/HeadlessHost.h"

#include "platform/ProgressMath.h"

#include "ui/Dialog.h"
#include "ui/UiDefs.h"

CHeadlessHost::CHeadlessHost(const CDialogTemplate& dialogTemplate, CDialog* dialog)
    : m_template(dialogTemplate), m_dialog(dialog) {
    m_caption = m_template.CaptionText();
    m_sysMenu = (m_template.style & DS_SYSMENU) ? 1 : 0;
    // Radio buttons are numbered into groups: a new group starts at CS_GROUP or at a radio button
    // that does not directly follow another. The order Radio, Radio, Edit, Radio gives groups 1, 1
    // and 2.
    int group = 0;
    ControlKind previous = ControlKind::Static;
    for (const CDialogControl& control : m_template.controls) {
        State state;
        state.kind = control.kind;
        state.text = CDialogTemplate::ControlText(control);
        state.enabled = (control.style & CS_DISABLED) ? 0 : 1;
        state.visible = (control.style & CS_HIDDEN) ? 0 : 1;
        state.readOnly = (control.style & CS_READONLY) ? 1 : 0;
        if (control.kind == ControlKind::Radio) {
            if ((control.style & CS_GROUP) || previous != ControlKind::Radio)
                ++group;
            state.group = group;
        }
        previous = control.kind;
        // Controls with IDC_STATIC share that id and cannot be told apart, so they get no state,
        // but they still count as the previous control and can split a radio group.
        if (control.id != IDC_STATIC)
            m_states[control.id] = state;
    }
}

CHeadlessHost::State* CHeadlessHost::Find(int id) {
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : &it->second;
}

const CHeadlessHost::State* CHeadlessHost::Find(int id) const {
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : &it->second;
}

// Kinds not listed take the focus, so a new display-only kind has to be added here.
int CHeadlessHost::TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::Progress:
        case ControlKind::Picture:
        case ControlKind::Frame:
            return 0;
        default:
            return 1;
    }
}

// The gate for user actions. The setters do not pass through it, so the dialog can still change a
// disabled or hidden control.
int CHeadlessHost::CanAct(int id) const {
    if (m_ended || m_destroyed || !m_enabled)
        return 0;
    const State* state = Find(id);
    return state && state->enabled && state->visible;
}

// m_focusAnnounced tells whether the focused control has completed its set-focus step; without it,
// losing the focus raises no kill-focus event. Example: moving from field 10 to 20 calls
// HandleKillFocus(10, 20); if validation sets the focus back to 10, the nested call sends no
// kill-focus for 20, announces 10, and the outer call then stops because m_focus is no longer 20.
void CHeadlessHost::MoveFocus(int id) {
    if (id == m_focus)
        return;
    int old = m_focus;
    int oldAnnounced = m_focusAnnounced;
    m_focus = id;
    m_focusAnnounced = 0;
    // A handler of the kill-focus event may move the focus again (a failed
    // validation puts it back on the field); the new control then never gets
    // its set-focus event, as with real windows.
    const State* oldState = Find(old);
    if (old && oldAnnounced && oldState && oldState->kind == ControlKind::Edit) {
        m_dialog->HandleKillFocus(old, id);
    }
    // The second test covers a handler that moved the focus elsewhere and then back to id: the
    // nested call has already announced it.
    if (m_focus != id || m_focusAnnounced)
        return;
    m_focusAnnounced = 1;
    const State* newState = Find(id);
    if (id && newState && newState->kind == ControlKind::Edit)
        m_dialog->HandleSetFocus(id, old);
}

// Replaces the whole text in one step, so the dialog gets a single EN_CHANGE however long the text
// is.
int CHeadlessHost::Type(int id, const std::string& text) {
    if (!CanAct(id))
        return 0;
    State* state = Find(id);
    if (state->kind != ControlKind::Edit)
        return 0;
    if (state->readOnly)
        return 0;
    MoveFocus(id);
    // Leaving the previous field may have ended the dialog; the text then stays as it was, yet the
    // action counts as delivered.
    if (m_ended)
        return 1;
    SetText(id, text);
    return 1;
}

int CHeadlessHost::Focus(int id) {
    if (!CanAct(id) || !TakesFocus(Find(id)->kind))
        return 0;
    MoveFocus(id);
    return 1;
}

// The result 1 means the click was delivered, not that the control acted: the dialog may have
// consumed it, or a field may have kept the focus.
int CHeadlessHost::Click(int id) {
    if (!CanAct(id))
        return 0;
    MSG msg;
    msg.message = WM_LBUTTONDOWN;
    msg.controlId = id;
    // Pre-translation comes before the focus moves, so a consumed click triggers no field
    // validation.
    if (m_dialog->HandlePreTranslate(msg))
        return 1;
    ControlKind kind = Find(id)->kind;
    if (TakesFocus(kind)) {
        MoveFocus(id);
        // A field that refused to let the focus go (its validation put the
        // focus back and showed a message) swallows the click.
        if (m_focus != id)
            return 1;
    }
    if (m_ended || m_destroyed)
        return 1;
    State* state = Find(id);
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefButton:
            m_dialog->HandleCommand(id, BN_CLICKED);
            break;
        case ControlKind::CheckBox:
            // The state changes before the command goes out, so the handler reads the new value.
            state->check = state->check ? 0 : 1;
            m_dialog->HandleCommand(id, BN_CLICKED);
            break;
        case ControlKind::Radio:
            for (auto& entry : m_states) {
                if (entry.second.kind == ControlKind::Radio && entry.second.group == state->group) {
                    entry.second.check = entry.first == id ? 1 : 0;
                }
            }
            m_dialog->HandleCommand(id, BN_CLICKED);
            break;
        case ControlKind::Picture:
        case ControlKind::Frame:
            // These kinds take no focus, so the field being edited gets no kill-focus event. The
            // position is fixed at 0, 0; Mouse passes real coordinates.
            m_dialog->HandleMouse(MouseAction::LButtonDown, id, 0, 0);
            break;
        default:
            break;
    }
    return 1;
}

int CHeadlessHost::PressKey(int key) {
    if (m_ended || m_destroyed)
        return 0;
    MSG msg;
    msg.message = WM_KEYDOWN;
    msg.controlId = m_focus;
    msg.key = key;
    if (m_dialog->HandlePreTranslate(msg))
        return 1;
    if (key == VK_TAB) {
        // The next control (in template order) that takes the focus.
        const auto& controls = m_template.controls;
        // The search starts one past the focused control and wraps around. With five controls and
        // the focus at index 2, start is 3 and the order is 3, 4, 0, 1, 2; with the focus at index
        // 4, start is 5 and the modulo leads to 0. If no control has the focus, it begins at 0.
        size_t start = 0;
        for (size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].id == m_focus)
                start = i + 1;
        }
        for (size_t n = 0; n < controls.size(); ++n) {
            const CDialogControl& control = controls[(start + n) % controls.size()];
            if (TakesFocus(control.kind) && CanAct(control.id)) {
                MoveFocus(control.id);
                if (control.kind == ControlKind::Edit)
                    SetSel(control.id, 0, -1);
                break;
            }
        }
        return 1;
    }
    m_dialog->HandleDialogKey(key);
    return 1;
}

int CHeadlessHost::Close() {
    if (m_ended || m_destroyed)
        return 0;
    m_dialog->HandleClose();
    return 1;
}

int CHeadlessHost::Select(int id, int index) {
    if (!CanAct(id))
        return 0;
    State* state = Find(id);
    if (state->kind != ControlKind::ListBox && state->kind != ControlKind::ComboBox)
        return 0;
    // Index -1 is accepted and clears the selection.
    if (index < -1 || index >= static_cast<int>(state->items.size()))
        return 0;
    MoveFocus(id);
    if (m_ended)
        return 1;
    SetCurSel(id, index);
    // List boxes report the change with the same code as combo boxes.
    m_dialog->HandleCommand(id, CBN_SELCHANGE);
    return 1;
}

void CHeadlessHost::Destroy() {
    if (m_destroyed)
        return;
    // The focus leaves while the host still counts as alive, so an edit field gets its kill-focus
    // event and text set by that handler still raises EN_CHANGE. The flag is set before
    // HandleDestroy, so a Destroy call from there returns at once.
    MoveFocus(0);
    m_destroyed = 1;
    m_dialog->HandleDestroy();
}

// The result code is not kept here; RunModal reads it from the dialog. Stored control state stays
// readable after the end.
void CHeadlessHost::EndModal(int) {
    m_ended = 1;
}

int CHeadlessHost::HasControl(int id) const {
    return Find(id) ? 1 : 0;
}

std::string CHeadlessHost::GetText(int id) const {
    const State* state = Find(id);
    if (!state)
        return std::string();
    // A valid selection takes precedence over the stored text: with items "mm" and "in" and curSel
    // 1 the result is "in", even after SetText wrote something else.
    if (state->kind == ControlKind::ComboBox && state->curSel >= 0 &&
        state->curSel < static_cast<int>(state->items.size())) {
        return state->items[static_cast<size_t>(state->curSel)].text;
    }
    return state->text;
}

void CHeadlessHost::SetText(int id, const std::string& text) {
    State* state = Find(id);
    if (!state)
        return;
    // There is no check for equal text, so EN_CHANGE is raised even when nothing changed; a
    // handler that writes the same field must stop its own recursion.
    state->text = text;
    state->selStart = state->selEnd = 0;
    // Setting an edit field's text notifies the dialog, as typing does.
    if (state->kind == ControlKind::Edit && !m_destroyed)
        m_dialog->HandleCommand(id, EN_CHANGE);
}

void CHeadlessHost::EnableControl(int id, int enable) {
    if (State* state = Find(id))
        state->enabled = enable ? 1 : 0;
}

int CHeadlessHost::IsControlEnabled(int id) const {
    const State* state = Find(id);
    return state ? state->enabled : 0;
}

void CHeadlessHost::ShowControl(int id, int show) {
    if (State* state = Find(id))
        state->visible = show ? 1 : 0;
}

int CHeadlessHost::IsControlVisible(int id) const {
    const State* state = Find(id);
    return state ? state->visible : 0;
}

// Unlike Focus, this does not ask whether the control is enabled, visible or of a focusable kind.
// Id 0 takes the focus away from the controls.
void CHeadlessHost::SetFocus(int id) {
    if (id && !Find(id))
        return;
    MoveFocus(id);
}

void CHeadlessHost::SetSel(int id, int start, int end) {
    State* state = Find(id);
    if (!state)
        return;
    // Both ends are limited to the text: for "12.5" (length 4), 0 and -1 select 0 to 4, and 9 and
    // 9 both become 4.
    int length = static_cast<int>(state->text.size());
    state->selStart = start < 0 ? 0 : (start > length ? length : start);
    state->selEnd = (end < 0 || end > length) ? length : end;
}

void CHeadlessHost::GetSel(int id, int* start, int* end) const {
    const State* state = Find(id);
    if (start)
        *start = state ? state->selStart : 0;
    if (end)
        *end = state ? state->selEnd : 0;
}

void CHeadlessHost::SetReadOnly(int id, int readOnly) {
    if (State* state = Find(id))
        state->readOnly = readOnly ? 1 : 0;
}

int CHeadlessHost::IsReadOnly(int id) const {
    const State* state = Find(id);
    return state ? state->readOnly : 0;
}

void CHeadlessHost::SetCheck(int id, int check) {
    if (State* state = Find(id))
        state->check = check ? 1 : 0;
}

int CHeadlessHost::GetCheck(int id) const {
    const State* state = Find(id);
    return state ? state->check : 0;
}

void CHeadlessHost::ResetContent(int id) {
    if (State* state = Find(id)) {
        state->items.clear();
        state->curSel = -1;
    }
}

int CHeadlessHost::AddString(int id, const std::string& text) {
    State* state = Find(id);
    if (!state)
        return -1;
    state->items.push_back(Item{text, 0});
    return static_cast<int>(state->items.size()) - 1;
}

int CHeadlessHost::InsertString(int id, int index, const std::string& text) {
    State* state = Find(id);
    if (!state)
        return -1;
    int count = static_cast<int>(state->items.size());
    if (index < 0 || index > count)
        index = count;
    state->items.insert(state->items.begin() + index, Item{text, 0});
    // Keeps the same item selected: with curSel 2, an insertion at 1 makes it 3. Without a
    // selection, -1 is below any index and stays.
    if (state->curSel >= index)
        ++state->curSel;
    return index;
}

// Returns the number of items left, or -1 on failure. With three items and curSel 2, deleting item
// 0 leaves curSel 1, while deleting item 2 clears the selection.
int CHeadlessHost::DeleteString(int id, int index) {
    State* state = Find(id);
    if (!state || index < 0 || index >= static_cast<int>(state->items.size()))
        return -1;
    state->items.erase(state->items.begin() + index);
    if (state->curSel == index) {
        state->curSel = -1;
    } else if (state->curSel > index) {
        --state->curSel;
    }
    return static_cast<int>(state->items.size());
}

int CHeadlessHost::GetCount(int id) const {
    const State* state = Find(id);
    return state ? static_cast<int>(state->items.size()) : 0;
}

std::string CHeadlessHost::GetItemText(int id, int index) const {
    const State* state = Find(id);
    if (!state || index < 0 || index >= static_cast<int>(state->items.size()))
        return std::string();
    return state->items[static_cast<size_t>(index)].text;
}

void CHeadlessHost::SetItemData(int id, int index, std::intptr_t data) {
    State* state = Find(id);
    if (!state || index < 0 || index >= static_cast<int>(state->items.size()))
        return;
    state->items[static_cast<size_t>(index)].data = data;
}

std::intptr_t CHeadlessHost::GetItemData(int id, int index) const {
    const State* state = Find(id);
    if (!state || index < 0 || index >= static_cast<int>(state->items.size()))
        return 0;
    return state->items[static_cast<size_t>(index)].data;
}

// An index out of range clears the selection. No command is sent; Select adds that for a user's
// choice.
void CHeadlessHost::SetCurSel(int id, int index) {
    State* state = Find(id);
    if (!state)
        return;
    state->curSel = (index >= 0 && index < static_cast<int>(state->items.size())) ? index : -1;
}

int CHeadlessHost::GetCurSel(int id) const {
    const State* state = Find(id);
    return state ? state->curSel : -1;
}

void CHeadlessHost::SetPicture(int id, unsigned resourceId) {
    if (State* state = Find(id)) {
        state->picture = resourceId;
        // Cell -1 marks a whole picture as opposed to one cell of a strip.
        state->pictureCell = -1;
    }
}

void CHeadlessHost::SetPictureCell(int id, unsigned stripId, int cell, int, uint32_t) {
    if (State* state = Find(id)) {
        state->picture = stripId;
        state->pictureCell = cell;
    }
}

int CHeadlessHost::GetPictureCell(int id) const {
    const State* state = Find(id);
    return state ? state->pictureCell : -1;
}

void CHeadlessHost::PlaceOnPicture(int id, int pictureId, int dx, int dy) {
    int l = 0, t = 0, r = 0, b = 0, pl = 0, pt = 0, pr = 0, pb = 0;
    State* state = Find(id);
    if (!state || !GetControlRect(id, &l, &t, &r, &b) || !GetControlRect(pictureId, &pl, &pt, &pr, &pb))
        return;
    // dx sets the left edge and dy the vertical middle, both measured from the picture's top left
    // corner. With the picture's top at 100, dy 40 and a control 20 high, y is 130 and the middle
    // lies at 140. GetControlRect prefers this entry to the template from now on.
    CDialogControl placed;
    placed.x = pl + dx;
    placed.y = pt + dy - (b - t) / 2;
    placed.cx = r - l;
    placed.cy = b - t;
    m_placed[id] = placed;
    state->visible = 1;
}

void CHeadlessHost::SetCapture(int id) {
    if (Find(id))
        m_capture = id;
}

// x and y are relative to control id. Pre-translation sees them as given, while HandleMouse gets
// them shifted by that control's corner: 5, 4 on a control at 30, 26 arrives as 35, 30. The focus
// does not move, unlike in Click.
int CHeadlessHost::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (m_ended || m_destroyed)
        return 0;
    int l = 0, t = 0, r = 0, b = 0;
    if (!GetControlRect(id, &l, &t, &r, &b))
        return 0;
    // With a capture the captured control receives the event, but the coordinates still come from
    // id, and neither control has to be enabled or visible, so a drag can continue.
    const int target = m_capture ? m_capture : id;
    if (!m_capture && !CanAct(id))
        return 0;
    if (action == MouseAction::LButtonDown) {
        MSG msg;
        msg.message = WM_LBUTTONDOWN;
        msg.controlId = target;
        msg.x = x;
        msg.y = y;
        if (m_dialog->HandlePreTranslate(msg))
            return 1;
    }
    m_dialog->HandleMouse(action, target, l + x, t + y, flags);
    return 1;
}

unsigned CHeadlessHost::GetPicture(int id) const {
    const State* state = Find(id);
    return state ? state->picture : 0;
}

void CHeadlessHost::SetBar(int id, int lower, int upper, int position) {
    State* state = Find(id);
    if (!state)
        return;
    state->barLower = lower;
    state->barUpper = upper;
    state->barPos = position;
}

// On 0 the outputs are left untouched; null outputs are skipped.
int CHeadlessHost::GetBar(int id, int* lower, int* upper, int* position) const {
    const State* state = Find(id);
    if (!state || state->kind != ControlKind::Progress)
        return 0;
    if (lower)
        *lower = state->barLower;
    if (upper)
        *upper = state->barUpper;
    if (position)
        *position = state->barPos;
    return 1;
}

void CHeadlessHost::Invalidate(int id) {
    if (State* state = Find(id))
        ++state->invalidated;
}

int CHeadlessHost::GetControlRect(int id, int* left, int* top, int* right, int* bottom) const {
    auto placed = m_placed.find(id);
    if (placed != m_placed.end()) {
        *left = placed->second.x;
        *top = placed->second.y;
        *right = placed->second.x + placed->second.cx;
        *bottom = placed->second.y + placed->second.cy;
        return 1;
    }
    // Template positions are dialog units, converted here for a base unit of 6 by 13 pixels;
    // placed entries above are already pixels. x 10 and cx 50 give 15 to 90, y 8 and cy 16 give 13
    // to 39. The far edges are converted from the sum, so controls that touch in the template also
    // touch in pixels.
    const CDialogControl* c = m_template.FindControl(id);
    if (!c)
        return 0;
    *left = MulDiv(c->x, 6, 4);
    *top = MulDiv(c->y, 13, 8);
    *right = MulDiv(c->x + c->cx, 6, 4);
    *bottom = MulDiv(c->y + c->cy, 13, 8);
    return 1;
}

void CHeadlessHost::SetControlImage(int id, int width, int height, const uint32_t* pixels) {
    State* state = Find(id);
    if (!state)
        return;
    if (!pixels || width <= 0 || height <= 0) {
        state->image.clear();
        state->imageWidth = state->imageHeight = 0;
        return;
    }
    // The pixels are copied, so the caller may release the buffer afterwards; it must hold width
    // times height values without gaps between rows.
    state->image.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    state->imageWidth = width;
    state->imageHeight = height;
}

void CHeadlessHost::SetControlCursor(int id, unsigned resourceId) {
    if (State* state = Find(id))
        state->cursor = resourceId;
}

const std::vector<uint32_t>& CHeadlessHost::GetControlImage(int id, int* width, int* height) const {
    // Gives the returned reference something lasting to refer to when the control is unknown.
    static const std::vector<uint32_t> none;
    const State* state = Find(id);
    if (width)
        *width = state ? state->imageWidth : 0;
    if (height)
        *height = state ? state->imageHeight : 0;
    return state ? state->image : none;
}

unsigned CHeadlessHost::GetControlCursor(int id) const {
    const State* state = Find(id);
    return state ? state->cursor : 0;
}

int CHeadlessHost::GetInvalidateCount(int id) const {
    const State* state = Find(id);
    return state ? state->invalidated : 0;
}

void CHeadlessHost::SetOwnerDrawnList(int id, IOwnerDrawnList* list) {
    // Kinds other than a list box get null, which also drops an earlier drawer.
    if (State* state = Find(id))
        state->drawer = state->kind == ControlKind::ListBox ? list : nullptr;
}

IOwnerDrawnList* CHeadlessHost::GetOwnerDrawnList(int id) const {
    const State* state = Find(id);
    return state ? state->drawer : nullptr;
}

void CHeadlessHost::SetStaticDrawing(int id, const DrawnStatic& drawing) {
    State* state = Find(id);
    if (!state || state->kind != ControlKind::Static)
        return;
    state->drawn = 1;
    state->drawing = drawing;
}

const DrawnStatic* CHeadlessHost::GetStaticDrawing(int id) const {
    const State* state = Find(id);
    // The drawn flag separates a control that was given a drawing from one with just the default
    // value.
    return state && state->drawn ? &state->drawing : nullptr;
}
