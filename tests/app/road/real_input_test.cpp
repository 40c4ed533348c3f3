// The real program (a road's world, the sample model opened) driven by real
// input through the display: clicks on the tabs of every property sheet,
// Ctrl+PgDn / Ctrl+PgUp, a page whose check refuses the change, the main
// frame's accelerators after each kind of closing, and where the windows
// open. Values typed into the fields of the wizard's pages, the sheets and
// the settings dialogs, left by Tab, by a click on another field or by a
// button of the page, reach the process and its cutting data (also on the
// rotary machine of the samples with a turned part). Every page of the
// wizard and the sheets shows every control whole in its window, in English
// and in German. Messages are the program's real message boxes, answered by a click
// on their button. Before each key the pointer leaves the main window, so a
// key reaches the frame only when the frame has the keyboard, not merely
// the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <wx/anybutton.h>
#include <wx/bitmap.h>
#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "RunningApp.h"
#include "app/doc/DocCommands.h"
#include "app/main/MainFrame.h"
#include "ui/res/AboutDlg.h"
#include "app/shell/FrameLayout.h"
#include "app/shell/PreferenceDlg.h"
#include "app/shell/ViewOptionDlg.h"
#include "app/wx/WxPlacement.h"
#include "ui/UiDefs.h"
#include "ui/UiStrings.h"
#include "app/view/KV4View.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/ModelFrameMath.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "project/Model.h"
#include "project/Project.h"
#include "platform/Messages.h"
#include "support/SoundOutput.h"
#include "support/wx/DialogScript.h"
#include "support/wx/RealInput.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/CutSideIndexForm.h"
#include "dialogs/process/CylAreaForm.h"
#include "dialogs/process/DrillForm.h"
#include "dialogs/process/SurfAreaForm.h"
#include "dialogs/process/SurfIndexForm.h"
#include "project/CutProc.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "ui/OutputFileDlg.h"
#include "ui/PreviewFrame.h"
#include "output/CutDlg.h"
#include "ui/PropertyPageDlg.h"

using namespace wxtest;

namespace {

// Long enough for any window to come, far beyond a normal run.
constexpr int kWait = 10000;

class RealInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new RoadWorld();
        run->SetUpWorld();
        // The program's own message boxes, answered by clicks.
        run->recordMessages = false;
        run->Start();
        if (!run->frame)
            return;
        // A main window of its own size and place, not maximised, with room
        // around it on the screen.
        run->frame->SetSize(wxRect(160, 120, 960, 780));
        RunUntil([] { return run->frame->GetScreenRect().GetPosition() == wxPoint(160, 120); }, kWait);
        run->OpenSampleWithProcess();
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            FAIL() << "run under xvfb-run: the program needs a display";
        ASSERT_TRUE(run && run->frame) << "the program did not start";
    }

    // Ctrl+O pressed once reaches the frame: File > Open asks for a file
    // (the prompt answers Cancel).
    static void ExpectCtrlOReachesFrame(const std::string& after) {
        PointerAway();
        const size_t asked = run->prompt->asked.size();
        PressKey('o', wxMOD_CONTROL);
        EXPECT_TRUE(RunUntil([&] { return run->prompt->asked.size() == asked + 1; }, kWait))
            << "Ctrl+O after " << after;
    }

    // Ctrl+N pressed once reaches the frame: the New Process wizard opens
    // over the main window; Esc closes it.
    static void ExpectCtrlNReachesFrame(const std::string& after) {
        PointerAway();
        DialogScript script;
        script.Expect("new process", IDC_NEWPROC_FINISHING, [&](wxDialog* wizard) {
            ExpectCentredOver(run->frame, wizard, "the New Process wizard");
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Esc on the wizard";
        });
        const std::vector<std::string> met = script.Run([&] {
            PressKey('n', wxMOD_CONTROL);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        });
        EXPECT_EQ(std::vector<std::string>{"new process"}, met) << "Ctrl+N after " << after;
    }

    static RoadWorld* run;
};

RoadWorld* RealInput::run = nullptr;

struct SheetCase {
    const char* name;
    int command;
    int mark;   // a control of the first page
    int pages;  // with the NC-code option: the Model sheet has its work-coordinate page
};

const SheetCase kSheets[] = {
    {"model", ID_SET_MODEL, IDC_MODEL_SIZE_X, 3},
    {"modeling_form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT, 4},
    {"cutting_position", ID_SET_CUTTING_POSITION, IDC_CUTPOS_PROCESS, 2},
};

// Waits until the book shows page, as the sheet chose it, and the toolkit
// has handled what the change left pending (layout, keyboard order).
bool ShowsPage(wxBookCtrlBase* book, int page) {
    const bool shown = RunUntil(
        [&] { return book->GetSelection() == page && book->GetPage(size_t(page))->IsShownOnScreen(); }, kWait);
    Pump();
    return shown;
}

// A page or dialog just shown takes keys: the keyboard is in it (on the
// field it starts at) and what its showing left pending is handled.
void ExpectReadyForKeys(wxWindow* window, const std::string& what) {
    EXPECT_TRUE(RunUntil([&] { return HasKeyboardIn(window); }, kWait)) << what << " has not the keyboard";
    Pump();
}

TEST_F(RealInput, TabClicksAndCtrlPageKeysShowEveryPageOfEverySheet) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        ASSERT_TRUE(run->MenuEnabled(sheet.command));
        DialogScript script;
        script.Expect(sheet.name, sheet.mark, [&](wxDialog* d) {
            ExpectCentredOver(run->frame, d, sheet.name);
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            const int pages = int(book->GetPageCount());
            EXPECT_EQ(sheet.pages, pages);
            EXPECT_EQ(0, book->GetSelection());
            // A click on each tab, then back on the first.
            for (int page = 1; page <= pages; ++page) {
                const int target = page % pages;
                const wxPoint tab = TabCentre(book, target);
                ASSERT_NE(-1, tab.x) << "no tab " << target;
                ClickAtScreen(tab);
                EXPECT_TRUE(ShowsPage(book, target)) << "click on tab " << target;
                if (target == 1) {
                    EXPECT_FALSE(SaveScreenshot(d, std::string("sheet_") + sheet.name + "_page2").empty());
                }
            }
            // Ctrl+PgDn through every page, from the last round to the
            // first; Ctrl+PgUp back the other way.
            for (int step = 1; step <= pages; ++step) {
                PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                EXPECT_TRUE(ShowsPage(book, step % pages)) << "Ctrl+PgDn " << step;
            }
            for (int step = 1; step <= pages; ++step) {
                PressKey(WXK_PAGEUP, wxMOD_CONTROL);
                EXPECT_TRUE(ShowsPage(book, (pages - step) % pages)) << "Ctrl+PgUp " << step;
            }
            ClickOn(d->FindWindow(IDCANCEL));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Cancel";
        });
        EXPECT_EQ(std::vector<std::string>{sheet.name},
                  script.Run([&] { run->ChooseMenu(sheet.command); }));
        ExpectCtrlOReachesFrame(std::string("Cancel on the ") + sheet.name + " sheet");
    }
}

TEST_F(RealInput, PageWhoseCheckRefusesKeepsItsTabAndShowsItsMessage) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    DialogScript script;
    script.Expect("model", IDC_MODEL_SIZE_X, [&](wxDialog* d) {
        wxBookCtrlBase* book = BookOf(d);
        ASSERT_NE(nullptr, book);
        auto* width = dynamic_cast<wxTextCtrl*>(Shown(d, IDC_MODEL_SIZE_X));
        ASSERT_NE(nullptr, width);
        // A width far beyond any machine, typed into the field.
        ClickOn(width);
        ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == width; }, kWait));
        PressKey('a', wxMOD_CONTROL);
        for (char c : std::string("99999"))
            PressKey(c);
        ASSERT_TRUE(RunUntil([&] { return width->GetValue() == "99999"; }, kWait));

        // A click on the Origin tab: the size page refuses with its message,
        // answered by a click on the message box's button.
        DialogScript message;
        message.Expect("range message", wxID_OK, [&](wxDialog* box) {
            EXPECT_EQ(0, book->GetSelection()) << "the tab moved before the check";
            EXPECT_FALSE(SaveScreenshot(box, "sheet_model_refused_message").empty());
            const wxRect sheet = d->GetScreenRect(), r = box->GetScreenRect();
            EXPECT_NEAR(sheet.x + sheet.width / 2, r.x + r.width / 2, 4) << "message over its sheet";
            EXPECT_NEAR(sheet.y + sheet.height / 2, r.y + r.height / 2, 4) << "message over its sheet";
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        message.Run([&] {
            ClickAtScreen(TabCentre(book, 1));
            RunUntil([&] { return message.Done() && ModalDialog() == d; }, kWait);
        });
        // The field has the focus back, with no second message (the script
        // would report it), and the page stays.
        EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == width; }, kWait));
        EXPECT_EQ(d, ModalDialog());
        EXPECT_TRUE(ShowsPage(book, 0));
        EXPECT_FALSE(SaveScreenshot(d, "sheet_model_refused").empty());

        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Esc";
    });
    EXPECT_EQ(std::vector<std::string>{"model"}, script.Run([&] { run->ChooseMenu(ID_SET_MODEL); }));
    ExpectCtrlNReachesFrame("Esc on the Model sheet");
}

