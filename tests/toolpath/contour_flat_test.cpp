// Flat-area finishing of contour-line paths: zones from level faces, joined
// pieces, short zig-zags, and zig-zags over a level top through a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/ContourPath.h"
#include "toolpath/ToolShape.h"

namespace contour_flat_test {

namespace {

// A level square [x0, x1] x [y0, y1] at height z.
void AddSquare(CGeometry& model, double x0, double y0, double x1, double y1, double z) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    mesh->vertices.Add(CVector(x0, y0, z));
    mesh->vertices.Add(CVector(x1, y0, z));
    mesh->vertices.Add(CVector(x1, y1, z));
    mesh->vertices.Add(CVector(x0, y1, z));
    mesh->faces.AddFace(CGeoIndexFace(4, 0, 1, 2, 3));
    mesh->UpdateBox();
    model.Add(mesh.release());
    model.UpdateBox();
}

std::unique_ptr<CToolShape> Flat(double diameter) {
    std::unique_ptr<CToolShape> tool = CreateToolShape(1);
    tool->toolBlock.toolType = 1;
    tool->toolBlock.diameter = diameter;
    tool->allowance = 0.0;
    tool->Setup();
    return tool;
}

// The generator on a model and cutter without a run.
class FlatPath : public CContourPath {
public:
    FlatPath(CGeometry* m, CToolShape* t, int bottomClearing) {
        model = m;
        tool = t;
        out = &output;
        param.flatSlopeLimit = 15.0;
        param.bottomClearing = bottomClearing;
        fineStep = 0.1;
        subCount = 10;
        clippedArea.min = CVector(-10, -10, 0);
        clippedArea.max = CVector(10, 10, 2);
        clippedArea.valid = 1;
    }
    CGeometry output;
};

std::unique_ptr<CGeoPolyline> Piece(double x0, double x1) {
    auto p = std::make_unique<CGeoPolyline>();
    p->AddPoint(CVector(x0, 0, 1));
    p->AddPoint(CVector(x1, 0, 1));
    return p;
}

}  // namespace

TEST(ContourFlat, ZonesFromLevelFaces) {
    struct Case {
        const char* what;
        double gap;
        double secondZ;
        int bottomClearing;
        int zones;
    };
    const Case cases[] = {
        {"0.05 apart: one zone", 0.05, 1.0, 1, 1},
        {"0.2 apart: two zones", 0.2, 1.0, 1, 2},
        {"a face at the bottom, with bottom clearing: removed", 3.0, 0.0, 1, 1},
        {"a face at the bottom, without: kept", 3.0, 0.0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeometry model;
        AddSquare(model, 0, 0, 2, 2, 1.0);
        AddSquare(model, 2 + c.gap, 0, 4, 2, c.secondZ);
        std::unique_ptr<CToolShape> tool = Flat(0.02);
        FlatPath path(&model, tool.get(), c.bottomClearing);
        ASSERT_EQ(path.FindFlatZones(), 1);
        EXPECT_EQ(path.flatZones.GetSize(), c.zones);
    }
}

// Pieces of one line closer than the fine step join; a zig-zag shorter than
// the fine step is dropped.
TEST(ContourFlat, NearPiecesJoinAndShortChainsDrop) {
    CGeometry model;
    std::unique_ptr<CToolShape> tool = Flat(2.0);
    FlatPath path(&model, tool.get(), 1);
    CGeoPolyPolyline set;
    set.members.Add(Piece(0, 1));
    set.members.Add(Piece(1.05, 2));
    set.members.Add(Piece(2.2, 3));
    ASSERT_EQ(path.JoinNearPieces(set), 1);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetMember(0)->points.GetSize(), 4);

    ASSERT_EQ(path.flatPieces.AddNew() != nullptr, true);
    std::unique_ptr<CGeoPolyline> tiny = Piece(0, 0.05);
    ASSERT_EQ(path.LinkFlatPieces(0, tiny.get()), 1);
    EXPECT_EQ(path.output.GetCount(), 0);
    std::unique_ptr<CGeoPolyline> enough = Piece(0, 0.5);
    ASSERT_EQ(path.LinkFlatPieces(0, enough.get()), 1);
    EXPECT_EQ(path.output.GetCount(), 1);
}

