/*
 * Runs the bar that shows a project's current part as side tabs and a tree of processes, and turns
 * the user's clicks into calls on its owner. Create has to succeed first: it stores the owner,
 * tree and window and records the rectangles from which OnSize and PlaceTree work. SetProject then
 * rebuilds tabs and tree, and the entries in m_items lead from a tree item back to its process for
 * selection, double click and rename. These entries keep pointers to the processes, so the tree
 * has to be rebuilt once a process is deleted.
 */
#include "app/bar/CtrlDlgBar.h"

#include <cstdio>

#include "app/bar/BarPictures.h"
#include "app/bar/CtrlBarIds.h"
#include "app/bar/IconPickers.h"
#include "core/AppContext.h"
#include "core/AppSettings.h"
#include "app/doc/DocCommands.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "libraries/MachineInfo.h"
#include "libraries/MaterialLib.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/CutProc.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"

namespace {

// Tree images (bitmap 172) and state images (bitmap 171).
enum : int {
    IMG_NONE = -1,
    // On a process line off and on follow m_enabled; on the root they follow
    // AreAllProcessesEnabled of the current part. Without a project the root takes IMG_NONE.
    IMG_OFF = 0,
    IMG_ON = 1,
    IMG_SURFACE = 2,
    IMG_AREA = 3,
    IMG_TOOL = 4,
    IMG_PATH_TYPE = 5,
    IMG_PARAMS = 6,
    IMG_INDEX_ANGLE = 7,
};
// RebuildTree computes these numbers instead of looking them up: a root on side 2 gets 3 + 2 - 1 =
// 4, a process of kind 3 gets 7 + 3 - 1 = 9. The order has to stay in step with the sides and the
// process kinds.
enum : int {
    STATE_NO_PROJECT = 1,
    STATE_PROJECT = 2,
    STATE_TOP = 3,        // 3..6: sides 1..4
    STATE_SURFACING = 7,  // 7..10: the kinds 1..4
};

constexpr int kTabImage = 18;
constexpr int kTabPadding = 4;
constexpr int kTabMinWidth = 5;
constexpr int kTabHeight = kTabImage + 2 * kTabPadding;

// The controls the bar enables with a project and disables without.
const int kEnabledWithProject[] = {IDC_CTRL_MODEL,
                                   IDC_CTRL_MATERIAL_LABEL,
                                   IDC_CTRL_MATERIAL,
                                   IDC_CTRL_PART_LABEL,
                                   IDC_CTRL_PART,
                                   IDC_CTRL_SURFACES,
                                   IDC_CTRL_NEW_PROCESS_LABEL,
                                   IDC_CTRL_NEW_PROCESS,
                                   IDC_CTRL_TABS,
                                   IDC_CTRL_TREE,
                                   IDC_CTRL_CREATE_PATH,
                                   IDC_CTRL_OUTPUT,
                                   IDC_CTRL_DUPLICATE,
                                   IDC_CTRL_DELETE,
                                   IDC_CTRL_MOVE_UP,
                                   IDC_CTRL_MOVE_DOWN,
                                   IDC_CTRL_CUT_POSITION,
                                   IDC_CTRL_PREVIEW,
                                   IDC_CTRL_CUT};

// The buttons that post their command to the main window.
const int kCommandButtons[] = {IDC_CTRL_MODEL,        IDC_CTRL_MODELING_FORM, IDC_CTRL_NEW_PROCESS,
                               IDC_CTRL_CREATE_PATH,  IDC_CTRL_OUTPUT,        IDC_CTRL_DUPLICATE,
                               IDC_CTRL_DELETE,       IDC_CTRL_MOVE_UP,       IDC_CTRL_MOVE_DOWN,
                               IDC_CTRL_CUT_POSITION, IDC_CTRL_PREVIEW,       IDC_CTRL_CUT};

// One picture of a control: the bitmap is cut into cells of cellWidth and index picks the cell,
// counted from 0.
struct CIconDef {
    int id;
    unsigned bitmap;
    int cellWidth;
    unsigned mask;
    int index;
};
// The surface button and the rotary picture take their cells from the same bitmap. SetSurfaceIcon
// later swaps the button's cell and repeats the width 23 and the mask from here, so a change has
// to be made in both places.
const CIconDef kIcons[] = {
    {IDC_CTRL_MODEL, 140, 24, kBarMaskWhite, 0},
    {IDC_CTRL_SURFACES, IDB_SURFACE_COUNT, 23, kBarMaskMagenta, 0},
    {IDC_CTRL_ROTARY, IDB_SURFACE_COUNT, 23, kBarMaskMagenta, 7},
    {IDC_CTRL_MODELING_FORM, 338, 24, kBarMaskWhite, 0},
    {IDC_CTRL_NEW_PROCESS, 144, 100, kBarMaskWhite, 0},
    {IDC_CTRL_CREATE_PATH, 146, 31, kBarMaskWhite, 0},
    {IDC_CTRL_OUTPUT, 147, 20, kBarMaskWhite, 0},
    {IDC_CTRL_DUPLICATE, 148, 15, kBarMaskTeal, 0},
    {IDC_CTRL_DELETE, 149, 15, kBarMaskTeal, 0},
    {IDC_CTRL_MOVE_UP, 150, 17, kBarMaskTeal, 0},
    {IDC_CTRL_MOVE_DOWN, 151, 17, kBarMaskTeal, 0},
    {IDC_CTRL_CUT, 152, 19, kBarMaskTeal, 0},
    {IDC_CTRL_CUT_POSITION, 252, 24, kBarMaskMagenta, 0},
    {IDC_CTRL_PREVIEW, 368, 26, kBarMaskMagenta, 0},
    {IDC_CTRL_ARROW1, 143, 15, kBarMaskWhite, 0},
    {IDC_CTRL_ARROW2, 143, 15, kBarMaskWhite, 0},
};

// The rows below the tab keep their distance from the bottom.
const int kBottomRows[] = {IDC_CTRL_CREATE_PATH, IDC_CTRL_OUTPUT,    IDC_CTRL_DUPLICATE,    IDC_CTRL_DELETE,
                           IDC_CTRL_MOVE_UP,     IDC_CTRL_MOVE_DOWN, IDC_CTRL_CUT_POSITION, IDC_CTRL_PREVIEW,
                           IDC_CTRL_CUT,         IDC_CTRL_ARROW2};

// A name may not hold any of these.
const char kForbiddenNameChars[] = "\\/:*?\"<>|";

std::string Text(unsigned id) {
    return LoadString(id);
}

// Null without an application context; the callers then go on as if there were no rotary unit and
// no materials.
CMachineInfo* MachineInfo() {
    const CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

}  // namespace

CCtrlDlgBar::CCtrlDlgBar() : CResizeDialogBar(IDD_CTRL_BAR) {}

// The tree belongs to someone else and may outlive the bar, so it must stop sending events to it.
// In turn, a tree handed to Create still has to exist when the bar is destroyed.
CCtrlDlgBar::~CCtrlDlgBar() {
    if (m_tree)
        m_tree->SetEvents(nullptr);
}

// Returns 0 and stores nothing when an argument or the control host is missing. The host must
// already hold the controls of the template, because their present rectangles are read here as the
// start of the layout.
int CCtrlDlgBar::Create(ICtrlBarOwner* owner, ICtrlTree* tree, ICtrlBarWindow* window) {
    IControlHost* host = GetHost();
    if (!owner || !tree || !window || !host)
        return 0;
    m_owner = owner;
    m_tree = tree;
    m_window = window;
    m_tree->SetEvents(this);
    SetIcons();

    int left = 0, top = 0, right = 0, bottom = 0;
    m_anchored.clear();
    // A control the host cannot locate gets no entry, and OnSize then leaves it alone.
    auto anchor = [&](int id, int flags) {
        Anchored entry;
        if (!host->GetControlRect(id, &entry.rect.left, &entry.rect.top, &entry.rect.right,
                                  &entry.rect.bottom))
            return;
        entry.id = id;
        entry.flags = flags;
        m_anchored.push_back(entry);
    };
    anchor(IDC_CTRL_TABS, ANCHOR_STRETCH_X | ANCHOR_STRETCH_Y);
    for (int id : kBottomRows)
        anchor(id, ANCHOR_MOVE_Y);

    int tabBottom = 0;
    // The gap between the bottoms of the tab control and the tree placeholder, less the 4 that
    // TabDisplayRect takes off anyway. With the tab ending at 300 and the tree at 260 the margin
    // is 36, and TreeRect comes back to 300 - 4 - 36 = 260.
    if (host->GetControlRect(IDC_CTRL_TABS, &left, &top, &right, &tabBottom) &&
        host->GetControlRect(IDC_CTRL_TREE, &left, &top, &right, &bottom))
        m_treeBottomMargin = tabBottom - bottom - 4;
    // The rectangles just read are taken to belong to the minimum size, so the first OnSize moves
    // the controls by its difference from that size.
    m_lastWidth = m_minWidth;
    m_lastHeight = m_minHeight;
    // Has to be set before PlaceTree, which does nothing without it.
    m_layoutReady = 1;
    PlaceTree();
    host->SetCaption(Text(IDS_CTRL_CAPTION));

    // Until SetProject is called the bar shows an untitled root, no tabs and disabled controls.
    m_project = nullptr;
    RebuildTabs();
    RebuildTree();
    EnableControls(0);
    return 1;
}

void CCtrlDlgBar::SetIcons() {
    for (const CIconDef& icon : kIcons)
        m_window->SetControlIcon(icon.id, icon.bitmap, icon.cellWidth, icon.mask, icon.index);
}

// A count of 4 shows cell 2, a count of 2 shows cell 1 and any other count cell 0. This changes
// the picture alone; the count itself is kept in the part. Without a window the cell is still
// remembered in m_surfaceIcon.
void CCtrlDlgBar::SetSurfaceIcon(int count) {
    m_surfaceIcon = count == 4 ? 2 : count == 2 ? 1 : 0;
    if (m_window)
        m_window->SetControlIcon(IDC_CTRL_SURFACES, IDB_SURFACE_COUNT, 23, kBarMaskMagenta, m_surfaceIcon);
}

// Asks the machine's current option, whereas RotaryModel asks the project's model. The two can
// differ: the tabs go by this one, the surface button and the tree lines by the other.
int CCtrlDlgBar::RotaryUnitAttached() const {
    const CMachineInfo* info = MachineInfo();
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    return option && option->m_hasRotary ? 1 : 0;
}

int CCtrlDlgBar::RotaryModel() const {
    const CModel* model = m_project ? m_project->GetModel() : nullptr;
    return model && model->GetRotaryMode() == 1 ? 1 : 0;
}

// Shows either the surface button or the rotary picture, never both. The count falls back to 1
// when there is no part or when the part's rotary mode is 1, whatever its m_surfaceCount says.
void CCtrlDlgBar::UpdateSurfaceButton() {
    int count = 1;
    const CDivPart* part = m_project ? m_project->GetCurrentPart() : nullptr;
    if (part && part->m_rotaryMode != 1)
        count = part->m_surfaceCount;
    const int rotary = RotaryModel();
    ShowDlgItem(IDC_CTRL_SURFACES, !rotary);
    ShowDlgItem(IDC_CTRL_ROTARY, rotary);
    SetSurfaceIcon(count);
}

// A null project is allowed and empties the bar. While m_updating is set, OnTreeSelChanging
// accepts a selection without telling the owner, so the one made by SelectCurrent is not taken for
// a choice of the user. RebuildTree has to run before SelectCurrent, which searches the entries it
// makes.
int CCtrlDlgBar::SetProject(CProject* project) {
    m_updating = 1;
    m_project = project;
    if (IControlHost* host = GetHost()) {
        const CAppContext* context = GetAppContext();
        const std::string material = context ? context->GetMaterialName() : std::string();
        // The material comes from the application context, not from the project. The first equal
        // name is selected; when none is equal the box keeps its selection.
        for (int i = 0; i < host->GetCount(IDC_CTRL_MATERIAL); ++i)
            if (host->GetItemText(IDC_CTRL_MATERIAL, i) == material) {
                host->SetCurSel(IDC_CTRL_MATERIAL, i);
                break;
            }
    }
    UpdateSurfaceButton();
    RebuildTabs();
    RebuildTree();
    SelectCurrent();
    EnableControls(project ? 1 : 0);
    PlaceTree();
    m_updating = 0;
    return 1;
}

int CCtrlDlgBar::RefreshMaterials() {
    IControlHost* host = GetHost();
    if (!host)
        return 1;
    host->ResetContent(IDC_CTRL_MATERIAL);
    std::vector<CMaterialLib*> materials;
    if (const CMachineInfo* info = MachineInfo())
        info->GetMaterialsWithCutParam(materials, nullptr);
    // The materials go into the box last one first: A, B, C are added as C, B, A.
    for (auto it = materials.rbegin(); it != materials.rend(); ++it)
        host->AddString(IDC_CTRL_MATERIAL, (*it)->GetName());
    const CAppContext* context = GetAppContext();
    const std::string current = context ? context->GetMaterialName() : std::string();
    // Without a match the first entry is selected.
    int selection = 0;
    for (int i = 0; i < host->GetCount(IDC_CTRL_MATERIAL); ++i)
        if (host->GetItemText(IDC_CTRL_MATERIAL, i) == current)
            selection = i;  // the last that matches
    host->SetCurSel(IDC_CTRL_MATERIAL, selection);
    return 1;
}

void CCtrlDlgBar::OnMaterialChange() {
    const std::string name = GetDlgItemText(IDC_CTRL_MATERIAL);
    // The settings are updated before the owner is asked for, so the choice is kept even when the
    // bar has no owner.
    if (CAppContext* context = GetAppContext())
        context->Settings().Name = name;  // saved with the settings at exit
    if (m_owner)
        m_owner->OnMaterialChosen(name);
}

// Needs both the owner and the window; OnCommand checks them before it calls. With a rotary model
// there is no count to choose, so the button is released and no picker opens.
void CCtrlDlgBar::OnSurfacesClick() {
    if (RotaryModel()) {
        m_window->SetButtonPushed(IDC_CTRL_SURFACES, 0);
        return;
    }
    // The button stays down while the picker is open, and the picker gets the button's screen
    // rectangle as its anchor. When it is left without OK, neither the picture nor the owner's
    // count changes.
    m_window->SetButtonPushed(IDC_CTRL_SURFACES, 1);
    const CBarRect anchor = m_owner->ControlScreenRect(IDC_CTRL_SURFACES);
    CSelCutSideCountDlg picker(&anchor, nullptr);
    if (picker.DoModal() == IDOK) {
        SetSurfaceIcon(picker.m_result);
        m_owner->OnSurfaceCountChosen(picker.m_result);
    }
    if (m_window)
        m_window->SetButtonPushed(IDC_CTRL_SURFACES, 0);
}

// Returns 1 for what the bar handles itself and leaves the rest to the base class. The surface
// button is not in kCommandButtons, because it opens a picker here instead of posting a command.
int CCtrlDlgBar::OnCommand(int id, int code) {
    if (id == IDC_CTRL_MATERIAL && code == CBN_SELCHANGE) {
        OnMaterialChange();
        return 1;
    }
    if (id == IDC_CTRL_PART && code == CBN_SELCHANGE) {
        if (m_owner && GetHost())
            m_owner->OnPartSelected(GetHost()->GetCurSel(IDC_CTRL_PART));
        return 1;
    }
    if (code != BN_CLICKED)
        return CResizeDialogBar::OnCommand(id, code);
    if (id == IDC_CTRL_SURFACES) {
        if (m_owner && m_window)
            OnSurfacesClick();
        return 1;
    }
    for (int command : kCommandButtons)
        if (command == id) {
            if (m_owner)
                m_owner->PostCommand(id);
            return 1;
        }
    return CResizeDialogBar::OnCommand(id, code);
}

// Goes by kEnabledWithProject. The modeling form button is not in that list, so its state is not
// touched here.
void CCtrlDlgBar::EnableControls(int enable) {
    for (int id : kEnabledWithProject)
        EnableDlgItem(id, enable);
    if (m_tree)
        m_tree->EnableTree(enable);
}

// --- tabs --------------------------------------------------------------

void CCtrlDlgBar::RebuildTabs() {
    // Part counts of 4, 2 and 1 give as many tabs; any other count gives none, and so does an
    // attached rotary unit. The value stored for a tab is its cell in the tab bitmap.
    m_tabImages.clear();
    m_curTab = -1;
    const CDivPart* part = m_project ? m_project->GetCurrentPart() : nullptr;
    if (part && !RotaryUnitAttached()) {
        const int count = part->m_surfaceCount;
        const int tabs = count == 4 ? 4 : count == 2 ? 2 : count == 1 ? 1 : 0;
        for (int i = 0; i < tabs; ++i)
            m_tabImages.push_back(i);
        // Sides count from 1 and tabs from 0, so side 2 selects tab 1. Side 3 of a part with two
        // tabs matches none, and m_curTab stays -1.
        const int side = part->m_currentSide;
        if (side >= 1 && side <= 4 && side <= tabs)
            m_curTab = side - 1;
    }
    if (GetHost())
        GetHost()->Invalidate(IDC_CTRL_TABS);
}

// The rectangle is relative to the corner of the tab control, not to the bar. A tab is 18 + 2 * 4
// = 26 wide, so tab 2 reaches from 2 + 2 * 26 = 54 to 80, and every tab lies between 2 and 28 in
// height.
CBarRect CCtrlDlgBar::TabRect(int index) const {
    CBarRect rect;
    const int width = std::max(kTabMinWidth, kTabImage + 2 * kTabPadding);
    rect.left = 2 + index * width;
    rect.right = rect.left + width;
    rect.top = 2;
    rect.bottom = rect.top + kTabHeight;
    return rect;
}

// Takes a point relative to the tab control, like TabRect, and returns -1 when it lies beside the
// tabs.
int CCtrlDlgBar::TabAt(int x, int y) const {
    for (int i = 0; i < GetTabCount(); ++i)
        if (TabRect(i).Contains(x, y))
            return i;
    return -1;
}

// Redraws the tabs but not the tree, which keeps its lines until RebuildTree runs again. An index
// outside the tabs is ignored.
void CCtrlDlgBar::ChooseTab(int index) {
    if (index < 0 || index >= GetTabCount())
        return;
    m_curTab = index;
    if (GetHost())
        GetHost()->Invalidate(IDC_CTRL_TABS);
    // The owner expects sides counted from 1, so tab 0 reports side 1. With a rotary unit attached
    // it gets 7, whatever the index.
    if (m_owner)
        m_owner->OnSideChosen(RotaryUnitAttached() ? 7 : index + 1);
}

// Gives the area inside the tab control's body, relative to the control's own corner. Its top is 2
// + 26 + 4 = 32, just below the row of tabs.
CBarRect CCtrlDlgBar::TabDisplayRect() const {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (GetHost())
        GetHost()->GetControlRect(IDC_CTRL_TABS, &left, &top, &right, &bottom);
    // The recorded rectangle takes precedence over the host's, because TreeRect adds this area to
    // the corner of that same recorded rectangle.
    for (const Anchored& entry : m_anchored)
        if (entry.id == IDC_CTRL_TABS) {
            left = entry.rect.left;
            top = entry.rect.top;
            right = entry.rect.right;
            bottom = entry.rect.bottom;
        }
    CBarRect display;
    display.left = 4;
    display.top = 2 + kTabHeight + 4;
    display.right = (right - left) - 4;
    display.bottom = (bottom - top) - 4;
    return display;
}

// Draws the whole tab control into an image in memory and gives it to the host as the control's
// picture. The body's edges come first, since the selected tab has to paint over part of the upper
// one.
void CCtrlDlgBar::OnPaint(int id) {
    IControlHost* host = GetHost();
    int left = 0, top = 0, right = 0, bottom = 0;
    if (id != IDC_CTRL_TABS || !host || !host->GetControlRect(id, &left, &top, &right, &bottom))
        return;
    const int width = right - left, height = bottom - top;
    CBarImage image(width, height, kBarButtonFace);
    const int enabled = host->IsControlEnabled(IDC_CTRL_TABS);
    // The body under the tabs.
    const int bodyTop = 2 + kTabHeight;
    image.Line(0, bodyTop, width - 1, bodyTop, kBarButtonHighlight);
    image.Line(0, bodyTop, 0, height - 1, kBarButtonHighlight);
    image.Line(width - 1, bodyTop, width - 1, height, kBarButtonShadow);
    image.Line(0, height - 1, width - 1, height - 1, kBarButtonShadow);
    for (int i = 0; i < GetTabCount(); ++i) {
        CBarRect tab = TabRect(i);
        const int selected = i == m_curTab;
        if (selected) {
            // The selected tab rises by 2. Its fill goes one row beyond tab.bottom, which is 28
            // like bodyTop, and so wipes the highlight line beneath it: the tab and the body look
            // like one piece.
            tab.top -= 2;
            image.FillRect(tab.left, tab.top, tab.right, tab.bottom + 1, kBarButtonFace);
        }
        image.Line(tab.left, tab.bottom, tab.left, tab.top, kBarButtonHighlight);
        image.Line(tab.left, tab.top, tab.right - 1, tab.top, kBarButtonHighlight);
        image.Line(tab.right - 1, tab.top, tab.right - 1, tab.bottom, kBarButtonShadow);
        // The picture of the selected tab starts at 0 + 4 = 4, that of the others at 2 + 4 + 1 =
        // 7, so it stands 3 pixels higher.
        DrawImageListCell(image, tab.left + kTabPadding, tab.top + kTabPadding + (selected ? 0 : 1),
                          IDB_CTRL_TABS, kTabImage, kBarMaskMagenta, m_tabImages[static_cast<size_t>(i)]);
    }
    // Mixes each pixel half and half with the face colour. The mask clears the lowest bit of every
    // channel, so the shift cannot carry it into the neighbouring channel: FF mixed with C0 gives
    // 7F + 60 = DF. Pixels already in the face colour are skipped, as the halving could make them
    // one step darker.
    if (!enabled)  // greyed like a disabled control
        for (std::uint32_t& pixel : image.pixels)
            if (pixel != kBarButtonFace)
                pixel = ((pixel & 0xFEFEFE) >> 1) + ((kBarButtonFace & 0xFEFEFE) >> 1);
    host->SetControlImage(id, width, height, image.pixels.data());
}

void CCtrlDlgBar::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (id == IDC_CTRL_TABS && action == MouseAction::LButtonDown && GetHost() &&
        GetHost()->IsControlEnabled(IDC_CTRL_TABS)) {
        int left = 0, top = 0, right = 0, bottom = 0;
        GetHost()->GetControlRect(id, &left, &top, &right, &bottom);
        // The mouse position and the control's rectangle share one origin, and TabAt wants a point
        // relative to the control. A click on the current tab or beside the tabs ends here without
        // a call to the owner.
        const int tab = TabAt(x - left, y - top);
        if (tab >= 0 && tab != m_curTab)
            ChooseTab(tab);
        return;
    }
    CResizeDialogBar::OnMouse(action, id, x, y, flags);
}