TEST_F(RealInput, AcceleratorsReachTheFrameAfterEveryKindOfClosing) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    // A sheet's OK and Esc, a dialog's Cancel; after the sheet, Ctrl+N, and
    // Ctrl+O after the wizard it opens is closed with Esc.
    struct Closing {
        const char* what;
        int command;
        int mark;
        int button;  // clicked; 0: Esc pressed
    };
    const Closing closings[] = {
        {"OK on the Modeling Form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT, IDOK},
        {"Esc on the Modeling Form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT, 0},
        {"Cancel on View Options", ID_VIEW_OPTIONS, IDC_VIEWOPT_METHOD, IDCANCEL},
    };
    for (const Closing& c : closings) {
        DialogScript script;
        script.Expect(c.what, c.mark, [&](wxDialog* d) {
            if (c.button)
                ClickOn(d->FindWindow(c.button));
            else
                PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << c.what;
        });
        script.Run([&] { run->ChooseMenu(c.command); });
        if (c.command == ID_SET_MODELING_FORM) {
            ExpectCtrlNReachesFrame(c.what);
            ExpectCtrlOReachesFrame("Esc on the New Process wizard");
        } else {
            ExpectCtrlOReachesFrame(c.what);
        }
    }
    // OK on the Model sheet after another origin was clicked, then OK on
    // the message that follows: the frame's keys work at once.
    {
        CModel& model = *run->Doc().GetProject()->GetModel();
        const int origin = model.m_originCode == 4 ? 0 : 4;
        DialogScript script;
        script.Expect("model", IDC_MODEL_SIZE_X, [&](wxDialog* d) {
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            ClickAtScreen(TabCentre(book, 1));
            ASSERT_TRUE(ShowsPage(book, 1)) << "the Origin tab";
            ClickOn(book->GetPage(1)->FindWindow(IDC_MODEL_ORIGIN_0 + origin));
            ClickOn(d->FindWindow(IDOK));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "OK on the Model sheet";
        });
        // The processes were set for the old placement: a message says so.
        script.Expect("processes changed", wxID_OK, [](wxDialog* box) {
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        script.Run([&] { run->ChooseMenu(ID_SET_MODEL); });
        EXPECT_EQ(origin, model.m_originCode);
        ExpectCtrlNReachesFrame("OK on the Model sheet with a new origin");
    }
    // The button of a message box: an import error after Ctrl+O.
    {
        const std::string broken = run->dir.File("models") + "/broken.stl";
        {
            FILE* f = std::fopen(broken.c_str(), "wb");
            ASSERT_NE(nullptr, f);
            std::fputs("solid broken\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n", f);
            std::fclose(f);
        }
        run->prompt->answers.push_back(broken);
        // The open asks first whether to keep the changes (No), then
        // reports the broken file.
        DialogScript script;
        script.Expect("save changes", wxID_NO, [](wxDialog* box) {
            ExpectCentredOver(run->frame, box, "the question");
            ClickOn(box->FindWindow(wxID_NO));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the question's No";
        });
        script.Expect("import error", wxID_OK, [](wxDialog* box) {
            ExpectCentredOver(run->frame, box, "the message box");
            EXPECT_FALSE(SaveScreenshot(box, "message_import_error").empty());
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        const size_t asked = run->prompt->asked.size();
        script.Run([&] {
            PointerAway();
            PressKey('o', wxMOD_CONTROL);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        });
        EXPECT_EQ(asked + 1, run->prompt->asked.size());
        ExpectCtrlOReachesFrame("the message box's OK");
    }
    // The changes were given up: the tests after this one start again
    // from the sample model and its process.
    if (!run->Part())
        run->OpenSampleWithProcess();
}

// Dialogs that open straight from the menus, each centred over the main
// window (the sheets, the wizard and the message boxes are checked above).
TEST_F(RealInput, DialogsOpenCentredOverTheMainWindow) {
    struct DialogCase {
        const char* name;
        int command;
        int mark;
    };
    const DialogCase cases[] = {
        {"view options", ID_VIEW_OPTIONS, IDC_VIEWOPT_METHOD},
        {"preferences", ID_PREFERENCES, IDC_PREF_ROTATE_KEYS},
        {"about", ID_APP_ABOUT, IDC_ABOUT_VERSION},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        script.Expect(c.name, c.mark, [&](wxDialog* d) {
            ExpectCentredOver(run->frame, d, c.name);
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << c.name;
        });
        EXPECT_EQ(std::vector<std::string>{c.name}, script.Run([&] { run->ChooseMenu(c.command); }));
    }
}

// --- Values typed into the fields of the wizard's pages -------------------

// How a field is left once typed into.
enum class Leave { Tab, Click, Press };

// One field typed into: its text, or a step added to what it shows, then
// left by Tab, by a click on another field or by a press on a button of the
// page (target). A refused text, when given, is typed and left first: its
// message comes once, the field keeps the focus and the text.
struct Typed {
    int field;
    double value;
    bool step;  // value added to the field's text as shown
    Leave leave;
    int target;
    const char* refused = nullptr;
};

// The page's values that reached the process after Finish, by field.
using TypedValues = std::map<int, double>;

// A page of the wizard (the control only it shows), the buttons pressed on
// it before typing, its fields typed and left, and the field whose leaving
// the preview follows.
struct TypedPage {
    int mark;
    std::vector<int> first;
    std::vector<Typed> typed;
    int previewFollows = 0;
};

// A run of the wizard: the radios of the type page, the pages typed on the
// way, and the check of what reached the new process.
struct WizardRun {
    const char* name;
    std::vector<int> kind;
    std::vector<TypedPage> pages;
    std::function<void(CCutProc*, const TypedValues&)> check;
};

std::string TextOf(wxTextCtrl* field) {
    return field->GetValue().utf8_string();
}

const double kTyped = 1e-9;

// The pixels of a window as shown.
wxImage Pixels(wxWindow* window) {
    return GrabWindow(window).ConvertToImage();
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Keys typed one by one into the field that has the keyboard.
void TypeKeys(const std::string& text) {
    for (char c : text)
        PressKey(c);
}

// The field gets the keyboard (a click unless it has it), its text
// selected and replaced by text.
void TypeInto(wxTextCtrl* field, const std::string& text) {
    if (wxWindow::FindFocus() != field) {
        ClickOn(field);
        ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == field; }, kWait)) << "the field's focus";
    }
    PressKey('a', wxMOD_CONTROL);
    TypeKeys(text);
    ASSERT_TRUE(RunUntil([&] { return TextOf(field) == text; }, kWait)) << "typed " << text << ", shows " << TextOf(field);
}

// File > Preferences in the program as started: the shipped sound's name
// typed into Sound Name, then Play clicked in the real window sends it
// through the program's player to the sound output (here the audio
// library's file output, read back), whole, with nothing said; the dialog
// then closes with Escape.
TEST_F(RealInput, PreferencesPlayIsHeardThroughTheSoundOutput) {
    const std::string samples = CanonicalWaveSamples(KV4_SHIPPED_BEEP);
    HeardSound heard(run->dir.File("heard.raw"));
    DialogScript script;
    script.Expect("preferences", IDC_PREF_PLAY, [&](wxDialog* d) {
        ASSERT_TRUE(WaitManaged(d, kWait));
        auto* file = dynamic_cast<wxTextCtrl*>(Shown(d, IDC_PREF_SOUND_FILE));
        ASSERT_NE(nullptr, file);
        TypeInto(file, KV4_SHIPPED_BEEP);
        ClickOn(Shown(d, IDC_PREF_PLAY));
        EXPECT_TRUE(RunUntil([&] { return HeardWhole(heard.Bytes(), samples, '\0'); }, kWait))
            << HeardWhole(heard.Bytes(), samples, '\0').message();
        EXPECT_FALSE(SaveScreenshot(d, "preferences_play").empty());
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Escape";
    });
    EXPECT_EQ(std::vector<std::string>{"preferences"}, script.Run([] { run->ChooseMenu(ID_PREFERENCES); }));
}

void LeaveField(wxWindow* page, const Typed& t) {
    switch (t.leave) {
        case Leave::Tab:
            PressKey(WXK_TAB);
            if (t.target) {
                EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == Shown(page, t.target); }, kWait))
                    << "Tab from " << t.field << " to " << t.target;
            }
            break;
        case Leave::Click:
        case Leave::Press:
            ClickOn(Shown(page, t.target));
            EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() != Shown(page, t.field); }, kWait))
                << "click on " << t.target;
            break;
    }
}