// Finishing a plate with a raised level top: the plate (at the bottom) is
// left to the bottom clearing; the top gets zig-zags at its own height,
// one pitch apart.
TEST(ContourFlat, LevelTopGetsZigZags) {
    CGeometry model;
    AddSquare(model, -10, -10, 10, 10, 0.0);
    AddSquare(model, -3, -3, 3, 3, 1.0);
    std::unique_ptr<CToolShape> tool = Flat(2.0);
    tagPATHPARAM p;
    p.pathType = PATH_CONTOUR_UP;
    p.passKind = PASS_FINISH;
    p.offsetMode = AREA_AS_GIVEN;
    p.pitch = 1.0;
    p.stepDown = 0.5;
    p.allowance = 0.0;
    p.slopeAdaptive = 0;
    p.contoursOnly = 0;
    p.bottomClearing = 1;
    p.flatSlopeLimit = 15.0;
    p.area.min = CVector(-6, -6, 0);
    p.area.max = CVector(6, 6, 1.5);
    p.area.valid = 1;
    CGeometry out;
    ASSERT_EQ(p.CreatePath(&model, &out, tool.get(), nullptr, nullptr), 1);
    int zigzags = 0;
    for (int e = 0; e < out.GetCount(); ++e) {
        const auto& line = *static_cast<const CGeoPolyline*>(out.GetAt(e));
        bool onTop = line.points.GetSize() > 2;
        double minY = 1e9, maxY = -1e9;
        for (int i = 0; i < line.points.GetSize() && onTop; ++i) {
            onTop = std::fabs(line.points[i].z - 1.0) < 1e-6 && std::fabs(line.points[i].x) <= 4.0 + 1e-6 &&
                    std::fabs(line.points[i].y) <= 4.0 + 1e-6;
            minY = std::min(minY, line.points[i].y);
            maxY = std::max(maxY, line.points[i].y);
        }
        if (onTop && maxY - minY >= 1.0 - 1e-9)
            ++zigzags;
    }
    EXPECT_GE(zigzags, 1);
}

// A plate at the area's bottom with a raised level top. Finishing with flat
// areas appends the flat zig-zags after everything else, so a run limited to
// contours gives the same output up to where they begin. With bottom
// clearing the plate's face at the bottom is left to the bottom clearing
// (which adds chains at the bottom) and only the top gets zig-zags; without
// it the plate is finished by zig-zags too, at its own height from one side
// of the area to the other.
TEST(ContourFlat, LevelFaceAtTheBottomIsClearedOrFinished) {
    CGeometry model;
    AddSquare(model, -10, -10, 10, 10, 0.0);
    AddSquare(model, -3, -3, 3, 3, 1.0);
    std::unique_ptr<CToolShape> tool = Flat(2.0);
    auto run = [&](int bottomClearing, int contoursOnly, CGeometry& out) {
        tagPATHPARAM p;
        p.pathType = PATH_CONTOUR_UP;
        p.passKind = PASS_FINISH;
        p.offsetMode = AREA_AS_GIVEN;
        p.pitch = 1.0;
        p.stepDown = 0.5;
        p.allowance = 0.0;
        p.slopeAdaptive = 0;
        p.contoursOnly = contoursOnly;
        p.bottomClearing = bottomClearing;
        p.flatSlopeLimit = 15.0;
        p.area.min = CVector(-6, -6, 0);
        p.area.max = CVector(6, 6, 1.5);
        p.area.valid = 1;
        return p.CreatePath(&model, &out, tool.get(), nullptr, nullptr);
    };
    struct Case {
        int bottomClearing;
        bool plateZigZags;
    };
    const Case cases[] = {{1, false}, {0, true}};
    int contourCount[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottomClearing ? "bottom clearing" : "no bottom clearing");
        CGeometry contours, all;
        ASSERT_EQ(run(c.bottomClearing, 1, contours), 1);
        ASSERT_EQ(run(c.bottomClearing, 0, all), 1);
        contourCount[c.bottomClearing] = contours.GetCount();
        ASSERT_GT(all.GetCount(), contours.GetCount());
        for (int e = 0; e < contours.GetCount(); ++e) {
            const auto& a = *static_cast<const CGeoPolyline*>(contours.GetAt(e));
            const auto& b = *static_cast<const CGeoPolyline*>(all.GetAt(e));
            ASSERT_EQ(a.points.GetSize(), b.points.GetSize()) << "polyline " << e;
        }
        int onPlate = 0, onTop = 0;
        double plateMinX = 1e9, plateMaxX = -1e9;
        for (int e = contours.GetCount(); e < all.GetCount(); ++e) {
            const auto& line = *static_cast<const CGeoPolyline*>(all.GetAt(e));
            const double z = line.points[0].z;
            for (int i = 0; i < line.points.GetSize(); ++i) {
                ASSERT_EQ(z, line.points[i].z) << "zig-zag " << e;
                if (z == 0.0) {
                    plateMinX = std::min(plateMinX, line.points[i].x);
                    plateMaxX = std::max(plateMaxX, line.points[i].x);
                }
            }
            ASSERT_TRUE(z == 0.0 || z == 1.0) << "zig-zag " << e << " at " << z;
            (z == 0.0 ? onPlate : onTop) += 1;
        }
        EXPECT_GT(onTop, 0);
        if (c.plateZigZags) {
            EXPECT_GT(onPlate, 0);
            EXPECT_NEAR(plateMinX, -6.0, 1e-9);
            EXPECT_NEAR(plateMaxX, 6.0, 1e-9);
        } else {
            EXPECT_EQ(onPlate, 0);
        }
    }
    // The bottom clearing's chains come before the flat passes.
    EXPECT_GT(contourCount[1], contourCount[0]);
}

}  // namespace contour_flat_test
