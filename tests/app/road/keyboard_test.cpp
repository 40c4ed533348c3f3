// The keyboard through every page of the real program's windows, by real
// keys through the display: from a page's first field Tab visits every
// field that takes input, in the order of the page, before the window's own
// buttons, and Shift+Tab comes back the same way; the text typed after each
// Tab lands in the field it reached, and what was typed reaches the new
// process. Every page of the New Process wizard of every kind (flat and
// rotary), every page of the three sheets and the process dialogs are
// walked. A wizard's page reached by a click on Next and by Alt+B, Alt+N
// starts at the same field, with its text selected. The letters of buttons
// a window does not show stay with the page's labels, in English and in
// Japanese.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include "RunningApp.h"
#include "app/doc/DocCommands.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/CutSideIndexForm.h"
#include "dialogs/process/DrillForm.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "project/CutProc.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/wx/DialogScript.h"
#include "support/wx/RealInput.h"
#include "support/wx/WxDrive.h"
#include "ui/UiDefs.h"

using namespace wxtest;

namespace keyboard_test {

// Long enough for any window or key to arrive, far beyond a normal run.
constexpr int kWait = 10000;
// A key's focus move: at once, but for a loaded machine.
constexpr int kMove = 3000;

bool TakesKeys(wxWindow* w) {
    return dynamic_cast<wxTextCtrl*>(w) || dynamic_cast<wxAnyButton*>(w) || dynamic_cast<wxCheckBox*>(w) ||
           dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxChoice*>(w) || dynamic_cast<wxListBox*>(w) ||
           dynamic_cast<wxVListBox*>(w);
}

// The controls of a page (or a dialog) that Tab stops at, in the page's
// order: shown and enabled controls that take input, a group of radio
// buttons once, at its chosen button. Controls standing on a picture come
// where the picture stands.
std::vector<wxWindow*> Stops(wxWindow* root) {
    std::vector<wxWindow*> stops;
    size_t group = 0;
    bool inGroup = false;
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
                continue;
            auto* radio = dynamic_cast<wxRadioButton*>(child);
            if (!radio)
                inGroup = false;
            if (radio) {
                if (!inGroup || radio->HasFlag(wxRB_GROUP)) {
                    inGroup = true;
                    group = stops.size();
                    stops.push_back(radio);
                }
                if (radio->GetValue())
                    stops[group] = radio;
            } else if (TakesKeys(child)) {
                stops.push_back(child);
            } else {
                walk(child);
            }
        }
    };
    walk(root);
    return stops;
}

std::string Name(wxWindow* w) {
    if (!w)
        return "nothing";
    return std::to_string(w->GetId()) + " \"" + w->GetLabel().utf8_string() + "\"";
}

// The control of the window that has the keyboard, by name.
std::string FocusName(wxWindow* any) {
    wxWindow* found = nullptr;
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren())
            if (!child->IsTopLevel()) {
                if (TakesKeys(child) && HasKeyboard(child))
                    found = child;
                walk(child);
            }
    };
    walk(wxGetTopLevelParent(any));
    return found ? Name(found) : Name(wxWindow::FindFocus());
}

bool Inside(wxWindow* w, wxWindow* root) {
    for (; w; w = w->GetParent())
        if (w == root)
            return true;
    return false;
}

bool IsNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0;
}

// What the user typed into the fields, by id, as they show it once left.
using Typed = std::map<int, std::string>;

// Text typed over the field's selected text, as the user types after a Tab:
// a number with a leading zero ("012.5", a number at every key, as some
// fields check each key), any other text replaced by a name. The field shows the keys typed.
void TypeOver(wxTextCtrl* field, const std::string& where) {
    const std::string shown = field->GetValue().utf8_string();
    static int names = 0;  // each process a name of its own
    std::string text = "keyed name " + std::to_string(++names);
    if (IsNumber(shown))
        text = shown[0] == '-' ? "-0" + shown.substr(1) : "0" + shown;
    for (char c : text)
        PressKey(c);
    EXPECT_TRUE(RunUntil([&] { return field->GetValue().utf8_string() == text; }, kWait))
        << where << ": typed \"" << text << "\" after Tab into " << Name(field) << ", it shows \""
        << field->GetValue().utf8_string() << "\"";
}