// Where the program's messages go: recorded (answered at once) or, when
// null, the real message boxes.
RecordingMessageSink* g_recorded = nullptr;

// The text typed is refused with one message (a real one answered with its
// OK) when the field is left as the case says; the field keeps the focus
// and the text.
void ExpectRefused(wxDialog* wizard, const Typed& t) {
    auto* field = dynamic_cast<wxTextCtrl*>(Shown(wizard, t.field));
    ASSERT_NE(nullptr, field);
    TypeInto(field, t.refused);
    auto leave = [&] {
        if (t.leave == Leave::Tab)
            PressKey(WXK_TAB);
        else
            ClickOn(Shown(wizard, t.target));
    };
    if (g_recorded) {
        g_recorded->Clear();
        leave();
        EXPECT_TRUE(RunUntil([&] { return g_recorded->Count() > 0; }, kWait)) << "no message";
    } else {
        DialogScript message;
        message.Expect("range message", wxID_OK, [&](wxDialog* box) {
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        const std::vector<std::string> met = message.Run([&] {
            leave();
            RunUntil([&] { return message.Done() && ModalDialog() == wizard; }, kWait);
        });
        EXPECT_EQ(std::vector<std::string>{"range message"}, met) << t.refused << " in " << t.field;
    }
    EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == field; }, kWait)) << "the focus back on " << t.field;
    // A second message or a field written back would come from what is
    // still pending: all of it handled.
    Pump();
    EXPECT_EQ(t.refused, TextOf(field)) << "the refused text put back";
    EXPECT_EQ(wizard, ModalDialog()) << "a second message";
    if (g_recorded) {
        EXPECT_EQ(std::vector<unsigned>{IDS_ENTER_NUMBER_BETWEEN}, g_recorded->Ids()) << "one range message";
        g_recorded->Clear();
    }
}

// Types every field of the page and leaves it as the case says; answers
// the values typed.
void TypeThePage(wxDialog* wizard, const TypedPage& page, TypedValues& values) {
    wxWindow* preview = Shown(wizard, IDC_PREVIEW_FRAME);
    for (const Typed& t : page.typed) {
        SCOPED_TRACE(t.field);
        auto* field = dynamic_cast<wxTextCtrl*>(Shown(wizard, t.field));
        EXPECT_NE(nullptr, field) << "no field " << t.field;
        if (!field)
            continue;
        const double value = t.step ? std::atof(TextOf(field).c_str()) + t.value : t.value;
        if (t.refused)
            ExpectRefused(wizard, t);
        const std::string text = CPropertyPageDlg::FormatTrimmed(value, 2);
        TypeInto(field, text);
        const wxImage before = preview ? Pixels(preview) : wxImage();
        LeaveField(wizard, t);
        // Taken as typed: not put back, and drawn.
        EXPECT_TRUE(RunUntil([&] { return TextOf(field) == text; }, kWait)) << text << " became " << TextOf(field);
        if (preview && t.field == page.previewFollows) {
            EXPECT_TRUE(RunUntil([&] { return !SamePixels(before, Pixels(preview)); }, kWait))
                << "the preview did not follow " << text;
        }
        values[t.field] = value;
    }
}

// The new-process wizard run through to the page of the case, its fields
// typed, then Next to the end and Finish; the new process and the values.
CCutProc* NewProcessTyped(RoadWorld& run, const WizardRun& typed, TypedValues& values) {
    const int before = run.Part()->GetProcesses()->GetSize();
    DialogScript script;
    script.Expect("new process", typed.kind.front(), [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        auto next = [&] {
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            EXPECT_TRUE(RunUntil([&] { return book->GetSelection() != shown; }, kWait)) << "Next";
        };
        for (int radio : typed.kind)
            ClickOn(Shown(wizard, radio));
        for (const TypedPage& page : typed.pages) {
            for (int step = 0; step < 8 && !Shown(wizard, page.mark); ++step)
                next();
            ASSERT_NE(nullptr, Shown(wizard, page.mark)) << "the page of " << page.mark;
            ExpectReadyForKeys(book->GetCurrentPage(), "the page of " + std::to_string(page.mark));
            for (int button : page.first)
                ClickOn(Shown(wizard, button));
            TypeThePage(wizard, page, values);
            EXPECT_FALSE(
                SaveScreenshot(wizard, std::string("typed_") + typed.name + "_" + std::to_string(page.mark)).empty());
        }
        for (int step = 0; step < 8 && !Shown(wizard, ID_WIZFINISH); ++step)
            next();
        ASSERT_TRUE(RunUntil([&] { return Shown(wizard, ID_WIZFINISH) != nullptr; }, kWait)) << "the name page";
        ClickOn(wizard->FindWindow(ID_WIZFINISH));
        EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Finish";
    });
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] { run.ChooseMenu(ID_SET_NEW_PROCESS); }));
    CCutProcArray* processes = run.Part()->GetProcesses();
    return processes->GetSize() == before + 1 ? processes->GetAt(processes->GetSize() - 1) : nullptr;
}

// The check of an area process: its corners as typed (the y pair only
// when given).
std::function<void(CCutProc*, const TypedValues&)> AreaCorners(int xLow, int xHigh, int yLow, int yHigh, int zLow,
                                                                int zHigh) {
    return [=](CCutProc* process, const TypedValues& v) {
        EXPECT_EQ(1, process->m_areaSet);
        EXPECT_NEAR(v.at(xLow), process->m_corner1.x, kTyped);
        EXPECT_NEAR(v.at(xHigh), process->m_corner2.x, kTyped);
        if (yLow) {
            EXPECT_NEAR(v.at(yLow), process->m_corner1.y, kTyped);
            EXPECT_NEAR(v.at(yHigh), process->m_corner2.y, kTyped);
        }
        EXPECT_NEAR(v.at(zLow), process->m_corner1.z, kTyped);
        EXPECT_NEAR(v.at(zHigh), process->m_corner2.z, kTyped);
    };
}

// Every run of the table through the wizard, each process checked; the
// processes made (null for a run that made none).
std::vector<CCutProc*> RunTyped(RoadWorld& run, const std::vector<WizardRun>& runs) {
    std::vector<CCutProc*> made;
    for (const WizardRun& typed : runs) {
        SCOPED_TRACE(typed.name);
        TypedValues values;
        CCutProc* process = NewProcessTyped(run, typed, values);
        made.push_back(process);
        EXPECT_NE(nullptr, process) << "no new process";
        if (process)
            typed.check(process, values);
    }
    return made;
}

