// The "X and Y Directions" page in the headless host: what reaches the
// machine head, the grid and the limits of typed and moved positions, the
// movement units, and the previews' shapes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "dialogs/setup/CutPositionFixture.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/MoveUnitTable.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"

namespace cut_position_test {

namespace {

using Script = std::function<void(CXYCutPositionPage&, CHeadlessHost&)>;

// Fills the page as the part does and runs the sheet with the script on
// the XY page, then the button.
int RunSheet(CManualCutPositionSheet& sheet, const MachineSpec& spec, Script script, int button = IDOK) {
    // The tool position and the model position are not touched here, so a test can set them before
    // the call. The movement unit and the check box states are overwritten, so a test that needs
    // others has to set them in its script.
    CXYCutPositionPage& xy = sheet.m_xyPage;
    xy.m_machineSeries = spec.series;
    xy.m_workArea = spec.work;
    xy.m_resolution = spec.resolution;
    xy.m_modelBox.min = CVector(-10.0, -20.0, -5.0);
    xy.m_modelBox.max = CVector(30.0, 40.0, 0.0);
    xy.m_modelBox.valid = 1;
    xy.m_movementUnit = 0.1;
    xy.m_raiseTool = 1;
    xy.m_spindleRotation = 0;
    // DoModal returns once the sheet has ended, so the script has to be queued before it. The
    // lambda holds its own copies of the script and the button.
    DefaultHeadlessBackend().QueueSheetScript([script, button](CPropertySheet& s) {
        auto& cut = static_cast<CManualCutPositionSheet&>(s);
        CHeadlessHost* host = HeadlessHostOf(cut.m_xyPage);
        // A failure leaves the lambda before the button is clicked.
        ASSERT_NE(nullptr, host);
        if (script)
            script(cut.m_xyPage, *host);
        // A script may end the sheet itself, and then no button is clicked. A button of 0 leaves
        // the closing to the script.
        if (!s.IsEnded() && button)
            ClickSheetButton(s, button);
    });
    return sheet.DoModal();
}

// The centre of a control in client pixels.
POINT Centre(const CHeadlessHost& host, int id) {
    int l = 0, t = 0, r = 0, b = 0;
    host.GetControlRect(id, &l, &t, &r, &b);
    return POINT{(l + r) / 2, (t + b) / 2};
}

// The screen gives pixels relative to the preview's own rectangle. Its left and top are added to
// get client pixels, which is what MouseAt takes.
POINT ToolPixel(const CXYCutPositionPage& page) {
    const POINT t = page.m_preview->WorldToScreen(page.m_toolPosition);
    const RECT& r = page.m_preview->GetScreenRect();
    return POINT{t.x + r.left, t.y + r.top};
}

// A mouse event at a client point over the control id.
void MouseAt(CHeadlessHost& host, MouseAction action, int id, const POINT& p, unsigned flags = 0) {
    int l = 0, t = 0, r = 0, b = 0;
    host.GetControlRect(id, &l, &t, &r, &b);
    // The host takes the point relative to the control, so the control's corner is subtracted.
    host.Mouse(action, id, p.x - l, p.y - t, flags);
}

// A click on an arrow: its hidden button lies over the arrow picture.
void Press(CHeadlessHost& host, int arrow) {
    // The point is the centre of the arrow picture, but the events go to the control that reports
    // the moved state, which is why the two ids differ.
    const POINT p = Centre(host, arrow);
    MouseAt(host, MouseAction::LButtonDown, IDC_CUTPOS_MOVED_STATE, p, MK_LBUTTON);
    MouseAt(host, MouseAction::LButtonUp, IDC_CUTPOS_MOVED_STATE, p);
}

void TypeTool(CHeadlessHost& h, const char* x, const char* y) {
    h.Type(IDC_CUTPOS_TOOL_X, x);
    h.Type(IDC_CUTPOS_TOOL_Y, y);
    // A typed value is taken when its field loses the focus. Going on to Y does that for X; this
    // step does it for Y.
    h.Focus(IDC_CUTPOS_MODEL_X);
}

}  // namespace

TEST(MoveUnitTable, EntriesBySeries) {
    // The two accepted series differ in the smallest unit alone, 0.025 against 0.01. A series that
    // is not accepted leaves the table empty, with 0 at every index read here.
    const struct {
        int series, accepted, count;
        double units[4];
    } cases[] = {
        {1, 1, 4, {0.025, 0.1, 1.0, 10.0}},
        {11, 1, 4, {0.01, 0.1, 1.0, 10.0}},
        {2, 0, 0, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        CMoveUnitTable table;
        EXPECT_EQ(c.accepted, table.SetSeries(c.series)) << c.series;
        EXPECT_EQ(c.count, table.GetCount()) << c.series;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.units[i], table.GetAt(i)) << c.series << " " << i;
        // Indices on either side of the four units give 0 instead of reading outside the table.
        EXPECT_EQ(0.0, table.GetAt(4));
        EXPECT_EQ(0.0, table.GetAt(-1));
    }
}

TEST(HeadMove, SnapRoundsToTheGridWithHalvesAwayFromZero) {
    // The value is divided by the resolution, rounded to whole steps and multiplied back: 12.3456
    // / 0.01 = 1234.56 becomes 1235 steps, or 12.35. A resolution of 0.00001 or 0 is no grid and
    // leaves the value unchanged.
    const struct {
        double value, resolution, expected;
    } cases[] = {
        {12.3456, 0.01, 12.35},    {12.3456, 0.025, 12.35},  // 493.824 steps -> 494
        {0.0125, 0.025, 0.025},                              // exactly half a step
        {-0.0125, 0.025, -0.025},  {2.5, 1.0, 3.0},          // printing without decimals would give 2
        {5.4321, 0.00001, 5.4321},                           // no usable grid: kept as typed
        {5.4321, 0.0, 5.4321},
    };
    // The tolerance allows for the binary rounding of steps times resolution.
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, SnapToResolution(c.value, c.resolution), 1e-12)
            << c.value << " @ " << c.resolution;
}