// --- layout ------------------------------------------------------------

CBarRect CCtrlDlgBar::TreeRect() const {
    // The display area is relative to the tab control, so the control's recorded corner is added
    // to get the coordinates MoveControl takes. The bottom leaves the margin measured in Create
    // free for the buttons under the tree.
    CBarRect tab;
    for (const Anchored& entry : m_anchored)
        if (entry.id == IDC_CTRL_TABS)
            tab = entry.rect;
    const CBarRect display = TabDisplayRect();
    CBarRect rect;
    rect.left = tab.left + display.left;
    rect.top = tab.top + display.top + 1;
    rect.right = tab.left + display.right;
    rect.bottom = tab.top + display.bottom - m_treeBottomMargin;
    return rect;
}

// The tree has no anchor of its own: its place is derived from the tab's recorded rectangle, so
// that one has to be up to date before this is called.
void CCtrlDlgBar::PlaceTree() {
    if (m_window && m_layoutReady)
        m_window->MoveControl(IDC_CTRL_TREE, TreeRect());
}

// An id without an anchor gives a default rectangle.
CBarRect CCtrlDlgBar::AnchoredRect(int id) const {
    for (const Anchored& entry : m_anchored)
        if (entry.id == id)
            return entry.rect;
    return CBarRect();
}

