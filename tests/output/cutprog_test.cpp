// The output progress dialog's stops, driven like an operator: every wait
// pumps messages, and the pump presses Continue or Cancel from a script
// while recording which stop the dialog was at. Also the Cut dialog's
// printer fields and the bitmap list under it.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "ui/BmpListCtrl.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "output/CutDlg.h"
#include "output/CutProgDlg.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"

namespace {

// Runs the output progress dialog and the Cut dialog on a headless backend and checks where they
// stop, what they show and what they return. A test creates the dialog, hands it process rows,
// installs an Operator and then calls RunOutput, which waits for the start, begins the enabled
// rows in order and waits for the end. Those waits block inside the dialog, so the buttons are
// pressed from a hook that the message pump calls. The pump hook and the sound player are shared
// beyond one test, so what a test installs there has to be taken out again.
CutProgItem Item(const char* name, int surface, const char* tool, int enabled = 1) {
    CutProgItem item;
    item.name = name;
    item.surface = surface;
    item.toolName = tool;
    item.enabled = enabled;
    item.hasTool = 1;
    item.tool.name = tool;
    // The message area tests read these back as text: type 1 appears as "Square" and material 2 as
    // "Cemented Carbide". Changing them changes the expected lines there.
    item.tool.type = 1;
    item.tool.material = 2;
    item.tool.diameter = 6.0;
    return item;
}

// Answers the waits of the dialog: each pump while a stop waits takes the
// next answer (IDOK Continue, IDCANCEL Cancel) and records the state.
class Operator {
public:
    // Needs a created dialog, because the hook reaches the buttons through its host. The answers
    // are copied into a queue, one entry for each stop before the final wait.
    Operator(CCutProgDlg& dlg, const std::vector<int>& answers)
        : m_dlg(dlg), m_answers(answers.begin(), answers.end()) {
        // The hook and the player below both capture this object, so it must outlive their use;
        // the destructor takes them out.
        DefaultHeadlessBackend().SetPumpHook([this] { OnPump(); });
        m_previousSound = SetCutSoundPlayer([this](const std::string& file) {
            sounds.push_back(file);
            return playable;
        });
    }
    // Tests declare the operator after the dialog, so this runs first and the hook cannot fire on
    // a dialog that is gone. The player goes back to the one found, but the hook is simply
    // cleared, so operators do not nest.
    ~Operator() {
        DefaultHeadlessBackend().SetPumpHook(nullptr);
        SetCutSoundPlayer(m_previousSound);
    }

    std::vector<int> stops;  // dialog state at each answered wait
    std::vector<std::string> sounds;
    // Read at each call of the player, so a test may change it after construction, as long as it
    // does so before the output runs.
    int playable = 1;  // what the player answers
    // Counts final waits ended with OK: 1 after a complete output, 0 after a cancelled one.
    int endPressed = 0;

private:
    // Runs on pumps in general, not just at stops, so it first filters out those without a host,
    // without a wait, or with a wait already answered. The final wait is recognised by the OK
    // button's label and is handled before the script, so it uses up no answer.
    void OnPump() {
        CHeadlessHost* host = HeadlessHostOf(m_dlg);
        // One answer per wait.
        if (!host || !m_dlg.IsWaiting() || m_dlg.GetWaitCount() == m_answered)
            return;
        // Stored before any click, so a pump that comes in during the click finds this wait
        // already answered and does not press twice.
        m_answered = m_dlg.GetWaitCount();
        if (host->GetText(IDOK) == "OK") {
            // The final wait: Cancel is disabled, so the first try presses it
            // (and fails); then OK.
            EXPECT_EQ(0, host->Click(IDCANCEL));
            // Esc asks to cancel, but only OK ends this wait.
            host->PressKey(VK_ESCAPE);
            // Shows that the Esc above was refused; without this check the click on OK would hide
            // a wait that Esc had already ended.
            EXPECT_EQ(1, m_dlg.IsWaiting());
            host->Click(IDOK);
            ++endPressed;
        } else if (!m_answers.empty()) {
            // The start wait is recorded as 0 when the dialog reports the cutting state there.
            // That applies to the first entry alone: a later wait in the cutting state would be
            // recorded as it is and break the expected sequence.
            stops.push_back(m_dlg.GetState() == CUTSTATE_CUTTING && stops.empty() ? 0 : m_dlg.GetState());
            int answer = m_answers.front();
            m_answers.pop_front();
            host->Click(answer);
        } else {
            // The script has run out, so this is a stop the test did not expect. Pressing Cancel
            // ends the wait; otherwise the dialog would go on pumping without an answer.
            ADD_FAILURE() << "unexpected stop in state " << m_dlg.GetState();
            host->Click(IDCANCEL);
        }
    }

