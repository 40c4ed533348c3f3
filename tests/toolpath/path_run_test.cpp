// The frame of a tool-path run: area clipping, the choice of the pass, the
// clearing of a failed run and the lowering from the cutter's reference
// point to its tip; and the entry point's choice of the generator.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "support/ScriptedProgress.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolPath.h"
#include "toolpath/path_test_cutter.h"

namespace {

// Height at which the probe's passes write, before the frame lowers anything. The expected heights
// are derived from it.
constexpr double kPassHeight = 10.0;

// Adds a line of two points at one height, so each call contributes two equal entries to Heights.
// The unique_ptr gives up the line only after Add has returned 1; if Add fails, the assertion
// returns early and the line is still freed here.
void AddLine(CGeometry& g, double z) {
    auto line = std::make_unique<CGeoPolyline>();
    line->AddPoint(CVector(1.0, 2.0, z));
    line->AddPoint(CVector(4.0, 2.0, z));
    ASSERT_EQ(1, g.Add(line.get()));
    line.release();
}

// A generator whose passes write one line at a known height, so that what
// the frame does around a pass can be seen.
class ProbePath : public CToolPath {
public:
    // Writes to the work geometry at height 0, not to the output. A surfacing run has to bring
    // this line to the area bottom, which is why its expected heights are -5. It leaves no entry
    // in ran.
    int MakePattern() override {
        AddLine(*work, 0.0);
        return 1;
    }
    int MakeRoughPath() override { return Pass(PASS_ROUGH); }
    int MakeFinishPath() override { return Pass(PASS_FINISH); }
    int MakeDrillPath() override { return Pass(PASS_DRILL); }

    // Records what the frame prepared before the pass began, then writes its line before asking
    // for progress. A run that fails or is cancelled therefore always has something in the output
    // to clear or keep.
    int Pass(int kind) {
        ran.push_back(kind);
        meshCount = GetMeshCount();
        primitiveCount = GetPrimitiveCount();
        for (int i = 0; i < meshCount; ++i)
            meshes.push_back(GetMesh(i));
        AddLine(*out, kPassHeight);
        // A zero from StepProgress ends the pass as a cancellation would in a real generator.
        if (askProgress && !StepProgress(1))
            return 0;
        return passResult;
    }

    int passResult = 1;
    int askProgress = 0;
    std::vector<int> ran;
    // Stays at -1 until a pass has run, so a pass that saw no meshes can be told from no pass at
    // all.
    int meshCount = -1;
    int primitiveCount = -1;
    // Borrowed pointers in the frame's order, owned by the geometries. An entity without a mesh
    // appears as null.
    std::vector<CGeoPolyMesh*> meshes;
};

// Sets X and Y only. The heights keep their defaults, and the tests rely on the default bottom of
// -5.
void SetRect(tagPATHPARAM& p, double x0, double y0, double x1, double y1) {
    p.area.min.x = x0;
    p.area.min.y = y0;
    p.area.max.x = x1;
    p.area.max.y = y1;
}

// Lists the heights of all polyline points in output order and skips other entities.
std::vector<double> Heights(const CGeometry& g) {
    std::vector<double> z;
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(g.GetAt(i));
        for (int k = 0; line != nullptr && k < line->GetCount(); ++k)
            z.push_back(line->points[k].z);
    }
    return z;
}