void CCtrlDlgBar::OnSize(int cx, int cy) {
    if (m_layoutReady && !m_anchored.empty()) {
        // The change is counted from the last size, not from the template's. If the height goes
        // from 400 to 450, dy is 50: the tab's bottom and the rows in kBottomRows all go down by
        // 50 and keep their distances.
        const int dx = cx - m_lastWidth, dy = cy - m_lastHeight;
        for (Anchored& entry : m_anchored) {
            CBarRect rect = entry.rect;
            if (entry.flags & ANCHOR_STRETCH_X) {
                rect.right += dx;
            } else if (entry.flags & ANCHOR_MOVE_X) {
                rect.left += dx;
                rect.right += dx;
            }
            if (entry.flags & ANCHOR_STRETCH_Y) {
                rect.bottom += dy;
            } else if (entry.flags & ANCHOR_MOVE_Y) {
                rect.top += dy;
                rect.bottom += dy;
            }
            if (!(rect == entry.rect) && !rect.IsEmpty()) {
                entry.rect = rect;
                if (m_window)
                    m_window->MoveControl(entry.id, rect);
            }
        }
        m_lastWidth = cx;
        m_lastHeight = cy;
    }
    // Comes last, because TreeRect reads the tab's rectangle that the loop has just changed.
    PlaceTree();
}