TEST(HeadMove, SettingsFollowTheMachine) {
    struct Case {
        const char* name;
        MachineSpec spec;
        int ok, legacy, referenceReturn, spindleSpeed;
        double zSpeed;
    };
    // Sets just what the cases vary; the remaining fields keep the defaults of MachineSpec.
    auto spec = [](int id, int mode, double minZ, double maxZ, double resolution = 0.025) {
        MachineSpec s;
        s.id = id;
        s.commandMode = mode;
        s.minZ = minZ;
        s.maxZ = maxZ;
        s.resolution = resolution;
        return s;
    };
    // The approach speed is 42.75 held within the machine's Z range: a maximum of 15 brings it
    // down to 15 and a minimum of 50 lifts it to 50. Legacy commands and reference return go by
    // the machine id and not by the mode alone: 431 and 300 both use mode 1, but the first is
    // legacy and the second is not.
    const Case cases[] = {
        {"legacy QPL-1 machine", spec(431, 1, 0.5, 85.0), 1, 1, 0, 5500, 42.75},
        {"reference return 101", spec(101, 2, 0.5, 85.0), 1, 0, 1, 5500, 42.75},
        {"reference return 121, NC", spec(121, 11, 0.5, 85.0), 1, 0, 1, 5500, 42.75},
        {"reference return 2001", spec(2001, 1, 0.5, 85.0), 1, 0, 1, 5500, 42.75},
        {"plain machine, slow Z clamps the approach", spec(300, 1, 0.5, 15.0), 1, 0, 0, 5500, 15.0},
        {"fast Z minimum raises the approach", spec(300, 1, 50.0, 85.0), 1, 0, 0, 5500, 50.0},
        {"command mode without jog program", spec(300, 7, 0.5, 85.0), 0, 0, 0, 0, 0.0},
        {"resolution at the tolerance", spec(300, 1, 0.5, 85.0, 0.00001), 0, 0, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        CutPositionWorld world(c.spec);
        CCursorKey key;
        // The second argument is the work coordinate and has to come back in the settings, which
        // is checked below. A command mode without a jog program and a resolution at the tolerance
        // are both refused.
        ASSERT_EQ(c.ok, GetHeadMoveSettings(key.settings, 3)) << c.name;
        // After a refusal the contents of the settings are not looked at.
        if (!c.ok)
            continue;
        const OutputSettings& s = key.settings;
        EXPECT_EQ(c.spec.commandMode, s.commandMode) << c.name;
        EXPECT_EQ(OUTPUT_TO_PRINTER, s.destination) << c.name;
        EXPECT_EQ("Mill on USB", s.printerName) << c.name;
        EXPECT_EQ(85.0, s.moveSpeed) << c.name;
        EXPECT_EQ(85.0, s.xySpeed) << c.name;
        EXPECT_EQ(c.zSpeed, s.zSpeed) << c.name;
        EXPECT_EQ(1.0, s.approachDistance) << c.name;
        EXPECT_EQ(c.legacy, s.legacyCommands) << c.name;
        EXPECT_EQ(c.referenceReturn, s.referenceReturn) << c.name;
        EXPECT_EQ(c.spindleSpeed, s.spindleSpeed) << c.name;  // (3000 + 8001) / 2, integer
        EXPECT_EQ(3000, s.spindleMin) << c.name;
        EXPECT_EQ(8001, s.spindleMax) << c.name;
        EXPECT_EQ(3, s.workCoordinate) << c.name;
        EXPECT_EQ(0.025, s.resolution) << c.name;
        EXPECT_EQ(300.0, s.workArea.x) << c.name;
    }
}

TEST(XYCutPositionPage, OnlyMoveDoubleClickAndArrowsDriveTheHead) {
    struct Case {
        const char* name;
        Script act;
        int moves;
        int raise, spindle;  // of the last move
        int moved;           // moved state at the end
    };
    // The check boxes stay as RunSheet sets them, with lift on and spindle off, so the move has to
    // carry 1 and 0.
    auto typeAndMove = [](CXYCutPositionPage&, CHeadlessHost& h) {
        TypeTool(h, "10", "20");
        h.Click(IDC_CUTPOS_MOVE);
    };
    const Case cases[] = {
        {"Move uses the check boxes", typeAndMove, 1, 1, 0, 1},
        {"Move with spindle, no lift",
         [](CXYCutPositionPage&, CHeadlessHost& h) {
             // Each click toggles its box. Lift goes from 1 to 0 and spindle from 0 to 1, the
             // reverse of the case before.
             h.Click(IDC_CUTPOS_RAISE_TOOL);
             h.Click(IDC_CUTPOS_SPINDLE);
             h.Click(IDC_CUTPOS_MOVE);
         },
         1, 0, 1, 1},
        {"double-click on the tool position",
         [](CXYCutPositionPage& p, CHeadlessHost& h) {
             const POINT t = ToolPixel(p);
             // The hit range is measured on each axis and not as a distance: 8 px right and 8 px
             // up is about 11.3 px away and still hits, while 9 px along X alone misses in the
             // next case.
             MouseAt(h, MouseAction::LButtonDblClk, IDC_PREVIEW_FRAME, POINT{t.x + 8, t.y - 8});
         },
         1, 1, 0, 1},
        {"double-click 9 px away",
         [](CXYCutPositionPage& p, CHeadlessHost& h) {
             const POINT t = ToolPixel(p);
             MouseAt(h, MouseAction::LButtonDblClk, IDC_PREVIEW_FRAME, POINT{t.x + 9, t.y});
         },
         0, 0, 0, 0},
        {"arrow after a move: no lift, no spindle",
         [](CXYCutPositionPage&, CHeadlessHost& h) {
             // The arrow needs the moved state that this Move leaves behind. Both moves are
             // recorded, and the last is the arrow's, with neither lift nor spindle although the
             // lift box is ticked. Without a move before it, as in the next case, an arrow sends
             // nothing.
             h.Click(IDC_CUTPOS_MOVE);
             Press(h, IDC_CUTPOS_ARROW_XPLUS);
         },
         2, 0, 0, 1},
        {"arrow before any move",
         [](CXYCutPositionPage&, CHeadlessHost& h) { Press(h, IDC_CUTPOS_ARROW_YPLUS); }, 0, 0, 0, 0},
        {"typing, Fit and tools send nothing",
         [](CXYCutPositionPage&, CHeadlessHost& h) {
             // These actions change the position or the view but not the moved state, which stays
             // 0 from the start.
             TypeTool(h, "15", "25");
             h.Click(IDC_CUTPOS_FIT);
             h.Click(IDC_CUTPOS_TOOL_PAN);
             h.Click(IDC_CUTPOS_TOOL_RESET);
         },
         0, 0, 0, 0},
        {"drag of the tool position sends nothing",
         [](CXYCutPositionPage& p, CHeadlessHost& h) {
             const POINT t = ToolPixel(p);
             // The button goes down on the tool position itself, so this is a drag of that
             // position and not of the view.
             MouseAt(h, MouseAction::LButtonDown, IDC_PREVIEW_FRAME, t, MK_LBUTTON);
             MouseAt(h, MouseAction::MouseMove, IDC_PREVIEW_FRAME, POINT{t.x + 20, t.y}, MK_LBUTTON);
             MouseAt(h, MouseAction::LButtonUp, IDC_PREVIEW_FRAME, POINT{t.x + 20, t.y});
         },
         0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The fixtures are made anew for each case, so that the moves and messages of one case do
        // not count in the next.
        CutPositionWorld world;
        PrinterGuard guard;
        HeadMoveRecorder recorder;
        RecordingMessageSink sink;
        CManualCutPositionSheet sheet;
        // A value the page does not use as a state, so a script that never ran shows up as a
        // failure.
        int moved = -1;
        RunSheet(sheet, MachineSpec(), [&](CXYCutPositionPage& p, CHeadlessHost& h) {
            c.act(p, h);
            // Read while the sheet is still open, before OK is clicked.
            moved = p.m_moved;
        });
        // An assertion and not an expectation, because the last move is read below and an empty
        // list has none.
        ASSERT_EQ(static_cast<size_t>(c.moves), recorder.moves.size()) << c.name;
        EXPECT_EQ(c.moved, moved) << c.name;
        EXPECT_EQ(0u, sink.Count()) << c.name;
        if (!c.moves)
            continue;
        EXPECT_EQ(c.raise, recorder.moves.back().raiseTool) << c.name;
        EXPECT_EQ(c.spindle, recorder.moves.back().spindleOn) << c.name;
    }
}

TEST(XYCutPositionPage, OkAndCancelSendNothingAndCancelDropsTheValues) {
    // Both ways of closing run with a position typed but not moved to, so neither may make up for
    // the missing move.
    for (int button : {IDOK, IDCANCEL}) {
        CutPositionWorld world;
        PrinterGuard guard;
        HeadMoveRecorder recorder;
        CManualCutPositionSheet sheet;
        const int result = RunSheet(
            sheet, MachineSpec(), [](CXYCutPositionPage&, CHeadlessHost& h) { TypeTool(h, "12.3456", "-7"); },
            button);
        // The sheet returns the id of the button that closed it.
        EXPECT_EQ(button, result);
        EXPECT_TRUE(recorder.moves.empty());
        if (button == IDOK) {
            EXPECT_NEAR(12.35, sheet.m_xyPage.m_toolPosition.x, 1e-9);  // 493.824 steps of 0.025 -> 494
            EXPECT_NEAR(-7.0, sheet.m_xyPage.m_toolPosition.y, 1e-9);
        }
    }
}

TEST(XYCutPositionPage, ArrowsStopExactlyAtTheLimitsAndStillMove) {
    // A step that would cross a limit ends on it: 299.95 + 0.1 = 300.05 becomes 300, and 195 + 10
    // = 205 becomes 200. The limits are the work area in both directions, 300 in X and 200 in Y.
    // The fourth case lands on the limit exactly and the last stays inside, with a full step.
    const struct {
        int arrow;
        CVector start;
        double unit;
        CVector expected;
    } cases[] = {
        {IDC_CUTPOS_ARROW_XPLUS, {299.95, 0, 0}, 0.1, {300.0, 0, 0}},
        {IDC_CUTPOS_ARROW_XMINUS, {-299.95, 0, 0}, 0.1, {-300.0, 0, 0}},
        {IDC_CUTPOS_ARROW_YPLUS, {0, 195.0, 0}, 10.0, {0, 200.0, 0}},
        {IDC_CUTPOS_ARROW_YMINUS, {0, -199.0, 0}, 1.0, {0, -200.0, 0}},
        {IDC_CUTPOS_ARROW_YMINUS, {0, 5.0, 0}, 1.0, {0, 4.0, 0}},
    };
    for (const auto& c : cases) {
        CutPositionWorld world;
        PrinterGuard guard;
        HeadMoveRecorder recorder;
        CManualCutPositionSheet sheet;
        // Set before RunSheet, which leaves the tool position alone.
        sheet.m_xyPage.m_toolPosition = c.start;
        CVector after;
        int moved = 0;
        RunSheet(sheet, MachineSpec(), [&](CXYCutPositionPage& p, CHeadlessHost& h) {
            p.m_movementUnit = c.unit;
            // Arrows do nothing until the head has moved. Setting the state directly enables them
            // without sending a move, so the one recorded below is the arrow's.
            p.SetMovedState(1);
            Press(h, c.arrow);
            after = p.m_toolPosition;
            moved = p.m_moved;
        });
        ASSERT_EQ(1u, recorder.moves.size()) << c.arrow;
        // Compared exactly: a clamped position is the limit itself and not a sum close to it.
        EXPECT_EQ(c.expected.x, recorder.moves[0].target.x) << c.arrow;
        EXPECT_EQ(c.expected.y, recorder.moves[0].target.y) << c.arrow;
        EXPECT_EQ(c.expected.x, after.x);
        EXPECT_EQ(c.expected.y, after.y);
        // An arrow move keeps the moved state, so a further arrow can follow.
        EXPECT_EQ(1, moved);
    }
}

TEST(XYCutPositionPage, TypedValuesAreCheckedAndSnapped) {
    struct Case {
        const char* name;
        const char* x;
        int failing;     // 1: the range message
        double storedX;  // mm
        int movedAfter;  // moved state after the typing (1 before it)
    };
    // The range is checked on the value as typed, before the snapping: 300.01 is 12000.4 steps of
    // 0.025 and would snap to 300, yet it is refused. The value 10.01 is 400.4 steps and snaps to
    // 10, the position already held, so the moved state survives.
    const Case cases[] = {
        {"snapped to the grid", "12.3456", 0, 12.35, 0},
        {"same snapped value keeps the state", "10.01", 0, 10.0, 1},
        {"at the upper limit", "300", 0, 300.0, 0},
        {"at the lower limit", "-300", 0, -300.0, 0},
        {"beyond the limit", "300.01", 1, 10.0, 1},
    };
    for (const auto& c : cases) {
        CutPositionWorld world;
        PrinterGuard guard;
        HeadMoveRecorder recorder;
        RecordingMessageSink sink;
        CManualCutPositionSheet sheet;
        sheet.m_xyPage.m_toolPosition = CVector(10.0, 0.0, 0.0);
        double x = 0.0;
        int moved = 0;
        size_t shown = 0;
        RunSheet(
            sheet, MachineSpec(),
            [&](CXYCutPositionPage& p, CHeadlessHost& h) {
                // Brings the moved state to 1, so that the typing can be seen to clear it or to
                // keep it.
                h.Click(IDC_CUTPOS_MOVE);
                h.Type(IDC_CUTPOS_TOOL_X, c.x);
                // Taking the focus away from X is what makes the page check, snap and store the
                // text.
                h.Focus(IDC_CUTPOS_TOOL_Y);
                x = p.m_toolPosition.x;
                moved = p.m_moved;
                // Counted inside the script, so that a message raised while the sheet closes is
                // not included.
                shown = sink.Count();
            },
            IDCANCEL);
        EXPECT_NEAR(c.storedX, x, 1e-9) << c.name;
        EXPECT_EQ(c.movedAfter, moved) << c.name;
        EXPECT_EQ(static_cast<size_t>(c.failing), shown) << c.name;
        if (c.failing) {
            EXPECT_EQ(3032u, sink.Ids()[0]) << c.name;
        }
    }
}

TEST(XYCutPositionPage, FailedOrRefusedMovesShowOutputFailedAndKeepTheState) {
    struct Case {
        const char* name;
        MachineSpec spec;
        int runnerResult;
        size_t sent;
    };
    // Each of these two machines differs from the default in one field, so the refusal can have no
    // other cause.
    MachineSpec badMode;
    badMode.commandMode = 5;
    MachineSpec badResolution;
    badResolution.resolution = 0.00001;
    // The recorder answers 0 for a failed output, and the move has then been sent once. In the
    // other two cases it would answer 1, so the failure comes from the settings, before anything
    // is sent.
    const Case cases[] = {
        {"the output fails", MachineSpec(), 0, 1},
        {"command mode without jog program", badMode, 1, 0},
        {"resolution too fine to be a machine", badResolution, 1, 0},
    };
    for (const auto& c : cases) {
        CutPositionWorld world(c.spec);
        PrinterGuard guard;
        HeadMoveRecorder recorder(c.runnerResult);
        RecordingMessageSink sink;
        CManualCutPositionSheet sheet;
        int moved = -1;
        RunSheet(sheet, c.spec, [&](CXYCutPositionPage& p, CHeadlessHost&) {
            // The button itself may be disabled: the handler must refuse too.
            p.HandleCommand(IDC_CUTPOS_MOVE, BN_CLICKED);
            moved = p.m_moved;
        });
        EXPECT_EQ(c.sent, recorder.moves.size()) << c.name;
        // The state may be set only after a successful output. Otherwise the arrows would start
        // from a position the head never reached.
        EXPECT_EQ(0, moved) << c.name;
        // One message for each attempt, and the same one for a refusal as for a failed output.
        ASSERT_EQ(1u, sink.Count()) << c.name;
        EXPECT_EQ(3004u, sink.Ids()[0]) << c.name;
    }
}

TEST(XYCutPositionPage, MoveWithAFailingFieldSendsNothing) {
    CutPositionWorld world;
    PrinterGuard guard;
    HeadMoveRecorder recorder;
    RecordingMessageSink sink;
    CManualCutPositionSheet sheet;
    RunSheet(
        sheet, MachineSpec(),
        [](CXYCutPositionPage&, CHeadlessHost& h) {
            // The limit in Y is 200, so 999 is out of range. The focus is still in the field when
            // Move is clicked.
            h.Type(IDC_CUTPOS_TOOL_Y, "999");
            h.Click(IDC_CUTPOS_MOVE);
        },
        IDCANCEL);
    EXPECT_TRUE(recorder.moves.empty());
    // The number of messages is left open; what matters is that the first one is about the range
    // and not about the output.
    ASSERT_GE(sink.Count(), 1u);
    EXPECT_EQ(3032u, sink.Ids()[0]);
}

TEST(XYCutPositionPage, MovementUnitListBySeriesAndUnit) {
    struct Case {
        const char* name;
        int series, inch;
        double stored;
        std::vector<std::string> texts;
        double arrowStep;
    };
    // The texts follow the unit setting but the step stays in mm. In inches 0.1 / 25.4 = 0.00394
    // is shown as 0.0039, and the arrow still moves by 0.1 mm, not by the rounded text. A stored
    // 0.5 is missing from the list and is used all the same.
    const Case cases[] = {
        {"series 1 in mm", 1, 0, 0.1, {"0.025", "0.1", "1", "10"}, 0.1},
        {"series 11 in inch", 11, 1, 0.1, {"0.0004", "0.0039", "0.0394", "0.3937"}, 0.1},
        {"stored unit not in the list", 1, 0, 0.5, {"0.025", "0.1", "1", "10"}, 0.5},
        {"series without a list", 3, 0, 0.1, {}, 0.0},
    };
    for (const auto& c : cases) {
        MachineSpec spec;
        spec.series = c.series;
        CutPositionWorld world(spec);
        // Set before the sheet exists, so that the list is filled in the wanted unit.
        world.context.Settings().Unit = c.inch;
        PrinterGuard guard;
        HeadMoveRecorder recorder;
        CManualCutPositionSheet sheet;
        std::vector<std::string> texts;
        CVector upper;
        RunSheet(sheet, spec, [&](CXYCutPositionPage& p, CHeadlessHost& h) {
            p.m_movementUnit = c.stored;  // the arrows use it until an item is picked
            for (int i = 0; i < h.GetCount(IDC_CUTPOS_MOVE_UNIT); ++i)
                texts.push_back(h.GetItemText(IDC_CUTPOS_MOVE_UNIT, i));
            upper = p.m_upperLimits;
            p.SetMovedState(1);
            // No start position is set, so the target in X is the step itself.
            Press(h, IDC_CUTPOS_ARROW_XPLUS);
        });
        EXPECT_EQ(c.texts, texts) << c.name;
        // A series without a list gets an upper limit of 9999.99 in place of the work area. What
        // the arrow did is not checked in this case.
        if (c.texts.empty()) {
            EXPECT_EQ(9999.99, upper.x) << c.name;
        } else {
            ASSERT_EQ(1u, recorder.moves.size()) << c.name;
            EXPECT_NEAR(c.arrowStep, recorder.moves[0].target.x, 1e-12) << c.name;
        }
    }
}

TEST(XYCutPositionPage, StoredUnitSelectsItsItem) {
    // The second number is the index in the series 1 list 0.025, 0.1, 1, 10. A unit that is not in
    // it selects the first item, but the page's own value is not changed to match.
    for (const auto& c : {std::pair<double, int>{0.1, 1}, {10.0, 3}, {0.5, 0}}) {
        CutPositionWorld world;
        CManualCutPositionSheet sheet;
        int selected = -2;
        double unit = 0.0;
        sheet.m_xyPage.m_movementUnit = c.first;
        // Queued here directly because RunSheet would overwrite the stored unit with 0.1. The page
        // fields may still be set after this call, as the script does not run before DoModal.
        DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
            auto& cut = static_cast<CManualCutPositionSheet&>(s);
            selected = HeadlessHostOf(cut.m_xyPage)->GetCurSel(IDC_CUTPOS_MOVE_UNIT);
            unit = cut.m_xyPage.m_movementUnit;
            ClickSheetButton(s, IDCANCEL);
        });
        sheet.m_xyPage.m_machineSeries = 1;
        sheet.m_xyPage.m_workArea = CVector(300, 200, 100);
        sheet.DoModal();
        EXPECT_EQ(c.second, selected) << c.first;
        EXPECT_EQ(c.first, unit) << c.first;  // the arrows keep the stored unit
    }
}

