// Flat-area finishing of contour-line paths: zones from level faces, joined
// pieces, short zig-zags, and zig-zags over a level top through a run.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/ContourPath.h"
#include "toolpath/ToolShape.h"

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