// --- the process tree --------------------------------------------------

std::string CCtrlDlgBar::SurfaceText(const CCutProc& process, int rotaryModel) {
    // With a rotary model the line shows the index angle, 90 as "90.00deg". Otherwise sides 1 to 6
    // map to the texts 151 to 156, side 3 to 153, and any other side gives an empty text.
    if (rotaryModel) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2fdeg", process.m_indexAngle);
        return text;
    }
    if (process.m_cutSide >= 1 && process.m_cutSide <= 6)
        return Text(IDS_CTRL_TOP_SURFACE + static_cast<unsigned>(process.m_cutSide - 1));
    return std::string();
}

std::string CCtrlDlgBar::AreaText(const CCutProc& process) {
    // The kind decides which class to cast to. If the object is not of that class the cast gives
    // null and the text falls back to the plain case: modeling form, all, or 0 places.
    switch (process.m_kind) {
        case PROC_SURFACING: {
            const auto* surfacing = dynamic_cast<const CSurfProc*>(&process);
            return Text(surfacing && surfacing->m_areaKind == 1 ? IDS_CTRL_USER_DEFINED
                                                                : IDS_CTRL_MODELING_FORM);
        }
        case PROC_ROUGHING: {
            const auto* roughing = dynamic_cast<const CRoughProc*>(&process);
            // Margin is tested before partial, so a roughing process with both set reads as
            // margin.
            if (roughing && roughing->m_marginOnly == 1)
                return Text(IDS_CTRL_MARGIN);
            return Text(roughing && roughing->m_partial == 1 ? IDS_CTRL_PARTIAL : IDS_CTRL_ALL);
        }
        case PROC_FINISHING: {
            const auto* finishing = dynamic_cast<const CFinishProc*>(&process);
            return Text(finishing && finishing->m_partial == 1 ? IDS_CTRL_PARTIAL : IDS_CTRL_ALL);
        }
        case PROC_DRILLING: {
            const auto* drilling = dynamic_cast<const CDrillProc*>(&process);
            return std::to_string(drilling ? drilling->m_holes.GetSize() : 0) + " " + Text(IDS_CTRL_PLACES);
        }
        default:
            return std::string();
    }
}