// The stop that has the keyboard, -1 for none.
int KeyboardAt(const std::vector<wxWindow*>& stops) {
    for (size_t i = 0; i < stops.size(); ++i)
        if (HasKeyboard(stops[i]))
            return int(i);
    return -1;
}

// Tab from the field that has the keyboard through every stop of root to
// its last, typing into each text field, then once more: a page leaves for
// a button of the window (buttons: true), a dialog comes round to its first
// control. Shift+Tab then goes back through every stop to the first, and
// Tab on to the field the walk began at. Which controls are stops is asked
// before each key: a field entered may enable or disable others (a height
// shows the front view, whose rotation only then can be chosen). The texts
// the fields typed into show once left are added to typed.
void WalkByTab(wxWindow* root, const std::string& where, bool buttons, Typed* typed) {
    // The toolkit makes the keyboard order of controls added or enabled
    // when it is next idle, as it is long before a user's next key.
    auto now = [&] {
        Pump();
        return Stops(root);
    };
    std::vector<wxWindow*> stops = now();
    if (stops.empty())
        return;  // nothing on the page takes input
    RunUntil([&] { return KeyboardAt(stops) >= 0; }, kMove);
    ASSERT_LE(0, KeyboardAt(stops)) << where << ": no field has the keyboard but " << FocusName(root);
    wxWindow* start = stops[size_t(KeyboardAt(stops))];
    std::vector<wxTextCtrl*> typedInto;
    auto type = [&](wxWindow* stop) {
        auto* field = dynamic_cast<wxTextCtrl*>(stop);
        if (!typed || !field || !field->IsEditable() ||
            std::find(typedInto.begin(), typedInto.end(), field) != typedInto.end())
            return;
        TypeOver(field, where);
        typedInto.push_back(field);
    };
    bool astray = false;
    // One key from the stop that has the keyboard to the next one (or the
    // one before); false at the end of the way or when the key went astray.
    auto step = [&](bool back, wxWindow* until) {
        stops = now();
        const int at = KeyboardAt(stops);
        if (at < 0 || stops[size_t(at)] == until || (back ? at == 0 : at + 1 == int(stops.size())))
            return false;
        wxWindow* from = stops[size_t(at)];
        wxWindow* to = stops[size_t(back ? at - 1 : at + 1)];
        PressKey(WXK_TAB, back ? wxMOD_SHIFT : 0);
        const bool reached = RunUntil([&] { return HasKeyboard(to); }, kMove);
        EXPECT_TRUE(reached) << where << ": " << (back ? "Shift+Tab" : "Tab") << " from " << Name(from)
                             << " went to " << FocusName(root) << " instead of " << Name(to);
        astray = !reached;
        return reached;
    };
    type(start);
    while (step(false, nullptr))
        type(wxWindow::FindFocus() ? wxWindow::FindFocus() : nullptr);
    if (astray)
        return;
    wxWindow* last = stops.back();
    PressKey(WXK_TAB);
    ASSERT_TRUE(RunUntil([&] { return !HasKeyboard(last); }, kMove)) << where << ": Tab from the last";
    stops = now();
    if (buttons) {
        wxWindow* after = wxWindow::FindFocus();
        EXPECT_TRUE(after && !Inside(after, root) && dynamic_cast<wxButton*>(after))
            << where << ": Tab from the last field " << Name(last) << " went to " << FocusName(root);
    } else {
        EXPECT_TRUE(RunUntil([&] { return HasKeyboard(stops.front()); }, kMove))
            << where << ": Tab from the last control went to " << FocusName(root);
    }
    PressKey(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(RunUntil([&] { return HasKeyboard(stops.back()); }, kMove))
        << where << ": Shift+Tab back went to " << FocusName(root) << " instead of " << Name(stops.back());
    while (step(true, nullptr)) {
    }
    if (astray)
        return;
    // The fields before the one the walk began at.
    while (step(false, start))
        type(wxWindow::FindFocus());
    if (typed)
        for (wxTextCtrl* field : typedInto)
            (*typed)[field->GetId()] = field->GetValue().utf8_string();
}

// The wizard's page changed from the one shown before.
bool PageChanged(wxBookCtrlBase* book, int from) {
    return RunUntil([&] { return book->GetSelection() != from && book->GetCurrentPage()->IsShownOnScreen(); },
                    kWait);
}

// The focus on the first stop of the page shown.
void ExpectFirstFieldFocused(wxBookCtrlBase* book, const std::string& how) {
    const std::vector<wxWindow*> stops = Stops(book->GetCurrentPage());
    ASSERT_FALSE(stops.empty()) << how;
    EXPECT_TRUE(RunUntil([&] { return HasKeyboard(stops.front()); }, kMove))
        << how << ": the focus is on " << FocusName(book) << ", not on the first field "
        << Name(stops.front());
    if (auto* field = dynamic_cast<wxTextCtrl*>(stops.front())) {
        long from = 0, to = 0;
        field->GetSelection(&from, &to);
        EXPECT_TRUE(from == 0 && to == field->GetLastPosition()) << how << ": the first field's text not selected";
    }
}

// The New Process wizard of a kind (its type page's radios) walked by Tab on
// every page, each page reached by a click on Next and again by Alt+B and
// Alt+N; holes are added on the drilling page. Finish; the new process.
CCutProc* WalkTheWizard(RunningApp& run, const std::string& name, const std::vector<int>& kind, Typed& typed) {
    SCOPED_TRACE(name);
    const int before = run.Part()->GetProcesses()->GetSize();
    DialogScript script;
    script.Expect("new process", kind.front(), [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        WalkByTab(book->GetCurrentPage(), name + ", page 1", true, nullptr);
        for (int radio : kind)
            ClickOn(Shown(wizard, radio));
        for (int page = 2; page <= 16 && !Shown(wizard, ID_WIZFINISH); ++page) {
            const std::string where = name + ", page " + std::to_string(page);
            int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            ASSERT_TRUE(PageChanged(book, shown)) << where << ": Next";
            ExpectFirstFieldFocused(book, where + " after a click on Next");
            if (wxWindow* add = Shown(wizard, IDC_DRILL_NEW)) {
                ClickOn(add);
                ASSERT_TRUE(RunUntil([&] { return Shown(wizard, IDC_DRILL_X)->IsEnabled(); }, kWait)) << "a hole";
            }
            shown = book->GetSelection();
            PointerAway();
            PressKey('b', wxMOD_ALT);
            ASSERT_TRUE(PageChanged(book, shown)) << where << ": Alt+B";
            PressKey('n', wxMOD_ALT);
            ASSERT_TRUE(RunUntil([&] { return book->GetSelection() == shown; }, kWait)) << where << ": Alt+N";
            ExpectFirstFieldFocused(book, where + " after Alt+N");
            WalkByTab(book->GetCurrentPage(), where, true, &typed);
        }
        ASSERT_NE(nullptr, Shown(wizard, ID_WIZFINISH)) << "the name page";
        ClickOn(wizard->FindWindow(ID_WIZFINISH));
        EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Finish";
    });
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] {
        run.ChooseMenu(ID_SET_NEW_PROCESS);
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
    CCutProcArray* processes = run.Part()->GetProcesses();
    return processes->GetSize() == before + 1 ? processes->GetAt(processes->GetSize() - 1) : nullptr;
}

double ShownValue(const Typed& typed, int id) {
    auto it = typed.find(id);
    return it == typed.end() ? -1e300 : std::atof(it->second.c_str());
}

// Every wizard of the table walked; the name typed and the cutting
// parameters as the fields showed them reached each new process.
void WalkTheWizards(RunningApp& run, const std::vector<std::pair<std::string, std::vector<int>>>& kinds) {
    for (const auto& kind : kinds) {
        Typed typed;
        CCutProc* process = WalkTheWizard(run, kind.first, kind.second, typed);
        ASSERT_NE(nullptr, process) << kind.first << ": no new process";
        SCOPED_TRACE(kind.first);
        ASSERT_EQ(1u, typed.count(IDC_NEWPROC_NAME)) << "the name was not typed";
        EXPECT_EQ(typed[IDC_NEWPROC_NAME], process->m_name);
        EXPECT_EQ(0u, process->m_name.find("keyed name ")) << process->m_name;
        const tagCUTPARAM& p = process->m_cutParam;
        const std::pair<int, double> fields[] = {
            {IDC_CUTPARAM_XY_SPEED, p.xySpeed}, {IDC_CUTPARAM_Z_SPEED, p.zSpeed},
            {IDC_CUTPARAM_SPINDLE, double(p.spindle)}, {IDC_CUTPARAM_CUT_IN, p.cutIn},
            {IDC_CUTPARAM_INTERVAL, p.interval}, {IDC_CUTPARAM_MARGIN, p.margin},
            {IDC_CUTPARAM_STAY, p.stay}};
        int reached = 0;
        for (const auto& field : fields)
            if (typed.count(field.first)) {
                ++reached;
                EXPECT_NEAR(ShownValue(typed, field.first), field.second, 1e-9) << "field " << field.first;
            }
        EXPECT_GE(reached, 3) << "the cutting parameters typed";
    }
}

// A sheet: every page shown by a click on its tab, Tab from the tabs into
// the page's first field, then walked. Cancel.
void WalkTheSheet(RunningApp& run, const char* name, int command, int mark) {
    SCOPED_TRACE(name);
    DialogScript script;
    script.Expect(name, mark, [&](wxDialog* d) {
        wxBookCtrlBase* book = BookOf(d);
        ASSERT_NE(nullptr, book);
        for (int page = 0; page < int(book->GetPageCount()); ++page) {
            const std::string where = std::string(name) + ", page " + std::to_string(page + 1);
            if (page > 0) {
                ClickAtScreen(TabCentre(book, page));
                ASSERT_TRUE(RunUntil([&] { return book->GetSelection() == page && book->GetCurrentPage()->IsShownOnScreen(); }, kWait))
                    << where;
                // A page shown again leaves the keyboard on its tab: Tab
                // goes into the page.
                Pump();
                if (KeyboardAt(Stops(book->GetCurrentPage())) < 0)
                    PressKey(WXK_TAB);
            }
            Typed typed;
            WalkByTab(book->GetCurrentPage(), where, true, &typed);
        }
        ClickOn(d->FindWindow(IDCANCEL));
        EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Cancel";
    });
    EXPECT_EQ(std::vector<std::string>{name}, script.Run([&] {
        run.ChooseMenu(command);
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
}

struct DialogCase {
    const char* name;
    int command;
    int mark;
};

// A dialog of the current process walked round from its first field, the
// buttons included. Cancel.
void WalkTheDialogs(RunningApp& run, const std::vector<DialogCase>& dialogs) {
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        script.Expect(c.name, c.mark, [&](wxDialog* d) {
            Typed typed;
            WalkByTab(d, c.name, false, &typed);
            ClickOn(d->FindWindow(IDCANCEL));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Cancel";
        });
        EXPECT_EQ(std::vector<std::string>{c.name}, script.Run([&] {
            run.ChooseMenu(c.command);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        }));
    }
}

// The program on the sample model with a finishing process (the cutting
// position can then be set), in the language of the bundle given ("" for
// English).
void StartFlat(RoadWorld& run, const std::string& language) {
    run.SetUpWorld(false);
    if (!language.empty())
        run.UseLanguage(std::string(KV4_LANG_DIR) + "/" + language);
    run.Start();
    ASSERT_TRUE(run.frame) << "the program did not start";
    run.OpenSampleWithProcess();
    ASSERT_NE(nullptr, run.Part()) << "the sample model";
    ASSERT_EQ(1, run.Part()->GetProcesses()->GetSize()) << "the finishing process";
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            FAIL() << "run under xvfb-run: the program needs a display";
    }
    RoadWorld run;
};

TEST_F(Keyboard, TabWalksEveryPageOfTheFlatWindows) {
    StartFlat(run, "");
    ASSERT_FALSE(HasFatalFailure());
    // The dialogs of the finishing process first, while it is the current one.
    WalkTheDialogs(run, {{"cutting surface", ID_SET_CUTTING_SURFACE, IDC_CUTSIDE_TOP},
                         {"cutting area", ID_SET_CUTTING_AREA, IDC_CUT_AREA_PARTIAL},
                         {"tool", ID_SET_TOOL, IDC_TOOL_LIST},
                         {"path type", ID_SET_PATH_TYPE, IDC_PATH_SCAN},
                         {"cutting parameters", ID_SET_CUTTING_PARAMETERS, IDC_CUTPARAM_XY_SPEED}});
    WalkTheSheet(run, "model", ID_SET_MODEL, IDC_MODEL_SIZE_X);
    WalkTheSheet(run, "modeling form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT);
    WalkTheSheet(run, "cutting position", ID_SET_CUTTING_POSITION, IDC_CUTPOS_PROCESS);
    WalkTheWizards(run, {{"surfacing", {IDC_NEWPROC_SURFACING}},
                         {"roughing", {IDC_NEWPROC_ROUGHING}},
                         {"finishing", {IDC_NEWPROC_FINISHING}},
                         {"drilling", {IDC_NEWPROC_DRILLING}}});
}

TEST_F(Keyboard, TabWalksEveryPageOfTheRotaryWindows) {
    run.SetUpWorld(false);
    run.Start();
    ASSERT_TRUE(run.frame) << "the program did not start";
    run.SetUpRotaryMachine(KV4_SAMPLES_DIR);
    run.OpenShaft();
    ASSERT_NE(nullptr, run.Part()) << "the turned part";
    WalkTheWizards(run, {{"cylindrical surfacing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_SURFACING}},
                         {"cylindrical roughing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_ROUGHING}},
                         {"cylindrical finishing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_FINISHING}},
                         {"indexed surfacing", {IDC_NEWPROC_INDEXED, IDC_NEWPROC_SURFACING}},
                         {"indexed drilling", {IDC_NEWPROC_INDEXED, IDC_NEWPROC_DRILLING}}});
    // The indexed drilling process (the current one): its cutting surface
    // and holes.
    WalkTheDialogs(run, {{"indexed cutting surface", ID_SET_CUTTING_SURFACE, IDC_INDEX_ANGLE},
                         {"holes", ID_SET_CUTTING_AREA, IDC_DRILL_NEW}});
}

// --- Mnemonics of buttons not shown -----------------------------------------

// A label's text without its mnemonic, whether marked inside ("r&atio") or
// after ("(&A)").
std::string Plain(const std::string& label) {
    std::string plain;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label.compare(i, 2, "(&") == 0 && i + 3 < label.size() && label[i + 3] == ')') {
            i += 3;
            continue;
        }
        if (label[i] != '&')
            plain += label[i];
    }
    return plain;
}

// The label of the window that reads as expected without its mnemonic
// shows the expected mnemonic.
void ExpectLabel(wxWindow* top, const std::string& expected, const std::string& where) {
    std::vector<std::string> found;
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            const std::string label = child->GetLabel().utf8_string();
            if (dynamic_cast<wxControl*>(child) && Plain(label) == Plain(expected))
                found.push_back(label);
            walk(child);
        }
    };
    walk(top);
    ASSERT_FALSE(found.empty()) << where << ": no label \"" << Plain(expected) << "\"";
    for (const std::string& label : found)
        EXPECT_EQ(expected, label) << where;
}

struct LabelCase {
    int page;
    const char* english;
    const char* japanese;
};

// The sheets whose Apply is hidden, every page shown, and the wizard's name
// page, whose Next is hidden: the labels keep the letters of those buttons.
void ExpectLabelsKeepHiddenButtonsLetters(RoadWorld& run, bool japanese) {
    struct SheetLabels {
        const char* name;
        int command;
        int mark;
        std::vector<LabelCase> labels;
    };
    const SheetLabels sheets[] = {
        {"model", ID_SET_MODEL, IDC_MODEL_SIZE_X, {{0, "Keep XYZ r&atio", "XYZ の比率を固定(&A)"}}},
        {"modeling form",
         ID_SET_MODELING_FORM,
         IDC_FRAME_MARGIN_LEFT,
         {{0, "&Automatic", "自動(&A)"}, {2, "B&ack:", "背面(&A):"}}},
        {"cutting position",
         ID_SET_CUTTING_POSITION,
         IDC_CUTPOS_PROCESS,
         {{0, "View Cutting &Area:", "切削範囲の表示(&A):"}}},
    };
    for (const SheetLabels& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        DialogScript script;
        script.Expect(sheet.name, sheet.mark, [&](wxDialog* d) {
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            EXPECT_FALSE(d->FindWindow(ID_APPLY_NOW)->IsShown()) << "Apply shown";
            for (int page = 1; page < int(book->GetPageCount()); ++page) {
                ClickAtScreen(TabCentre(book, page));
                ASSERT_TRUE(RunUntil([&] { return book->GetSelection() == page; }, kWait)) << "tab " << page;
            }
            for (const LabelCase& label : sheet.labels)
                ExpectLabel(book->GetPage(size_t(label.page)), japanese ? label.japanese : label.english,
                            sheet.name);
            ClickOn(d->FindWindow(IDCANCEL));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Cancel";
        });
        EXPECT_EQ(std::vector<std::string>{sheet.name}, script.Run([&] {
            run.ChooseMenu(sheet.command);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        }));
    }
    DialogScript script;
    script.Expect("new process", IDC_NEWPROC_FINISHING, [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        for (int page = 0; page < 16 && !Shown(wizard, ID_WIZFINISH); ++page) {
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            ASSERT_TRUE(PageChanged(book, shown)) << "Next";
        }
        ASSERT_NE(nullptr, Shown(wizard, IDC_NEWPROC_NAME));
        EXPECT_FALSE(wizard->FindWindow(ID_WIZNEXT)->IsShown()) << "Next shown on the name page";
        ExpectLabel(book->GetCurrentPage(), japanese ? "工程名(&N):" : "Process &Name:", "the name page");
        // Back on the page before, where Next is shown, the letter of Next
        // is the button's again: Alt+N comes back to the name page.
        const int namePage = book->GetSelection();
        PointerAway();
        PressKey('b', wxMOD_ALT);
        ASSERT_TRUE(PageChanged(book, namePage)) << "Alt+B";
        PressKey('n', wxMOD_ALT);
        EXPECT_TRUE(RunUntil([&] { return book->GetSelection() == namePage; }, kWait)) << "Alt+N";
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Esc";
    });
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] {
        run.ChooseMenu(ID_SET_NEW_PROCESS);
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
}

class HiddenButtonsLetters : public Keyboard, public ::testing::WithParamInterface<bool> {};

TEST_P(HiddenButtonsLetters, StayWithThePagesLabels) {
    StartFlat(run, GetParam() ? "ja" : "");
    ASSERT_FALSE(HasFatalFailure());
    ExpectLabelsKeepHiddenButtonsLetters(run, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, HiddenButtonsLetters, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Japanese" : "English";
                         });

}  // namespace keyboard_test
