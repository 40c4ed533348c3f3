// Modeling forms: flat forms of each side, kept and adjusted depths, the
// cylindrical form's defaults with and without a mandrel, and the rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/GeoCylFrame.h"
#include "geometry/GeoFrame.h"
#include "project/ModelFrameArray.h"
#include "project/ProjectTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Slope growth in the tests below is height times this tangent, for example 10 * tan(30) = 5.77.
double TanDeg(double degrees) {
    return std::tan(degrees * kPi / 180.0);
}

// Null means either that the entity count isn't one or that the entity has another type, so a
// single null check in a test covers both.
const CGeoFrame* FlatEntity(const CModelFrame& f) {
    const CGeometry* g = f.GetDisplayGeometry();
    return g->GetCount() == 1 ? dynamic_cast<const CGeoFrame*>(g->GetAt(0)) : nullptr;
}

const CGeoCylFrame* CylEntity(const CModelFrame& f) {
    const CGeometry* g = f.GetDisplayGeometry();
    return g->GetCount() == 1 ? dynamic_cast<const CGeoCylFrame*>(g->GetAt(0)) : nullptr;
}

void ExpectRect(const tagRECT2D& r, double x0, double y0, double x1, double y1) {
    // The system's angle constants follow from a ten-digit pi.
    EXPECT_NEAR(r.x0, x0, 1e-8);
    EXPECT_NEAR(r.y0, y0, 1e-8);
    EXPECT_NEAR(r.x1, x1, 1e-8);
    EXPECT_NEAR(r.y1, y1, 1e-8);
}

TEST(ModelFrame, TopFormOfASideBox) {
    ProcWorld world;
    auto side = BoxGeometry(CVector(0, 0, -10), CVector(40, 30, 0));
    const double margins[6] = {5, 5, 5, 5, 5, 5};
    CModelFrameArray frames;
    ASSERT_EQ(frames.SetSurfaceFrame(1, margins, side.get()), 1);
    ASSERT_EQ(frames.GetSize(), 1);
    const CModelFrame& f = *frames[0];
    // The origin lies on the top face while the displayed entity starts at the base: the box top
    // is z = 0 and the depth is 10, so the entity begins at -10. In plan, a margin of 5 on both
    // ends turns 40 x 30 into 50 x 40.
    EXPECT_TRUE(f.m_origin.IsEqual(CVector(-5, -5, 0)));
    EXPECT_TRUE(f.m_size.IsEqual(CVector(50, 40, 10)));
    const CGeoFrame* e = FlatEntity(f);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->origin.IsEqual(CVector(-5, -5, -10)));  // the base
    EXPECT_EQ(e->width, 50.0);
    EXPECT_EQ(e->depth, 40.0);
    EXPECT_EQ(e->height, 10.0);
    EXPECT_TRUE(f.GetDisplayGeometry()->HasApproximation());
    EXPECT_EQ(f.GetDisplayGeometry()->colour1, 0x8080u);
    tagRECT2D r;
    ExpectRect(f.GetRect(r), -5, -5, 45, 35);
}

TEST(ModelFrame, EachSideTakesItsOwnMargins) {
    ProcWorld world;
    auto side = BoxGeometry(CVector(0, 0, -10), CVector(40, 30, 0));
    // top, bottom, front, back, left, right
    const double margins[6] = {1, 2, 3, 4, 5, 6};
    struct SideCase {
        int type;
        double originY;
        double sizeY;
    };
    // Types 1 and 2 take front and back for Y, types 3 and 4 take top and bottom, and within each
    // pair the two ends are swapped. Type 1 starts at -3 and is 30 + 3 + 4 = 37 long; type 2 has
    // the same length but starts at -4. X is the same for all four: -5 to 46, so 51 long.
    const SideCase cases[] = {{1, -3, 37}, {2, -4, 37}, {3, -2, 33}, {4, -1, 33}};
    CModelFrameArray frames;
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(frames.SetSurfaceFrame(c.type, margins, side.get()), 1);
        const CModelFrame* f = frames.Find(c.type);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_origin.x, -5.0);
        EXPECT_EQ(f->m_size.x, 51.0);
        EXPECT_EQ(f->m_origin.y, c.originY);
        EXPECT_EQ(f->m_size.y, c.sizeY);
        EXPECT_EQ(f->m_origin.z, 0.0);
    }
    EXPECT_EQ(frames.GetSize(), 4);
}