// The moves of an indexed QPL-1 program ("Z<x>,<y>,<z>;" in machine
// steps), in mm.
std::vector<CVector> IndexedMoves(const std::string& bytes, double stepsPerMm) {
    std::vector<CVector> moves;
    for (size_t at = bytes.find('Z'); at != std::string::npos; at = bytes.find('Z', at + 1)) {
        if (at > 0 && bytes[at - 1] == '!')
            continue;
        double v[3];
        const char* p = bytes.c_str() + at + 1;
        int read = 0;
        for (; read < 3; ++read) {
            char* end = nullptr;
            v[read] = std::strtod(p, &end);
            if (end == p || (read < 2 && *end != ','))
                break;
            p = end + 1;
        }
        if (read == 3)
            moves.push_back(CVector(v[0] / stepsPerMm, v[1] / stepsPerMm, v[2] / stepsPerMm));
    }
    return moves;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each hole drilled where it was typed, down to its depth and no deeper,
// in pecks of at most peck, as many as its depth needs.
void ExpectHolesDrilled(const std::vector<CVector>& moves, const CHoleArray& holes, double peck) {
    const double tol = 0.011;  // a machine step and its rounding
    for (int i = 0; i < holes.GetSize(); ++i) {
        SCOPED_TRACE("hole " + std::to_string(i));
        const tagHOLEPROPERTY& hole = holes[i];
        const double top = hole.position.z, bottom = top - hole.depth;
        std::vector<double> at;
        for (const CVector& m : moves)
            if (std::fabs(m.x - hole.position.x) < tol && std::fabs(m.y - hole.position.y) < tol)
                at.push_back(m.z);
        ASSERT_FALSE(at.empty()) << "no move over the hole";
        // A peck: a move down that the next move at the hole leaves upward.
        std::vector<double> pecks;
        for (size_t k = 0; k < at.size(); ++k)
            if ((k + 1 == at.size() || at[k + 1] > at[k]) && at[k] < top - tol)
                pecks.push_back(at[k]);
        EXPECT_NEAR(bottom, *std::min_element(at.begin(), at.end()), tol) << "the hole's bottom";
        EXPECT_EQ(size_t(std::ceil(hole.depth / peck - 1e-9)), pecks.size()) << "pecks";
        double previous = top;
        for (double z : pecks) {
            EXPECT_LT(z, previous - tol) << "each peck deeper";
            EXPECT_LE(previous - z, peck + tol) << "a peck longer than the step";
            previous = z;
        }
    }
}

// A settings dialog of the current process: its fields typed and left,
// then OK; the check of what reached the process.
struct DialogTyping {
    const char* name;
    int command;
    TypedPage page;  // page.mark tells the dialog
    std::function<void(CCutProc*, const TypedValues&)> check;
};

void RunTypedDialogs(RoadWorld& run, const std::vector<DialogTyping>& dialogs) {
    for (const DialogTyping& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        CCutProc* process = run.Part()->GetCurrentProcess();
        ASSERT_NE(nullptr, process);
        TypedValues values;
        DialogScript script;
        script.Expect(dialog.name, dialog.page.mark, [&](wxDialog* d) {
            ExpectReadyForKeys(d, dialog.name);
            for (int button : dialog.page.first)
                ClickOn(Shown(d, button));
            TypeThePage(d, dialog.page, values);
            EXPECT_FALSE(SaveScreenshot(d, std::string("typed_") + dialog.name).empty());
            ClickOn(d->FindWindow(IDOK));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "OK";
        });
        EXPECT_EQ(std::vector<std::string>{dialog.name}, script.Run([&] { run.ChooseMenu(dialog.command); }));
        dialog.check(process, values);
    }
}

TEST_F(RealInput, ValuesTypedIntoTheWizardsPagesReachTheProcess) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    const std::vector<WizardRun> runs = {
        {"drilling",
         {IDC_NEWPROC_DRILLING},
         {{IDC_DRILL_NEW,
           {IDC_DRILL_NEW},
           {// The first hole as a user types it: Tab from field to field.
            {IDC_DRILL_X, 5, false, Leave::Tab, IDC_DRILL_Y},
            {IDC_DRILL_Y, 7, false, Leave::Tab, IDC_DRILL_Z},
            {IDC_DRILL_Z, -1, false, Leave::Tab, IDC_DRILL_DEPTH},
            {IDC_DRILL_DEPTH, 3, false, Leave::Press, IDC_DRILL_NEW, "9999"},
            // The second by clicks, the last field left by the preview's fit.
            {IDC_DRILL_X, 12, false, Leave::Click, IDC_DRILL_Y},
            {IDC_DRILL_Y, -4, false, Leave::Click, IDC_DRILL_DEPTH},
            {IDC_DRILL_DEPTH, 2.5, false, Leave::Click, IDC_DRILL_Z},
            {IDC_DRILL_Z, 1.5, false, Leave::Press, IDC_AREA_FIT}},
           IDC_DRILL_X},
          {IDC_CUTPARAM_CUT_IN, {}, {{IDC_CUTPARAM_CUT_IN, 0.75, false, Leave::Click, IDC_CUTPARAM_Z_SPEED}}}},
         [](CCutProc* process, const TypedValues&) {
             auto* drill = dynamic_cast<CDrillProc*>(process);
             ASSERT_NE(nullptr, drill);
             EXPECT_NEAR(0.75, drill->m_cutParam.cutIn, kTyped);
             ASSERT_EQ(2, drill->m_holes.GetSize());
             const tagHOLEPROPERTY& a = drill->m_holes[0];
             const tagHOLEPROPERTY& b = drill->m_holes[1];
             EXPECT_NEAR(5, a.position.x, kTyped);
             EXPECT_NEAR(7, a.position.y, kTyped);
             EXPECT_NEAR(-1, a.position.z, kTyped);
             EXPECT_NEAR(3, a.depth, kTyped);
             EXPECT_NEAR(12, b.position.x, kTyped);
             EXPECT_NEAR(-4, b.position.y, kTyped);
             EXPECT_NEAR(1.5, b.position.z, kTyped);
             EXPECT_NEAR(2.5, b.depth, kTyped);
         }},
        {"roughing",
         {IDC_NEWPROC_ROUGHING},
         {{IDC_CUT_AREA_PARTIAL,
           {IDC_CUT_AREA_PARTIAL},
           {{IDC_AREA_X1, 2, true, Leave::Tab, IDC_AREA_Y1},
            {IDC_AREA_Y1, 3, true, Leave::Click, IDC_AREA_X2},
            {IDC_AREA_X2, -4, true, Leave::Click, IDC_AREA_END_HEIGHT},
            {IDC_AREA_END_HEIGHT, 0.5, true, Leave::Click, IDC_AREA_START_HEIGHT, "9999"},
            {IDC_AREA_START_HEIGHT, -0.75, true, Leave::Click, IDC_AREA_Y2},
            {IDC_AREA_Y2, -5, true, Leave::Press, IDC_AREA_FIT}},
           IDC_AREA_X2}},
         AreaCorners(IDC_AREA_X1, IDC_AREA_X2, IDC_AREA_Y1, IDC_AREA_Y2, IDC_AREA_END_HEIGHT,
                     IDC_AREA_START_HEIGHT)},
        {"surfacing",
         {IDC_NEWPROC_SURFACING},
         {{IDC_SURF_AREA_SPECIFIED,
           {IDC_SURF_AREA_SPECIFIED},
           {{IDC_AREA_X1, 1, true, Leave::Tab, IDC_AREA_Y1},
            {IDC_AREA_Y1, 1.5, true, Leave::Click, IDC_SURF_DEPTH},
            {IDC_SURF_DEPTH, 0.25, true, Leave::Click, IDC_AREA_X2},
            {IDC_AREA_X2, -2, true, Leave::Click, IDC_AREA_Y2},
            {IDC_AREA_Y2, -2.5, true, Leave::Press, IDC_AREA_FIT}},
           IDC_AREA_Y1}},
         [](CCutProc* process, const TypedValues& v) {
             EXPECT_NEAR(v.at(IDC_AREA_X1), process->m_corner1.x, kTyped);
             EXPECT_NEAR(v.at(IDC_AREA_Y1), process->m_corner1.y, kTyped);
             EXPECT_NEAR(v.at(IDC_AREA_X2), process->m_corner2.x, kTyped);
             EXPECT_NEAR(v.at(IDC_AREA_Y2), process->m_corner2.y, kTyped);
             EXPECT_NEAR(-v.at(IDC_SURF_DEPTH), process->m_corner1.z, kTyped) << "the depth";
         }},
        {"finishing",
         {IDC_NEWPROC_FINISHING},
         {{IDC_CUT_AREA_PARTIAL,
           {IDC_CUT_AREA_PARTIAL},
           {{IDC_AREA_Y2, -3, true, Leave::Click, IDC_AREA_X1},
            {IDC_AREA_X1, 4, true, Leave::Click, IDC_AREA_END_HEIGHT},
            {IDC_AREA_END_HEIGHT, 1, true, Leave::Tab, 0},
            {IDC_AREA_X2, -1, true, Leave::Click, IDC_AREA_Y1},
            {IDC_AREA_Y1, 1, true, Leave::Click, IDC_AREA_START_HEIGHT},
            {IDC_AREA_START_HEIGHT, -0.5, true, Leave::Press, IDC_AREA_FIT}},
           IDC_AREA_Y2}},
         AreaCorners(IDC_AREA_X1, IDC_AREA_X2, IDC_AREA_Y1, IDC_AREA_Y2, IDC_AREA_END_HEIGHT,
                     IDC_AREA_START_HEIGHT)},
    };
    RunTyped(*run, runs);

    // The finishing process's (the current one's) "Cutting Area" dialog, the
    // same way.
    RunTypedDialogs(*run, {{"cutting area",
                            ID_SET_CUTTING_AREA,
                            {IDC_CUT_AREA_PARTIAL,
                             {},
                             {{IDC_AREA_X2, -1, true, Leave::Tab, IDC_AREA_Y2},
                              {IDC_AREA_Y2, -1.5, true, Leave::Click, IDC_AREA_START_HEIGHT},
                              {IDC_AREA_START_HEIGHT, -0.25, true, Leave::Click, IDC_AREA_X1},
                              {IDC_AREA_X1, 0.5, true, Leave::Press, IDC_AREA_FIT}},
                             IDC_AREA_X2},
                            [](CCutProc* process, const TypedValues& v) {
                                EXPECT_NEAR(v.at(IDC_AREA_X1), process->m_corner1.x, kTyped);
                                EXPECT_NEAR(v.at(IDC_AREA_X2), process->m_corner2.x, kTyped);
                                EXPECT_NEAR(v.at(IDC_AREA_Y2), process->m_corner2.y, kTyped);
                                EXPECT_NEAR(v.at(IDC_AREA_START_HEIGHT), process->m_corner2.z, kTyped);
                            }}});
}

