// The main frame's tables: placement on the desktop, keys, menu texts.

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "ui/res/LanguageBundle.h"
#include "app/shell/FrameLayout.h"
#include "platform/StringTable.h"

namespace {

TEST(ClampToWorkArea, KeepsTheWindowInsideTheWorkArea) {
    const CWindowRect area{0, 0, 1280, 1000};
    const struct {
        int left, top, right, bottom;
        CWindowRect expected;
    } cases[] = {
        {0, 0, 640, 480, {0, 0, 640, 480}},              // fits: unchanged
        {0, 0, 5000, 5000, {0, 0, 1280, 1000}},          // larger: the work area
        {641, 100, 1281, 580, {640, 100, 640, 480}},     // one pixel past the right edge
        {100, 521, 740, 1001, {100, 520, 640, 480}},     // one pixel past the bottom
        {-1, -1, 639, 479, {0, 0, 640, 480}},            // one pixel past the top left
        {2000, 2000, 2640, 2480, {640, 520, 640, 480}},  // off the screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ClampToWorkArea(c.left, c.top, c.right, c.bottom, area))
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    // A work area below a panel.
    EXPECT_EQ((CWindowRect{0, 40, 1280, 960}), ClampToWorkArea(0, 0, 5000, 5000, {0, 40, 1280, 960}));
}

TEST(Accelerators, CtrlPPrintsAndEditingKeysStayWithATextField) {
    const struct {
        int key, modifiers, textFocus, command;
    } cases[] = {
        {'P', kModCtrl, 0, 57607},  // print, although the Cut item shows Ctrl+P
        {'p', kModCtrl, 0, 57607},
        {'O', kModCtrl, 1, 57601},
        {'N', kModCtrl, 0, 32805},
        {'D', kModCtrl, 0, 0},  // the Duplicate item shows it; the table has none
        {kKeyDelete, 0, 0, 32781},
        {kKeyDelete, 0, 1, 0},  // Del edits the field
        {'C', kModCtrl, 1, 0},
        {kKeyInsert, kModShift, 0, 57637},
        {kKeyDelete, kModShift, 0, 57635},
        {kKeyBack, kModAlt, 0, 57643},
        {kKeyF6, kModShift, 0, 57681},
        {'P', kModCtrl | kModShift, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.command, FindAccelerator(c.key, c.modifiers, c.textFocus)) << c.key << " " << c.modifiers;
}

TEST(MenuLayout, EveryItemAndButtonHasATextAndTheShortcutIsOnlyShown) {
    std::set<int> seen;
    for (const CMenuDef& menu : MainMenuLayout()) {
        EXPECT_NE("", LoadString(menu.title)) << menu.title;
        for (int command : menu.commands) {
            if (command == 0)
                continue;
            EXPECT_NE("", LoadMenuText(command)) << command;
            EXPECT_TRUE(seen.insert(command).second) << "twice: " << command;
        }
    }
    int buttons = 0;
    for (int command : ToolBarLayout())
        if (command != 0) {
            ++buttons;
            EXPECT_NE("", ToolTipText(LoadMenuText(command))) << command;
        }
    EXPECT_EQ(15, buttons);

    const CMenuText cut = SplitMenuText(LoadMenuText(32772));
    EXPECT_EQ("&Cut...", cut.label);
    EXPECT_EQ("Ctrl+P", cut.shortcut);
    const std::pair<const char*, const char*> tips[] = {
        {"&Open...\tCtrl+O", "Open"},
        {"Save &As...", "Save As"},
        {"\xe9\x96\x8b\xe3\x81\x8f(&O)...\tCtrl+O", "\xe9\x96\x8b\xe3\x81\x8f"},
        {"\xe4\xb8\x8a\xe6\x9b\xb8\xe3\x81\x8d\xe4\xbf\x9d\xe5\xad\x98(&S)", "\xe4\xb8\x8a\xe6\x9b\xb8\xe3\x81\x8d\xe4\xbf\x9d\xe5\xad\x98"},
    };
    for (const auto& [menu, tip] : tips)
        EXPECT_EQ(tip, ToolTipText(menu)) << menu;
    EXPECT_EQ("Standard", LoadString(IDS_TOOLBAR_TITLE));
}

}  // namespace