TEST(ModelFrame, AKeptDepthNeverExceedsTheNewHeight) {
    ProcWorld world;
    const double margins[6] = {0, 0, 0, 0, 0, 0};
    CModelFrameArray frames;
    auto tall = BoxGeometry(CVector(0, 0, 0), CVector(40, 30, 10));
    ASSERT_EQ(frames.SetSurfaceFrame(1, margins, tall.get()), 1);
    CModelFrame* f = frames[0];
    EXPECT_EQ(f->m_size.z, 10.0);
    // A depth changed on the form must survive a rebuild. The same frame object is reused, so f
    // stays usable throughout the test; the base moves to 10 - 4 = 6.
    f->m_size.z = 4.0;
    ASSERT_EQ(frames.SetSurfaceFrame(1, margins, tall.get()), 1);
    EXPECT_EQ(f->m_size.z, 4.0);
    EXPECT_EQ(FlatEntity(*f)->origin.z, 6.0);
    // The kept depth of 4 no longer fits a model 3 high, so it is cut to 3.
    auto low = BoxGeometry(CVector(0, 0, 0), CVector(40, 30, 3));
    ASSERT_EQ(frames.SetSurfaceFrame(1, margins, low.get()), 1);
    EXPECT_EQ(f->m_size.z, 3.0);
    EXPECT_EQ(frames.GetSize(), 1);
}

TEST(ModelFrame, AFormThatCannotBeBuiltIsNotAdded) {
    ProcWorld world;
    const double margins[6] = {0, 0, 0, 0, 0, 0};
    CModelFrameArray frames;
    auto flat = BoxGeometry(CVector(0, 0, 0), CVector(40, 30, 0));  // no height
    // A failed build returns 0 in both situations here: a new form is not added, and a form that
    // already exists is not removed.
    EXPECT_EQ(frames.SetSurfaceFrame(2, margins, flat.get()), 0);
    EXPECT_EQ(frames.GetSize(), 0);

    auto tall = BoxGeometry(CVector(0, 0, 0), CVector(40, 30, 10));
    ASSERT_EQ(frames.SetSurfaceFrame(2, margins, tall.get()), 1);
    EXPECT_EQ(frames.SetSurfaceFrame(2, margins, flat.get()), 0);
    EXPECT_EQ(frames.GetSize(), 1);  // the existing frame stays
}

// A part model whose largest distance from the X axis is radius and whose
// X extent is -10..40.
std::unique_ptr<CGeometry> RoundModel(double radius) {
    // The vertices lie at radius, radius / 2 and 0.6 * radius from the axis. For 30 that gives 30,
    // 15 and 18, while the bounding box is only 18 by 45 across, so the expected radius has to
    // come from the points and not from half the box size.
    return MeshGeometry({CVector(-10, 0, radius), CVector(40, 0, -radius / 2), CVector(0, radius * 0.6, 0)});
}

TEST(ModelFrame, DefaultCylindricalDepth) {
    struct DepthCase {
        const char* what;
        double mandrel;  // < 0: no rotary unit
        double radius;
        double depth;
    };
    // With a mandrel the depth is radius - mandrel / 2 - 1, so 30 - 10 - 1 = 19. It doesn't drop
    // below 0.01: radius 10.5 would give -0.5. The radius itself is still the upper bound, which
    // is why 0.005 stays 0.005. Without a mandrel the full radius is used.
    const DepthCase cases[] = {
        {"no rotary unit", -1, 30, 30},
        {"no mandrel", 0, 30, 30},
        {"mandrel 20, radius 30", 20, 30, 19},
        {"mandrel 20, radius 10.5", 20, 10.5, 0.01},
        {"mandrel 20, radius 11.01", 20, 11.01, 0.01},
        {"radius below the least depth", 20, 0.005, 0.005},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps the rotary unit of one case from affecting the next.
        ProcWorld world;
        if (c.mandrel >= 0)
            world.AddRotary(c.mandrel, 1);
        auto model = RoundModel(c.radius);
        CModelFrame f;
        EXPECT_EQ(f.SetDefaultCylDepth(model.get()), 1);
        EXPECT_NEAR(f.m_size.z, c.depth, 1e-12);
    }
}

