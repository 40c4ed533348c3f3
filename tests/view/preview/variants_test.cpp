// The dialogs' overlays, painted into 300 x 200 and probed at their markers.

#include <gtest/gtest.h>

#include <cmath>

#include "view/preview/PreviewFixture.h"
#include "view/preview/PreviewVariants.h"

namespace {

// Paints dialog overlays over the grey wire frame of a small plate and reads the pixels where
// their marks must stand. Painted does the common set-up for all tests but the fitting one; a test
// then fills the overlay's public fields, calls Paint and compares colours. Probe positions come
// from the screen's own WorldToScreen, so they follow the camera. The view is fitted when the
// direction is set, so side-view tests that set a radius afterwards call FitView before painting.
// COLORREF keeps red in the low byte, hence yellow is 0x00FFFF and cyan 0xFFFF00.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;
constexpr COLORREF kYellow = 0x00FFFF, kGrey = 0x808080, kBlack = 0, kCyan = 0xFFFF00, kMagenta = 0xFF00FF;
const RECT kRect{0, 0, 300, 200};

// A preview of a 100 x 60 plate at height 0 with the overlay's fields set by
// the caller, painted without arrows.
template <class Screen>
struct Painted {
    // Declared before the screen, which is handed the raw pointer: members are destroyed in
    // reverse order, so the plate outlives its user.
    std::unique_ptr<CGeometry> plate = MakeQuad(0, 0, 100, 60);
    Screen screen;
    RasterSurface image;
    explicit Painted(int direction) {
        screen.InitScreen(kRect);
        // The axis arrows use the same pure red and green as the overlay marks and could be taken
        // for them.
        screen.m_showArrows = 0;
        screen.AddDrawObject(plate.get(), kGrey, kGreen);
        // Last, because the fit needs both the rectangle and the plate.
        screen.SetViewDirection(direction);
    }
    int Paint() { return screen.PaintScreen(image); }
    int Count(const POINT& p, int r, COLORREF c) const { return CountColour(image, p.x, p.y, r, c); }
};

TEST(PreviewVariants, CutAreaOutlineAndCorners) {
    Painted<CCutAreaViewScreen> v(1);
    // The two points are opposite corners of the area; from above only their x and y matter.
    v.screen.m_pointA = CVector(10, 10, 0);
    v.screen.m_pointB = CVector(80, 50, 0);
    ASSERT_EQ(v.Paint(), 1);
    const POINT a = v.screen.WorldToScreen(CVector(10, 10, 0));
    const POINT b = v.screen.WorldToScreen(CVector(80, 50, 0));
    // The outline joins the projected corners in red, 2 pixels wide.
    EXPECT_EQ(v.image.GetPixel((a.x + b.x) / 2, a.y), kRed);
    EXPECT_EQ(v.image.GetPixel(b.x, (a.y + b.y) / 2), kRed);
    // The area is not filled, so its middle keeps the background.
    EXPECT_EQ(v.image.GetPixel((a.x + b.x) / 2, (a.y + b.y) / 2), kWhite);
    // Corner squares are off until m_cornerMarkers is set.
    EXPECT_EQ(v.Count(a, 4, kBlack), 0);

    v.screen.m_cornerMarkers = 1;
    ASSERT_EQ(v.Paint(), 1);
    // The other two corners mix the pixel coordinates of a and b, which works because in the top
    // view x runs along the rows and y along the columns.
    for (const POINT& p : {a, b, POINT{a.x, b.y}, POINT{b.x, a.y}}) {
        EXPECT_EQ(v.image.GetPixel(p.x - 5, p.y - 5), kBlack);  // the square's corner
        // Off the row and column of p, where the red outline runs, so this red can only be the
        // fill.
        EXPECT_EQ(v.image.GetPixel(p.x + 3, p.y - 3), kRed);    // its fill
        EXPECT_EQ(v.image.GetPixel(p.x - 7, p.y - 7), kWhite);
    }

    // The heights mode: level lines 5 pixels inside the preview.
    v.screen.SetViewDirection(2);
    v.screen.m_heightsMode = 1;
    v.screen.m_pointA = CVector(0, 0, 0);
    v.screen.m_pointB = CVector(0, 0, 40);
    ASSERT_EQ(v.Paint(), 1);
    const int ya = v.screen.WorldToScreen(v.screen.m_pointA).y,
              yb = v.screen.WorldToScreen(v.screen.m_pointB).y;
    EXPECT_LT(yb, ya);
    for (auto [y, c] : {std::pair<int, COLORREF>{ya, kRed}, {yb, kBlue}}) {
        // In a width of 300 the line covers columns 5 to 294 (299 - 5), both included; columns 4
        // and 295 are the first ones outside.
        EXPECT_EQ(v.image.GetPixel(5, y), c);
        EXPECT_EQ(v.image.GetPixel(294, y), c);
        EXPECT_NE(v.image.GetPixel(4, y), c);
        EXPECT_NE(v.image.GetPixel(295, y), c);
    }
}

// Equal points give an area of no width and no height; painting must still succeed and show the
// marker.
TEST(PreviewVariants, DegenerateAreaDrawsWithoutFailing) {
    Painted<CCutAreaViewScreen> v(1);
    v.screen.m_pointA = v.screen.m_pointB = CVector(50, 30, 0);
    v.screen.m_cornerMarkers = 1;
    ASSERT_EQ(v.Paint(), 1);
    EXPECT_GT(v.Count(v.screen.WorldToScreen(CVector(50, 30, 0)), 5, kRed), 0);
}

TEST(PreviewVariants, HolesCurrentYellowOthersWhite) {
    Painted<CHoleViewScreen> v(1);
    const CVector holes[3] = {CVector(20, 20, 0), CVector(50, 30, 0), CVector(80, 40, 0)};
    v.screen.m_holeCount = 3;
    // A zero-based index: 1 is the second hole, at (50, 30).
    v.screen.m_currentHole = 1;
    // The screen gets a pointer to the local array, so the array has to live through the paints
    // below.
    v.screen.m_holePoints = holes;
    ASSERT_EQ(v.Paint(), 1);
    // Copied, because the next Paint writes into the same image.
    const std::vector<uint32_t> first(v.image.GetBits(), v.image.GetBits() + 300 * 200);
    for (int i = 0; i < 3; ++i) {
        const POINT p = v.screen.WorldToScreen(holes[i]);
        const bool current = i == 1;
        // The diagonal offset misses the arms of the cross, which lie on the row and column of p.
        EXPECT_EQ(v.image.GetPixel(p.x + 2, p.y + 2), current ? kYellow : kWhite) << i;  // inside the circle
        EXPECT_EQ(v.image.GetPixel(p.x - 7, p.y), current ? kBlack : kGrey) << i;        // the long cross
        EXPECT_EQ(v.image.GetPixel(p.x, p.y + 8), current ? kBlack : kGrey) << i;
        EXPECT_EQ(v.image.GetPixel(p.x, p.y), current ? kBlack : kGrey) << i;  // the small cross
    }
    // Painting again draws the same holes.
    ASSERT_EQ(v.Paint(), 1);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), v.image.GetBits()));

    // A count without a point list marks nothing.
    v.screen.m_holePoints = nullptr;
    ASSERT_EQ(v.Paint(), 1);
    // m_holeCount is still 3 here, so the null pointer alone must stop the marking; hole 1 is the
    // one that was yellow.
    EXPECT_EQ(v.Count(v.screen.WorldToScreen(holes[1]), 4, kYellow), 0);
}