std::string CCtrlDlgBar::PathTypeText(const CCutProc& process) {
    // The types tested first read the same whether or not the process is cylindrical. The rest
    // depend on it: type 1 is "Axial" on a cylindrical process and "Scan Lines" otherwise, and
    // type 3 has a text only when not cylindrical.
    const int type = process.m_pathType;
    if (type == 21 || type == 22)
        return Text(IDS_CTRL_SPIRAL);
    if (type == 31 || type == 32)
        return Text(IDS_CTRL_CONTOUR_LINES);
    if (process.m_cylindrical) {
        if (type == 1 || type == 11 || type == 12)
            return Text(IDS_CTRL_AXIAL);
        if (type == 2 || type == 13 || type == 14)
            return Text(IDS_CTRL_CIRCUMFERENTIAL);
    } else {
        if (type >= 1 && type <= 3)
            return Text(IDS_CTRL_SCAN_LINES);
        if (type >= 11 && type <= 14)
            return Text(IDS_CTRL_UNIDIRECTIONAL);
    }
    return "None";  // a fixed text of the tree, not translated
}

void CCtrlDlgBar::RebuildTree() {
    if (!m_tree)
        return;
    // The handles held so far lose their meaning here, so the selection is dropped too. This
    // method selects nothing itself; SetProject calls SelectCurrent afterwards.
    m_tree->DeleteAllItems();
    m_selected = 0;
    CDivPart* part = m_project ? m_project->GetCurrentPart() : nullptr;
    int state = STATE_NO_PROJECT;
    int image = IMG_NONE;
    m_rootText = Text(IDS_CTRL_UNTITLED);
    if (m_project) {
        // On sides 1 to 4 the root is named after the surface, so side 2 shows text 152; on any
        // other side, or without a part, it shows the project's title.
        const int side = part ? part->m_currentSide : 0;
        if (side >= 1 && side <= 4) {
            m_rootText = Text(IDS_CTRL_TOP_SURFACE + static_cast<unsigned>(side - 1));
            state = STATE_TOP + side - 1;
        } else {
            m_rootText = m_project->m_title;
            state = STATE_PROJECT;
        }
        image = part && part->AreAllProcessesEnabled() == 1 ? IMG_ON : IMG_OFF;
    }
    // The root is inserted even without a project, so the tree is not left empty.
    m_root = m_tree->InsertItem(0, m_rootText, image, state);
    m_items.clear();
    if (!m_project || !part)
        return;
    CCutProcArray processes;
    part->GetSideProcesses(processes);
    const int rotary = RotaryModel();
    for (int i = 0; i < processes.GetSize(); ++i) {
        CCutProc* process = processes.GetAt(i);
        if (!process)
            continue;
        auto item = std::make_unique<CProcItem>();
        item->process = process;
        item->name = process->GetName();
        item->processItem = m_tree->InsertItem(m_root, item->name, process->m_enabled ? IMG_ON : IMG_OFF,
                                               STATE_SURFACING + process->m_kind - 1);
        // A cylindrical process on a rotary model gets no surface line, and its surfaceItem is not
        // set.
        if (!(rotary && process->m_cylindrical)) {
            item->surfaceText = SurfaceText(*process, rotary);
            item->surfaceItem = m_tree->InsertItem(item->processItem, item->surfaceText,
                                                   rotary ? IMG_INDEX_ANGLE : IMG_SURFACE, 0);
        }
        item->areaText = AreaText(*process);
        item->areaItem = m_tree->InsertItem(item->processItem, item->areaText, IMG_AREA, 0);
        item->toolText = process->GetToolName();
        item->toolItem = m_tree->InsertItem(item->processItem, item->toolText, IMG_TOOL, 0);
        // Drilling has no path type line. OnTreeSelChanging and OnTreeDblClk make the same
        // exception and have to agree with this one.
        if (process->m_kind != PROC_DRILLING) {
            item->pathTypeText = PathTypeText(*process);
            item->pathTypeItem = m_tree->InsertItem(item->processItem, item->pathTypeText, IMG_PATH_TYPE, 0);
        }
        item->paramsText = Text(IDS_CTRL_CUT_PARAMS);
        item->paramsItem = m_tree->InsertItem(item->processItem, item->paramsText, IMG_PARAMS, 0);
        m_items.push_back(std::move(item));
    }
    processes.RemoveAll();  // the list only borrowed them
    m_tree->Expand(m_root);
}