    CCutProgDlg& m_dlg;
    std::deque<int> m_answers;
    CutSoundPlayer m_previousSound;
    // Wait count at the last answer. Starting from 0 works because the first wait must report a
    // different count to be answered.
    int m_answered = 0;
};

// A failedAt of -1 means either a complete output or a Cancel at the start, so result is needed to
// tell the two apart. Otherwise it is an index into the item list, counting disabled rows.
struct OutputRun {
    int result = 1;
    int failedAt = -1;
};

// The caller's loop of an output to the machine.
OutputRun RunOutput(CCutProgDlg& dlg, const std::vector<CutProgItem>& items) {
    OutputRun run;
    if (!dlg.WaitForStart()) {
        run.result = 0;
        return run;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // Disabled rows are skipped here, but the index passed on stays the position in the full
        // list. With A, B, disabled C and D, the dialog is given 0, 1 and 3.
        if (!items[i].enabled)
            continue;
        if (!dlg.BeginProcess(static_cast<int>(i))) {
            run.result = 0;
            run.failedAt = static_cast<int>(i);
            return run;
        }
        // Once BeginProcess returns, the process is being written and neither button may be
        // usable. Checking it here covers the tests that run through this loop.
        EXPECT_EQ(0, HeadlessHostOf(dlg)->IsControlEnabled(IDOK));
        EXPECT_EQ(0, HeadlessHostOf(dlg)->IsControlEnabled(IDCANCEL));
    }
    // Reached only when no stop was cancelled, which is why a cancelled run leaves the operator's
    // endPressed at 0.
    dlg.WaitForEnd();
    return run;
}

class CutProgDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both settings are filled in so that stops ask for a sound; the tests count those
        // requests through the replaced player.
        m_context.Settings().Beep = 1;
        m_context.Settings().BeepFile = "/sounds/stop.wav";
    }
    // Drops dialog scripts a test left queued, so they cannot answer a dialog of the next test.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // Declared before the scope that refers to it, so it is built first and destroyed last.
    CAppContext m_context;
    CAppContextScope m_scope{m_context};
};

TEST_F(CutProgDlgTest, StopsFollowSurfaceToolAndPauseRules) {
    struct Case {
        const char* what;
        int rotary, changer, pause;
        std::vector<int> stops;
    };
    // Processes: A (surface 1, tool T1), B (surface 2, T2), disabled C, D (surface 2, T2).
    const std::vector<Case> cases = {
        {"surface before tool, no pause before D",
         0,
         0,
         0,
         {0, CUTSTATE_SURFACE_CHANGE, CUTSTATE_TOOL_CHANGE}},
        {"pause only where no other stop",
         0,
         0,
         1,
         {0, CUTSTATE_SURFACE_CHANGE, CUTSTATE_TOOL_CHANGE, CUTSTATE_PAUSE}},
        {"rotary unit: no surface stop", 1, 0, 0, {0, CUTSTATE_TOOL_CHANGE}},
        {"tool changer: no tool stop", 0, 1, 0, {0, CUTSTATE_SURFACE_CHANGE}},
        {"rotary and changer with pause", 1, 1, 1, {0, CUTSTATE_PAUSE, CUTSTATE_PAUSE}},
    };
    // B differs from A in surface and tool, D matches B, and C is disabled. With no rotary unit,
    // no changer and pause on, B therefore gives two stops and D gives the pause. With both units
    // present B has no stop of its own, so B and D each give a pause. A never adds one, since the
    // start wait comes right before it.
    const std::vector<CutProgItem> items = {Item("A", 1, "T1"), Item("B", 2, "T2"), Item("C", 3, "T3", 0),
                                            Item("D", 2, "T2")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCutProgDlg dlg(105);
        ASSERT_EQ(1, dlg.Create(nullptr));
        dlg.SetProcesses(items);
        dlg.SetOptions(c.rotary, c.changer, c.pause);
        // Exactly as many Continue answers as expected stops: one stop too many fails in the
        // operator, one too few shows in the comparison of the lists.
        Operator op(dlg, std::vector<int>(c.stops.size(), IDOK));
        OutputRun run = RunOutput(dlg, items);
        EXPECT_EQ(1, run.result);
        EXPECT_EQ(c.stops, op.stops);
        EXPECT_EQ(1, op.endPressed);
        // A sound at every stop but the start.
        EXPECT_EQ(c.stops.size() - 1, op.sounds.size());
        dlg.Destroy();
    }
}