TEST(PreviewVariants, FrameDepthLevels) {
    for (int second : {0, 1}) {
        Painted<CFrameDepthViewScreen> v(2);
        // The levels lie on either side of the plate's height 0, so its grey line cannot hide
        // them.
        v.screen.m_pointA = CVector(0, 0, -10);
        v.screen.m_pointB = CVector(0, 0, 20);
        v.screen.m_showSecond = second;
        ASSERT_EQ(v.Paint(), 1);
        const int ya = v.screen.WorldToScreen(v.screen.m_pointA).y;
        const int yb = v.screen.WorldToScreen(v.screen.m_pointB).y;
        EXPECT_EQ(v.image.GetPixel(150, ya), kRed);
        // The blue level appears only with m_showSecond; the red one is there in both passes.
        EXPECT_EQ(v.image.GetPixel(150, yb) == kBlue, second == 1);
    }
}

TEST(PreviewVariants, CylinderCentreMarkers) {
    // Side view: green circles in a white halo; other views: red.
    struct Case {
        int direction;
        COLORREF fill;
    };
    for (const Case& k : {Case{3, kGreen}, Case{1, kRed}, Case{2, kRed}}) {
        Painted<CCylCenterViewScreen> v(k.direction);
        // The expected marker counts y from the box centre, 30 + 5 = 35, but keeps x at 0 instead
        // of 50.
        v.screen.SetCenter(CVector(0, 5, 0));
        ASSERT_EQ(v.Paint(), 1);
        // The plate's box centre is (50, 30, 0).
        const POINT p = v.screen.WorldToScreen(CVector(0, 35, 0));
        EXPECT_EQ(v.image.GetPixel(p.x + 2, p.y - 2), k.fill) << k.direction;
        EXPECT_EQ(v.image.GetPixel(p.x - 4, p.y), kBlack) << k.direction;  // the cross or the outline
    }
}