TEST(ModelFrame, CylindricalFormAroundThePartModel) {
    ProcWorld world;
    auto model = RoundModel(30);
    // top and bottom play no part
    const double margins[6] = {100, 100, 4, 5, 2, 3};
    CModelFrameArray frames;
    ASSERT_EQ(frames.SetCylinderFrame(margins, model.get()), 1);
    CModelFrame* f = frames.FindCylinder();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_rotary, 1);
    // Left and right margins extend X: -10 - 2 = -12, and 50 + 2 + 3 = 55. Front and back are
    // added to the diameter: 60 + 4 + 5 = 69. The form's origin is at the height of the radius,
    // while the entity's origin lies on the axis at z = 0.
    EXPECT_TRUE(f->m_origin.IsEqual(CVector(-12, 0, 30)));
    EXPECT_TRUE(f->m_size.IsEqual(CVector(55, 69, 30)));
    const CGeoCylFrame* e = CylEntity(*f);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->origin.IsEqual(CVector(-12, 0, 0)));
    EXPECT_EQ(e->length, 55.0);
    EXPECT_EQ(e->radius, 30.0);
    EXPECT_EQ(e->margin, 0.0);

    // An existing form keeps its depth unless the model became thinner.
    f->m_size.z = 10.0;
    ASSERT_EQ(frames.SetCylinderFrame(margins, model.get()), 1);
    EXPECT_EQ(f->m_size.z, 10.0);
    EXPECT_EQ(CylEntity(*f)->inset, 10.0);
    // The depth of 10 is larger than the new radius, so it is limited to 8.
    auto thin = RoundModel(8);
    frames.SetCylinderFrame(margins, thin.get());
    EXPECT_EQ(f->m_size.z, 8.0);
    EXPECT_EQ(frames.GetSize(), 1);
}

TEST(ModelFrame, MandrelAndCenteringShapeTheDisplayedCylinder) {
    struct CylCase {
        const char* what;
        double mandrel;
        int centering;
        double leftRight;              // margins at both ends
        double radius, second, inset;  // inset < 0: left to the entity
    };
    // A mandrel of 70 has radius 35, more than the model's 30, so the cylinder is drawn at 35 + 1
    // = 36 and only the least inset of 0.01 remains. Without a mandrel, the radius moves to the
    // second value only when the form is centred and has no end margins; missing either condition
    // gives the plain cylinder with the form's own depth as inset.
    const CylCase cases[] = {
        // size.z 30 reaches past the usable depth 30 - 10 - 1.
        {"mandrel below the model", 20, 1, 2, 30, 0, 19},
        {"mandrel above the model", 70, 1, 2, 36, 0, 0.01},
        {"centred without mandrel, full length", 0, 1, 0, 0, 30, -1},
        {"centred without mandrel, margins at the ends", 0, 1, 2, 30, 0, 30},
        {"not centred", 0, 0, 0, 30, 0, 30},
    };
    for (const CylCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        world.AddRotary(c.mandrel, c.centering);
        auto model = RoundModel(30);
        CModelFrame f;
        f.m_rotary = 1;
        // The same margin goes on both ends of the model's X range of -10 to 40, so a margin of 2
        // gives a start of -12 and a length of 54.
        f.m_origin = CVector(-10 - c.leftRight, 0, 30);
        f.m_size = CVector(50 + 2 * c.leftRight, 60, 30);
        f.BuildDisplayFrame(model.get());
        const CGeoCylFrame* e = CylEntity(f);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->radius, c.radius, 1e-12);
        EXPECT_NEAR(e->margin, c.second, 1e-12);
        if (c.inset >= 0) {
            EXPECT_NEAR(e->inset, c.inset, 1e-12);
        }
        EXPECT_EQ(f.m_size.z, 30.0);  // the form's own depth stays
    }
}

TEST(ModelFrame, ACylindricalFormMeasuresTheActiveModelOrFails) {
    ProcWorld world;
    world.project.GetModel()->m_geometry = RoundModel(12);
    CModelFrame f;
    f.m_rotary = 1;
    f.m_size = CVector(50, 24, 5);
    // With no geometry passed in, the radius is measured on the project's current model, here 12.
    f.BuildDisplayFrame(nullptr);
    ASSERT_NE(CylEntity(f), nullptr);
    EXPECT_EQ(CylEntity(f)->radius, 12.0);

    // Without a project there is nothing to measure. The build returns 0 and also empties the
    // display geometry, so the cylinder from the successful build doesn't linger.
    world.context.SetProject(nullptr);
    EXPECT_EQ(f.BuildDisplayFrame(nullptr), 0);
    EXPECT_EQ(f.GetDisplayGeometry()->GetCount(), 0);
}