// A sheet's page with fields: typed and left, then shown again after a
// click on another tab and back (the page writes its stored values into
// its fields when it is shown), then the sheet closed with OK (check) or
// Cancel.
struct SheetTyping {
    const char* name;
    int command;
    int mark;  // a control of the first page
    int tab;
    TypedPage page;
    int otherTab;
    std::function<void(const TypedValues&)> check;  // after OK; none: Cancel
    std::vector<std::string> messages;              // after OK, each answered with OK
};

TEST_F(RealInput, ValuesTypedIntoTheSheetsPagesAreTaken) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    CDivPart* part = run->Part();
    const SheetTyping sheets[] = {
        {"modeling_form",
         ID_SET_MODELING_FORM,
         IDC_FRAME_MARGIN_LEFT,
         0,
         {IDC_FRAME_MARGIN_LEFT,
          {IDC_FRAME_MANUAL},
          {{IDC_FRAME_MARGIN_LEFT, 1, true, Leave::Tab, IDC_FRAME_MARGIN_RIGHT},
           {IDC_FRAME_MARGIN_RIGHT, 2, true, Leave::Click, IDC_FRAME_MARGIN_FRONT},
           {IDC_FRAME_MARGIN_FRONT, 1.5, true, Leave::Click, IDC_FRAME_MARGIN_REAR},
           {IDC_FRAME_MARGIN_REAR, 0.5, true, Leave::Tab, 0}}},
         1,
         [part](const TypedValues& v) {
             EXPECT_NEAR(v.at(IDC_FRAME_MARGIN_LEFT), part->m_margins[FRAME_MARGIN_LEFT], kTyped);
             EXPECT_NEAR(v.at(IDC_FRAME_MARGIN_RIGHT), part->m_margins[FRAME_MARGIN_RIGHT], kTyped);
             EXPECT_NEAR(v.at(IDC_FRAME_MARGIN_FRONT), part->m_margins[FRAME_MARGIN_FRONT], kTyped);
             EXPECT_NEAR(v.at(IDC_FRAME_MARGIN_REAR), part->m_margins[FRAME_MARGIN_REAR], kTyped);
         },
         {"processes changed"}},
        {"model", ID_SET_MODEL, IDC_MODEL_SIZE_X, 0, {IDC_MODEL_SIZE_X, {}, {{IDC_MODEL_SIZE_X, 10, true, Leave::Tab, 0}}}, 1, nullptr},
        {"cutting_position",
         ID_SET_CUTTING_POSITION,
         IDC_CUTPOS_PROCESS,
         1,
         {IDC_CUTPOS_DEPTH,
          {},
          {{IDC_CUTPOS_DEPTH, 0.5, true, Leave::Click, IDC_CUTPOS_TOOL_UP},
           {IDC_CUTPOS_TOOL_UP, 1, true, Leave::Tab, 0}}},
         0,
         nullptr},
    };
    for (const SheetTyping& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        TypedValues values;
        DialogScript script;
        script.Expect(sheet.name, sheet.mark, [&](wxDialog* d) {
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            if (sheet.tab != 0) {
                ClickAtScreen(TabCentre(book, sheet.tab));
                ASSERT_TRUE(ShowsPage(book, sheet.tab));
            }
            for (int button : sheet.page.first)
                ClickOn(Shown(d, button));
            TypeThePage(d, sheet.page, values);
            EXPECT_FALSE(SaveScreenshot(d, std::string("typed_") + sheet.name).empty());
            ClickAtScreen(TabCentre(book, sheet.otherTab));
            EXPECT_TRUE(ShowsPage(book, sheet.otherTab)) << "the other tab";
            ClickAtScreen(TabCentre(book, sheet.tab));
            EXPECT_TRUE(ShowsPage(book, sheet.tab)) << "back";
            for (const auto& typed : values) {
                auto* field = dynamic_cast<wxTextCtrl*>(Shown(d, typed.first));
                ASSERT_NE(nullptr, field);
                EXPECT_EQ(CPropertyPageDlg::FormatTrimmed(typed.second, 2), TextOf(field))
                    << "field " << typed.first << " shown again";
            }
            ClickOn(d->FindWindow(sheet.check ? IDOK : IDCANCEL));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "the sheet closed";
        });
        for (const std::string& message : sheet.messages)
            script.Expect(message, wxID_OK, [](wxDialog* box) {
                ClickOn(box->FindWindow(wxID_OK));
                EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
            });
        std::vector<std::string> expected{sheet.name};
        expected.insert(expected.end(), sheet.messages.begin(), sheet.messages.end());
        EXPECT_EQ(expected, script.Run([&] { run->ChooseMenu(sheet.command); }));
        if (sheet.check)
            sheet.check(values);
    }
}

// --- The same on a rotary machine -----------------------------------------

// The rotary machine of the samples with the turned part (ShaftStl) open;
// messages recorded.
class RotaryRealInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new RoadWorld();
        run->SetUpWorld(false);
        run->Start();
        if (!run->frame)
            return;
        run->SetUpRotaryMachine(KV4_SAMPLES_DIR);
        run->OpenShaft();
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            FAIL() << "run under xvfb-run: the program needs a display";
        ASSERT_TRUE(run && run->frame && run->Part()) << "the program did not start with the turned part";
        ASSERT_EQ(1, run->Doc().GetProject()->GetModel()->GetRotaryMode());
        g_recorded = run->sink.get();
        g_recorded->Clear();
    }
    void TearDown() override { g_recorded = nullptr; }
    static RoadWorld* run;
};

RoadWorld* RotaryRealInput::run = nullptr;