// A sound that cannot be played warns once per output and the output goes
// on to its end; the next output warns again.
TEST_F(CutProgDlgTest, UnplayableSoundWarnsOncePerOutputAndTheOutputCompletes) {
    const std::vector<CutProgItem> items = {Item("A", 1, "T1"), Item("B", 2, "T1"), Item("C", 3, "T1")};
    // Lives outside the loop, so it gathers the warnings of both outputs.
    RecordingMessageSink sink;
    // A new dialog is made for each output, so the single warning has to hold within one dialog's
    // run and come back with the next.
    for (int output = 0; output < 2; ++output) {
        SCOPED_TRACE(output);
        CCutProgDlg dlg(105);
        ASSERT_EQ(1, dlg.Create(nullptr));
        dlg.SetProcesses(items);
        dlg.SetOptions(0, 0, 0);
        // The start, then a surface change before B and before C.
        Operator op(dlg, std::vector<int>(3, IDOK));
        op.playable = 0;
        const OutputRun run = RunOutput(dlg, items);
        EXPECT_EQ(1, run.result);
        EXPECT_EQ(-1, run.failedAt);
        EXPECT_EQ(1, op.endPressed);
        EXPECT_EQ((std::vector<int>{0, CUTSTATE_SURFACE_CHANGE, CUTSTATE_SURFACE_CHANGE}), op.stops);
        EXPECT_EQ(2u, op.sounds.size()) << "every stop still tries its sound";
        dlg.Destroy();
        // One warning after the first output and two after the second, although two sounds failed
        // in each.
        EXPECT_EQ(std::vector<unsigned>(output + 1, IDS_SOUND_NOT_PLAYED), sink.Ids());
    }
    EXPECT_EQ("Can't play the sound file:\n/sounds/stop.wav", sink.Messages()[0].request.text);
}

TEST_F(CutProgDlgTest, CancelAtAnyStopEndsTheOutput) {
    // B changes both surface and tool, so it has two stops to cancel at. No options are set here:
    // the dialog's defaults must already stop for both.
    const std::vector<CutProgItem> items = {Item("A", 1, "T1"), Item("B", 2, "T2")};
    struct Case {
        std::vector<int> answers;
        int failedAt;
    };
    // Cancel at the start, at the surface change, at the tool change.
    const std::vector<Case> cases = {{{IDCANCEL}, -1}, {{IDOK, IDCANCEL}, 1}, {{IDOK, IDOK, IDCANCEL}, 1}};
    // The last two cases both fail at index 1, because the surface and the tool stop belong to the
    // same BeginProcess call for B. A Cancel at the start happens before any process and leaves
    // -1.
    for (const Case& c : cases) {
        CCutProgDlg dlg(105);
        ASSERT_EQ(1, dlg.Create(nullptr));
        dlg.SetProcesses(items);
        Operator op(dlg, c.answers);
        OutputRun run = RunOutput(dlg, items);
        EXPECT_EQ(0, run.result);
        EXPECT_EQ(c.failedAt, run.failedAt);
        EXPECT_EQ(0, op.endPressed);
        EXPECT_EQ(1, dlg.WasCancelled());
    }
}

