// IGES surface and subfigure records: what each converts to, the choices
// for planes, tabulated cylinders and instances, and whole imports of
// trimmed plates whose area is known from their geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IgesFiles.h"
#include "IgesSurfaceFiles.h"
#include "../geometry/MeshOracle.h"
#include "geometry/GeoCompSurf.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoEntity.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoRuledSurf.h"
#include "geometry/GeoTrimSurf.h"
#include "geometry/Geometry.h"
#include "import/Iges.h"
#include "import/ModelImport.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace iges_surface_test {

namespace {

struct Loaded {
    std::unique_ptr<CIges> reader = std::make_unique<CIges>();
    int result = -1;
    std::unique_ptr<CGeoEntity> Geo(int index) const {
        CIgesEntity* record = reader->GetEntities()->Find(IgesTestFile::DE(index));
        return record ? record->MakeGeo(*reader) : nullptr;
    }
};

Loaded ReadEntities(const std::vector<IgesTestEntity>& entities) {
    IgesTestFile f;
    f.entities = entities;
    TempDir dir;
    Loaded l;
    l.reader->Open(dir.Write("surfaces.igs", f.Text()), 1);
    l.result = l.reader->Read();
    l.reader->Close();
    return l;
}

template <class T>
const T* As(const std::unique_ptr<CGeoEntity>& e) {
    return dynamic_cast<const T*>(e.get());
}

double ModelArea(const CGeometry& g) {
    double area = 0.0;
    for (int i = 0; i < g.GetCount(); ++i) {
        if (const auto* m = dynamic_cast<const CGeoPolyMesh*>(g.GetAt(i)->GetApproximation()))
            area += MeshArea(*m);
    }
    return area;
}

const std::string kUnitNurbs =
    "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,10.,0.,10.,10.,0.,";

}  // namespace

TEST(IgesSurfaces, TrimmedSurfaceRecords) {
    Loaded l = ReadEntities({{128, kUnitNurbs + "0.,1.,0.,1.;"},
                             {144, "144,1,0,0,0;"},      // N1 = N2 = 0: only the base
                             {190, "190,0.,0.,0.,1.;"},  // a type without a record
                             {144, "144,5,0,0,0;"},      // a point is no surface
                             {144, "144,77,0,0,0;"}});   // a record that is not there
    ASSERT_EQ(l.result, 1);
    std::unique_ptr<CGeoEntity> plain = l.Geo(1);
    const auto* t = As<CGeoTrimSurf>(plain);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->base, nullptr);
    EXPECT_EQ(t->base->GetType(), 28);
    EXPECT_EQ(t->outer, nullptr);
    EXPECT_EQ(t->inner.GetSize(), 0);
    EXPECT_EQ(l.Geo(3), nullptr);
    EXPECT_EQ(l.Geo(4), nullptr);
}

TEST(IgesSurfaces, ParametricSplineSurfacePatches) {
    // CTYPE 1, one patch: coefficients 0 (constant), 1 (u), 4 (v), 5 (u v).
    std::string bilinear = "114,1,0,1,1,0.,2.,0.,3.,";
    for (int block = 0; block < 2; ++block)
        for (int axis = 0; axis < 3; ++axis)
            for (int k = 0; k < 16; ++k) {
                const bool set = block == 0 && (k == 0 || k == 1 || k == 4 || k == 5);
                bilinear += set ? IgesNum(100.0 * axis + k + 1) + "," : "0.,";
            }
    bilinear.back() = ';';
    // M 2, N 3: six patches; the coefficient blocks are all zero.
    std::string six = "114,3,0,2,3,0.,1.,3.,0.,10.,20.,30.,";
    for (int b = 0; b < 2 * 4 * 48; ++b)
        six += "0.,";
    six.back() = ';';
    Loaded l = ReadEntities({{114, bilinear}, {114, six}});
    ASSERT_EQ(l.result, 1);

    std::unique_ptr<CGeoEntity> one = l.Geo(0);
    const auto* comp = As<CGeoCompSurf>(one);
    ASSERT_NE(comp, nullptr);
    EXPECT_TRUE(comp->flags & GEO_FLAG_PARAMETRIC);
    ASSERT_EQ(comp->members.GetSize(), 1);
    const auto* p = dynamic_cast<const CGeoPSplineSurf*>(comp->members[0]);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->coefficients.rows, 2);
    ASSERT_EQ(p->coefficients.cols, 2);
    const int want[2][2] = {{1, 5}, {2, 6}};  // (r, c) = coefficient 4 c + r, plus one
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const CVector v = p->coefficients.GetAt(r, c);
            EXPECT_EQ(v.x, want[r][c]);
            EXPECT_EQ(v.y, 100 + want[r][c]);
            EXPECT_EQ(v.z, 200 + want[r][c]);
        }
    EXPECT_EQ(p->uMax, 2.0);
    EXPECT_EQ(p->vMax, 3.0);

    std::unique_ptr<CGeoEntity> many = l.Geo(1);
    const auto* grid = As<CGeoCompSurf>(many);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->members.GetSize(), 6);
    const double uOffsets[6] = {0, 0, 0, 1, 1, 1}, vOffsets[6] = {0, 10, 20, 0, 10, 20};
    for (int k = 0; k < 6; ++k) {
        const auto* patch = dynamic_cast<const CGeoPSplineSurf*>(grid->members[k]);
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->uOffset, uOffsets[k]) << k;
        EXPECT_EQ(patch->vOffset, vOffsets[k]) << k;
        EXPECT_EQ(patch->uMax, k < 3 ? 1.0 : 2.0) << k;
        EXPECT_EQ(patch->vMax, 10.0) << k;
    }
}