TEST_F(RotaryRealInput, ValuesTypedIntoTheWizardsPagesReachTheProcess) {
    const std::vector<WizardRun> runs = {
        {"indexed_drilling",
         {IDC_NEWPROC_INDEXED, IDC_NEWPROC_DRILLING},
         {{IDC_INDEX_HEIGHT, {}, {{IDC_INDEX_HEIGHT, 1, true, Leave::Click, IDC_INDEX_ANGLE}}},
          {IDC_DRILL_NEW,
           {IDC_DRILL_NEW},
           {{IDC_DRILL_X, 10, false, Leave::Tab, IDC_DRILL_Y},
            {IDC_DRILL_Y, 0, false, Leave::Tab, IDC_DRILL_Z},
            {IDC_DRILL_Z, 12, false, Leave::Tab, IDC_DRILL_DEPTH},
            {IDC_DRILL_DEPTH, 4, false, Leave::Press, IDC_DRILL_NEW},
            {IDC_DRILL_X, 30, false, Leave::Click, IDC_DRILL_Y},
            {IDC_DRILL_Y, 3, false, Leave::Click, IDC_DRILL_Z},
            {IDC_DRILL_Z, 11, false, Leave::Click, IDC_DRILL_DEPTH},
            {IDC_DRILL_DEPTH, 2.5, false, Leave::Press, IDC_AREA_FIT}},
           IDC_DRILL_X},
          {IDC_CUTPARAM_CUT_IN, {}, {{IDC_CUTPARAM_CUT_IN, 1.5, false, Leave::Tab, 0}}}},
         [](CCutProc* process, const TypedValues& v) {
             auto* drill = dynamic_cast<CDrillProc*>(process);
             ASSERT_NE(nullptr, drill);
             EXPECT_EQ(0, drill->m_cylindrical);
             // The field shows the height over the axis; the process keeps
             // it over the part's largest radius.
             EXPECT_NEAR(v.at(IDC_INDEX_HEIGHT) - kShaftRadius, drill->m_toolUpHeight, kTyped);
             EXPECT_NEAR(1.5, drill->m_cutParam.cutIn, kTyped);
             ASSERT_EQ(2, drill->m_holes.GetSize());
             EXPECT_NEAR(10, drill->m_holes[0].position.x, kTyped);
             EXPECT_NEAR(12, drill->m_holes[0].position.z, kTyped);
             EXPECT_NEAR(4, drill->m_holes[0].depth, kTyped);
             EXPECT_NEAR(30, drill->m_holes[1].position.x, kTyped);
             EXPECT_NEAR(3, drill->m_holes[1].position.y, kTyped);
             EXPECT_NEAR(11, drill->m_holes[1].position.z, kTyped);
             EXPECT_NEAR(2.5, drill->m_holes[1].depth, kTyped);
         }},
        {"cylindrical_roughing",
         {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_ROUGHING},
         {{IDC_CYL_PARTIAL,
           {IDC_CYL_PARTIAL},
           {{IDC_CYL_X_LEFT, 10, true, Leave::Click, IDC_CYL_START_ANGLE, "-9999"},
            {IDC_CYL_START_ANGLE, 30, false, Leave::Tab, 0},
            {IDC_CYL_END_ANGLE, 180, false, Leave::Click, IDC_CYL_X_RIGHT},
            {IDC_CYL_X_RIGHT, -5, true, Leave::Click, IDC_CYL_END_HEIGHT},
            {IDC_CYL_END_HEIGHT, 4, false, Leave::Click, IDC_CYL_START_HEIGHT},
            {IDC_CYL_START_HEIGHT, -1, true, Leave::Press, IDC_AREA_FIT}},
           IDC_CYL_X_LEFT}},
         AreaCorners(IDC_CYL_X_LEFT, IDC_CYL_X_RIGHT, IDC_CYL_START_ANGLE, IDC_CYL_END_ANGLE, IDC_CYL_END_HEIGHT,
                 IDC_CYL_START_HEIGHT)},
        {"cylindrical_finishing",
         {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_FINISHING},
         {{IDC_CYL_PARTIAL,
           {IDC_CYL_PARTIAL},
           {{IDC_CYL_END_ANGLE, 300, false, Leave::Click, IDC_CYL_X_LEFT},
            {IDC_CYL_X_LEFT, 5, true, Leave::Tab, 0},
            {IDC_CYL_X_RIGHT, -10, true, Leave::Click, IDC_CYL_START_ANGLE},
            {IDC_CYL_START_ANGLE, 45, false, Leave::Click, IDC_CYL_START_HEIGHT},
            {IDC_CYL_START_HEIGHT, -2, true, Leave::Click, IDC_CYL_END_HEIGHT},
            {IDC_CYL_END_HEIGHT, 6, false, Leave::Press, IDC_AREA_FIT}},
           IDC_CYL_END_ANGLE}},
         AreaCorners(IDC_CYL_X_LEFT, IDC_CYL_X_RIGHT, IDC_CYL_START_ANGLE, IDC_CYL_END_ANGLE, IDC_CYL_END_HEIGHT,
                     IDC_CYL_START_HEIGHT)},
        {"cylindrical_surfacing",
         {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_SURFACING},
         {{IDC_SURF_AREA_SPECIFIED,
           {IDC_SURF_AREA_SPECIFIED},
           {{IDC_CYL_X_RIGHT, -3, true, Leave::Click, IDC_CYL_END_HEIGHT},
            {IDC_CYL_END_HEIGHT, -1, true, Leave::Click, IDC_CYL_X_LEFT},
            {IDC_CYL_X_LEFT, 2, true, Leave::Click, IDC_CYL_START_HEIGHT},
            {IDC_CYL_START_HEIGHT, -0.5, true, Leave::Press, IDC_AREA_FIT}},
           IDC_CYL_X_RIGHT}},
         AreaCorners(IDC_CYL_X_LEFT, IDC_CYL_X_RIGHT, 0, 0, IDC_CYL_END_HEIGHT, IDC_CYL_START_HEIGHT)},
        {"indexed_surfacing",
         {IDC_NEWPROC_INDEXED, IDC_NEWPROC_SURFACING},
         {{IDC_SURF_AREA_SPECIFIED,
           {IDC_SURF_AREA_SPECIFIED},
           {{IDC_SURF_INDEX_END, -1, true, Leave::Click, IDC_AREA_X1},
            {IDC_AREA_X1, 3, true, Leave::Tab, IDC_AREA_Y1},
            {IDC_AREA_Y1, 2, true, Leave::Click, IDC_AREA_X2},
            {IDC_AREA_X2, -4, true, Leave::Click, IDC_SURF_INDEX_START},
            {IDC_SURF_INDEX_START, -0.5, true, Leave::Click, IDC_AREA_Y2},
            {IDC_AREA_Y2, -1, true, Leave::Press, IDC_AREA_FIT}},
           IDC_AREA_X1}},
         AreaCorners(IDC_AREA_X1, IDC_AREA_X2, IDC_AREA_Y1, IDC_AREA_Y2, IDC_SURF_INDEX_END, IDC_SURF_INDEX_START)},
    };
    const std::vector<CCutProc*> made = RunTyped(*run, runs);
    ASSERT_EQ(runs.size(), made.size());
    ASSERT_TRUE(made[0] && made[1]) << "the drilling and the cylindrical roughing";

    // The cutting data of both, as written.
    run->ChooseMenu(ID_SET_CREATE_TOOL_PATH);
    run->Settle();
    std::map<std::string, std::string> written;  // the file's name, its bytes
    {
        DialogScript script;
        script.Expect("tool-up height", IDC_CUTPOS_TOOL_UP_ROTARY, [](wxDialog* d) {
            ClickButton(d->FindWindow(IDOK));
        });
        script.Expect("cut", IDC_CUT_TOFILE, [](wxDialog* d) {
            SetCheck(Shown(d, IDC_CUT_TOFILE), true);
            ClickButton(d->FindWindow(IDOK));
        });
        std::vector<std::string> files;
        const std::string folder = run->dir.File("cut");
        std::filesystem::create_directories(folder);
        for (size_t i = 0; i < made.size(); ++i)
            script.Expect("output file", IDC_OUTPUTFILE_PATH, [&files, folder](wxDialog* d) {
                auto* path = dynamic_cast<wxTextCtrl*>(Shown(d, IDC_OUTPUTFILE_PATH));
                ASSERT_NE(nullptr, path);
                const std::string name = std::filesystem::path(path->GetValue().utf8_string()).filename().string();
                path->SetValue(wxString::FromUTF8((folder + "/" + name).c_str()));
                files.push_back(name);
                ClickButton(d->FindWindow(IDOK));
            });
        script.Run([&] { run->ChooseMenu(ID_FILE_CUT); });
        for (const std::string& name : files)
            written[name] = FileBytes(folder + "/" + name);
    }
    auto fileOf = [&](const CCutProc* process) {
        for (const auto& file : written)
            if (file.first.find(process->m_name) == 0)
                return file.second;
        return std::string();
    };
    {
        SCOPED_TRACE("indexed drilling");
        auto* drill = dynamic_cast<CDrillProc*>(made[0]);
        ASSERT_NE(nullptr, drill);
        const std::string bytes = fileOf(drill);
        ASSERT_FALSE(bytes.empty()) << "no cutting data";
        ExpectHolesDrilled(IndexedMoves(bytes, 100.0), drill->m_holes, drill->m_cutParam.cutIn);
    }
    {
        // Cut around the axis only within the range typed.
        SCOPED_TRACE("cylindrical roughing");
        const CCutProc* rough = made[1];
        const std::string bytes = fileOf(rough);
        const size_t rotaryMode = bytes.find("!ZEY0;");
        ASSERT_NE(std::string::npos, rotaryMode) << "no cutting around the axis";
        const std::vector<RotaryMove> moves = RotaryMoves(bytes.substr(rotaryMode), 100.0);
        ASSERT_FALSE(moves.empty());
        // The moves that cut: below the height the tool goes up to between
        // passes.
        const double tol = 0.011;
        double top = -1e9;
        for (const RotaryMove& move : moves)
            top = std::max(top, move.z);
        double minTurn = 1e9, maxTurn = -1e9, minX = 1e9, maxX = -1e9;
        for (const RotaryMove& move : moves) {
            if (move.z > top - 1.0)
                continue;
            minTurn = std::min(minTurn, move.turn);
            maxTurn = std::max(maxTurn, move.turn);
            minX = std::min(minX, move.x);
            maxX = std::max(maxX, move.x);
        }
        EXPECT_NEAR(rough->m_corner1.y, minTurn, 1e-3) << "start angle";
        EXPECT_NEAR(rough->m_corner2.y, maxTurn, 1e-3) << "end angle";
        EXPECT_NEAR(rough->m_corner1.x, minX, tol) << "X left";
        EXPECT_NEAR(rough->m_corner2.x, maxX, tol) << "X right";
    }

    // The indexed surfacing process (the current one): its area dialog and
    // its indexed cutting-side dialog.
    RunTypedDialogs(*run, {{"indexed surfacing area",
                            ID_SET_CUTTING_AREA,
                            {IDC_SURF_INDEX_END,
                             {},
                             {{IDC_SURF_INDEX_END, -0.5, true, Leave::Click, IDC_AREA_X2},
                              {IDC_AREA_X2, -1, true, Leave::Tab, IDC_AREA_Y2},
                              {IDC_AREA_Y2, -1, true, Leave::Press, IDC_AREA_FIT}},
                             IDC_AREA_X2},
                            [](CCutProc* process, const TypedValues& v) {
                                EXPECT_NEAR(v.at(IDC_SURF_INDEX_END), process->m_corner1.z, kTyped);
                                EXPECT_NEAR(v.at(IDC_AREA_X2), process->m_corner2.x, kTyped);
                                EXPECT_NEAR(v.at(IDC_AREA_Y2), process->m_corner2.y, kTyped);
                            }},
                           {"indexed cutting side",
                            ID_SET_CUTTING_SURFACE,
                            {IDC_INDEX_HEIGHT, {}, {{IDC_INDEX_HEIGHT, 2, true, Leave::Click, IDC_INDEX_ANGLE}}},
                            [](CCutProc* process, const TypedValues& v) {
                                EXPECT_NEAR(v.at(IDC_INDEX_HEIGHT) - kShaftRadius, process->m_toolUpHeight, kTyped);
                            }}});
    for (const auto& shown : run->sink->Messages())
        ADD_FAILURE() << "message " << shown.request.id << ": " << shown.request.text;
}