TEST_F(CutProgDlgTest, ListShowsStopsBeforeTheProcessAndMarksTheCurrentStep) {
    // The disabled row gets no line in the list, yet it keeps its index, so B is begun as process
    // 2 although it is the fourth line shown.
    const std::vector<CutProgItem> items = {Item("A", 1, "T1"), Item("off", 4, "T9", 0), Item("B", 2, "T2")};
    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    dlg.SetProcesses(items);
    std::vector<std::vector<std::string>> rowsAtStops;
    std::vector<std::string> statusAtStops;
    std::vector<unsigned> currentBitmaps;
    int answered = 0;
    // A hook of its own instead of an Operator, because the list, the status text and the
    // selection must be read while the dialog is waiting, before Continue moves it on.
    DefaultHeadlessBackend().SetPumpHook([&] {
        CHeadlessHost* host = HeadlessHostOf(dlg);
        if (!host || !dlg.IsWaiting() || dlg.GetWaitCount() == answered)
            return;
        answered = dlg.GetWaitCount();
        std::vector<std::string> rows;
        CBmpListCtrl& list = dlg.GetList();
        for (int i = 0; i < list.GetCount(); ++i)
            rows.push_back(list.GetEntry(i)->text);
        rowsAtStops.push_back(rows);
        statusAtStops.push_back(host->GetText(IDC_CUTPROG_TEXT));
        int sel = list.GetCurSel();
        // With nothing selected there is no entry to ask, so 0 is recorded and the comparison
        // below fails instead of the lookup.
        currentBitmaps.push_back(sel >= 0 ? list.GetEntry(sel)->bitmapId : 0);
        host->Click(IDOK);
    });
    // Three snapshots come from these calls: one at the start, none for A, and two for B.
    ASSERT_EQ(1, dlg.WaitForStart());
    ASSERT_EQ(1, dlg.BeginProcess(0));
    ASSERT_EQ(1, dlg.BeginProcess(2));
    // The hook refers to local variables and has done its work; what follows inspects the dialog
    // between waits.
    DefaultHeadlessBackend().SetPumpHook(nullptr);

    const std::vector<std::string> rows = {"A", "Change Cutting Surface", "Change Tool", "B"};
    ASSERT_EQ(3u, rowsAtStops.size());
    for (const auto& r : rowsAtStops)
        EXPECT_EQ(rows, r);
    EXPECT_EQ((std::vector<std::string>{"A", "Change Cutting Surface", "Change Tool"}), statusAtStops);
    EXPECT_EQ((std::vector<unsigned>{IDB_STEP_CURRENT, IDB_STEP_CURRENT, IDB_STEP_CURRENT}), currentBitmaps);

    // While B is written: A and both stops are done, B is current.
    CBmpListCtrl& list = dlg.GetList();
    ASSERT_EQ(4, list.GetCount());
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), list.GetEntry(0)->textColor);
    EXPECT_EQ(IDB_STEP_DONE, list.GetEntry(1)->bitmapId);
    EXPECT_EQ(IDB_STEP_DONE, list.GetEntry(2)->bitmapId);
    EXPECT_EQ(IDB_STEP_CURRENT, list.GetEntry(3)->bitmapId);
    EXPECT_EQ(3, list.GetCurSel());
    dlg.Destroy();
}

TEST_F(CutProgDlgTest, MessageAreaShowsTheStepAndTheTool) {
    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    CutProgItem conical = Item("A", 3, "V-bit");
    conical.tool.type = 21;
    conical.tool.diameter = 3.175;
    dlg.SetProcesses({conical});
    COutputMessageCtrl* message = dlg.GetMessageCtrl();
    ASSERT_NE(nullptr, message);
    // The control is fed directly instead of by an output run, so its text can be checked state by
    // state.
    message->SetTool(&conical.tool);
    message->SetSurface(3);

    int icon = -1;
    message->SetState(CUTSTATE_TOOL_CHANGE);
    std::vector<std::string> lines = message->GetLines(&icon);
    EXPECT_EQ(MSGICON_WARNING, icon);
    // Three message lines, two blank, then the rows from line 5.
    ASSERT_EQ(9u, lines.size());
    EXPECT_EQ("then change to the next tool.", lines[2]);
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ("Tool Name : V-bit", lines[5]);
    EXPECT_EQ("Tool Type : Conical", lines[6]);
    EXPECT_EQ("Tool Material : Cemented Carbide", lines[7]);
    EXPECT_EQ("Tool Diameter : 3.17 mm", lines[8]);  // 3.175 lies below the half in binary
    // The text of the control must end with the same row. The part after the last line break is
    // taken; if there were no break, the search result plus one wraps to 0 and the whole text
    // would be compared.
    EXPECT_EQ(lines[8], HeadlessHostOf(dlg)
                            ->GetText(IDC_CUTPROG_MESSAGE)
                            .substr(HeadlessHostOf(dlg)->GetText(IDC_CUTPROG_MESSAGE).rfind('\n') + 1));

    message->SetState(CUTSTATE_SURFACE_CHANGE);
    lines = message->GetLines();
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ("Cutting Surface : Front Surface", lines[7]);

    // Changed while the dialog is open, so the next state must pick up the new unit: 3.175 / 25.4
    // = 0.125, shown with four decimals.
    m_context.Settings().Unit = 1;
    message->SetState(CUTSTATE_CUTTING);
    lines = message->GetLines(&icon);
    EXPECT_EQ(MSGICON_NONE, icon);
    EXPECT_EQ("Tool Diameter : 0.1250 inch", lines.at(3));

    message->SetState(CUTSTATE_DONE);
    EXPECT_EQ(std::vector<std::string>{"Output done."}, message->GetLines(&icon));
    EXPECT_EQ(MSGICON_INFORMATION, icon);

    // The state is still done, which had a line of its own a moment ago; without a tool even that
    // disappears.
    message->SetTool(nullptr);
    EXPECT_TRUE(message->GetLines().empty());
    dlg.Destroy();
}

