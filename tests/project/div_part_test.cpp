// A part of the model: construction and margins, the forms for the surface
// count with the depth rule of opposite forms, the fitting of process areas,
// the turned side views with their origins, and the surface count.

#include <gtest/gtest.h>

#include <cmath>

#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/Model.h"
#include "project/ModelFrame.h"
#include "project/ModelTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"

namespace div_part_test {

namespace {

// The three extents differ, so a view that swaps two axes cannot pass for an unturned one. The low
// corner lies at zero, so a shift in an expected box comes from the origin code or the margins and
// not from the model.
const CVector kLo(0.0, 0.0, 0.0);
const CVector kHi(100.0, 50.0, 20.0);

// The tolerance holds for each axis on its own, not for the distance between the points. It
// absorbs rounding from turns and square roots.
bool Near(const CVector& a, const CVector& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 && std::fabs(a.z - b.z) <= 1e-6;
}

// The argument order has to match the margin indices, because the values go into the array by
// position. Nothing is recalculated here: the forms keep their old size until BuildFrames or
// Divide runs.
void SetMargins(CDivPart& part, double top, double bottom, double front, double back, double left, double right) {
    const double m[MARGIN_COUNT] = {top, bottom, front, back, left, right};
    for (int i = 0; i < MARGIN_COUNT; ++i)
        part.m_margins[i] = m[i];
}

TEST(DivPart, NewPartShowsAllSidesOnlyWithARotaryUnit) {
    for (bool rotary : {false, true}) {
        ModelWorld world;
        // The rotary unit has to be in place before the part is constructed, since the constructor
        // picks the side to show. Side 7 stands for all sides, as the side queries further down
        // confirm, and side 1 is the choice on a flat machine.
        if (rotary)
            world.AddRotary(10.0, 1);
        CDivPart part;
        EXPECT_EQ(rotary ? 7 : 1, part.m_currentSide);
        EXPECT_EQ(-1, part.m_currentProcess);
        EXPECT_EQ(1.0, part.m_cutPosition.toolUpHeight);
        EXPECT_EQ(0, part.m_cutPositionSet);
    }
}

// An automatic margin is the largest tool diameter plus 0.5, kept to two decimals: 6.0 gives 6.5,
// and 3.127 gives 3.627, stored as 3.63. Top and bottom stay 0 with one or two surfaces and get
// the margin with four. On a rotary unit that centres without a mandrel, left and right become 0.
// Several surfaces on a rotary unit clear even manual margins, and message 3038 tells the user.
TEST(DivPart, AdjustMarginsFollowsMachineAndSurfaceCount) {
    struct Case {
        const char* name;
        double mandrel;  // < 0: no rotary unit
        int centering;
        double maxTool;
        int count;
        int autoMargin;
        // 1 in the rows where the margins end up different from the 1 to 6 they start with, 0
        // where manual margins are left as they are.
        int result;
        double margins[MARGIN_COUNT];  // top, bottom, front, back, left, right
        size_t messages;
    } cases[] = {
        {"flat, one surface", -1, 0, 6.0, 1, 1, 1, {0, 0, 6.5, 6.5, 6.5, 6.5}, 0},
        {"flat, four surfaces", -1, 0, 6.0, 4, 1, 1, {6.5, 6.5, 6.5, 6.5, 6.5, 6.5}, 0},
        {"flat, two decimals", -1, 0, 3.127, 2, 1, 1, {0, 0, 3.63, 3.63, 3.63, 3.63}, 0},
        {"flat, manual", -1, 0, 6.0, 1, 0, 0, {1, 2, 3, 4, 5, 6}, 0},
        {"rotary with mandrel", 10.0, 1, 6.0, 1, 1, 1, {0, 0, 6.5, 6.5, 6.5, 6.5}, 0},
        {"rotary centring without mandrel", 0.0, 1, 6.0, 1, 1, 1, {0, 0, 6.5, 6.5, 0, 0}, 0},
        {"rotary, manual", 0.0, 1, 6.0, 1, 0, 0, {1, 2, 3, 4, 5, 6}, 0},
        {"rotary, two surfaces", 10.0, 1, 6.0, 2, 0, 1, {0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        // A mandrel of 0.0 still adds a rotary unit; only a negative value leaves the machine
        // flat.
        if (c.mandrel >= 0.0)
            world.AddRotary(c.mandrel, c.centering);
        world.machine->m_spindles[0].maxDiameter = c.maxTool;
        CDivPart part;
        part.m_surfaceCount = c.count;
        part.m_autoMargin = c.autoMargin;
        // The constructor has already filled in margins of its own. Six different values replace
        // them, so a margin that was left alone, cleared or stored under the wrong index can be
        // told apart.
        SetMargins(part, 1, 2, 3, 4, 5, 6);
        RecordingMessageSink sink;
        EXPECT_EQ(c.result, part.AdjustMargins()) << c.name;
        for (int i = 0; i < MARGIN_COUNT; ++i)
            EXPECT_EQ(c.margins[i], part.m_margins[i]) << c.name << ", margin " << i;
        EXPECT_EQ(c.messages, sink.Count()) << c.name;
        // The id may only be read when a message was recorded, because the list is empty in the
        // other rows.
        if (c.messages) {
            EXPECT_EQ(3038u, sink.Ids()[0]);
        }
    }
}

// The counterpart of the last row above: with no margin to lose the user is told nothing, yet the
// slopes still go. The message therefore depends on the margins and not on the slopes, which
// disappear here without notice.
TEST(DivPart, RotaryMultiSurfaceClearsSlopesSilentlyWhenMarginsAreZero) {
    ModelWorld world;
    world.AddRotary(10.0, 1);
    CDivPart part;
    part.m_surfaceCount = 4;
    SetMargins(part, 0, 0, 0, 0, 0, 0);
    part.m_makeSloped = 1;
    // The frame is added by hand, so the part has one form with a slope without building any. The
    // release hands ownership to the part's array and leaves the local pointer null, which is why
    // the check reads the frame back through GetAt.
    auto frame = std::make_unique<CModelFrame>();
    frame->m_slope = 12.0;
    part.GetFrames()->Add(frame.release());
    RecordingMessageSink sink;
    EXPECT_EQ(1, part.AdjustMargins());
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ(0, part.m_makeSloped);
    EXPECT_EQ(0.0, part.GetFrames()->GetAt(0)->m_slope);
}

// Derived margins go into a record that lives for the run, while the user's stored settings keep
// their own 10.5. Writing 6.5 into the settings would overwrite a manual choice with a value that
// depends on the machine.
TEST(DivPart, AutomaticMarginsAreRememberedForTheRunOnly) {
    ModelWorld world;
    CDivPart automatic;
    EXPECT_EQ(6.5, automatic.m_margins[MARGIN_FRONT]);
    EXPECT_EQ(0.0, automatic.m_margins[MARGIN_TOP]);
    EXPECT_EQ(6.5, RememberedMargins().margins[MARGIN_FRONT]);
    EXPECT_EQ(10.5, world.context.Settings().MarginFront);

    // Manual margins come from the settings record as they are.
    ResetRememberedMargins();
    // These settings have to change before the next part is constructed, since a part takes its
    // margins over in its constructor.
    world.context.Settings().AutoMargin = 0;
    world.context.Settings().MarginUpper = 2.25;
    CDivPart manual;
    EXPECT_EQ(0, manual.m_autoMargin);
    EXPECT_EQ(2.25, manual.m_margins[MARGIN_TOP]);
    EXPECT_EQ(10.5, manual.m_margins[MARGIN_RIGHT]);

    // A confirmed edit writes them back.
    const double edited[MARGIN_COUNT] = {1, 2, 3, 4, 5, 6};
    // The array is read by margin index, so its last value, 6, lands in MarginRight and its
    // fourth, 4, comes back as the back margin of the next part.
    RememberMargins(edited, 0, 1);
    EXPECT_EQ(6.0, world.context.Settings().MarginRight);
    CDivPart next;
    EXPECT_EQ(4.0, next.m_margins[MARGIN_BACK]);
}

// Two opposite forms should meet inside the model. If their depths fall short of its extent by
// 0.01 or more, both are set to the full extent: 5 + 14.99 leaves 0.01 of 20, so both become 20.
// With 5 + 14.991 only 0.009 is left, and the depths stay as entered. Forms 1 and 2 are measured
// along Z, forms 3 and 4 along Y.
TEST(DivPart, OppositeFormsThatLeaveASlabAreDeepened) {
    struct Case {
        int first, second;
        double a, b;
        double extent;  // of the model along the pair's direction
        bool deepened;
    } cases[] = {
        {1, 2, 5.0, 14.99, 20.0, true},
        {1, 2, 5.0, 14.991, 20.0, false},
        {1, 2, 5.0, 15.0, 20.0, false},
        {3, 4, 20.0, 29.99, 50.0, true},
        {3, 4, 20.0, 29.991, 50.0, false},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
        RecordingMessageSink sink;
        // The forms must exist before their depths can be edited, and the second BuildFrames
        // applies the rule to the edited values. It keeps a depth that needs no change, so a
        // rebuild does not discard the user's input.
        ASSERT_EQ(1, part.SetSurfaceCount(4));
        ASSERT_NE(part.GetFrame(c.first), nullptr);
        part.GetFrame(c.first)->m_size.z = c.a;
        part.GetFrame(c.second)->m_size.z = c.b;
        ASSERT_EQ(1, part.BuildFrames());
        EXPECT_EQ(c.deepened ? c.extent : c.a, part.GetFrame(c.first)->m_size.z) << c.a << " + " << c.b;
        EXPECT_EQ(c.deepened ? c.extent : c.b, part.GetFrame(c.second)->m_size.z) << c.a << " + " << c.b;
    }
}

// Surfaces are numbered from 1 without gaps, so a count of 2 means forms 1 and 2, and GetFrame
// gives null for 3 and 4. Going from 4 down to 1 also checks that surplus forms are removed.
TEST(DivPart, FormsFollowTheSurfaceCount) {
    ModelWorld world;
    CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
    RecordingMessageSink sink;
    const int counts[] = {4, 2, 1};
    for (int count : counts) {
        ASSERT_EQ(1, part.SetSurfaceCount(count));
        EXPECT_EQ(count, part.GetFrames()->GetSize());
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(s <= count, part.GetFrame(s) != nullptr) << count << " surfaces, form " << s;
    }
    // Zero is returned both for the count the part already has and for 3, which is not a permitted
    // count. A caller cannot tell the two apart by the result.
    EXPECT_EQ(0, part.SetSurfaceCount(1));
    EXPECT_EQ(0, part.SetSurfaceCount(3));
    // Writing the field directly goes round the check in SetSurfaceCount, so BuildFrames has to
    // refuse the count itself.
    part.m_surfaceCount = 3;
    EXPECT_EQ(0, part.BuildFrames());

    // A side view that cannot be made builds no form from it.
    CDivPart empty;
    empty.m_partModel->m_geometry.reset();
    CGeometry side;
    EXPECT_EQ(0, empty.GetSideGeometry(1, side));
    EXPECT_EQ(0, empty.BuildFrames());
    EXPECT_EQ(0, empty.GetFrames()->GetSize());
}

// The model is turned first and then moved to the origin. Codes 0 to 3 put a corner of the turned
// box at X and Y zero, starting at its low corner and going round by way of high X, and code 4
// takes the centre; for these the top lies at Z zero. Codes 5 to 9 repeat the places with the
// bottom at Z zero. For surface 3 with code 2, Y runs 0 to 20 and Z -50 to 0 after the turn, and
// the move takes Y to -20 to 0.
TEST(DivPart, SideGeometryTurnsAndMovesToTheOrigin) {
    struct Case {
        int surface;
        int origin;
        // The call writes to the part as well: 10, 11 and 12 are replaced by 0, 1 and 4, and the
        // other codes stay. With this box code 13 gives the same place as code 5, so only the
        // stored code separates them.
        int storedOrigin;
        CVector lo, hi;
    } cases[] = {
        {1, 0, 0, {0, 0, -20}, {100, 50, 0}},
        {1, 1, 1, {-100, 0, -20}, {0, 50, 0}},
        {1, 2, 2, {-100, -50, -20}, {0, 0, 0}},
        {1, 3, 3, {0, -50, -20}, {100, 0, 0}},
        {1, 4, 4, {-50, -25, -20}, {50, 25, 0}},
        {1, 5, 5, {0, 0, 0}, {100, 50, 20}},
        {1, 6, 6, {-100, 0, 0}, {0, 50, 20}},
        {1, 7, 7, {-100, -50, 0}, {0, 0, 20}},
        {1, 8, 8, {0, -50, 0}, {100, 0, 20}},
        {1, 9, 9, {-50, -25, 0}, {50, 25, 20}},
        {1, 10, 0, {0, 0, -20}, {100, 50, 0}},
        {1, 11, 1, {-100, 0, -20}, {0, 50, 0}},
        {1, 12, 4, {-50, -25, -20}, {50, 25, 0}},
        {1, 13, 13, {0, 0, 0}, {100, 50, 20}},
        // Front up: (y, z) -> (z, -y); back up: (y, z) -> (-z, y).
        {3, 2, 2, {-100, -20, -50}, {0, 0, 0}},
        {4, 0, 0, {0, 0, -50}, {100, 20, 0}},
        // Bottom up: (y, z) -> (-y, -z).
        {2, 0, 0, {0, 0, -20}, {100, 50, 0}},
        // Left up: (x, z) -> (z, -x); right up: (x, z) -> (-z, x).
        {5, 4, 4, {-10, -25, -100}, {10, 25, 0}},
        {6, 9, 9, {-10, -25, 0}, {10, 25, 100}},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
        part.m_originCode = c.origin;
        CGeometry side;
        ASSERT_EQ(1, part.GetSideGeometry(c.surface, side));
        side.UpdateBox();
        EXPECT_TRUE(BoxNear(side.displayBox, MakeBox(c.lo, c.hi))) << "surface " << c.surface << ", origin " << c.origin;
        EXPECT_EQ(c.storedOrigin, part.m_originCode);
    }
}

// Surfaces 3 and 4 exchange Y and Z, and surfaces 5 and 6 exchange X and Z, so size.z is the
// extent along the tool. Surface 0 gives the unturned size.
TEST(DivPart, ModelSizeIsSeenFromTheSurface) {
    ModelWorld world;
    CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
    const struct {
        int surface;
        CVector size;
    } cases[] = {{1, {100, 50, 20}}, {2, {100, 50, 20}}, {3, {100, 20, 50}}, {4, {100, 20, 50}},
                 {5, {20, 50, 100}}, {6, {20, 50, 100}}, {0, {100, 50, 20}}};
    for (const auto& c : cases) {
        CVector size;
        part.GetModelSize(size, c.surface);
        EXPECT_TRUE(Near(size, c.size)) << "surface " << c.surface;
    }
}

// A flat part of the box with 5 mm margins left and right and 5 mm front and
// back: the top form spans (-5, -5) to (105, 55), its top at 0 and 20 deep.
TEST(DivPart, FitProcessAreaOnFlatWork) {
    // WHOLE takes the area from the form and overwrites both corners, so the corners given in
    // those rows are only there to be replaced. USER keeps the corners and clamps them.
    enum Area { WHOLE, USER };
    struct Case {
        const char* name;
        int kind;
        Area area;
        // In degrees. At 45 degrees a form 20 deep widens by 20 on each side towards its base, so
        // X -5 to 105 becomes -25 to 125.
        double slope;
        CVector lo, hi;
        // 1 when the corners were changed, 0 when the area already fitted. Roughing is held to the
        // form in X and Y and at its bottom, -20, but may reach above its top as far as 155.
        // Surfacing is held between the top, 0, and 155.
        int result;
        CVector expectLo, expectHi;
    } cases[] = {
        {"roughing, whole form", PROC_ROUGHING, WHOLE, 0, {0, 0, 0}, {1, 1, 1}, 1, {-5, -5, -20}, {105, 55, 0}},
        {"finishing, whole form", PROC_FINISHING, WHOLE, 0, {0, 0, 0}, {1, 1, 1}, 1, {-5, -5, -20}, {105, 55, 0}},
        {"roughing beyond the form", PROC_ROUGHING, USER, 0, {-10, 0, -30}, {200, 40, 300}, 1, {-5, 0, -20},
         {105, 40, 155}},
        {"roughing inside the form", PROC_ROUGHING, USER, 0, {0, 0, -10}, {50, 40, 0}, 0, {0, 0, -10}, {50, 40, 0}},
        {"surfacing, whole form", PROC_SURFACING, WHOLE, 0, {0, 0, 0}, {1, 1, 1}, 1, {-5, -5, 0}, {105, 55, 0}},
        {"surfacing, sloped form at its base", PROC_SURFACING, WHOLE, 45, {0, 0, 0}, {1, 1, 1}, 1, {-25, -25, 0},
         {125, 75, 0}},
        {"surfacing above the machine", PROC_SURFACING, USER, 0, {10, 10, -5}, {20, 20, 200}, 1, {10, 10, 0},
         {20, 20, 155}},
        {"surfacing below the top", PROC_SURFACING, USER, 0, {10, 10, -300}, {20, 20, -2}, 1, {10, 10, 0},
         {20, 20, 0}},
        {"surfacing inside", PROC_SURFACING, USER, 0, {10, 10, 1}, {20, 20, 2}, 0, {10, 10, 1}, {20, 20, 2}},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
        SetMargins(part, 0, 0, 5, 5, 5, 5);
        ASSERT_EQ(1, part.BuildFrames());
        // The slope is set after BuildFrames, and the display frame is rebuilt so that the wider
        // base is there when the area is fitted.
        part.GetFrame(1)->m_slope = c.slope;
        ASSERT_EQ(1, part.GetFrame(1)->BuildDisplayFrame(nullptr));

        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(c.kind);
        proc->m_cutSide = 1;
        proc->m_corner1 = c.lo;
        proc->m_corner2 = c.hi;
        // The choice between the whole form and a user area sits in a different field for each
        // process class, so each cast sets the switch only where its class applies.
        if (auto* surf = dynamic_cast<CSurfProc*>(proc.get()))
            surf->m_areaKind = c.area == WHOLE ? 0 : 1;
        if (auto* finish = dynamic_cast<CFinishProc*>(proc.get()))
            finish->m_partial = c.area == WHOLE ? 0 : 1;
        EXPECT_EQ(c.result, part.FitProcessArea(proc.get())) << c.name;
        EXPECT_TRUE(Near(proc->m_corner1, c.expectLo)) << c.name;
        EXPECT_TRUE(Near(proc->m_corner2, c.expectHi)) << c.name;
        EXPECT_EQ(c.result, proc->m_areaSet) << c.name;
    }
}

// Holes are limited one by one, and position and depth each stop at 155. The corners of a drilling
// process are not looked at: -1000 survives. A cylindrical process returns 0 although its new hole
// is as far out as the one clamped before.
TEST(DivPart, FitProcessAreaClampsHolesToTheMachine) {
    ModelWorld world;
    CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
    CDrillProc drill;
    drill.m_corner1 = CVector(-1000, -1000, -1000);
    drill.AddHole(tagHOLEPROPERTY{CVector(1, 2, 3), 4.0});
    EXPECT_EQ(0, part.FitProcessArea(&drill));
    drill.AddHole(tagHOLEPROPERTY{CVector(1, 2, 200), 300.0});
    EXPECT_EQ(1, part.FitProcessArea(&drill));
    EXPECT_EQ(155.0, drill.m_holes[1].position.z);
    EXPECT_EQ(155.0, drill.m_holes[1].depth);
    EXPECT_EQ(3.0, drill.m_holes[0].position.z);
    EXPECT_EQ(-1000.0, drill.m_corner1.x);
    drill.m_cylindrical = 1;
    drill.AddHole(tagHOLEPROPERTY{CVector(1, 2, 200), 300.0});
    EXPECT_EQ(0, part.FitProcessArea(&drill));
}

// The box centred on the rotary axis: x -50..50, y -25..25, z -10..10, so
// its largest radius about X is sqrt(25^2 + 10^2). The cylindrical form has
// 5 mm margins at both ends and the full radius as depth.
TEST(DivPart, FitProcessAreaOnRotaryWork) {
    const double r = std::sqrt(25.0 * 25.0 + 10.0 * 10.0);
    enum Area { WHOLE, USER };
    struct Case {
        const char* name;
        int kind;
        int cylindrical;
        double indexAngle;
        Area area;
        CVector lo, hi;
        CVector expectLo, expectHi;
    } cases[] = {
        {"cylindrical surfacing, whole", PROC_SURFACING, 1, 0, WHOLE, {}, {}, {-55, 0, r}, {55, 360, r}},
        {"cylindrical surfacing, user", PROC_SURFACING, 1, 0, USER, {0, 0, 1}, {10, 90, 300}, {0, 0, r},
         {10, 90, 155}},
        {"cylindrical roughing, whole", PROC_ROUGHING, 1, 0, WHOLE, {}, {}, {-55, 0, 0}, {55, 360, r}},
        {"cylindrical roughing, user", PROC_ROUGHING, 1, 0, USER, {-100, 10, -5}, {100, 300, 200}, {-55, 10, 0},
         {55, 300, 155}},
        {"indexed surfacing at 0 degrees, whole", PROC_SURFACING, 0, 0, WHOLE, {}, {}, {-55, -r, 10}, {55, r, 10}},
        {"indexed roughing at 90 degrees, whole", PROC_FINISHING, 0, 90, WHOLE, {}, {}, {-55, -r, 0}, {55, r, 25}},
        {"indexed roughing, user", PROC_ROUGHING, 0, 0, USER, {-100, -100, -100}, {100, 100, 200}, {-55, -r, -r},
         {55, r, 155}},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        CModel& model = world.ImportBox(CVector(0, 0, 0), CVector(100, 50, 20));
        // The order matters: origin and rotary mode are inputs of Orient, and the margins have to
        // be set before Divide, which makes the cylindrical form. Only the left and right margins
        // count here, as they lengthen the form along the axis.
        model.m_originCode = 4;
        model.SetRotaryMode(1);
        ASSERT_EQ(1, model.Orient());
        CDivPart& part = *model.GetCurrentPart();
        SetMargins(part, 0, 0, 0, 0, 5, 5);
        RecordingMessageSink sink;
        ASSERT_EQ(1, model.Divide());
        ASSERT_NE(part.GetCylFrame(), nullptr);
        EXPECT_EQ(1, part.GetFrames()->GetSize());

        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(c.kind);
        proc->m_cylindrical = c.cylindrical;
        proc->m_indexAngle = c.indexAngle;
        proc->m_corner1 = c.lo;
        proc->m_corner2 = c.hi;
        if (auto* surf = dynamic_cast<CSurfProc*>(proc.get()))
            surf->m_areaKind = c.area == WHOLE ? 0 : 1;
        if (auto* finish = dynamic_cast<CFinishProc*>(proc.get()))
            finish->m_partial = c.area == WHOLE ? 0 : 1;
        EXPECT_EQ(1, part.FitProcessArea(proc.get())) << c.name;
        EXPECT_TRUE(Near(proc->m_corner1, c.expectLo))
            << c.name << ": " << proc->m_corner1.x << ", " << proc->m_corner1.y << ", " << proc->m_corner1.z;
        EXPECT_TRUE(Near(proc->m_corner2, c.expectHi))
            << c.name << ": " << proc->m_corner2.x << ", " << proc->m_corner2.y << ", " << proc->m_corner2.z;
    }
}

// Processes on surfaces that disappear go with them, so the user is asked first. The sides are
// added as 1, 3, 2, 4 so that the deleted ones are not neighbours and the survivors must keep
// their order.
TEST(DivPart, FewerSurfacesAskBeforeDeletingTheirProcesses) {
    ModelWorld world;
    CDivPart& part = *world.ImportBox(kLo, kHi).GetCurrentPart();
    {
        RecordingMessageSink sink;
        ASSERT_EQ(1, part.SetSurfaceCount(4));
        EXPECT_EQ(0u, sink.Count()) << "going up asks nothing";
    }
    const int sides[] = {1, 3, 2, 4};
    for (int side : sides) {
        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(PROC_FINISHING);
        proc->m_cutSide = side;
        part.GetProcesses()->Add(proc.release());
    }
    // The current process is the one on side 3, which the smaller count deletes; the index has to
    // become -1 rather than point at the process that moves up.
    part.m_currentProcess = 1;
    part.m_cutPositionSet = 1;

    RecordingMessageSink no({IDNO});
    // The result is 1 even though the answer was no and nothing changed, so a caller has to read
    // m_surfaceCount to learn whether the count was taken.
    EXPECT_EQ(1, part.SetSurfaceCount(2));
    EXPECT_EQ(std::vector<unsigned>{3033u}, no.Ids());
    EXPECT_EQ(4, part.m_surfaceCount);
    EXPECT_EQ(4, part.GetProcesses()->GetSize());
    EXPECT_EQ(4, part.GetFrames()->GetSize());
    EXPECT_EQ(1, part.m_cutPositionSet);

    RecordingMessageSink yes({IDYES});
    EXPECT_EQ(1, part.SetSurfaceCount(2));
    ASSERT_EQ(3033u, yes.Ids().at(0));
    EXPECT_EQ(2, part.m_surfaceCount);
    ASSERT_EQ(2, part.GetProcesses()->GetSize());
    EXPECT_EQ(1, part.GetProcesses()->GetAt(0)->m_cutSide);
    EXPECT_EQ(2, part.GetProcesses()->GetAt(1)->m_cutSide);
    EXPECT_EQ(-1, part.m_currentProcess);
    EXPECT_EQ(2, part.GetFrames()->GetSize());
    EXPECT_EQ(0, part.m_cutPositionSet);
}

// Queries on a side see only its own processes, and side 7 sees them all. The disabled process is
// on side 2, so side 1 still counts as fully enabled until the side is switched to 7. An empty
// side counts as fully enabled too.
TEST(DivPart, SideQueriesAndSelection) {
    ModelWorld world;
    CDivPart part;
    EXPECT_EQ(1, part.AreAllProcessesEnabled());
    EXPECT_EQ(1, part.IsSideEmpty());
    CCutProc* procs[3];
    const int sides[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(PROC_ROUGHING);
        proc->m_cutSide = sides[i];
        // The raw pointers stay usable after the release because the part's array keeps the
        // objects; they are needed later to compare identities.
        procs[i] = proc.get();
        part.GetProcesses()->Add(proc.release());
    }
    procs[1]->m_enabled = 0;
    CCutProcArray side;
    EXPECT_EQ(2, part.GetSideProcesses(side));
    EXPECT_EQ(procs[2], side[1]);
    EXPECT_EQ(1, part.AreAllProcessesEnabled());
    part.SetCurrentSide(7);
    // The same array is filled again and gives 3, not 2 + 3, so earlier contents are replaced.
    EXPECT_EQ(3, part.GetSideProcesses(side));
    EXPECT_EQ(0, part.AreAllProcessesEnabled());
    EXPECT_EQ(1, part.HasEnabledProcess());
    EXPECT_EQ(0, part.HasEnabledCylProcess());

    EXPECT_EQ(1, part.SelectProcess(procs[2]));
    EXPECT_EQ(procs[2], part.GetCurrentProcess());
    EXPECT_EQ(0, part.SelectProcess(procs[2]));
    CRoughProc stranger;
    // A process that is not in the part clears the selection. The result is 0 only when the
    // process asked for is already current; selecting null returns 1 even with nothing selected.
    EXPECT_EQ(1, part.SelectProcess(&stranger));
    EXPECT_EQ(nullptr, part.GetCurrentProcess());
    EXPECT_EQ(1, part.SelectProcess(nullptr));
    part.SelectProcess(procs[0]);
    part.SetCurrentSide(2);
    EXPECT_EQ(-1, part.m_currentProcess);
}

}  // namespace

}  // namespace div_part_test