// Alt+N on the cylindrical area page, whose "End angle" marks an N too,
// presses Next: the field being typed is taken and the path-type page
// follows.
TEST_F(RotaryRealInput, AltNPressesNextOnThePageWithAnEndAngle) {
    const int processes = run->Part()->GetProcesses()->GetSize();
    DialogScript script;
    script.Expect("new process", IDC_NEWPROC_CYLINDRICAL, [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        ClickOn(Shown(wizard, IDC_NEWPROC_CYLINDRICAL));
        ClickOn(Shown(wizard, IDC_NEWPROC_ROUGHING));
        for (int step = 0; step < 4 && !Shown(wizard, IDC_CYL_PARTIAL); ++step) {
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            RunUntil([&] { return book->GetSelection() != shown; }, kWait);
        }
        ASSERT_NE(nullptr, Shown(wizard, IDC_CYL_PARTIAL));
        ClickOn(Shown(wizard, IDC_CYL_PARTIAL));
        auto* endAngle = dynamic_cast<wxTextCtrl*>(Shown(wizard, IDC_CYL_END_ANGLE));
        ASSERT_NE(nullptr, endAngle);
        TypeInto(endAngle, "270");
        const int areaPage = book->GetSelection();
        PointerAway();
        PressKey('n', wxMOD_ALT);
        EXPECT_TRUE(RunUntil([&] { return book->GetSelection() != areaPage && Shown(wizard, IDC_PATH_SCAN); }, kWait))
            << "Alt+N did not press Next";
        // Back on the area page the value typed is there.
        ClickOn(wizard->FindWindow(ID_WIZBACK));
        EXPECT_TRUE(RunUntil([&] { return book->GetSelection() == areaPage; }, kWait)) << "Back";
        EXPECT_EQ("270", TextOf(endAngle));
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Esc";
    });
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] { run->ChooseMenu(ID_SET_NEW_PROCESS); }));
    EXPECT_EQ(processes, run->Part()->GetProcesses()->GetSize());
}

// The windows a user opens again and again, with a control of their first
// page that tells them apart.
struct ReopenCase {
    const char* name;
    int command;
    int mark;
};
const ReopenCase kReopened[] = {
    {"new process", ID_SET_NEW_PROCESS, IDC_NEWPROC_FINISHING},
    {"model", ID_SET_MODEL, IDC_MODEL_SIZE_X},
    {"modeling_form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT},
    {"cutting_position", ID_SET_CUTTING_POSITION, IDC_CUTPOS_PROCESS},
};

// A message box of the program, answered with a click on OK.
void ShowAndAnswerAMessage() {
    DialogScript script;
    script.Expect("message", wxID_OK, [](wxDialog* box) {
        ClickOn(box->FindWindow(wxID_OK));
        EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
    });
    script.Run([] {
        MessageRequest request;
        request.text = "A message between two windows";
        request.type = MB_OK | MB_ICONINFORMATION;
        CurrentMessageSink().Show(request);
    });
}

// Each window opened five times, a message box in between, over a main
// window of its own size and over a maximised one: the same size every
// time, centred over the main window.
TEST_F(RealInput, WindowsOpenAtOneSizeCentredEveryTime) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised main window" : "main window of its own size");
        run->frame->Maximize(maximised);
        ASSERT_TRUE(RunUntil(
            [&] {
                return run->frame->IsMaximized() == maximised &&
                       WxOuterRect(run->frame).GetSize() == run->frame->GetSize();
            },
            kWait));
        run->Settle();
        for (const ReopenCase& c : kReopened) {
            SCOPED_TRACE(c.name);
            wxSize first;
            for (int time = 0; time < 5; ++time) {
                DialogScript script;
                script.Expect(c.name, c.mark, [&](wxDialog* d) {
                    ExpectCentredOver(run->frame, d, c.name);
                    const wxSize size = WxOuterRect(d).GetSize();
                    if (time == 0)
                        first = size;
                    EXPECT_EQ(first, size) << "open " << time + 1;
                    PressKey(WXK_ESCAPE);
                    EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Esc";
                });
                EXPECT_EQ(std::vector<std::string>{c.name}, script.Run([&] {
                    run->ChooseMenu(c.command);
                    RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
                }));
                ShowAndAnswerAMessage();
            }
        }
    }
    run->frame->Maximize(false);
    RunUntil([] { return !run->frame->IsMaximized(); }, kWait);
}