TEST(IgesSurfaces, BSplineRangesRuledFormsAndSubfigures) {
    Loaded l = ReadEntities({{128, kUnitNurbs + "0.5,0.5,0.,1.;"},  // 0: U0 = U1
                             {128, kUnitNurbs + "1.,0.,0.,1.;"},    // 1: swapped
                             {110, "110,0.,0.,0.,1.,0.,0.;"},       // 2
                             {110, "110,0.,1.,0.,1.,1.,0.;"},       // 3
                             {118, "118,5,7,1,0;", 0},              // 4: form 0
                             {118, "118,5,7,0,0;", 1},              // 5: form 1
                             {308, "308,0,4HNONE,0;"},              // 6: empty definition
                             {308, "308,0,4HPART,1,5;"},            // 7: a line as member
                             {408, "408,15,0.,0.,0.,1.;"},          // 8: instance of 7
                             {408, "408,1,0.,0.,0.,1.;"}});         // 9: of a surface that is nothing
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.Geo(0), nullptr);
    std::unique_ptr<CGeoEntity> swapped = l.Geo(1);
    const auto* s = As<CGeoNurbsSurf>(swapped);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->uMin, 0.0);
    EXPECT_EQ(s->uMax, 1.0);

    std::unique_ptr<CGeoEntity> r0 = l.Geo(4), r1 = l.Geo(5);
    ASSERT_NE(As<CGeoRuledSurf>(r0), nullptr);
    ASSERT_NE(As<CGeoRuledSurf>(r1), nullptr);
    EXPECT_EQ(As<CGeoRuledSurf>(r0)->equalArcLength, 1);
    EXPECT_EQ(As<CGeoRuledSurf>(r1)->equalArcLength, 0);
    EXPECT_EQ(As<CGeoRuledSurf>(r0)->reversed, 1);

    std::unique_ptr<CGeoEntity> empty = l.Geo(6);
    ASSERT_NE(As<CGeoCompSurf>(empty), nullptr);
    EXPECT_EQ(As<CGeoCompSurf>(empty)->members.GetSize(), 0);
    std::unique_ptr<CGeoEntity> inst = l.Geo(8);
    ASSERT_NE(As<CGeoCompSurf>(inst), nullptr);
    ASSERT_EQ(As<CGeoCompSurf>(inst)->members.GetSize(), 1);
    EXPECT_NE(dynamic_cast<const CGeoCompSurf*>(As<CGeoCompSurf>(inst)->members[0]), nullptr);
    EXPECT_EQ(l.Geo(9), nullptr);

    // Top level: the visible, independent definitions convert in place and
    // once more through the instance (which places its own copy).
    CGeometry g;
    ASSERT_EQ(l.reader->Convert(&g), 1);
    int composites = 0;
    for (int i = 0; i < g.GetCount(); ++i)
        composites += g.GetAt(i)->GetType() == 38;
    EXPECT_EQ(composites, 3);  // 6, 7 and the instance of 7
}