TEST(XYCutPositionPage, PickerAndFitPlaceWithoutMoving) {
    struct Case {
        const char* name;
        int cell, answer;
        CVector start;
        CVector expected;
        int moved;
    };
    // Model box (-10, -20) .. (30, 40) at model position (100, 50).
    const Case cases[] = {
        {"top left corner", 0, IDOK, {0, 0, 7}, {90, 90, 0}, 0},
        {"bottom right corner", 3, IDOK, {0, 0, 7}, {130, 30, 0}, 0},
        {"centre", 4, IDOK, {0, 0, 7}, {110, 60, 0}, 0},
        {"cell equal to the tool position", 1, IDOK, {130, 90, 7}, {130, 90, 7}, 1},
        {"picker cancelled", 2, IDCANCEL, {1, 2, 7}, {1, 2, 7}, 1},
    };
    for (const auto& c : cases) {
        CutPositionWorld world;
        PrinterGuard guard;
        HeadMoveRecorder recorder;
        // The picker belongs to the class and not to one page, and this one refers to the current
        // case. The previous one therefore goes back once the sheet has closed.
        const auto previous = CXYCutPositionPage::SetCornerPicker([&](const RECT&, int& cell) {
            cell = c.cell;
            return c.answer;
        });
        CManualCutPositionSheet sheet;
        sheet.m_xyPage.m_modelPosition = CVector(100, 50, 3);
        sheet.m_xyPage.m_toolPosition = c.start;
        CVector tool, model;
        int moved = 0;
        RunSheet(sheet, MachineSpec(), [&](CXYCutPositionPage& p, CHeadlessHost& h) {
            // Starts from 1 to show whether the pick clears the state.
            p.SetMovedState(1);
            h.Click(IDC_CUTPOS_PICK_POSITION);
            // Read before Fit, so that it shows the effect of the pick alone.
            moved = p.m_moved;
            h.Click(IDC_CUTPOS_FIT);
            tool = p.m_toolPosition;
            model = p.m_modelPosition;
        });
        CXYCutPositionPage::SetCornerPicker(previous);
        EXPECT_TRUE(recorder.moves.empty()) << c.name;
        EXPECT_EQ(c.expected.x, tool.x) << c.name;
        EXPECT_EQ(c.expected.y, tool.y) << c.name;
        EXPECT_EQ(c.expected.z, tool.z) << c.name;
        EXPECT_EQ(c.moved, moved) << c.name;
        // Fit puts the part origin under the head, its height kept.
        EXPECT_EQ(c.expected.x, model.x) << c.name;
        EXPECT_EQ(c.expected.y, model.y) << c.name;
        EXPECT_EQ(3.0, model.z) << c.name;
    }
}

