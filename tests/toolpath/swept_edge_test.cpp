// The edge primitives of the flat and the ball cutter are sectioned from
// their corner rows, without the merged mesh of the sweep. The mesh stays
// the reference: for a table of edges (level, sloped, steep, a few
// tolerances long up to longer than the cutter) every section plane must
// give the same pieces, bit for bit, and the same primitive box.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "ToolShapeTestUtil.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "libraries/ToolLib.h"
#include "toolpath/BallEndMill.h"
#include "toolpath/StrEndMill.h"
#include "toolpath/SweptEdge.h"

namespace swept_edge_test {

namespace {

using namespace tooltest;

bool SameBits(const CVector& a, const CVector& b) {
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 && std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

bool SameBox(const TBox<double>& a, const TBox<double>& b) {
    return a.valid == b.valid && SameBits(a.min, b.min) && SameBits(a.max, b.max);
}

struct EdgeCase {
    double length;
    double heading;  // degrees
    double rise;     // z per unit of length
};

// The far end of the case's edge from origin.
CVector EdgeEnd(const CVector& origin, const EdgeCase& e) {
    const double h = e.heading * GEO_PI / 180.0;
    const double horizontal = e.length / std::sqrt(1.0 + e.rise * e.rise);
    return origin + CVector(horizontal * std::cos(h), horizontal * std::sin(h), horizontal * e.rise);
}

// Every length range the cutters treat apart, in several headings and slopes.
std::vector<EdgeCase> Edges() {
    std::vector<EdgeCase> edges;
    for (double length : {0.00002, 0.0006, 0.0011, 0.02, 0.26, 1.0, 3.0, 6.4, 9.0})
        for (double heading : {0.0, 33.0, 90.0, 161.0, 247.5})
            for (double rise : {0.0, 0.000001, 0.004, 0.3, -0.9, 4.0, 50.0})
                edges.push_back({length, heading, rise});
    return edges;
}

// Sections of the primitive prepared last by planes across its whole box,
// and the same from the tessellated sweep; counts the edges held as rows.
template <class Cutter>
void CompareWithMesh(Cutter& t, int& held, int& meshed) {
    const CVector origin(1.25, -0.75, 2.0);
    for (const EdgeCase& e : Edges()) {
        SCOPED_TRACE(testing::Message()
                     << "length " << e.length << " heading " << e.heading << " rise " << e.rise);
        const CGeoLine edge(origin, EdgeEnd(origin, e));
        ASSERT_EQ(1, t.PrepareEdge(edge));
        if (!t.sweptEdge.IsActive()) {
            ++meshed;
            continue;
        }
        ++held;
        const TBox<double> box = t.primitiveBox;
        // The reference: the sweep as the tessellated surface.
        ASSERT_EQ(1, t.edgeCylinder.Tessellate(nullptr, 1));
        TBox<double> meshBox;
        meshBox.MakeEmpty();
        if (t.edgeCylinder.box.valid && !(t.edgeCylinder.box.max - t.edgeCylinder.box.min).IsZero())
            meshBox = t.edgeCylinder.box;
        EXPECT_TRUE(SameBox(meshBox, box));
        for (int kind : {GEO_PLANE_X, GEO_PLANE_Y}) {
            const double lo = kind == GEO_PLANE_X ? box.min.x : box.min.y;
            const double hi = kind == GEO_PLANE_X ? box.max.x : box.max.y;
            for (int k = -1; k <= 17; ++k) {
                const auto plane = Plane(kind, lo + (hi - lo) * k / 16.0, 20.0);
                CGeoPolySeg direct, reference;
                ASSERT_EQ(1, t.SectionEdge(plane.get(), &direct));
                ASSERT_EQ(1, t.edgeCylinder.Section(plane.get(), &reference, 0));
                const std::vector<Piece> a = Pieces(direct);
                const std::vector<Piece> b = Pieces(reference);
                ASSERT_EQ(b.size(), a.size()) << "plane " << kind << " step " << k;
                for (size_t i = 0; i < a.size(); ++i)
                    EXPECT_TRUE(SameBits(a[i].start, b[i].start) && SameBits(a[i].end, b[i].end))
                        << "plane " << kind << " step " << k << " piece " << i;
            }
        }
    }
}

// A D6 cutter of the type with allowance 0.15 and the given angle step,
// set up; null when Setup fails.
std::unique_ptr<CToolShape> SweepCutter(int type, double angleStep) {
    std::unique_ptr<CToolShape> tool = CreateToolShape(type);
    tool->toolBlock.toolType = type;
    tool->toolBlock.diameter = 6.0;
    tool->allowance = 0.15;
    tool->angleStep = angleStep;
    if (tool->Setup() != 1)
        return nullptr;
    return tool;
}

TEST(SweptEdge, SectionsEqualThoseOfTheTessellatedSweep) {
    for (double angleStep : {5.0, 2.0}) {
        for (int type : {TOOL_BALL, TOOL_SQUARE}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " angle step " << angleStep);
            std::unique_ptr<CToolShape> tool = SweepCutter(type, angleStep);
            ASSERT_TRUE(tool);
            int held = 0;
            int meshed = 0;
            if (type == TOOL_BALL)
                CompareWithMesh(static_cast<CBallEndMill&>(*tool), held, meshed);
            else
                CompareWithMesh(static_cast<CStrEndMill&>(*tool), held, meshed);
            // Only the edges a few tolerances long (and, for the flat
            // cutter, sloped edges too flat to part the rows) go the old way.
            EXPECT_GT(held, 2 * meshed) << held << " " << meshed;
            EXPECT_GT(meshed, 0);
        }
    }
}

// The angle between an edge vector and straight down, as the cutters take it.
double DownAngleOf(const CVector& d) {
    struct Open : CBallEndMill {
        using CToolShape::DownAngle;
    };
    return Open::DownAngle(d);
}

// The ball places its half circle in one pass: the directrix, its box and
// the rows must be those of the profile copied and moved step by step
// (RotateY, RotateZ, Translate), bit for bit.
TEST(SweptEdge, BallPlacesTheProfileAsTheStepwiseMoves) {
    for (double angleStep : {5.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "angle step " << angleStep);
        std::unique_ptr<CToolShape> tool = SweepCutter(TOOL_BALL, angleStep);
        ASSERT_TRUE(tool);
        auto& t = static_cast<CBallEndMill&>(*tool);
        const CVector origin(1.25, -0.75, 2.0);
        for (const EdgeCase& e : Edges()) {
            SCOPED_TRACE(testing::Message()
                         << "length " << e.length << " heading " << e.heading << " rise " << e.rise);
            const CVector far = EdgeEnd(origin, e);
            ASSERT_EQ(1, t.PrepareEdge(CGeoLine(origin, far)));

            CVector A = origin;
            CVector B = far;
            if (IsGreaterTol(B.z, A.z))
                std::swap(A, B);
            const CVector D = B - A;
            CGeoPolyline moved;
            ASSERT_EQ(1, moved.CopyPolyline(t.semicircleProfile));
            moved.RotateY((90.0 - DownAngleOf(D)) * GEO_DEG_TO_RAD);
            moved.RotateZ(std::atan2(D.y, D.x));
            moved.Translate(A);

            const auto* directrix = dynamic_cast<const CGeoPolyline*>(t.edgeCylinder.curve.get());
            ASSERT_NE(nullptr, directrix);
            ASSERT_EQ(moved.points.GetSize(), directrix->points.GetSize());
            for (int k = 0; k < moved.points.GetSize(); ++k)
                EXPECT_TRUE(SameBits(moved.points[k], directrix->points[k])) << "point " << k;
            EXPECT_TRUE(SameBox(moved.box, directrix->box));

            CSweptEdge reference;
            const int held = reference.Build(moved, D, D, t.profileGap);
            ASSERT_EQ(held, t.sweptEdge.IsActive());
            if (!held)
                continue;
            EXPECT_TRUE(SameBox(reference.GetBox(), t.sweptEdge.GetBox()));
            const TBox<double>& box = reference.GetBox();
            for (int kind : {GEO_PLANE_X, GEO_PLANE_Y}) {
                const double lo = kind == GEO_PLANE_X ? box.min.x : box.min.y;
                const double hi = kind == GEO_PLANE_X ? box.max.x : box.max.y;
                for (int k = 0; k <= 8; ++k) {
                    const auto plane = Plane(kind, lo + (hi - lo) * k / 8.0, 20.0);
                    CGeoPolySeg direct, stepwise;
                    ASSERT_EQ(1, t.sweptEdge.Section(plane.get(), &direct));
                    ASSERT_EQ(1, reference.Section(plane.get(), &stepwise));
                    const std::vector<Piece> a = Pieces(direct);
                    const std::vector<Piece> b = Pieces(stepwise);
                    ASSERT_EQ(b.size(), a.size()) << "plane " << kind << " step " << k;
                    for (size_t i = 0; i < a.size(); ++i)
                        EXPECT_TRUE(SameBits(a[i].start, b[i].start) && SameBits(a[i].end, b[i].end))
                            << "plane " << kind << " step " << k << " piece " << i;
                }
            }
        }
    }
}

// A copy holds the row primitive too and sections like the original.
TEST(SweptEdge, CloneSectionsLikeTheOriginal) {
    auto tool = MakeCutter(TOOL_BALL, 4.0, 0.0);
    ASSERT_TRUE(tool);
    ASSERT_EQ(1, tool->PrepareEdge(CGeoLine(CVector(0, 0, 1), CVector(2, 1, 0))));
    std::unique_ptr<CToolShape> copy = tool->Clone();
    ASSERT_TRUE(copy);
    const auto plane = Plane(GEO_PLANE_X, 1.0);
    CGeoPolySeg a, b;
    ASSERT_EQ(1, tool->SectionEdge(plane.get(), &a));
    ASSERT_EQ(1, copy->SectionEdge(plane.get(), &b));
    ASSERT_GT(a.GetCount(), 0);
    const std::vector<Piece> pa = Pieces(a);
    const std::vector<Piece> pb = Pieces(b);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i)
        EXPECT_TRUE(SameBits(pa[i].start, pb[i].start) && SameBits(pa[i].end, pb[i].end));
}

}  // namespace

}  // namespace swept_edge_test
