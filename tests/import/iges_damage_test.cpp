// IGES files that must not load as another model: numbers beyond a double,
// surfaces lost to damage, matrices on every surface kind, twisted surfaces,
// the long extension and a model without a face. Each case is a small file
// written for it; the sound result is the right faces and box, or a refusal
// with exactly one message.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IgesFiles.h"
#include "IgesSurfaceFiles.h"
#include "../geometry/MeshOracle.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoSampling.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace iges_damage_test {

namespace {

constexpr unsigned kUnexpectedFormat = 61728;
constexpr unsigned kNot3dShape = 3011;
constexpr unsigned kSurfacesLeftOut = 22600;

const std::string kDependent = "00010000";

// A degree (1, 1) B-spline surface over [0, 1]^2 with corners c00, c10,
// c01, c11; the weight, a knot and the end of the u range can be replaced
// by any text (a number too large for a double).
std::string Patch(const CVector& c00, const CVector& c10, const CVector& c01, const CVector& c11,
                  const std::string& weight = "1.", const std::string& knot = "1.",
                  const std::string& uEnd = "1.") {
    std::string s = "128,1,1,1,1,0,0,1,0,0,0.,0.,1.," + knot + ",0.,0.,1.,1.,1.,1.,1.," + weight + ",";
    for (const CVector& c : {c00, c10, c01, c11})
        s += IgesNum(c.x) + "," + IgesNum(c.y) + "," + IgesNum(c.z) + ",";
    return s + "0.," + uEnd + ",0.,1.;";
}

// The plate (0,0,0) (10,0,0) (0,10,10) (10,10,10), leaning at 45 degrees.
std::string Plate(double x0 = 0.0) {
    return Patch({x0, 0, 0}, {x0 + 10, 0, 0}, {x0, 10, 10}, {x0 + 10, 10, 10});
}

std::string Line(const CVector& a, const CVector& b) {
    return "110," + IgesNum(a.x) + "," + IgesNum(a.y) + "," + IgesNum(a.z) + "," + IgesNum(b.x) + "," +
           IgesNum(b.y) + "," + IgesNum(b.z) + ";";
}

const std::string kMoveX100 = "124,1.,0.,0.,100.,0.,1.,0.,0.,0.,0.,1.,0.;";

struct Imported {
    int result = -1;
    std::vector<unsigned> ids;
    std::vector<std::string> texts;
    CGeometry geometry;
    int faces = 0;
};

void Import(const std::string& path, Imported& out) {
    RecordingMessageSink sink;
    out.result = ImportModelFile(path, out.geometry, tagIMPORTOPTIONS(), nullptr);
    out.ids = sink.Ids();
    for (const auto& m : sink.Messages())
        out.texts.push_back(m.request.text);
    for (int i = 0; i < out.geometry.GetCount(); ++i)
        if (const auto* m = MeshOf(*out.geometry.GetAt(i)))
            out.faces += m->faces.GetSize();
}

std::string Text(const std::vector<IgesTestEntity>& entities) {
    IgesTestFile f;
    f.entities = entities;
    return f.Text();
}

// The file without the parameter lines of entity i.
std::string WithoutParameters(const std::vector<IgesTestEntity>& entities, int i) {
    IgesTestFile f;
    f.entities = entities;
    std::vector<std::string> kept;
    char pointer[16];
    std::snprintf(pointer, sizeof pointer, "%8d", IgesTestFile::DE(i));
    for (const std::string& line : f.Lines())
        if (!(line[72] == 'P' && line.substr(64, 8) == pointer))
            kept.push_back(line);
    return IgesTestFile::Join(kept);
}

}  // namespace