TEST(PreviewVariants, AngleLineAndOriginMarker) {
    Painted<CCylAngleViewScreen> v(3);
    v.screen.m_radius = 50;
    v.screen.FitView();
    ASSERT_EQ(v.Paint(), 1);
    const POINT o = v.screen.WorldToScreen(CVector());
    const POINT t = v.screen.WorldToScreen(CVector(0, 0, 50));
    EXPECT_EQ(v.image.GetPixel(o.x + 2, o.y - 2), kGreen);
    // The probe is half plus a quarter of the way from the axis to the radius, z = 37.5, well
    // clear of the origin marker.
    EXPECT_GT(v.Count(POINT{(o.x + t.x) / 2 + (t.x - o.x) / 4, (o.y + t.y) / 2 + (t.y - o.y) / 4}, 1, kRed),
              0);
}

TEST(PreviewVariants, CylindricalAreaArcsAndLimits) {
    for (int partial : {0, 1}) {
        Painted<CCylCutAreaViewScreen> v(3);
        v.screen.m_radius = 40;
        v.screen.m_angleMode = 1;
        v.screen.m_partialRange = partial;
        // y: the start and end angle in degrees; z: the end and start height,
        // the radii of the arcs whatever the angles are.
        v.screen.m_pointA = CVector(0, 30, 30);
        // An angle of 0 points straight up, at 90 degrees, so +30 and -30 bound the range from 60
        // to 120.
        v.screen.m_pointB = CVector(0, -30, 15);
        v.screen.FitView();
        ASSERT_EQ(v.Paint(), 1);
        const POINT c = v.screen.WorldToScreen(CVector());
        const POINT a = v.screen.WorldToScreen(CVector(0, 0, 30));
        const POINT b = v.screen.WorldToScreen(CVector(0, 0, 15));
        // The radii in pixels, for world radii 30 (red arc) and 15 (blue arc).
        const int ra = static_cast<int>(std::lround(std::hypot(a.x - c.x, a.y - c.y)));
        const int rb = static_cast<int>(std::lround(std::hypot(b.x - c.x, b.y - c.y)));
        // Straight up (90 degrees) lies on both arcs; straight down only on
        // full circles (the range runs from 60 to 120 degrees).
        EXPECT_GT(CountColour(v.image, c.x, c.y - ra, 1, kRed), 0) << partial;
        EXPECT_GT(CountColour(v.image, c.x, c.y - rb, 1, kBlue), 0) << partial;
        EXPECT_EQ(CountColour(v.image, c.x, c.y + ra, 1, kRed) > 0, partial == 0) << partial;
        EXPECT_EQ(CountColour(v.image, c.x, c.y + rb, 1, kBlue) > 0, partial == 0) << partial;
        // The limits at 60 and 120 degrees meet the outer arc at half its radius sideways and
        // 0.866 of it up, taken as 7/8. Both colours are sought on both sides, so either order of
        // the limits passes.
        const int ends = CountColour(v.image, c.x + ra / 2, c.y - ra * 7 / 8, 2, kCyan) +
                         CountColour(v.image, c.x - ra / 2, c.y - ra * 7 / 8, 2, kMagenta) +
                         CountColour(v.image, c.x - ra / 2, c.y - ra * 7 / 8, 2, kCyan) +
                         CountColour(v.image, c.x + ra / 2, c.y - ra * 7 / 8, 2, kMagenta);
        EXPECT_EQ(ends > 0, partial == 1) << partial;
    }

    // Outside the angle mode: a blue and a red limit in x.
    Painted<CCylCutAreaViewScreen> v(2);
    // The colours are the other way round from the arcs: point A's limit is blue and point B's is
    // red.
    v.screen.m_pointA = CVector(20, 0, 10);
    v.screen.m_pointB = CVector(70, 0, 30);
    ASSERT_EQ(v.Paint(), 1);
    const POINT p = v.screen.WorldToScreen(CVector(20, 0, -30)),
                q = v.screen.WorldToScreen(CVector(70, 0, 30));
    // Half way between z -30 and 30 is height 0, within a pixel of the plate's own line.
    EXPECT_EQ(v.image.GetPixel(p.x, (p.y + q.y) / 2), kBlue);
    EXPECT_EQ(v.image.GetPixel(q.x, (p.y + q.y) / 2), kRed);
}