TEST(IgesSurfaces, PlaneCylinderAndInstanceChoices) {
    Loaded l = ReadEntities({{108, "108,0.,0.,2.,10.,0,0.,0.,0.,0.;"},  // 0: z = 5
                             {108, "108,1.,1.,0.,3.,0,0.,0.,0.,0.;"},   // 1: general
                             {108, "108,0.,-4.,0.,8.,0,0.,0.,0.,0.;"},  // 2: y = -2
                             {110, "110,5.,0.,0.,5.,10.,0.;"},          // 3: directrix
                             {122, "122,7,5.,0.,20.;"},                 // 4
                             {128, kUnitNurbs + "0.,1.,0.,1.;"},        // 5
                             {408, "408,11,1.,2.,3.,2.;"}});            // 6
    ASSERT_EQ(l.result, 1);
    struct Case {
        int index, kind;
        CVector normal;
        double offset;
    } cases[] = {{0, GEO_PLANE_Z, CVector(0, 0, 1), -5.0},
                 {1, GEO_PLANE_GENERAL, CVector(1, 1, 0), -3.0},
                 {2, GEO_PLANE_Y, CVector(0, 1, 0), 2.0}};
    for (const Case& c : cases) {
        std::unique_ptr<CGeoEntity> e = l.Geo(c.index);
        const auto* p = As<CGeoPlane>(e);
        ASSERT_NE(p, nullptr) << c.index;
        EXPECT_EQ(p->kind, c.kind) << c.index;
        EXPECT_EQ(p->normal.x, c.normal.x) << c.index;
        EXPECT_EQ(p->normal.y, c.normal.y) << c.index;
        EXPECT_EQ(p->normal.z, c.normal.z) << c.index;
        EXPECT_DOUBLE_EQ(p->offset, c.offset) << c.index;
    }
    // The generatrix runs from the directrix's start (5, 0, 0) to L.
    std::unique_ptr<CGeoEntity> cyl = l.Geo(4);
    ASSERT_NE(As<CGeoCylSurf>(cyl), nullptr);
    EXPECT_DOUBLE_EQ(As<CGeoCylSurf>(cyl)->direction.x, 0.0);
    EXPECT_DOUBLE_EQ(As<CGeoCylSurf>(cyl)->direction.y, 0.0);
    EXPECT_DOUBLE_EQ(As<CGeoCylSurf>(cyl)->direction.z, 20.0);

    // The instance scales by 2, then moves by (1, 2, 3): the unit plate's
    // corner (10, 10, 0) lands on (21, 22, 3).
    std::unique_ptr<CGeoEntity> inst = l.Geo(6);
    ASSERT_NE(inst, nullptr);
    const TMatrix<double>* m = inst->GetMatrix();
    ASSERT_NE(m, nullptr);
    CVector corner;
    inst->TransformPoint(corner, CVector(10, 10, 0));
    EXPECT_DOUBLE_EQ(corner.x, 21.0);
    EXPECT_DOUBLE_EQ(corner.y, 22.0);
    EXPECT_DOUBLE_EQ(corner.z, 3.0);
    inst->resolution = 5.0;
    ASSERT_EQ(inst->Tessellate(nullptr, 1), 1);
    EXPECT_DOUBLE_EQ(inst->box.max.x, 21.0);
    EXPECT_DOUBLE_EQ(inst->box.min.z, 3.0);
}