void CCtrlDlgBar::SelectCurrent() {
    if (!m_project || !m_tree)
        return;
    CDivPart* part = m_project->GetCurrentPart();
    CCutProc* current = part ? part->GetCurrentProcess() : nullptr;
    // Without a current process the root is selected.
    HTREEITEM item = m_root;
    if (current) {
        // Zero marks "not found": a current process that is not among the tree's lines leaves the
        // selection as it is.
        item = 0;
        for (const auto& entry : m_items)
            if (entry->process == current) {
                item = entry->processItem;
                break;
            }
        if (!item)
            return;
    }
    m_tree->ScrollToTop(item);
    m_tree->SelectItem(item);
    m_selected = item;
}

// Matches the line of the process itself, not the lines below it, which is why those cannot be
// renamed.
CProcItem* CCtrlDlgBar::FindByProcessItem(HTREEITEM item) const {
    for (const auto& entry : m_items)
        if (entry->processItem == item)
            return entry.get();
    return nullptr;
}

// Never refuses a selection: each path returns 1. Choosing the root tells the owner that no
// process is selected.
int CCtrlDlgBar::OnTreeSelChanging(HTREEITEM item) {
    if (m_updating)
        return 1;
    if (item == m_root) {
        m_selected = m_root;
        if (m_owner)
            m_owner->OnProcessSelected(nullptr);
        return 1;
    }
    for (const auto& entry : m_items) {
        const CProcItem& p = *entry;
        const int drilling = p.process->m_kind == PROC_DRILLING;
        // Any line below a process selects that process, while m_selected keeps the exact line for
        // OnTreeDblClk. The loop ends right after the owner is called and does not use p again,
        // since a rebuild of the tree in that call would destroy the entry.
        if (item == p.processItem || item == p.surfaceItem || item == p.areaItem || item == p.toolItem ||
            (!drilling && item == p.pathTypeItem) || item == p.paramsItem) {
            m_selected = item;
            if (m_owner)
                m_owner->OnProcessSelected(p.process);
            break;
        }
    }
    // Reached for lines other than the root; choosing the root returns earlier and leaves the
    // preview button as it was.
    EnableDlgItem(IDC_CTRL_PREVIEW, RotaryModel() ? 0 : 1);
    return 1;
}