// The offset mode moves the area's edges by the radius, the limit is shrunk by the radius, and the
// result is where the two overlap. With radius 3 a limit of 0 to 100 becomes 3 to 97, so an area
// of 50 to 150 is cut to 50 to 97. Equal edges are accepted as a line, but crossed ones are
// refused: 0 to 8 shrunk by 5 gives 5 to 3.
TEST(PathRun, ClipsTheAreaByTheToolAndTheLimit) {
    const struct {
        const char* name;
        int mode;
        double ax0, ay0, ax1, ay1;
        // An empty rectangle means that there is no limit.
        tagRECT2D limit;
        double radius;
        int zmap;
        int result;
        // Expected edges; rows that are refused leave them at 0 because they are not compared.
        double x0, y0, x1, y1;
    } rows[] = {
        {"shrunk", 0, 0, 0, 100, 100, {}, 3, 0, 1, 3, 3, 97, 97},
        {"as given", 1, 0, 0, 100, 100, {}, 3, 0, 1, 0, 0, 100, 100},
        {"grown", 2, 0, 0, 100, 100, {}, 3, 0, 1, -3, -3, 103, 103},
        {"unknown mode as given", 7, 0, 0, 100, 100, {}, 3, 0, 1, 0, 0, 100, 100},
        {"limit inside area", 1, 0, 0, 200, 200, {0, 0, 100, 100}, 3, 0, 1, 3, 3, 97, 97},
        {"limit beyond area", 1, 10, 10, 20, 20, {0, 0, 100, 100}, 3, 0, 1, 10, 10, 20, 20},
        {"limit overlaps one corner", 1, 50, 50, 150, 150, {0, 0, 100, 100}, 3, 0, 1, 50, 50, 97, 97},
        {"zero width is a line", 0, 0, 0, 10, 20, {}, 5, 0, 1, 5, 5, 5, 15},
        {"zero height is a line", 0, 0, 0, 20, 10, {}, 5, 0, 1, 5, 5, 15, 5},
        {"narrower than the tool", 0, 0, 0, 8, 20, {}, 5, 0, 0, 0, 0, 0, 0},
        {"lower than the tool", 0, 0, 0, 20, 8, {}, 5, 0, 0, 0, 0, 0, 0},
        {"limit disjoint", 1, 0, 0, 10, 10, {50, 50, 100, 100}, 3, 0, 0, 0, 0, 0, 0},
        {"limit narrower than the tool", 1, 0, 0, 10, 10, {0, 0, 4, 4}, 3, 0, 0, 0, 0, 0, 0},
        {"area inside out with a limit", 0, 0, 0, 4, 4, {0, 0, 100, 100}, 3, 0, 0, 0, 0, 0, 0},
        // On the rotary axis Y holds angles: the limit and the radius leave it.
        {"rotary angles kept", 1, 0, 0, 200, 360, {0, 0, 100, 100}, 3, 1, 1, 3, 0, 97, 360},
        {"rotary narrow angles kept", 0, 0, 0, 20, 4, {}, 3, 1, 1, 3, 0, 17, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProbePath path;
        path.param.passKind = 5;  // no pass: only the frame runs
        path.param.offsetMode = row.mode;
        path.param.zmap = row.zmap;
        path.param.limitRect = row.limit;
        SetRect(path.param, row.ax0, row.ay0, row.ax1, row.ay1);
        TestCutter cutter(row.radius);
        CGeometry model;
        CGeometry out;
        ASSERT_EQ(row.result, path.Execute(&model, &out, &cutter, nullptr, nullptr));
        // Holds for accepted areas too, since no pass has written anything.
        EXPECT_EQ(1, out.IsEmpty());
        if (row.result == 0)
            continue;
        EXPECT_EQ(row.x0, path.clippedArea.min.x);
        EXPECT_EQ(row.y0, path.clippedArea.min.y);
        EXPECT_EQ(row.x1, path.clippedArea.max.x);
        EXPECT_EQ(row.y1, path.clippedArea.max.y);
        // Clipping works on X and Y and leaves the bottom height alone.
        EXPECT_EQ(-5.0, path.clippedArea.min.z);
    }
}

// Scan and one-way lines raise the top to the highest of the area and the model, and for a rotary
// part also the stock. With heights 0, 30 and 45 that gives 45 for a rotary part and 30 for a flat
// one. Contour lines keep the area's own top.
TEST(PathRun, RasterTopReachesTheHighestMeshThatMayTouch) {
    const struct {
        const char* name;
        int pathType;
        int rotary;
        double modelTop;
        double stockTop;
        double areaTop;
        double top;
    } rows[] = {
        {"model above area", 1, 0, 30, 0, 0, 30},
        {"area above model", 11, 0, 30, 0, 40, 40},
        {"contour lines keep the area", 31, 0, 30, 0, 0, 0},
        {"rotary stock above", 1, 1, 30, 45, 0, 45},
        {"rotary stock below model", 1, 1, 30, 20, 0, 30},
        {"flat part ignores stock", 1, 0, 30, 45, 0, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProbePath path;
        path.param.passKind = 5;
        path.param.pathType = row.pathType;
        path.param.rotaryPart = row.rotary;
        path.param.area.max.z = row.areaTop;
        CGeometry model;
        // The geometries hold no entities; the display box alone carries the height the frame
        // reads.
        model.displayBox.max.z = row.modelTop;
        CGeometry stock;
        stock.displayBox.max.z = row.stockTop;
        TestCutter cutter(3.0);
        CGeometry out;
        ASSERT_EQ(1, path.Execute(&model, &out, &cutter, nullptr, &stock));
        EXPECT_EQ(row.top, path.clippedArea.max.z);
        EXPECT_EQ(-5.0, path.clippedArea.min.z);
    }
}

// Each row checks which pass ran, the angle step the cutter was left with and the final heights.
// Pass kinds that match no pass still succeed, with an empty output.
TEST(PathRun, PassKindChoosesThePassAndTheLowering) {
    // Reference point 3.2 above the tip, allowance 0.2, ball runout 0.05: the
    // passes' heights come down by 3.05.
    const double lowered = kPassHeight + 0.2 - 0.05 - 3.2;
    const struct {
        int passKind;
        int pathType;
        int ran;  // 0: no pass of the probe
        // Roughing leaves 10 and finishing 5; the other rows expect 6.
        double angleStep;
        std::vector<double> z;
    } rows[] = {
        {PASS_SURFACE, 1, 0, 6.0, {-5.0, -5.0}},
        {PASS_ROUGH, 1, PASS_ROUGH, 10.0, {lowered, lowered}},
        {PASS_FINISH, 11, PASS_FINISH, 5.0, {lowered, lowered}},
        {PASS_DRILL, 1, PASS_DRILL, 6.0, {lowered, lowered}},
        // Contour lines compute tip heights themselves.
        {PASS_ROUGH, 31, PASS_ROUGH, 10.0, {kPassHeight, kPassHeight}},
        {PASS_FINISH, 32, PASS_FINISH, 5.0, {kPassHeight, kPassHeight}},
        {0, 1, 0, 6.0, {}},
        {5, 1, 0, 6.0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "pass " << row.passKind << " type " << row.pathType);
        ProbePath path;
        path.param.passKind = row.passKind;
        path.param.pathType = row.pathType;
        TestCutter cutter(3.0, 3.2, 0.2, 0.05);
        CGeometry model;
        CGeometry out;
        ASSERT_EQ(1, path.Execute(&model, &out, &cutter, nullptr, nullptr));
        // Comparing the whole list shows that the chosen pass ran exactly once and that no other
        // pass ran with it.
        EXPECT_EQ(row.ran == 0 ? std::vector<int>{} : std::vector<int>{row.ran}, path.ran);
        EXPECT_EQ(row.angleStep, cutter.AngleStep());
        const std::vector<double> z = Heights(out);
        // Fatal, because the loop below indexes both lists by the same counter.
        ASSERT_EQ(row.z.size(), z.size());
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_DOUBLE_EQ(row.z[i], z[i]);
        // The output's box is measured after the lowering, also when empty.
        if (!z.empty()) {
            // The probe's line is level, so its first height is also the top of the box. A box
            // measured before the lowering would still show 10.
            EXPECT_DOUBLE_EQ(row.z[0], out.displayBox.max.z);
        }
        EXPECT_EQ(1, out.geometryBox.valid);
    }
}

// The pass fails in all three rows and Execute returns 0 each time, so only the output tells a
// cancelled run from a failed one.
TEST(PathRun, FailedRunIsClearedUnlessTheUserCancelled) {
    const struct {
        const char* name;
        int withProgress;
        int cancelAt;
        int kept;
    } rows[] = {
        {"no progress object", 0, 0, 0},
        {"progress, not cancelled", 1, 0, 0},
        {"cancelled in the pass", 1, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProbePath path;
        path.param.passKind = PASS_ROUGH;
        // Makes the pass fail even when the progress request lets it continue, or when there is no
        // progress object to ask.
        path.passResult = 0;
        path.askProgress = 1;
        ScriptedProgress progress(row.cancelAt);
        // With the reference point 3 above the tip and no allowance or runout, a kept line must
        // come down from 10 to 7.
        TestCutter cutter(3.0, 3.0, 0.0, 0.0);
        CGeometry model;
        CGeometry out;
        EXPECT_EQ(0, path.Execute(&model, &out, &cutter, row.withProgress ? &progress : nullptr, nullptr));
        if (row.kept) {
            // What was written stays, lowered to the tip like a finished path.
            const std::vector<double> z = Heights(out);
            ASSERT_EQ(2u, z.size());
            EXPECT_DOUBLE_EQ(kPassHeight - 3.0, z[0]);
        } else {
            EXPECT_EQ(1, out.IsEmpty());
        }
        if (row.withProgress) {
            // The progress range has to be the full 0 to 100 again after a failed or cancelled run
            // as well.
            EXPECT_EQ(0, progress.Lower());
            EXPECT_EQ(100, progress.Upper());
        }
    }
}

// Builds a level triangle of 3 vertices, 1 face and 3 ridges, which is 7 primitives. BuildRidges
// comes last because it takes no arguments and works from the vertices and faces already in the
// mesh.
std::unique_ptr<CGeoPolyMesh> Triangle(double z) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    mesh->vertices.Add(CVector(0, 0, z));
    mesh->vertices.Add(CVector(1, 0, z));
    mesh->vertices.Add(CVector(0, 1, z));
    mesh->faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    mesh->BuildRidges();
    return mesh;
}

// The order matters as well as the content: the stock's meshes take the first indices and the
// model's follow. For a flat part the stock is passed in too but must not appear.
TEST(PathRun, RotaryStockMeshesComeBeforeTheModels) {
    // Model: a bare mesh entity (3 vertices, 1 face, 3 ridges) and a
    // polyline without a mesh. Stock: a mesh entity with a mesh approximation.
    CGeometry model;
    auto bare = Triangle(1.0);
    // Keeps the address for the comparison below, as the unique_ptr is empty after the release.
    // The model owns the mesh from then on and outlives the runs.
    CGeoPolyMesh* modelMesh = bare.get();
    ASSERT_EQ(1, model.Add(bare.get()));
    bare.release();
    AddLine(model, 0.0);

    CGeometry stock;
    auto stockEntity = Triangle(2.0);
    // Gives the stock entity a separate approximation mesh. The frame is expected to hand out that
    // mesh instead of the entity, whereas the bare model mesh stands for itself.
    ASSERT_EQ(1, stockEntity->Tessellate(nullptr, 1));
    auto* stockMesh = dynamic_cast<CGeoPolyMesh*>(stockEntity->GetApproximation());
    ASSERT_NE(nullptr, stockMesh);
    ASSERT_EQ(1, stock.Add(stockEntity.get()));
    stockEntity.release();

    // Counted from the approximation itself, so the test does not depend on how many elements the
    // tessellation creates.
    const int stockPrimitives =
        stockMesh->vertices.GetSize() + stockMesh->faces.GetSize() + stockMesh->ridges.GetSize();
    for (int rotary : {0, 1}) {
        SCOPED_TRACE(rotary);
        ProbePath path;
        path.param.passKind = PASS_FINISH;
        path.param.rotaryPart = rotary;
        TestCutter cutter(3.0);
        CGeometry out;
        ASSERT_EQ(1, path.Execute(&model, &out, &cutter, nullptr, &stock));
        if (rotary) {
            // One stock mesh, one model mesh and a null entry for the polyline, which keeps its
            // place in the count but adds no primitives.
            EXPECT_EQ(3, path.meshCount);
            EXPECT_EQ((std::vector<CGeoPolyMesh*>{stockMesh, modelMesh, nullptr}), path.meshes);
            EXPECT_EQ(7 + stockPrimitives, path.primitiveCount);
        } else {
            EXPECT_EQ(2, path.meshCount);
            EXPECT_EQ((std::vector<CGeoPolyMesh*>{modelMesh, nullptr}), path.meshes);
            EXPECT_EQ(7, path.primitiveCount);
        }
    }
}

// Separates two outcomes that both leave no lines: a known generator whose pass kind has nothing
// to run returns 1, while an unknown type or an unusable rotary setup returns 0.
TEST(PathRun, EntryPointRunsOnlyTheGeneratorsItHas) {
    const struct {
        const char* name;
        int pathType;
        int passKind;
        int zmap;
        int result;
        int lines;
    } rows[] = {
        {"scan lines", 1, PASS_SURFACE, 0, 1, 1},
        {"one-way lines", 13, PASS_SURFACE, 0, 1, 4},
        // Drilling paths come only from the drilling entry point.
        {"drill pass of scan lines", 1, PASS_DRILL, 0, 1, 0},
        {"no pass", 2, 6, 0, 1, 0},
        {"unknown type", 4, PASS_SURFACE, 0, 0, 0},
        {"type 0", 0, PASS_SURFACE, 0, 0, 0},
        {"spiral", 21, PASS_SURFACE, 0, 1, 1},
        // Nothing to contour: the bottom clearing covers the area in one chain.
        {"contour lines", 31, PASS_FINISH, 0, 1, 1},
        {"rotary axis, top on the axis", 1, PASS_SURFACE, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tagPATHPARAM param;
        param.pathType = row.pathType;
        param.passKind = row.passKind;
        param.zmap = row.zmap;
        SetRect(param, 0, 0, 6, 6);
        TestCutter cutter(1.0);
        CGeometry model;
        CGeometry out;
        AddLine(out, 99.0);  // a stale path that every run replaces
        EXPECT_EQ(row.result, param.CreatePath(&model, &out, &cutter, nullptr, nullptr));
        // A count of 0 also shows that the stale line is removed when the run is refused or no
        // pass runs.
        EXPECT_EQ(row.lines, out.GetCount());
    }
    tagPATHPARAM param;
    TestCutter cutter(1.0);
    CGeometry model;
    // Without an output geometry the entry point must answer 0.
    EXPECT_EQ(0, param.CreatePath(&model, nullptr, &cutter, nullptr, nullptr));
}

// The source gets values that differ from what the target is expected to hold if nothing is
// copied, so a skipped field among those checked shows up.
TEST(PathRun, CopyParamsLeavesTheDrillHolesAndMarksTheAreaValid) {
    tagPATHPARAM src;
    src.pathType = 12;
    src.passKind = PASS_FINISH;
    src.startCorner = 3;
    src.offsetMode = 2;
    src.stepDown = 0.7;
    src.pitch = 0.3;
    src.allowance = 0.4;
    src.flatSlopeLimit = 15.0;
    src.area.min = CVector(1, 2, 3);
    src.area.max = CVector(4, 5, 6);
    // Marked invalid on purpose: the copy must set the flag to 1 itself and not take it over.
    src.area.valid = 0;
    src.limitRect = tagRECT2D(1, 1, 9, 9);
    src.zmapReference = CVector(7, 8, 9);
    src.drillHoles.positions.Add(CVector(1, 1, 0));
    src.drillHoles.peckStep = 0.5;

    tagPATHPARAM dst;
    dst.CopyParams(src);
    EXPECT_EQ(12, dst.pathType);
    EXPECT_EQ(PASS_FINISH, dst.passKind);
    EXPECT_EQ(3, dst.startCorner);
    EXPECT_EQ(2, dst.offsetMode);
    EXPECT_EQ(0.3, dst.pitch);
    EXPECT_EQ(15.0, dst.flatSlopeLimit);
    EXPECT_EQ(6.0, dst.area.max.z);
    EXPECT_EQ(1, dst.area.valid);
    EXPECT_EQ(9.0, dst.limitRect.y1);
    EXPECT_EQ(8.0, dst.zmapReference.y);
    // The target still has no holes and its own peck step of 1, although the source holds one hole
    // and a step of 0.5.
    EXPECT_EQ(0, dst.drillHoles.positions.GetSize());
    EXPECT_EQ(1.0, dst.drillHoles.peckStep);

    // Drill holes are transferred only by this separate call, which brings both the positions and
    // the peck step.
    ASSERT_EQ(1, dst.SetDrillHoles(src.drillHoles));
    EXPECT_EQ(1, dst.drillHoles.positions.GetSize());
    EXPECT_EQ(0.5, dst.drillHoles.peckStep);
}

}  // namespace