// Where the message area paints, in the control's pixels: inside its edge
// of 2, the icon in the corner and the message 50 right of it and 10 down,
// one line per font height; while cutting no icon and the four rows 5 in,
// 2 pixels apart; without a tool only the face.
TEST_F(CutProgDlgTest, MessageAreaPaintsTheIconInTheCornerAndTheTextBesideIt) {
    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    CutProgItem item = Item("A", 1, "Mill 6");
    dlg.SetProcesses({item});
    COutputMessageCtrl* message = dlg.GetMessageCtrl();
    message->SetTool(&item.tool);
    constexpr int h = 13;  // the headless host's line height
    struct Place {
        int x, y;
        const char* text;
    };
    struct Case {
        int state;
        int icon;
        std::vector<Place> lines;
    };
    // Blank lines are not drawn but keep their height: after three message lines and two blanks
    // the tool name lies at 12 + 5 x 13 = 77. While paused the rows step by 15, giving 7, 22, 37
    // and 52. The diameter label also depends on the state for this square tool: "Flute Diameter"
    // at the tool change, "Tool Diameter" at the pause.
    const Case cases[] = {
        {CUTSTATE_START, DRAWN_ICON_WARNING, {{52, 12, "Start cutting."}}},
        {CUTSTATE_TOOL_CHANGE,
         DRAWN_ICON_WARNING,
         {{52, 12, "Wait until the cutting machine comes"},
          {52, 12 + h, "to a complete stop,"},
          {52, 12 + 2 * h, "then change to the next tool."},
          {52, 12 + 5 * h, "Tool Name : Mill 6"},
          {52, 12 + 6 * h, "Tool Type : Square"},
          {52, 12 + 7 * h, "Tool Material : Cemented Carbide"},
          {52, 12 + 8 * h, "Flute Diameter : 6.00 mm"}}},
        {CUTSTATE_DONE, DRAWN_ICON_INFORMATION, {{52, 12, "Output done."}}},
        {CUTSTATE_PAUSE,
         DRAWN_ICON_NONE,
         {{7, 7, "Tool Name : Mill 6"},
          {7, 7 + h + 2, "Tool Type : Square"},
          {7, 7 + 2 * h + 4, "Tool Material : Cemented Carbide"},
          {7, 7 + 3 * h + 6, "Tool Diameter : 6.00 mm"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        message->SetState(c.state);
        // Fetched again after each change of state, so that the drawing belongs to the state being
        // checked.
        const DrawnStatic* drawing = HeadlessHostOf(dlg)->GetStaticDrawing(IDC_CUTPROG_MESSAGE);
        ASSERT_NE(nullptr, drawing);
        EXPECT_EQ(2, drawing->inset);
        EXPECT_EQ(c.icon, drawing->icon);
        if (c.icon != DRAWN_ICON_NONE) {
            EXPECT_EQ(2, drawing->iconX);
            EXPECT_EQ(2, drawing->iconY);
        }
        // Must stop the test on a mismatch, as the loop indexes both lists by the expected count.
        ASSERT_EQ(c.lines.size(), drawing->lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(c.lines[i].x, drawing->lines[i].x) << i;
            EXPECT_EQ(c.lines[i].y, drawing->lines[i].y) << i;
            EXPECT_EQ(c.lines[i].text, drawing->lines[i].text) << i;
        }
    }
    message->SetTool(nullptr);
    message->SetState(CUTSTATE_START);
    const DrawnStatic* face = HeadlessHostOf(dlg)->GetStaticDrawing(IDC_CUTPROG_MESSAGE);
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(DRAWN_ICON_NONE, face->icon);
    EXPECT_TRUE(face->lines.empty());
    dlg.Destroy();
}

TEST_F(CutProgDlgTest, ListIgnoresClicksWhileNotSelectable) {
    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    CBmpListCtrl& list = dlg.GetList();
    ASSERT_EQ(0, list.AddItem("row", 0x0000FF, IDB_STEP_TODO));
    EXPECT_EQ(18, list.MeasureItem(0));
    EXPECT_EQ(26, list.MeasureItem(5));
    // The second argument is the selected flag: unselected, the entry keeps the colour it was
    // added with; selected, the system highlight colour replaces it.
    CBmpListCtrl::ItemLook look = list.DrawItem(0, 0);
    EXPECT_EQ(0x0000FFu, look.text);
    EXPECT_EQ(23, look.textLeft);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), list.DrawItem(0, 1).text);
    // The host draws the entries by asking the list: its mark, colours and text offset.
    CHeadlessHost* host = HeadlessHostOf(dlg);
    ASSERT_NE(nullptr, host);
    IOwnerDrawnList* drawn = host->GetOwnerDrawnList(IDC_CUTPROG_LIST);
    ASSERT_NE(nullptr, drawn);
    EXPECT_EQ(18, drawn->MeasureListItem(0));
    const OwnerDrawnItem item = drawn->DrawListItem(0, 1);
    EXPECT_EQ(static_cast<unsigned>(IDB_STEP_TODO), item.bitmapId);
    EXPECT_EQ(0xFFFFFFu, item.transparentRgb);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), item.background);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), item.text);
    EXPECT_EQ(23, item.textLeft);
    // Detaching must also withdraw the list from the host's drawing. It is attached again because
    // the click checks below need the control connected.
    list.Detach();
    EXPECT_EQ(nullptr, host->GetOwnerDrawnList(IDC_CUTPROG_LIST));
    list.Attach(&dlg, IDC_CUTPROG_LIST);
    list.m_selectable = 0;

    MSG click;
    click.message = WM_LBUTTONDOWN;
    click.controlId = IDC_CUTPROG_LIST;
    // 1 means the dialog swallowed the click before the control could see it; 0 lets it through.
    // The same message is used both times, so the flag alone makes the difference.
    EXPECT_EQ(1, dlg.HandlePreTranslate(click));
    list.m_selectable = 1;
    EXPECT_EQ(0, dlg.HandlePreTranslate(click));
    dlg.Destroy();
    // The list object belongs to the dialog, which still exists here; Destroy has to empty it so a
    // later Create would not start with old rows.
    EXPECT_EQ(0, list.GetCount());
}