TEST(IgesSurfaces, ImportedTrimmedPlatesHaveTheExactArea) {
    TempDir dir;
    const std::string path = dir.Write("plates.igs", TrimmedPlatesFile(3));
    RecordingMessageSink sink;
    CGeometry g;
    ASSERT_EQ(ImportModelFile(path, g, tagIMPORTOPTIONS(), nullptr), 0);  // flat: not a 3-D shape
    EXPECT_EQ(sink.Ids(), std::vector<unsigned>{3011});

    // Lift one plate out of the plane so that the model has depth.
    IgesTestFile f;
    AppendTrimmedPlate(f.entities, 0.0, 100.0, 60.0, 40.0, 30.0, 15.0);
    AppendTrimmedPlate(f.entities, 120.0, 100.0, 60.0, 40.0, 30.0, 15.0);
    f.entities.push_back({124, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,25.;"});
    f.entities[10].matrix = IgesTestFile::DE(20);  // the second plate's surface
    const std::string lifted = dir.Write("lifted.igs", f.Text());
    RecordingMessageSink sink2;
    CGeometry g2;
    ASSERT_EQ(ImportModelFile(lifted, g2, tagIMPORTOPTIONS(), nullptr), 1);
    EXPECT_EQ(sink2.Count(), 0u);
    ASSERT_EQ(g2.GetCount(), 2);
    const double exact = 2 * (100.0 * 60.0 - M_PI * 15.0 * 15.0);
    EXPECT_NEAR(ModelArea(g2), exact, 0.005 * exact);
}

TEST(IgesSurfaces, SurfacesWithoutMeshAreCountedInOneMessage) {
    IgesTestFile f;
    AppendTrimmedPlate(f.entities, 0.0, 100.0, 60.0, 40.0, 30.0, 15.0);
    f.entities.push_back({124, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,25.;"});  // 10
    f.entities[0].matrix = IgesTestFile::DE(10);
    AppendTrimmedPlate(f.entities, 120.0, 100.0, 60.0, 40.0, 30.0, 15.0);
    f.entities.push_back({108, "108,0.,0.,1.,0.,0,0.,0.,0.,0.;"});  // a plane: no mesh
    f.entities.push_back({140, "140,0.,0.,1.,5.," + std::to_string(IgesTestFile::DE(11)) + ";"});
    TempDir dir;
    RecordingMessageSink sink;
    CGeometry g;
    ASSERT_EQ(ImportModelFile(dir.Write("mixed.igs", f.Text()), g, tagIMPORTOPTIONS(), nullptr), 1);
    EXPECT_EQ(g.GetCount(), 2);
    ASSERT_EQ(sink.Ids(), std::vector<unsigned>{22600});
    EXPECT_NE(sink.Messages()[0].request.text.find("2 surfaces"), std::string::npos)
        << sink.Messages()[0].request.text;
}

TEST(IgesSurfaces, TruncatedAndCyclicFilesGiveNothing) {
    TempDir dir;
    const std::string whole = TrimmedPlatesFile(1);
    const std::string truncated = dir.Write("cut.igs", whole.substr(0, whole.size() * 2 / 3));
    // A trimmed surface on itself; a definition holding an instance of itself.
    IgesTestFile f;
    f.entities = {
        {144, "144,1,0,0,0;"}, {308, "308,0,4HLOOP,1,5;"}, {408, "408,3,0.,0.,0.,1.;", 0, 0, "00010000"}};
    const std::string cyclic = dir.Write("cyclic.igs", f.Text());
    for (const std::string& path : {truncated, cyclic}) {
        RecordingMessageSink sink;
        CGeometry g;
        EXPECT_EQ(ImportModelFile(path, g, tagIMPORTOPTIONS(), nullptr), 0) << path;
        EXPECT_EQ(g.GetCount(), 0) << path;
        EXPECT_EQ(sink.Count(), 1u) << path;
    }
}

// References made by an independent reader (values and command in the .txt
// beside each file): our mesh area within 1 % and the box within 0.5 % of
// its diagonal. The cad_ files were written by other programs; the occt_
// files were written by us with the checker's own writer from solids with
// holes whose faces were made B-spline surfaces (their closed walls come in
// the periodic form, a knot vector running past the range). Files in metres
// keep their unit (the reader converts none), and the kernel's chord rules
// work in model units: a step follows resolution / sqrt(size), so such a
// model is tessellated again at the resolution that the same shape in
// millimetres gets by default, 10 / sqrt(1000), before it is measured. The
// pipe's two planar caps give no mesh and the diode's six sliver faces
// convert to nothing (one message counts them).
TEST(IgesSurfaces, FilesAgreeWithTheirIndependentReferences) {
    // A face with holes whose own area is checked: where the holes are a
    // small part of the model, the total alone would not see them lost.
    struct HoledFace {
        int index;  // in the model's entity list
        double area;
    };
    struct Case {
        const char* file;
        double area;
        CVector min, max;
        int leftOut;        // surfaces without a mesh, counted in message 22600
        double unit = 1.0;  // millimetres per model unit
        std::vector<HoledFace> holed = {};
    } cases[] = {
        {"trimmed_plates.igs", 10586.3, CVector(0, 0, 0), CVector(220, 60, 25), 0},
        {"cad_rounded_cube.igs", 14581.5, CVector(-25, -25, -25), CVector(25, 25, 25), 0},
        {"cad_pipe_deformed.igs", 7.82555e7, CVector(-1000, -1000, -3.6), CVector(1000, 1000, 10000), 0},
        {"occt_plate_hole.igs", 14728.8, CVector(0, 0, 0), CVector(100, 60, 10), 0},
        {"occt_flange.igs", 13873.3, CVector(-40, -40, 0), CVector(40, 40, 12), 0},
        {"cad_pipe.igs", 20 * M_PI, CVector(-1, -1, 0), CVector(1, 1, 10), 2, 1000.0},
        {"cad_nozzle_cavity.igs", 1.34223, CVector(-0.5, -0.1, -0.25), CVector(0.5, 0.4, 0.25), 0, 1000.0},
        {"cad_hammer.igs", 3.97796e8, CVector(-10939.27, 17053.24, -13714.20), CVector(2239.52, 21342.96, 24717.18),
         0, 1.0, {{13, 1.9532e6}, {33, 2.91224e6}, {36, 2.20347e6}}},
        {"cad_sod323.igs", 18.5688, CVector(-1.34500, -0.67500, -0.08382), CVector(1.35500, 0.67500, 0.79070), 6, 1.0,
         {{16, 0.179998}, {26, 0.885556}, {31, 0.648094}, {33, 0.648094}, {34, 0.885556}}},
    };
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        CGeometry g;
        const std::string path = std::string(KV4_TEST_DATA_DIR) + "/import/" + c.file;
        ASSERT_EQ(ImportModelFile(path, g, tagIMPORTOPTIONS(), nullptr), 1) << c.file;
        if (c.leftOut) {
            ASSERT_EQ(sink.Ids(), std::vector<unsigned>{22600}) << c.file;
            EXPECT_NE(sink.Messages()[0].request.text.find(std::to_string(c.leftOut) + " surfaces"),
                      std::string::npos)
                << sink.Messages()[0].request.text;
        } else {
            EXPECT_EQ(sink.Count(), 0u) << c.file;
        }
        if (c.unit != 1.0) {
            g.resolution = GEO_DEFAULT_RESOLUTION / std::sqrt(c.unit);
            ASSERT_EQ(g.Tessellate(0), 1) << c.file;
        }
        EXPECT_NEAR(ModelArea(g), c.area, 0.01 * c.area) << c.file;
        for (const HoledFace& f : c.holed) {
            ASSERT_LT(f.index, g.GetCount()) << c.file;
            const auto* t = dynamic_cast<const CGeoTrimSurf*>(g.GetAt(f.index));
            ASSERT_NE(t, nullptr) << c.file << " entity " << f.index;
            EXPECT_GT(t->inner.GetSize(), 0) << c.file << " entity " << f.index;
            const auto* m = dynamic_cast<const CGeoPolyMesh*>(t->GetApproximation());
            ASSERT_NE(m, nullptr) << c.file << " entity " << f.index;
            EXPECT_NEAR(MeshArea(*m), f.area, 0.01 * f.area) << c.file << " entity " << f.index;
        }
        const double diagonal = (c.max - c.min).Length();
        for (int axis = 0; axis < 3; ++axis) {
            const double got[2] = {axis == 0   ? g.displayBox.min.x
                                   : axis == 1 ? g.displayBox.min.y
                                               : g.displayBox.min.z,
                                   axis == 0   ? g.displayBox.max.x
                                   : axis == 1 ? g.displayBox.max.y
                                               : g.displayBox.max.z};
            const double want[2] = {axis == 0   ? c.min.x
                                    : axis == 1 ? c.min.y
                                                : c.min.z,
                                    axis == 0   ? c.max.x
                                    : axis == 1 ? c.max.y
                                                : c.max.z};
            EXPECT_NEAR(got[0], want[0], 0.005 * diagonal) << c.file << " axis " << axis;
            EXPECT_NEAR(got[1], want[1], 0.005 * diagonal) << c.file << " axis " << axis;
        }
    }
}

}  // namespace iges_surface_test