// Every shown control of a window lies whole inside the client area of its
// parent and of the window as the window manager framed it, on the screen:
// a row cut off at the bottom of a page shows here. Faults name the window,
// the page and the control.
void ExpectControlsWhole(wxTopLevelWindow* top, const std::string& window, const std::string& page) {
    ASSERT_TRUE(WaitManaged(top)) << window;
    const wxRect outer = WxOuterRect(top);
    const wxRect client(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_TRUE(outer.Contains(client)) << window << ": client area outside the frame";
    EXPECT_TRUE(screen.Contains(outer)) << window << " stands partly off the screen";
    const wxRect visible = client.Intersect(screen);
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        const wxRect inside =
            parent == top ? visible
                          : wxRect(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize()).Intersect(visible);
        for (wxWindow* child : parent->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShownOnScreen())
                continue;
            const wxRect r(child->GetScreenPosition(), child->GetSize());
            EXPECT_TRUE(inside.Contains(r))
                << window << ", page \"" << page << "\": control " << child->GetId() << " \""
                << child->GetLabel().utf8_string() << "\" at (" << r.x - client.x << ", " << r.y - client.y << ") "
                << r.width << "x" << r.height << " not whole in the visible client area ("
                << inside.x - client.x << ", " << inside.y - client.y << ") " << inside.width << "x" << inside.height;
            // A button's text and picture side by side within it.
            if (auto* button = dynamic_cast<wxAnyButton*>(child)) {
                const wxString text = wxControl::RemoveMnemonics(button->GetLabel());
                const wxBitmap picture = button->GetBitmap();
                const int needed = (text.empty() ? 0 : button->GetTextExtent(text).x) +
                                   (picture.IsOk() ? picture.GetWidth() : 0);
                EXPECT_LE(needed, button->GetClientSize().x)
                    << window << ", page \"" << page << "\": button " << child->GetId() << " \""
                    << text.utf8_string() << "\" cuts its text or picture";
            }
            walk(child);
        }
    };
    walk(top);
}

std::string PageName(wxBookCtrlBase* book) {
    const int page = book->GetSelection();
    const std::string text = book->GetPageText(size_t(page)).utf8_string();
    return text.empty() ? std::to_string(page + 1) : text;
}

// The New Process wizard of the kind (its type page's radios) walked by
// clicks on Next to the name page, every page checked; the pages that show
// a mark saved as screenshots named after it. Holes are added on the
// drilling page so that Next goes on. Ends with Cancel.
void WalkTheWizard(RunningApp& run, const std::string& name, const std::vector<int>& kind,
                   const std::map<int, std::string>& shots) {
    SCOPED_TRACE(name);
    DialogScript script;
    script.Expect("new process", kind.front(), [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        for (int radio : kind)
            ClickOn(Shown(wizard, radio));
        for (int page = 0; page < 16; ++page) {
            ASSERT_TRUE(ShowsPage(book, book->GetSelection())) << "page " << page + 1;
            ExpectControlsWhole(wizard, "the New Process wizard (" + name + ")", std::to_string(page + 1));
            for (const auto& shot : shots)
                if (Shown(wizard, shot.first))
                    EXPECT_FALSE(SaveScreenshot(wizard, shot.second).empty());
            if (Shown(wizard, ID_WIZFINISH))
                break;
            if (wxWindow* add = Shown(wizard, IDC_DRILL_NEW)) {
                ClickOn(add);
                EXPECT_TRUE(RunUntil([&] { return Shown(wizard, IDC_DRILL_X)->IsEnabled(); }, kWait)) << "a hole";
            }
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            ASSERT_TRUE(RunUntil([&] { return book->GetSelection() != shown; }, kWait)) << "Next on page " << page + 1;
        }
        EXPECT_NE(nullptr, Shown(wizard, ID_WIZFINISH)) << "the name page";
        ClickOn(wizard->FindWindow(IDCANCEL));
        EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Cancel";
    });
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] {
        run.ChooseMenu(ID_SET_NEW_PROCESS);
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
}

// The Model sheet, the Modeling Form and the Cutting-position Setup, every
// page shown by a click on its tab and checked; each page saved as a
// screenshot named after shots, the sheet and the page.
void WalkTheSheets(RunningApp& run, const std::string& shots) {
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        DialogScript script;
        script.Expect(sheet.name, sheet.mark, [&](wxDialog* d) {
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            for (int page = 0; page < int(book->GetPageCount()); ++page) {
                if (page > 0) {
                    const wxPoint tab = TabCentre(book, page);
                    ASSERT_NE(-1, tab.x) << "no tab " << page;
                    ClickAtScreen(tab);
                    ASSERT_TRUE(ShowsPage(book, page)) << "click on tab " << page;
                }
                ASSERT_TRUE(ShowsPage(book, page));
                ExpectControlsWhole(d, sheet.name, PageName(book));
                EXPECT_FALSE(
                    SaveScreenshot(d, shots + sheet.name + "_" + std::to_string(page + 1)).empty());
            }
            ClickOn(d->FindWindow(IDCANCEL));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Cancel";
        });
        EXPECT_EQ(std::vector<std::string>{sheet.name}, script.Run([&] {
            run.ChooseMenu(sheet.command);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        }));
    }
}

// The New Process wizard for drilling, whose cutting-parameter page has the
// dwell at the hole's bottom as its seventh row, and the three sheets, every
// page shown by a click on its tab: every control whole in the window as
// framed.
TEST_F(RealInput, EveryRowOfEveryPageStandsWholeInItsWindow) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    WalkTheWizard(*run, "drilling", {IDC_NEWPROC_DRILLING}, {{IDC_CUTPARAM_STAY, "whole_drilling_dwell"}});
    WalkTheWizard(*run, "finishing", {IDC_NEWPROC_FINISHING}, {});
    WalkTheSheets(*run, "whole_");
}

// The cylindrical roughing and finishing pages of the wizard on the rotary
// machine: the End Height row and the circumscribed radius's button whole.
TEST_F(RotaryRealInput, EveryRowOfTheCylindricalPagesStandsWhole) {
    WalkTheWizard(*run, "cylindrical_roughing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_ROUGHING},
                  {{IDC_CYL_PARTIAL, "whole_cylindrical_roughing_area"}});
    WalkTheWizard(*run, "cylindrical_finishing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_FINISHING},
                  {{IDC_CYL_PARTIAL, "whole_cylindrical_finishing_area"}});
    WalkTheWizard(*run, "cylindrical_surfacing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_SURFACING},
                  {{IDC_CYL_RADIUS, "whole_cylindrical_surfacing_area"}});
}


// The same in German, whose texts are the longest: the program started with
// the German bundle beside it, on the flat machine with a finishing process
// (the cutting position can then be set) and on the rotary machine with the
// turned part.
class GermanRealInput : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            FAIL() << "run under xvfb-run: the program needs a display";
        run.SetUpWorld(false);
        run.UseLanguage(std::string(KV4_LANG_DIR) + "/de");
        run.Start();
        ASSERT_TRUE(run.frame) << "the program did not start";
        if (GetParam()) {
            run.SetUpRotaryMachine(KV4_SAMPLES_DIR);
            run.OpenShaft();
            ASSERT_NE(nullptr, run.Part()) << "the turned part";
            return;
        }
        run.OpenSampleWithProcess();
        ASSERT_NE(nullptr, run.Part()) << "the sample model";
    }
    RoadWorld run;
};

TEST_P(GermanRealInput, EveryRowOfEveryPageStandsWholeInItsWindow) {
    if (GetParam()) {
        WalkTheWizard(run, "de_cylindrical_roughing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_ROUGHING},
                      {{IDC_CYL_PARTIAL, "whole_de_cylindrical_roughing_area"}});
        WalkTheWizard(run, "de_cylindrical_finishing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_FINISHING},
                      {{IDC_CYL_PARTIAL, "whole_de_cylindrical_finishing_area"}});
        WalkTheWizard(run, "de_cylindrical_surfacing", {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_SURFACING},
                      {{IDC_CYL_RADIUS, "whole_de_cylindrical_surfacing_area"}});
        return;
    }
    WalkTheWizard(run, "de_drilling", {IDC_NEWPROC_DRILLING}, {{IDC_CUTPARAM_STAY, "whole_de_drilling_dwell"}});
    WalkTheSheets(run, "whole_de_");
}

INSTANTIATE_TEST_SUITE_P(FlatAndRotary, GermanRealInput, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Rotary" : "Flat"; });

}  // namespace