TEST(IgesDamage, NumbersBeyondADoubleRefuseTheFile) {
    const CVector a(0, 0, 0), b(10, 0, 0), c(0, 10, 10), d(10, 10, 10);
    const std::string huge = "1.D9990";
    struct Case {
        const char* what;
        std::vector<IgesTestEntity> entities;
    } cases[] = {
        {"coordinate",
         {{128,
           [&] {
               std::string p = Patch(a, b, c, d);
               return p.replace(p.rfind("10.,10.,10."), 11, "10.,10.," + huge);
           }()}}},
        {"weight", {{128, Patch(a, b, c, d, huge)}}},
        {"knot", {{128, Patch(a, b, c, d, "1.", huge)}}},
        {"parameter range", {{128, Patch(a, b, c, d, "1.", "1.", huge)}}},
        {"line end of a ruled surface",
         {{110, "110,0.,0.,0.," + huge + ",0.,0.;", 0, 0, kDependent},
          {110, Line({0, 10, 10}, {10, 10, 10}), 0, 0, kDependent},
          {118, "118,1,3,0,0;"}}},
        {"matrix element",
         {{124, "124,1.,0.,0.," + huge + ",0.,1.,0.,0.,0.,0.,1.,0.;"}, {128, Plate(), 0, 1}}},
        // Finite numbers whose product is not: the box would be infinite.
        {"matrix that scales past a double",
         {{124, "124,1.D308,0.,0.,0.,0.,1.D308,0.,0.,0.,0.,1.D308,0.;"}, {128, Plate(), 0, 1}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Imported got;
        Import(dir.Write("huge.igs", Text(c.entities)), got);
        EXPECT_EQ(got.result, 0) << c.what;
        EXPECT_EQ(got.ids, std::vector<unsigned>{kUnexpectedFormat}) << c.what;
        EXPECT_EQ(got.geometry.GetCount(), 0) << c.what;
    }
}

// Every kind of surface is placed through its own matrix: the same record
// with a move by 100 along x lands 100 further.
TEST(IgesDamage, EverySurfaceKindIsPlacedThroughItsMatrix) {
    auto lines = [](const CVector& a, const CVector& b, const CVector& c, const CVector& d) {
        return std::vector<IgesTestEntity>{{110, Line(a, b), 0, 0, kDependent},
                                           {110, Line(c, d), 0, 0, kDependent}};
    };
    struct Case {
        const char* what;
        std::vector<IgesTestEntity> entities;  // the last one gets the matrix
    } cases[] = {
        {"128 B-spline surface", {{128, Plate()}}},
        {"118 ruled surface",
         [&] {
             auto e = lines({0, 0, 0}, {10, 0, 0}, {0, 10, 10}, {10, 10, 10});
             e.push_back({118, "118,1,3,0,0;"});
             return e;
         }()},
        {"144 trimmed surface", {{128, Plate(), 0, 0, kDependent}, {144, "144,1,0,0,0;"}}},
        {"120 surface of revolution",
         [&] {
             auto e = lines({0, 0, 0}, {0, 0, 10}, {5, 0, 0}, {5, 0, 10});
             e.push_back({120, "120,1,3,0.,3.14159265358979;"});
             return e;
         }()},
        {"122 tabulated cylinder",
         {{110, Line({0, 0, 0}, {10, 0, 10}), 0, 0, kDependent}, {122, "122,1,0.,10.,10.;"}}},
        {"408 subfigure instance",
         {{128, Plate(), 0, 0, kDependent},
          {308, "308,0,4HPART,1,1;", 0, 0, kDependent},
          {408, "408,3,0.,0.,0.,1.;"}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Imported plain, moved;
        Import(dir.Write("plain.igs", Text(c.entities)), plain);
        std::vector<IgesTestEntity> withMatrix = c.entities;
        withMatrix.back().matrix = IgesTestFile::DE(static_cast<int>(withMatrix.size()));
        withMatrix.push_back({124, kMoveX100});
        Import(dir.Write("moved.igs", Text(withMatrix)), moved);
        ASSERT_EQ(plain.result, 1) << c.what;
        ASSERT_EQ(moved.result, 1) << c.what;
        EXPECT_TRUE(moved.ids.empty()) << c.what;
        EXPECT_NEAR(moved.geometry.displayBox.min.x, plain.geometry.displayBox.min.x + 100, 1e-9) << c.what;
        EXPECT_NEAR(moved.geometry.displayBox.max.x, plain.geometry.displayBox.max.x + 100, 1e-9) << c.what;
        EXPECT_NEAR(moved.geometry.displayBox.max.z, plain.geometry.displayBox.max.z, 1e-9) << c.what;
    }
}

TEST(IgesDamage, SoundAndDamagedModels) {
    const std::vector<IgesTestEntity> three = {{128, Plate(0)}, {128, Plate(20)}, {128, Plate(40)}};
    std::vector<IgesTestEntity> damagedEntry = three;
    damagedEntry[1].type = 0;  // the directory says 0 where 128 stood; its parameters still say 128
    std::vector<IgesTestEntity> noSurface = three;
    noSurface.push_back({144, "144,77,0,0,0;"});  // a trimmed surface on a record that is not there
    // A trimmed plate whose outer boundary breaks: one line of the
    // parameter square instead of a closed loop. The surface converts but
    // bounds nothing, so it has no face.
    std::vector<IgesTestEntity> broken = {{128, Plate(), 0, 0, kDependent},
                                          {110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, "00010500"},
                                          {102, "102,1,3;", 0, 0, "00010500"},
                                          {142, "142,1,1,5,0,1;", 0, 0, kDependent},
                                          {144, "144,1,1,0,7;"}};
    std::vector<IgesTestEntity> plateAndBroken = broken;
    plateAndBroken.push_back({128, Plate(20)});
    const double bound = SurfaceChordBound(GEO_DEFAULT_RESOLUTION);
    struct Case {
        const char* what;
        const char* name;
        std::string text;
        int result;
        std::vector<unsigned> ids;
        std::string message;  // a part of the one message, when there is one
        int entities;
        CVector min, max;
        // The exact surface over [0, 1]^2, when the facets are checked against it.
        std::function<CVector(double, double)> exact = nullptr;
    } cases[] = {
        {"a plate", "plate.igs", Text({{128, Plate()}}), 1, {}, "", 1, {0, 0, 0}, {10, 10, 10}},
        {"the long extension", "plate.iges", Text({{128, Plate()}}), 1, {}, "", 1, {0, 0, 0}, {10, 10, 10}},
        {"upper case", "PLATE.IGS", Text({{128, Plate()}}), 1, {}, "", 1, {0, 0, 0}, {10, 10, 10}},
        {"long, mixed case", "Plate.Iges", Text({{128, Plate()}}), 1, {}, "", 1, {0, 0, 0}, {10, 10, 10}},
        {"three plates", "three.igs", Text(three), 1, {}, "", 3, {0, 0, 0}, {50, 10, 10}},
        {"a damaged directory entry",
         "entry.igs",
         Text(damagedEntry),
         1,
         {kSurfacesLeftOut},
         "1 surfaces",
         2,
         {0, 0, 0},
         {50, 10, 10}},
        {"lost parameter lines",
         "lines.igs",
         WithoutParameters(three, 1),
         1,
         {kSurfacesLeftOut},
         "1 surfaces",
         2,
         {0, 0, 0},
         {50, 10, 10}},
        {"a surface on nothing",
         "nothing.igs",
         Text(noSurface),
         1,
         {kSurfacesLeftOut},
         "1 surfaces",
         3,
         {0, 0, 0},
         {50, 10, 10}},
        {"a trimmed surface whose boundary breaks",
         "broken.igs",
         Text(broken),
         0,
         {kNot3dShape},
         "3D shape",
         0,
         {},
         {}},
        {"a plate beside it",
         "beside.igs",
         Text(plateAndBroken),
         1,
         {kSurfacesLeftOut},
         "1 surfaces",
         1,
         {20, 0, 0},
         {30, 10, 10}},
        {"a twisted patch",
         "twisted.igs",
         Text({{128, Patch({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 50})}}),
         1,
         {},
         "",
         1,
         {0, 0, 0},
         {100, 100, 50},
         [](double u, double v) { return CVector(100 * u, 100 * v, 50 * u * v); }},
        {"a ruled surface between skew lines",
         "skew.igs",
         Text({{110, Line({0, 0, 0}, {100, 0, 0}), 0, 0, kDependent},
               {110, Line({0, 100, 50}, {100, 100, 0}), 0, 0, kDependent},
               {118, "118,1,3,0,1;", 1}}),
         1,
         {},
         "",
         1,
         {0, 0, 0},
         {100, 100, 50},
         [](double s, double t) { return CVector(100 * s, 100 * t, 50 * t * (1 - s)); }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Imported got;
        Import(dir.Write(c.name, c.text), got);
        EXPECT_EQ(got.result, c.result) << c.what;
        EXPECT_EQ(got.ids, c.ids) << c.what;
        if (!c.message.empty() && got.texts.size() == 1) {
            EXPECT_NE(got.texts[0].find(c.message), std::string::npos) << c.what << ": " << got.texts[0];
        }
        EXPECT_EQ(got.geometry.GetCount(), c.entities) << c.what;
        if (!c.result)
            continue;
        const TBox<double>& box = got.geometry.displayBox;
        for (const auto& [have, want] : {std::pair{box.min, c.min}, std::pair{box.max, c.max}}) {
            EXPECT_NEAR(have.x, want.x, 1e-9) << c.what;
            EXPECT_NEAR(have.y, want.y, 1e-9) << c.what;
            EXPECT_NEAR(have.z, want.z, 1e-9) << c.what;
        }
        if (!c.exact)
            continue;
        // Straight iso-lines, yet not flat: more than one face, and every
        // point of the exact surface within the chord bound of the facets.
        const CGeoPolyMesh* mesh = MeshOf(*got.geometry.GetAt(0));
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_GT(mesh->faces.GetSize(), 1) << c.what;
        double worst = 0.0;
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i)
                worst = std::max(worst, MeshDistance(*mesh, c.exact(i / 20.0, j / 20.0)));
        EXPECT_LE(worst, bound) << c.what;
    }
}

}  // namespace iges_damage_test
