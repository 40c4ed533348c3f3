// The cutting-position previews: the block that frames the scene, the
// process levels of the front view and the recorded overlay shapes.

#include <gtest/gtest.h>

#include <vector>

#include "view/preview/CutPositionViewScreen.h"

namespace {

// The Z a surfacing process takes off is startZ minus endZ, held in the two corners: Surfacing(1,
// 1, -1.5, 0.5) removes 0.5 - (-1.5) = 2. Z is the part of the corners that varies; X and Y always
// span 0 to 10.
tagCUTPOSPROCESS Surfacing(int setZ0, int areaSet, double endZ, double startZ) {
    tagCUTPOSPROCESS p;
    p.kind = 1;
    p.setZ0 = setZ0;
    p.areaSet = areaSet;
    p.corner1 = CVector(0, 0, endZ);
    p.corner2 = CVector(10, 10, startZ);
    return p;
}

// Both flags are set and the corners span 5 in Z, so if such a process adds nothing to the level,
// that is down to its kind and not to a missing flag.
tagCUTPOSPROCESS Other(int kind) {
    tagCUTPOSPROCESS p;
    p.kind = kind;
    p.setZ0 = 1;
    p.areaSet = 1;
    p.corner1 = CVector(1, 2, -5);
    p.corner2 = CVector(6, 8, 0);
    return p;
}

// The constructor alone does not make a box usable: the tests pass a bare TBox(0.0) as the invalid
// one, so the valid flag has to be set along with the corners.
TBox<double> Box(const CVector& lo, const CVector& hi) {
    TBox<double> b(0.0);
    b.min = lo;
    b.max = hi;
    b.valid = 1;
    return b;
}

// A template, so that the XY and the Z screen get the same scene. It returns void because
// ASSERT_TRUE needs that; a failure there leaves this function but not the test that called it.
template <class Screen>
void Open(Screen& s, int direction) {
    ASSERT_TRUE(s.InitScreen(RECT{0, 0, 240, 180}));
    s.SetViewDirection(direction);
    s.m_workArea = CVector(300, 200, 100);
    s.m_series1 = 1;
    s.m_modelBox = Box(CVector(10, 10, -5), CVector(50, 40, 0));
    s.m_formBox = Box(CVector(5, 5, -5), CVector(55, 45, 0));
    s.m_slopeBox = Box(CVector(0, 0, -5), CVector(60, 50, 0));
    s.m_modelOrigin = CVector(20, 15, 0);
    s.m_toolPosition = CVector(30, 30, 0);
    // The view comes last because it is framed from the work area, the series and the slope box
    // set above.
    s.ResetView();
}

int CountRed(const std::vector<tagPREVIEWSHAPE>& shapes) {
    int n = 0;
    // The pen is a COLORREF, with red in the lowest byte. Lines and filled shapes are left out, so
    // that what counts is the outlines of the selected cutting area.
    for (const auto& s : shapes)
        n += s.pen == 0x0000FF && s.kind != tagPREVIEWSHAPE::Line && s.fill == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(CutPositionPreview, ResetViewFramesTravelOrABlockAroundTheOrigin) {
    struct Case {
        const char* name;
        int series1;
        TBox<double> slope;
        int objects;
        CVector lo, hi;
    };
    TBox<double> invalid(0.0);
    // Without series 1 the block is symmetrical about the origin and each half size is the larger
    // distance on that axis. For (-5, 3, -4) to (20, 8, 2) these are 20, 8 and 4, hence -20..20,
    // -8..8 and -4..4. An invalid box or one of no size gives no object.
    const Case cases[] = {
        {"series 1: the travel below the table", 1, invalid, 1, {0, 0, -100}, {300, 200, 0}},
        {"block centred on the origin", 0, Box({-5, 3, -4}, {20, 8, 2}), 1, {-20, -8, -4}, {20, 8, 4}},
        {"negative side wins", 0, Box({-30, -9, -6}, {20, 8, 2}), 1, {-30, -9, -6}, {30, 9, 6}},
        {"no slope box", 0, invalid, 0, {}, {}},
        {"slope box of no size", 0, Box({1, 1, 1}, {1, 1, 1}), 0, {}, {}},
    };
    for (const auto& c : cases) {
        CXYCutPositionViewScreen s;
        ASSERT_TRUE(s.InitScreen(RECT{0, 0, 200, 150}));
        s.SetViewDirection(1);
        s.m_workArea = CVector(300, 200, 100);
        s.m_series1 = c.series1;
        s.m_slopeBox = c.slope;
        s.ResetView();
        ASSERT_EQ(c.objects, s.GetDrawObjects()->GetCount()) << c.name;
        // With no object there is no geometry box to compare, so the case ends here.
        if (!c.objects)
            continue;
        CVector lo, hi;
        ASSERT_TRUE(s.GetDrawObjects()->GetGeometryBox(lo, hi)) << c.name;
        EXPECT_NEAR(c.lo.x, lo.x, 1e-9) << c.name;
        EXPECT_NEAR(c.lo.y, lo.y, 1e-9) << c.name;
        EXPECT_NEAR(c.lo.z, lo.z, 1e-9) << c.name;
        EXPECT_NEAR(c.hi.x, hi.x, 1e-9) << c.name;
        EXPECT_NEAR(c.hi.y, hi.y, 1e-9) << c.name;
        EXPECT_NEAR(c.hi.z, hi.z, 1e-9) << c.name;
    }
}

TEST(CutPositionPreview, LevelsSumTheSurfacingThatSetsZ0OnASetArea) {
    const std::vector<tagCUTPOSPROCESS> list = {
        Surfacing(1, 1, -3.0, 0.0),  // lowers by 3
        Surfacing(1, 0, -9.0, 0.0),  // area not set: 0
        Other(2),                    // roughing: 0
        Surfacing(0, 1, -9.0, 0.0),  // Z0 kept: 0
        Surfacing(1, 1, -1.5, 0.5),  // lowers by 2
    };
    // Process i counts in its own level, so L(0) is already 3. Processes 1 to 3 add nothing and
    // the last adds 2, which makes 5. L(-1) is the level before the first process.
    const double expected[] = {0.0, 3.0, 3.0, 3.0, 3.0, 5.0};  // L(-1) .. L(4)
    CZCutPositionViewScreen s;
    s.m_processes = &list;
    // The index runs from -1, hence the shift by one into the expected values.
    for (int i = -1; i < 5; ++i)
        EXPECT_EQ(expected[i + 1], s.Level(i)) << i;
}

TEST(CutPositionPreview, TopViewShowsTheSelectedAreaOnly) {
    struct Case {
        const char* name;
        std::vector<tagCUTPOSPROCESS> list;
        int red;
    };
    tagCUTPOSPROCESS drillKnown = Other(4);
    drillKnown.toolFound = 1;
    drillKnown.toolDiameter = 6.0;
    // Two holes, so a known tool gives two red circles. The same process without a tool gives
    // none, which also shows that this kind draws no red rectangle of its own.
    drillKnown.holes = {{CVector(5, 5, 0), 3.0}, {CVector(15, 5, 0), 3.0}};
    tagCUTPOSPROCESS drillUnknown = drillKnown;
    drillUnknown.toolFound = 0;
    const Case cases[] = {
        {"empty list: no area", {}, 0},
        {"a finishing area", {Other(3)}, 1},
        {"holes of a known tool", {drillKnown}, 2},
        {"holes of an unknown tool", {drillUnknown}, 0},
    };
    for (const auto& c : cases) {
        CXYCutPositionViewScreen s;
        Open(s, 1);
        // The screen holds a pointer to the list, which has to live until the overlay is built.
        s.m_processes = &c.list;
        const auto shapes = s.BuildOverlay();
        EXPECT_EQ(c.red, CountRed(shapes)) << c.name;
        // Table, three boxes, machine origin, model origin, tool position.
        EXPECT_EQ(19u + static_cast<size_t>(c.red), shapes.size()) << c.name;
    }
    // A hole's circle has the tool's radius in pixels.
    CXYCutPositionViewScreen s;
    Open(s, 1);
    const std::vector<tagCUTPOSPROCESS> list = {drillKnown};
    s.m_processes = &list;
    const auto shapes = s.BuildOverlay();
    // The shapes of the selected process follow the fixed ones, so the last shape is the second
    // hole, at (15, 5).
    const tagPREVIEWSHAPE& hole = shapes.back();
    // The hole is relative to the model origin: (15, 5) plus (20, 15) gives (35, 20). The second
    // point lies 3 mm to the right, half of the tool diameter of 6.
    const POINT c = s.WorldToScreen(CVector(35, 20, 0));
    const POINT e = s.WorldToScreen(CVector(38, 20, 0));
    EXPECT_EQ(c.x - (e.x - c.x), hole.left);
    // The right edge is one past the last pixel, as GDI rectangles exclude it.
    EXPECT_EQ(c.x + (e.x - c.x) + 1, hole.right);
}

TEST(CutPositionPreview, FrontViewLowersTheSelectedProcessByItsLevel) {
    // The first process lowers by 0 - (-4) = 4 and the second by nothing, so L(0) and L(1) are
    // both 4 while L(-1) is 0.
    const std::vector<tagCUTPOSPROCESS> list = {Surfacing(1, 1, -4.0, 0.0), Other(3)};
    for (int selected : {0, 1}) {
        CZCutPositionViewScreen s;
        Open(s, 2);
        s.m_processes = &list;
        s.m_selectedProcess = selected;
        const auto shapes = s.BuildOverlay();
        // The coloured model box, lowered by L(selected): 4 for both, as
        // the surfacing lowers itself and what follows.
        const double lower = 4.0;
        // The model box runs from -5 to 0 in Z and is drawn from -9 to -4. The low corner gives
        // the left and bottom edges and the high corner the right and top ones, since pixels count
        // downwards.
        const POINT a = s.WorldToScreen(CVector(10, 10, -5 - lower));
        const POINT b = s.WorldToScreen(CVector(50, 40, 0 - lower));
        int found = 0;
        for (const auto& sh : shapes) {
            // The pattern tells the coloured model box from the other rectangles of the overlay.
            if (sh.kind == tagPREVIEWSHAPE::Rect && sh.pattern == IDB_CUTPOS_MODEL) {
                ++found;
                EXPECT_EQ(a.x, sh.left);
                EXPECT_EQ(b.y, sh.top);
                EXPECT_EQ(b.x + 1, sh.right);
                EXPECT_EQ(a.y + 1, sh.bottom);
            }
        }
        EXPECT_EQ(1, found) << selected;
        // The selected level line of the table in olive, the other one grey.
        int olive = 0;
        for (const auto& sh : shapes)
            olive += sh.kind == tagPREVIEWSHAPE::Rect && sh.pen == 0x008080 ? 1 : 0;
        EXPECT_EQ(1, olive);
        // The cutting area stands L(selected - 1) lower: 0 for the first, 4 for the second.
        const double d = selected == 0 ? 0.0 : 4.0;
        // As in the top view, the cutting area is the last thing drawn.
        const tagPREVIEWSHAPE& area = shapes.back();
        const tagCUTPOSPROCESS& p = list[static_cast<size_t>(selected)];
        // For the first process this is -4 - 0 = -4, for the second -5 - 4 = -9.
        const double z1 = p.corner1.z - d;  // the model origin's Z is 0
        const POINT c1 = s.WorldToScreen(CVector(p.corner1.x + 20, p.corner1.y + 15, z1));
        EXPECT_EQ(c1.x, area.left) << selected;
        EXPECT_EQ(c1.y, area.bottom) << selected;
    }
}