TEST(CutDlgTest, ShowsThePrinterAndKeepsTheFileChoice) {
    FakePrinterSystem printers;
    FakePrinterSystemScope scope(printers);
    // A queue name longer than a 32-byte field stays whole.
    const std::string queue = "Milling-machine-in-the-back-workshop-2";
    printers.AddPrinter(queue);
    printers.printers.back().driver = "Raw Queue";
    printers.printers.back().port = "socket://10.0.0.5:9100";
    printers.printers.back().state = 1;

    // Queued before DoModal, which blocks and runs the script against the open dialog.
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        EXPECT_EQ(queue, host.GetText(IDC_CUT_NAME));
        EXPECT_EQ("Processing", host.GetText(IDC_CUT_STATUS));
        EXPECT_EQ("Raw Queue", host.GetText(IDC_CUT_DRIVER));
        EXPECT_EQ("socket://10.0.0.5:9100", host.GetText(IDC_CUT_PORT));
        EXPECT_EQ(1, host.GetCheck(IDC_CUT_TOFILE));
        // The box starts checked from the member set before DoModal. This click clears it, and OK
        // must carry the 0 back into the member.
        host.Click(IDC_CUT_TOFILE);
        host.Click(IDOK);
    });
    CCutDlg dlg(queue);
    dlg.m_outputToFile = 1;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(0, dlg.m_outputToFile);

    // The same printer with another state, read by a new dialog: 1 was shown as "Processing", 0
    // must be shown as "Ready".
    printers.printers.back().state = 0;
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        EXPECT_EQ("Ready", host.GetText(IDC_CUT_STATUS));
        host.Click(IDOK);
    });
    CCutDlg ready(queue);
    EXPECT_EQ(IDOK, ready.DoModal());

    // An unknown printer: the message, then the dialog with empty fields.
    RecordingMessageSink sink;
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        EXPECT_EQ("", host.GetText(IDC_CUT_DRIVER));
        host.Click(IDCANCEL);
    });
    // The missing printer must not keep the dialog from opening: the script still runs, and its
    // Cancel is what DoModal returns.
    CCutDlg unknown("no-such-queue");
    EXPECT_EQ(IDCANCEL, unknown.DoModal());
    EXPECT_EQ(std::vector<unsigned>{3008}, sink.Ids());
}

}  // namespace
