// The path walk of one output, seen through a writer that records its
// calls: layers of surfacing and roughing, the area rectangle, where the
// modeling form is cleared, drilling dwells, the clearance, progress and
// failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutputJobTestSupport.h"
#include "geometry/GeoLine.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace {

using Calls = std::vector<std::string>;

// The walk of w over path, written to a file of dir.
int Walk(RecordingWriter& w, CGeometry* path, const TempDir& dir, CGeometry* frame = nullptr,
         IProgress* progress = nullptr) {
    // Sets only the destination and the name, so a test makes its other settings before the call.
    // No test reads the file back; they look at the calls the writer recorded.
    w.Settings().destination = OUTPUT_TO_FILE;
    w.Settings().outputName = dir.File("walk.prn");
    return w.OutputCutData(path, frame, progress);
}

// Heights of the moves, each run of equal heights once: the layers of a
// layered walk.
std::vector<double> MoveHeights(const RecordingWriter& w) {
    // Only moves are looked at, not cuts. A surfacing layer has two moves at one height, to the
    // outline and to the path, and gives one entry. The comparison is exact, so two layers that
    // differ by a hair stay apart.
    std::vector<double> out;
    for (const CVector& p : w.moves)
        if (out.empty() || out.back() != p.z)
            out.push_back(p.z);
    return out;
}

// A surfacing path over the plan 0..10 x 0..6 (its heights do not matter).
std::unique_ptr<CGeometry> SurfacingPath() {
    // Its height of -3 differs from the layers the tests expect in the same places, so a walk that
    // used the path's own heights would be noticed.
    return MakePath({{{0, 0, -3}, {10, 0, -3}, {10, 6, -3}}});
}

// Sets the heights only; the walk takes the plan of the cutting box from the path itself.
void SetBoxZ(OutputSettings& s, double bottom, double top) {
    s.cutBox.min.z = bottom;
    s.cutBox.max.z = top;
}

}  // namespace