TEST(ModelFrame, SlopeRectangles) {
    ProcWorld world;
    auto side = BoxGeometry(CVector(0, 0, -10), CVector(40, 30, 0));
    const double margins[6] = {0, 0, 0, 0, 0, 0};
    struct SlopeCase {
        double slope;
        double grow;  // per side, height 10
    };
    // Growth stops at 60 degrees: a slope of 70 gives the same 17.32 per side as 60, where the
    // unclamped tangent would give 27.47.
    const SlopeCase cases[] = {{0, 0}, {30, 10 * TanDeg(30)}, {60, 10 * TanDeg(60)}, {70, 10 * TanDeg(60)}};
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(c.slope);
        CModelFrameArray frames;
        // The frame is created upright and gets its slope afterwards, so the steep cases still
        // have a frame to query after the display build has failed.
        frames.SetSurfaceFrame(1, margins, side.get());
        CModelFrame* f = frames[0];
        f->m_slope = c.slope;
        // Above 45 degrees the form is too steep to draw; its rectangles stay.
        EXPECT_EQ(f->BuildDisplayFrame(nullptr), c.slope <= 45 ? 1 : 0);
        tagRECT2D r;
        ExpectRect(f->GetSlopeRect(r), -c.grow, -c.grow, 40 + c.grow, 30 + c.grow);
        ExpectRect(f->GetRect(r), 0, 0, 40, 30);
    }
}

TEST(ModelFrame, CylindricalRectangles) {
    CModelFrame f;
    f.m_origin = CVector(-5, 2, 20);
    f.m_size = CVector(50, 40, 5);  // base at 15
    f.m_slope = 10;
    tagRECT2D r;
    // Y is centred on the origin, unlike X, which starts there: 2 - 20 = -18 and 2 + 20 = 22.
    ExpectRect(f.GetCylRect(r), -5, -18, 45, 22);
    const double full = 5 * TanDeg(10);
    ExpectRect(f.GetCylSlopeRect(r), -5 - full, -18 - full, 45 + full, 22 + full);
    struct AtCase {
        double z;
        double above;  // height the rectangle grows for
    };
    // Growth is measured from the base at 15, with none at or below it: z = 17 gives 2 * tan(10) =
    // 0.35. It continues above the form's top at 20 but stops at a height of 20, so z = 40 gives
    // the same as z = 35. Both origin.z and half of size.y are 20 here, so these cases don't show
    // which of them sets the limit.
    const AtCase cases[] = {{10, 0}, {15, 0}, {17, 2}, {35, 20}, {40, 20}};
    for (const AtCase& c : cases) {
        SCOPED_TRACE(c.z);
        const double g = c.above * TanDeg(10);
        ExpectRect(f.GetCylRectAt(c.z, r), -5 - g, -18 - g, 45 + g, 22 + g);
    }
}

TEST(ModelFrame, ColourFindAndRemove) {
    ProcWorld world;
    auto side = BoxGeometry(CVector(0, 0, -10), CVector(40, 30, 0));
    const double margins[6] = {1, 1, 1, 1, 1, 1};
    CModelFrameArray frames;
    frames.SetSurfaceFrame(1, margins, side.get());
    frames.SetSurfaceFrame(2, margins, side.get());
    auto model = RoundModel(10);
    frames.SetCylinderFrame(margins, model.get());  // a rotary frame of type 1
    ASSERT_EQ(frames.GetSize(), 3);
    // Both the flat frame and the cylinder have type 1, and Find returns the flat one, which was
    // added first.
    EXPECT_EQ(frames.Find(1), frames[0]);
    EXPECT_EQ(frames.FindCylinder(), frames[2]);

    // The colour has to reach three places: the form's own field, the display geometry and the
    // entity already inside it.
    frames[0]->SetColor(0x0000FF);
    EXPECT_EQ(frames[0]->m_color2, 0x0000FF);
    EXPECT_EQ(frames[0]->GetDisplayGeometry()->colour2, 0x0000FFu);
    EXPECT_EQ(frames[0]->GetDisplayGeometry()->GetAt(0)->colour1, 0x0000FFu);

    // Removing surface frames spares the cylinder despite its equal type, and later entries move
    // down, so indices taken before the call are no longer valid.
    frames.RemoveSurfaceFrames(1);
    ASSERT_EQ(frames.GetSize(), 2);
    EXPECT_EQ(frames.Find(1), frames.FindCylinder());  // the type is the key, whatever the flag
    frames.RemoveCylinderFrames();
    ASSERT_EQ(frames.GetSize(), 1);
    EXPECT_EQ(frames[0]->m_type, 2);
    EXPECT_EQ(frames.FindCylinder(), nullptr);
}

}  // namespace