// Works from m_selected and is not told which item was hit, so the selection has to be reported
// first. The root and the line of a process itself match no command, and a double click on them
// does nothing here.
void CCtrlDlgBar::OnTreeDblClk() {
    // An empty selection stops here, before it is compared with the handles of lines a process may
    // lack.
    if (!m_selected || !m_owner)
        return;
    for (const auto& entry : m_items) {
        const CProcItem& p = *entry;
        int command = 0;
        if (m_selected == p.surfaceItem)
            command = ID_SET_CUTTING_SURFACE;
        else if (m_selected == p.areaItem)
            command = ID_SET_CUTTING_AREA;
        else if (m_selected == p.toolItem)
            command = ID_SET_TOOL;
        else if (p.process->m_kind != PROC_DRILLING && m_selected == p.pathTypeItem)
            command = ID_SET_PATH_TYPE;
        else if (m_selected == p.paramsItem)
            command = ID_SET_CUTTING_PARAMETERS;
        if (command) {
            m_owner->PostCommand(command);
            return;
        }
    }
}

// Returning 0 refuses the edit. m_editing then stays set until the edit ends and lets
// OnTreePreTranslateKey treat keys differently meanwhile.
int CCtrlDlgBar::OnTreeBeginLabelEdit(HTREEITEM item) {
    if (!FindByProcessItem(item))
        return 0;
    m_editing = 1;
    return 1;
}