// Layers step down from the top, and the last one lies exactly on the bottom, however short the
// remaining step. A layer that falls within the tolerance of the bottom is replaced by it: for
// -2.00001 there is no separate layer at -2. A box of no height still gives one layer.
TEST(OutputWalk, SurfacingLayersRunFromTheBoxTopToItsBottom) {
    struct Case {
        double bottom, top, step;
        std::vector<double> layers;
    } const cases[] = {
        {-0.5, 0.0, 1.0, {0.0, -0.5}},  // shorter than one step: two layers
        {-3.0, 0.0, 1.0, {0.0, -1.0, -2.0, -3.0}},
        {-2.5, 0.0, 1.0, {0.0, -1.0, -2.0, -2.5}},
        {-2.00001, 0.0, 1.0, {0.0, -1.0, -2.00001}},  // -2 is the bottom within the tolerance
        {-0.9, 0.3, 0.3, {0.3, 0.0, -0.3, -0.6, -0.9}},
        {5.0, 5.0, 1.0, {5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << ".." << c.top << " by " << c.step);
        TempDir dir;
        auto path = SurfacingPath();
        RecordingWriter w;
        w.Settings().processKind = 1;
        w.Settings().zStep = c.step;
        SetBoxZ(w.Settings(), c.bottom, c.top);
        ASSERT_EQ(Walk(w, path.get(), dir), 1);
        const std::vector<double> heights = MoveHeights(w);
        // The sizes are checked first, because the loop below indexes both lists.
        ASSERT_EQ(heights.size(), c.layers.size());
        // The comparison allows for the rounding of steps such as 0.3, but is far too tight to
        // accept -2 in place of -2.00001.
        for (size_t i = 0; i < heights.size(); ++i)
            EXPECT_DOUBLE_EQ(heights[i], c.layers[i]) << "layer " << i;
    }
}

// The layers at 0 and -0.5 come out at 3 and 2.5 with the origin at height 3, and the shift of 7
// does not appear. Each layer is the closed outline, five points, followed by the three points of
// the path with their own height of -3 replaced.
TEST(OutputWalk, SurfacingLayerIsTheAreaOutlineThenThePathAtTheLayer) {
    TempDir dir;
    auto path = SurfacingPath();
    RecordingWriter w;
    w.Settings().processKind = 1;
    w.Settings().originOffset = CVector(1, 2, 3);
    w.Settings().zShift = 7.0;  // surfacing heights are the layers themselves
    SetBoxZ(w.Settings(), -0.5, 0.0);
    ASSERT_EQ(Walk(w, path.get(), dir), 1);
    EXPECT_EQ(w.calls,
              (Calls{"Begin", "M(1,2,3)", "C(11,2,3)", "C(11,8,3)", "C(1,8,3)", "C(1,2,3)", "M(1,2,3)",
                     "C(11,2,3)", "C(11,8,3)", "M(1,2,2.5)", "C(11,2,2.5)", "C(11,8,2.5)", "C(1,8,2.5)",
                     "C(1,2,2.5)", "M(1,2,2.5)", "C(11,2,2.5)", "C(11,8,2.5)", "End"}));
}

// A step of zero or below would never reach the bottom, and an inverted box has no layers. The
// refusal comes after Begin, so End still runs and the program is closed, with a result of 0.
TEST(OutputWalk, LayeredWalksRefuseABadStepOrBox) {
    struct Case {
        const char* what;
        int kind;
        double step, bottom, top;
    } const cases[] = {
        {"surfacing, zero step", 1, 0.0, -1, 0},
        {"surfacing, step within the tolerance of zero", 1, 0.00002, -1, 0},
        {"surfacing, negative step", 1, -1.0, -1, 0},
        {"surfacing, inverted box", 1, 1.0, 0, -1},
        {"roughing, zero step", 2, 0.0, -1, 0},
        {"roughing, inverted box", 2, 1.0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto path = SurfacingPath();
        RecordingWriter w;
        w.Settings().processKind = c.kind;
        w.Settings().zStep = c.step;
        SetBoxZ(w.Settings(), c.bottom, c.top);
        EXPECT_EQ(Walk(w, path.get(), dir), 0);
        EXPECT_EQ(w.calls, (Calls{"Begin", "End"}));  // the tail still ends the program
    }
}

TEST(OutputWalk, AreaRectangleStartsAtTheNamedCorner) {
    // The outline of the plan 0..10 x 0..6 must start at the named corner (1
    // lower left, 2 lower right, 3 upper left, 4 upper right), visit each
    // corner once and close; its turning sense (shoelace sign) is
    // counter-clockwise except for the reversed path types.
    const CVector named[5] = {{}, {0, 0, 0}, {10, 0, 0}, {0, 6, 0}, {10, 6, 0}};
    for (int pathType : {1, 11, 12, 14, 22, 31, 32}) {
        const bool reversed = pathType == 12 || pathType == 14 || pathType == 22 || pathType == 32;
        // Corners 0 and 5 lie just outside the valid range and reach the fallback start.
        for (int corner = 0; corner <= 5; ++corner) {
            SCOPED_TRACE(testing::Message() << "path type " << pathType << ", corner " << corner);
            TempDir dir;
            auto path = SurfacingPath();
            RecordingWriter w;
            w.Settings().processKind = 1;
            w.Settings().pathType = pathType;
            w.Settings().startCorner = corner;
            // A box of no height keeps the walk to a single layer, so the first five points are
            // exactly one outline.
            SetBoxZ(w.Settings(), 0, 0);
            ASSERT_EQ(Walk(w, path.get(), dir), 1);
            ASSERT_GE(w.points.size(), 5u);
            // Entry 0 is Begin, so the outline has to open with a move to its first corner.
            ASSERT_EQ(w.calls[1].substr(0, 2), "M(");

            // A corner that is none of the four starts at the first corner
            // of the list as ordered.
            const CVector start = corner >= 1 && corner <= 4 ? named[corner] : reversed ? named[3] : named[1];
            EXPECT_TRUE(w.points[0].IsEqual(start));
            EXPECT_TRUE(w.points[4].IsEqual(start));
            double area2 = 0.0;
            for (int i = 0; i < 4; ++i) {
                const CVector& a = w.points[i];
                const CVector& b = w.points[i + 1];
                EXPECT_TRUE((a.x == 0 || a.x == 10) && (a.y == 0 || a.y == 6));
                EXPECT_TRUE(a.x == b.x || a.y == b.y) << "edges run along the box";
                // No corner may repeat among the first four points. With the closing point checked
                // above, this makes the outline visit the four corners once.
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(w.points[j].IsEqual(a));
                area2 += a.x * b.y - b.x * a.y;
            }
            // The shoelace sum is twice the area: 2 x 10 x 6 = 120, positive when the outline runs
            // counter-clockwise and negative when it is reversed.
            EXPECT_DOUBLE_EQ(area2, reversed ? -120.0 : 120.0);
        }
    }
}

// The form is cleared before the slab at the same height. The path at -1.5 is below the layers 0
// and -1, so it is flattened onto them; only in the last slab, from -1 to -2, does it lie inside
// and keep its own height.
TEST(OutputWalk, RoughingByLayersClearsTheFormThenWritesEachSlab) {
    TempDir dir;
    auto path = MakePath({{{0, 0, -1.5}, {10, 0, -1.5}}});
    CGeometry frame;
    RecordingClearing clearing;
    RecordingWriter w;
    w.SetFormClearing(&clearing);
    w.Settings().processKind = 2;
    w.Settings().pathType = 1;
    w.Settings().finishMargin = 0.5;  // the last layer stops at -2
    SetBoxZ(w.Settings(), -2.5, 0.0);
    ASSERT_EQ(Walk(w, path.get(), dir, &frame), 1);
    EXPECT_EQ(w.calls, (Calls{"Begin", "frame(0)", "M(0,0,0)", "C(10,0,0)", "frame(-1)", "M(0,0,-1)",
                              "C(10,0,-1)", "frame(-2)", "M(0,0,-1.5)", "C(10,0,-1.5)", "End"}));
}

// In layers, cutting around the axis selects its own clearing, and otherwise the part's set-up
// decides. In contours the cutting flag makes no difference: with the part cut from one side the
// result is still "frame". Without a modeling form nothing is cleared.
TEST(OutputWalk, FormClearingFollowsTheSetUp) {
    // Two contours at 0 and one at -1; as scan rows the same points make two
    // layers of one step over the box -1..0, so both walks clear at 0 and -1.
    struct Case {
        const char* what;
        int pathType;
        int rotaryCutting, partRotary;
        bool frame;
        const char* kind;  // null: no clearing
    } const cases[] = {
        {"layers, part cut from one side", 1, 0, 0, true, "frame"},
        {"layers, part on the rotary unit", 1, 0, 1, true, "cylinder"},
        {"layers, cutting around the axis", 1, 1, 1, true, "rotary"},
        {"layers, no modeling form", 1, 0, 0, false, nullptr},
        {"contours, part cut from one side", 31, 0, 0, true, "frame"},
        {"contours, part on the rotary unit", 31, 0, 1, true, "cylinder"},
        {"contours, cutting around the axis", 31, 1, 0, true, "frame"},
        {"contours, no modeling form", 31, 0, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The second contour shares its height with the first, so the contour walk must clear at 0
        // once and not once per contour.
        auto path = MakePath({{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 0, 0}},
                              {{1, 1, 0}, {9, 1, 0}},
                              {{1, 1, -1}, {9, 1, -1}, {9, 5, -1}, {1, 1, -1}}});
        CGeometry frame;
        RecordingClearing clearing;
        RecordingWriter w;
        w.SetFormClearing(&clearing);
        w.Settings().processKind = 2;
        w.Settings().pathType = c.pathType;
        w.Settings().rotaryCutting = c.rotaryCutting;
        w.Settings().partRotary = c.partRotary;
        SetBoxZ(w.Settings(), -1.0, 0.0);
        ASSERT_EQ(Walk(w, path.get(), dir, c.frame ? &frame : nullptr), 1);
        Calls tags;
        // Drops the entries that start with a capital M, C, B or E: moves, cuts, Begin and End.
        // The tags of the clearing start with small letters and remain, "cylinder" among them,
        // because the search respects case.
        for (const std::string& call : w.calls)
            if (call.find_first_of("MCBE") != 0)
                tags.push_back(call);
        const Calls expected =
            c.kind ? Calls{std::string(c.kind) + "(0)", std::string(c.kind) + "(-1)"} : Calls{};
        EXPECT_EQ(tags, expected);
    }
}

// The pre-pass runs when the box top lies above the first contour, here at 0, by more than the
// tolerance: a top of 0.00001 does not count, a top of 1 does. It comes before the first move and
// needs no modeling form.
TEST(OutputWalk, ContourRoughingBelowTheTopStartsWithThePrePass) {
    for (double top : {0.0, 0.00001, 1.0}) {
        SCOPED_TRACE(top);
        TempDir dir;
        auto path = MakePath({{{0, 0, 0}, {10, 0, 0}}, {{0, 0, -1}, {10, 0, -1}}});
        RecordingClearing clearing;
        RecordingWriter w;
        w.SetFormClearing(&clearing);
        w.Settings().processKind = 2;
        w.Settings().pathType = 31;
        SetBoxZ(w.Settings(), -1.0, top);
        ASSERT_EQ(Walk(w, path.get(), dir), 1);  // no modeling form: no layer clearing
        const Calls plain{"M(0,0,0)", "C(10,0,0)", "M(0,0,-1)", "C(10,0,-1)", "End"};
        Calls expected{"Begin"};
        if (top == 1.0)
            expected.push_back("prepass");
        // The rest of the walk is the same with or without the pre-pass.
        expected.insert(expected.end(), plain.begin(), plain.end());
        EXPECT_EQ(w.calls, expected);
    }
}

// The clearing fails at the first height, so no move of that layer or contour may follow; the tail
// is still written and the output returns 0.
TEST(OutputWalk, AFailedClearingStopsTheWalk) {
    for (int pathType : {1, 31}) {
        SCOPED_TRACE(pathType);
        TempDir dir;
        auto path = MakePath({{{0, 0, 0}, {10, 0, 0}}});
        CGeometry frame;
        RecordingClearing clearing;
        clearing.result = 0;
        RecordingWriter w;
        w.SetFormClearing(&clearing);
        w.Settings().processKind = 2;
        w.Settings().pathType = pathType;
        SetBoxZ(w.Settings(), -1.0, 0.0);
        EXPECT_EQ(Walk(w, path.get(), dir, &frame), 0);
        EXPECT_EQ(w.calls, (Calls{"Begin", "frame(0)", "End"}));
    }
}

// Clipping applies to the scan path only when its highest point exceeds the box top by more than
// the tolerance. The peak of 1 at x = 4 over a top of 0 is cut off between x = 2 and x = 6; over a
// top of 0.99999 it is left alone.
TEST(OutputWalk, FinishingScanIsClippedWhenThePathRisesAboveTheBox) {
    struct Case {
        int pathType;
        double top;
        Calls expected;
    } const cases[] = {
        {2, 0.0, {"M(0,0,-1)", "C(2,0,0)", "M(6,0,0)", "C(8,0,-1)"}},
        {2, 1.0, {"M(0,0,-1)", "C(4,0,1)", "C(8,0,-1)"}},
        {2, 0.99999, {"M(0,0,-1)", "C(4,0,1)", "C(8,0,-1)"}},  // not above beyond the tolerance
        {31, 0.0, {"M(0,0,-1)", "C(4,0,1)", "C(8,0,-1)"}},     // contours are written as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path type " << c.pathType << ", top " << c.top);
        TempDir dir;
        auto path = MakePath({{{0, 0, -1}, {4, 0, 1}, {8, 0, -1}}});
        RecordingWriter w;
        w.Settings().processKind = 3;
        w.Settings().pathType = c.pathType;
        SetBoxZ(w.Settings(), -2.0, c.top);
        ASSERT_EQ(Walk(w, path.get(), dir), 1);
        EXPECT_EQ(w.Moves(), c.expected);
    }
}

// A point counts as bottom when it is within the tolerance of the hole's lowest point. In the
// second hole both -4 and -3.99999 qualify, so D1 appears twice. D0 follows the last point of a
// hole, and the empty polyline adds nothing, not even D0.
TEST(OutputWalk, DrillingDwellsAtEachHoleBottomAndMarksEachHoleEnd) {
    TempDir dir;
    auto path = MakePath(
        {{{5, 5, 2}, {5, 5, -3}, {5, 5, 2}}, {{15, 5, 2}, {15, 5, -4}, {15, 5, -3.99999}, {15, 5, 2}}, {}});
    RecordingWriter w;
    w.Settings().processKind = 4;
    // The offset of 10 in height turns the bottom at -3 into 7, so the bottom has to be recognised
    // consistently with the placing of the points.
    w.Settings().originOffset = CVector(100, 0, 10);
    ASSERT_EQ(Walk(w, path.get(), dir), 1);
    EXPECT_EQ(w.Moves(), (Calls{"M(105,5,12)", "C(105,5,7)", "D1", "C(105,5,12)", "D0", "M(115,5,12)",
                                "C(115,5,6)", "D1", "C(115,5,6.00001)", "D1", "C(115,5,12)", "D0"}));
}

// The expected value is the higher of box top plus shift and model top, plus the origin height and
// the clearance. In the second case 2 + 4 = 6 beats 5, and 6 + 10 + 3 = 19. The shift counts for
// the box top only: added to the model top as well, it would give 22.
TEST(OutputWalk, ClearanceIsAHeightAboveTheHigherOfBoxTopAndModelTop) {
    struct Case {
        int partRotary;
        double boxTop, zShift, modelTop, originZ, clearance;
        double expected;
    } const cases[] = {
        {0, 0.0, 0.0, 5.0, 10.0, 3.0, 18.0},  // model top is higher
        {0, 2.0, 4.0, 5.0, 10.0, 3.0, 19.0},  // shifted box top is higher
        {0, -1.0, 0.0, -2.0, 0.0, 3.0, 2.0},  // both below zero
        {1, 2.0, 4.0, 5.0, 10.0, 3.0, 3.0},   // rotary unit: a distance from the axis, kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotary " << c.partRotary << ", box top " << c.boxTop);
        TempDir dir;
        auto path = MakePath({{{-4, 1, -1}, {6, 3, -2}}});
        RecordingWriter w;
        w.Settings().processKind = 3;
        w.Settings().partRotary = c.partRotary;
        w.Settings().zShift = c.zShift;
        w.Settings().modelTop = c.modelTop;
        w.Settings().originOffset = CVector(0, 0, c.originZ);
        w.Settings().clearanceHeight = c.clearance;
        SetBoxZ(w.Settings(), -5.0, c.boxTop);
        ASSERT_EQ(Walk(w, path.get(), dir), 1);
        // The value is taken at Begin, because the head of the program may already use the
        // clearance; it has to be converted before then.
        EXPECT_DOUBLE_EQ(w.clearanceAtBegin, c.expected);
        // The plan of the cutting box is the path's; its heights stay.
        EXPECT_TRUE(w.cutBoxAtBegin.min.IsEqual(CVector(-4, 1, -5)));
        EXPECT_TRUE(w.cutBoxAtBegin.max.IsEqual(CVector(6, 3, c.boxTop)));
    }
}

// The box of -2 to 0 gives three layers because the default step is 1; a change of that default
// would alter the counts here. Progress is reported by layer, and a cancel is an aborted output
// with a result of 0.
TEST(OutputWalk, ProgressCountsLayersAndACancelEndsTheProgram) {
    {
        TempDir dir;
        auto path = SurfacingPath();
        ScriptedProgress progress;
        RecordingWriter w;
        w.Settings().processKind = 1;
        SetBoxZ(w.Settings(), -2.0, 0.0);
        ASSERT_EQ(Walk(w, path.get(), dir, nullptr, &progress), 1);
        EXPECT_EQ(progress.Upper(), 3);
        EXPECT_EQ(progress.Positions(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(w.IsAborted(), 0);
    }
    {
        TempDir dir;
        auto path = SurfacingPath();
        ScriptedProgress progress(2);  // cancel at the report after the first layer
        RecordingWriter w;
        w.Settings().processKind = 1;
        SetBoxZ(w.Settings(), -2.0, 0.0);
        EXPECT_EQ(Walk(w, path.get(), dir, nullptr, &progress), 0);
        EXPECT_EQ(w.IsAborted(), 1);
        // Only the layer at 0 was written, so the cancel takes effect before the next layer
        // begins.
        EXPECT_EQ(MoveHeights(w), (std::vector<double>{0.0}));
        EXPECT_EQ(w.calls.back(), "End");
    }
}

// The exception must not leave OutputCutData: the walk is given up, End still closes the program,
// and the user gets one message. The cut to x = 2 is missing from the calls.
TEST(OutputWalk, AnExceptionInTheWalkIsReportedAndFailsTheOutput) {
    TempDir dir;
    // The sink has to exist before the walk so that it receives the message.
    RecordingMessageSink sink;
    auto path = MakePath({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
    RecordingWriter w;
    w.Settings().processKind = 3;
    // Contour finishing writes the points as they are, so no clipping comes between the path and
    // the recorded cuts.
    w.Settings().pathType = 31;
    w.throwAtCut = 1;
    EXPECT_EQ(Walk(w, path.get(), dir), 0);
    EXPECT_EQ(w.calls, (Calls{"Begin", "M(0,0,0)", "C(1,0,0)", "End"}));
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Messages()[0].request.text, "The cut could not be written.");
}

// An entity that is not a polyline fails the output when the walk reaches it. What was written
// before it stays, and the tail follows. In the surfacing case the path has no extent in Y, so the
// outline collapses to a line from 0 to 1 and back.
TEST(OutputWalk, PathsThatCannotBeWrittenFailTheOutput) {
    struct Case {
        const char* what;
        int kind, pathType;
        bool lineFirst;  // a line entity before the polyline, else after it
        Calls expected;
    } const cases[] = {
        {"surfacing",
         1,
         1,
         false,
         {"M(0,0,0)", "C(1,0,0)", "C(1,0,0)", "C(0,0,0)", "C(0,0,0)", "M(0,0,0)", "C(1,0,0)"}},
        {"layered roughing", 2, 1, false, {"M(0,0,0)", "C(1,0,0)"}},
        {"contour roughing, first entity", 2, 31, true, {}},
        {"contour roughing", 2, 31, false, {"M(0,0,0)", "C(1,0,0)"}},
        {"finishing", 3, 31, false, {"M(0,0,0)", "C(1,0,0)"}},
        {"drilling (a flat hole is bottom throughout)",
         4,
         0,
         false,
         {"M(0,0,0)", "D1", "C(1,0,0)", "D1", "D0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto path =
            MakePath(c.lineFirst ? std::vector<PointList>{} : std::vector<PointList>{{{0, 0, 0}, {1, 0, 0}}});
        ASSERT_EQ(AddEntity(*path, std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0))), 1);
        if (c.lineFirst) {
            // The empty polyline stands behind the line, so the contour walk meets the line as its
            // very first entity and writes no move.
            ASSERT_EQ(AddEntity(*path, std::make_unique<CGeoPolyline>()), 1);
        }
        // The line was added after the path had been made, so the box is brought up to date before
        // the walk takes the plan of the cutting box from it.
        path->UpdateBox();
        RecordingWriter w;
        w.Settings().processKind = c.kind;
        w.Settings().pathType = c.pathType;
        SetBoxZ(w.Settings(), 0.0, 0.0);
        EXPECT_EQ(Walk(w, path.get(), dir), 0);
        EXPECT_EQ(w.Moves(), c.expected);
        EXPECT_EQ(w.calls.back(), "End");
    }
}