TEST(PreviewVariants, CylindricalFitKeepsTheRadiusInView) {
    for (double radius : {10.0, 200.0, 1000.0}) {
        CCylFrameDepthViewScreen s;
        ASSERT_EQ(s.InitScreen(kRect), 1);
        auto plate = MakeQuad(0, 0, 100, 60);
        // Set before the direction, so the fit takes the radius in without a call to FitView.
        s.m_radius = radius;
        s.AddDrawObject(plate.get(), kGrey, kGreen);
        s.SetViewDirection(3);
        const POINT top = s.WorldToScreen(CVector(0, 0, radius));
        EXPECT_GE(top.y, 0) << radius;
        EXPECT_LT(top.y, 200) << radius;
        const POINT c = s.WorldToScreen(CVector());
        // The view is centred on the axis, not on the plate, whose middle is at y = 30.
        EXPECT_NEAR(c.x, 150, 2) << radius;
        EXPECT_NEAR(c.y, 100, 2) << radius;
    }
}

TEST(PreviewVariants, CylindricalDepthCircles) {
    Painted<CCylFrameDepthViewScreen> v(3);
    v.screen.m_radius = 50;
    v.screen.m_depth = 20;
    v.screen.FitView();
    ASSERT_EQ(v.Paint(), 1);
    const POINT c = v.screen.WorldToScreen(CVector());
    const int r = c.y - v.screen.WorldToScreen(CVector(0, 0, 50)).y;
    // The depth counts inwards from the radius: 50 - 20 = 30.
    const int rd = c.y - v.screen.WorldToScreen(CVector(0, 0, 30)).y;
    // Grey is also the plate's colour. The plate shows as a line running right from the centre, so
    // the probes go below and to the left.
    EXPECT_GT(CountColour(v.image, c.x, c.y + r, 1, kGrey), 0);
    EXPECT_GT(CountColour(v.image, c.x - rd, c.y, 1, kRed), 0);

    Painted<CCylFrameDepthViewScreen> front(2);
    front.screen.m_radius = 50;
    front.screen.m_depth = 20;
    ASSERT_EQ(front.Paint(), 1);
    // From the front the depth shows as a level line at z = 30 instead of a circle.
    EXPECT_EQ(front.image.GetPixel(150, front.screen.WorldToScreen(CVector(0, 0, 30)).y), kRed);
}

}  // namespace