TEST(XYCutPositionPage, HeadMovesWriteOneProgramEach) {
    struct Case {
        const char* name;
        int commandMode;
        int arrow;
        const char* expected;  // a piece of the program
    };
    // At 0.025 mm a step, 10 mm is 400 steps and 20 mm is 800. The arrow adds 0.1 mm, or 4 steps,
    // which makes 404. The NC program counts in thousandths of a millimetre, so 10 mm becomes
    // 10000. The arrow field is also the number of extra jobs.
    const Case cases[] = {
        {"QPL-1 raised move", 1, 0, "Z400,800,"},  // 10, 20 mm in 0.025 mm steps
        {"QPL-1 arrow move", 1, 1, "Z404,800,"},
        {"NC move", 11, 0, "X10000Y20000"},
    };
    for (const auto& c : cases) {
        MachineSpec spec;
        spec.commandMode = c.commandMode;
        CutPositionWorld world(spec);
        // No recorder is used here, so the moves go through the real output to this printer. Its
        // name has to match the printer name in the head move settings.
        FakePrinterSystem printers;
        printers.AddPrinter("Mill on USB", true);
        FakePrinterSystemScope scope(printers);
        RecordingMessageSink sink;
        CManualCutPositionSheet sheet;
        RunSheet(sheet, spec, [&](CXYCutPositionPage&, CHeadlessHost& h) {
            TypeTool(h, "10", "20");
            h.Click(IDC_CUTPOS_MOVE);
            if (c.arrow)
                Press(h, IDC_CUTPOS_ARROW_XPLUS);
        });
        EXPECT_EQ(0u, sink.Count()) << c.name;
        // One job for Move and one more for the arrow, since moves are not gathered into a shared
        // job.
        ASSERT_EQ(static_cast<size_t>(1 + c.arrow), printers.jobs.size()) << c.name;
        // The last job is the arrow's when there is one, so the expected text is that of the final
        // move.
        const auto& job = *printers.jobs.back();
        EXPECT_EQ("Mill on USB", job.printer) << c.name;
        EXPECT_TRUE(job.finished) << c.name;
        EXPECT_NE(std::string::npos, job.bytes.find(c.expected)) << c.name << ": " << job.bytes;
    }
}

}  // namespace cut_position_test