void CCtrlDlgBar::OnTreeEndLabelEdit(HTREEITEM item, const std::string* text) {
    // Escape clears m_editing before it ends the edit, so an end reported for it stops here and
    // the name is kept.
    if (!m_editing)
        return;
    m_editing = 0;
    CProcItem* entry = FindByProcessItem(item);
    // Null or empty text leaves the old name in place, without a message.
    if (!entry || !text || text->empty())
        return;
    // A refused name is not stored anywhere: the tree item, the entry and the process keep the old
    // one, and the edit is not reopened.
    if (text->find_first_of(kForbiddenNameChars) != std::string::npos) {
        ShowMessage(IDS_CTRL_BAD_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CDivPart* part = m_project ? m_project->GetCurrentPart() : nullptr;
    // Searches the part's process list rather than m_items, which holds just the lines now in the
    // tree. The process itself is left out, so confirming an unchanged name is no conflict. Names
    // differing only in case count as different.
    const CCutProcArray* all = part ? part->GetProcesses() : nullptr;
    for (int i = 0; all && i < all->GetSize(); ++i) {
        const CCutProc* other = all->GetAt(i);
        if (other && other != entry->process && other->m_name == *text) {
            ShowMessage(IDS_CTRL_NAME_EXISTS, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // The name is held in three places, the tree item, the entry and the process, and they have to
    // change together.
    m_tree->SetItemText(item, *text);
    entry->name = *text;
    entry->process->m_name = *text;
    // The new name is part of the project: a close must ask to save it.
    if (m_owner)
        m_owner->OnProcessRenamed();
}

int CCtrlDlgBar::OnTreePreTranslateKey(int key) {
    if (!m_editing)
        return KEY_PASS;
    if (key == TVK_DELETE)
        return KEY_TO_EDITOR;  // edits the text; the frame's Del must not delete the process
    // The flag is cleared first so that OnTreeEndLabelEdit ignores the text.
    if (key == VK_ESCAPE) {
        m_editing = 0;
        m_tree->EndEditLabel(0);
        return KEY_TAKEN;
    }
    // Makes the same call as Escape but leaves m_editing set, so OnTreeEndLabelEdit takes the text
    // and checks it.
    if (key == VK_RETURN) {
        m_tree->EndEditLabel(0);
        return KEY_TAKEN;
    }
    return KEY_PASS;
}

// --- template ----------------------------------------------------------

void RegisterCtrlBarTemplates() {
    // The tree's placeholder ends at 103 + 51 = 154 and the tab at 86 + 94 = 180. Create measures
    // this gap, and it holds the button row that starts at 161, so moving either control changes
    // the room left for the buttons. The rotary picture lies over the surface button and starts
    // hidden; UpdateSurfaceButton decides which of the two is seen.
    CDialogTemplate t;
    t.id = IDD_CTRL_BAR;
    t.captionId = IDS_CTRL_CAPTION;
    t.cx = 138;
    t.cy = 219;
    t.style = DS_CHILD;
    // The drop-down lists are one line high here: the toolkit sizes their
    // lists itself. The tree is measured from its placeholder; the shell
    // lays the real tree over it.
    t.controls = {
        {IDC_CTRL_MODEL, ControlKind::Button, 0, "", 4, 4, 19, 18, 0},
        {IDC_CTRL_MATERIAL_LABEL, ControlKind::Static, 0, "Material", 26, 9, 28, 8, 0},
        {IDC_CTRL_MATERIAL, ControlKind::ComboBox, 0, "", 56, 6, 77, 12, 0},
        {IDC_STATIC, ControlKind::Frame, 0, "", 4, 24, 130, 1, 0},
        {IDC_CTRL_PART_LABEL, ControlKind::Static, 0, "Divided Part", 9, 33, 38, 8, CS_HIDDEN | CS_DISABLED},
        {IDC_CTRL_PART, ControlKind::ComboBox, 0, "", 49, 30, 35, 12, CS_HIDDEN | CS_DISABLED},
        {IDC_CTRL_SURFACES, ControlKind::Button, 0, "", 4, 28, 19, 18, 0},
        {IDC_CTRL_MODELING_FORM, ControlKind::Button, 0, "", 25, 28, 19, 18, 0},
        {IDC_STATIC, ControlKind::Frame, 0, "", 7, 48, 123, 1, 0},
        {IDC_CTRL_NEW_PROCESS_LABEL, ControlKind::Static, 0, "New Process", 12, 55, 44, 8, 0},
        {IDC_CTRL_NEW_PROCESS, ControlKind::Button, 0, "", 60, 52, 62, 15, 0},
        {IDC_CTRL_ARROW1, ControlKind::Picture, 0, "", 61, 70, 20, 15, 0},
        {IDC_CTRL_TABS, ControlKind::Frame, 0, "", 4, 86, 130, 94, 0},
        {IDC_CTRL_TREE, ControlKind::Static, 0, "", 8, 103, 121, 51, CS_HIDDEN},
        {IDC_CTRL_CREATE_PATH, ControlKind::Button, 0, "", 7, 162, 27, 12, 0},
        {IDC_CTRL_OUTPUT, ControlKind::Button, 0, "", 39, 162, 17, 12, 0},
        {IDC_CTRL_DUPLICATE, ControlKind::Button, 0, "", 62, 162, 14, 12, 0},
        {IDC_CTRL_DELETE, ControlKind::Button, 0, "", 77, 162, 14, 12, 0},
        {IDC_CTRL_MOVE_UP, ControlKind::Button, 0, "", 97, 161, 16, 14, 0},
        {IDC_CTRL_MOVE_DOWN, ControlKind::Button, 0, "", 115, 161, 16, 14, 0},
        {IDC_CTRL_ARROW2, ControlKind::Picture, 0, "", 61, 181, 20, 15, 0},
        {IDC_CTRL_CUT_POSITION, ControlKind::Button, 0, "", 9, 197, 27, 15, 0},
        {IDC_CTRL_PREVIEW, ControlKind::Button, 0, "", 39, 197, 27, 15, 0},
        {IDC_CTRL_CUT, ControlKind::Button, 0, "", 70, 197, 59, 15, 0},
        {IDC_CTRL_ROTARY, ControlKind::Picture, 0, "", 5, 31, 20, 20, CS_HIDDEN},
    };
    RegisterDialogTemplate(t);
    // The surface button opens one of the icon pickers, so their templates are registered together
    // with the bar's.
    RegisterIconPickerTemplates();
}
