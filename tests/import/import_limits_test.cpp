// Hand-made files that used to hang the import, fill the memory or load
// wrongly without a word: each loads right or is refused with one message
// that says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DxfFiles.h"
#include "IgesFiles.h"
#include "ModelFiles.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace import_limits_test {

namespace {

constexpr unsigned kNot3dShape = 3011;
constexpr unsigned kUnexpectedFormat = 61728;
constexpr unsigned kTooManyFaces = 22601;

const double kPi = 3.1415926535;  // the program's pi, which its angle steps use

int64_t Faces(const CGeometry& g) {
    int64_t n = 0;
    for (int i = 0; i < g.GetCount(); ++i)
        if (const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(g.GetAt(i)->GetApproximation()))
            n += mesh->faces.GetSize();
    return n;
}

std::string Iges(const std::vector<IgesTestEntity>& entities) {
    IgesTestFile f;
    f.entities = entities;
    return f.Text();
}

// A bilinear B-spline patch over the corners (0,0,0), (10,0,0), (0,10,0) and
// (10,10,10) (u fastest), with the matrix DE given; `corner` replaces the
// text of the last control point's x.
IgesTestEntity TwistedPatch(int matrix = 0, const std::string& corner = "10.") {
    return {128,
            "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,10.,0.," +
                corner + ",10.,10.,0.,1.,0.,1.;",
            0, matrix};
}

// A transformation matrix record: rows (R11 R12 R13 T1 ...), its own matrix.
IgesTestEntity Matrix(const std::string& rows, int matrix = 0) {
    return {124, "124," + rows + ";", 0, matrix};
}

// A tabulated cylinder 10 mm high over a quarter arc of the radius given,
// centred on the origin (the radius as IGES text, so that the file carries
// the number as a writer would).
std::vector<IgesTestEntity> FarArcCylinder(const std::string& radius) {
    return {{100, "100,0.,0.,0.," + radius + ",0.,0.," + radius + ";"}, {122, "122,1,0.,0.,10.;"}};
}

// A cylinder of radius 10 about the Z axis, 20 high, turned from the start
// angle to the end angle given (radians, as IGES text).
std::vector<IgesTestEntity> Revolution(const std::string& endAngle, const std::string& startAngle = "0.") {
    return {{110, "110,0.,0.,0.,0.,0.,1.;"},
            {110, "110,10.,0.,0.,10.,0.,20.;"},
            {120, "120,1,3," + startAngle + "," + endAngle + ";"}};
}

// A twisted patch whose first count (K1, 1) is the text given.
IgesTestEntity PatchWithCount(const std::string& k1) {
    return {128, "128," + k1 + TwistedPatch().params.substr(std::string("128,1").size())};
}

// Composite curves nested `levels` deep, each listing the one below ten
// times, over a line: 10^levels lines for the ruled surface between the top
// composite and a line beside it.
std::vector<IgesTestEntity> NestedComposites(int levels) {
    const std::string dependent = "00010000";
    std::vector<IgesTestEntity> entities = {{110, "110,0.,0.,0.,10.,0.,0.;", 0, 0, dependent}};
    for (int level = 1; level <= levels; ++level) {
        const std::string below = std::to_string(IgesTestFile::DE(level - 1));
        std::string members;
        for (int i = 0; i < 10; ++i)
            members += "," + below;
        entities.push_back({102, "102,10" + members + ";", 0, 0, dependent});
    }
    entities.push_back({110, "110,0.,10.,10.,10.,10.,10.;", 0, 0, dependent});
    const int n = static_cast<int>(entities.size());
    entities.push_back({118, "118," + std::to_string(IgesTestFile::DE(n - 2)) + "," +
                                 std::to_string(IgesTestFile::DE(n - 1)) + ",0,0;"});
    return entities;
}

// The area of the meshes, each face's from its Newell normal.
double Area(const CGeometry& g) {
    double area = 0.0;
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(g.GetAt(i)->GetApproximation());
        if (!mesh)
            continue;
        for (int f = 0; f < mesh->faces.GetSize(); ++f) {
            const CGeoIndexFace* face = mesh->faces.GetAt(f);
            CVector n;
            for (int k = 0; k < face->count; ++k) {
                const CVector& a = mesh->vertices[face->index[k]];
                const CVector& b = mesh->vertices[face->index[(k + 1) % face->count]];
                n += a.Cross(b);
            }
            area += 0.5 * n.Length();
        }
    }
    return area;
}

// A DXF block "B" of one non-planar 3DFACE (a unit of extent on every axis).
DxfGroups OneFaceBlock(const char* name = "B") {
    return DxfBlock(name, DxfFace("3DFACE", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}));
}

DxfGroups ArrayInsert(const char* block, int columns, int rows) {
    return DxfInsert(block, CVector(),
                     {{70, std::to_string(columns)}, {71, std::to_string(rows)}, {44, "2"}, {45, "2"}});
}

// Seven blocks, each inserting the one below in 10 columns: 10^7 faces.
std::string NestedFanOut() {
    DxfGroups blocks = OneFaceBlock("L0");
    for (int level = 1; level <= 7; ++level) {
        const std::string name = "L" + std::to_string(level), inner = "L" + std::to_string(level - 1);
        blocks = DxfJoin({blocks, DxfBlock(name.c_str(), ArrayInsert(inner.c_str(), 10, 1))});
    }
    return DxfDrawing(DxfInsert("L7", CVector()), blocks);
}

// Blocks C1..C<depth>, each inserting the one below once, C0 one face;
// the drawing places C<depth> in cells x cells.
std::string ChainOfBlocks(int depth, int cells) {
    DxfGroups blocks = OneFaceBlock("C0");
    for (int level = 1; level <= depth; ++level) {
        const std::string name = "C" + std::to_string(level), inner = "C" + std::to_string(level - 1);
        blocks = DxfJoin({blocks, DxfBlock(name.c_str(), DxfInsert(inner.c_str(), CVector()))});
    }
    const std::string top = "C" + std::to_string(depth);
    return DxfDrawing(ArrayInsert(top.c_str(), cells, cells), blocks);
}

// columns x rows copies of the one face of OneFaceBlock, 2 apart, written
// out in the drawing itself.
std::string OwnFaces(int columns, int rows) {
    DxfGroups faces;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const double x = 2.0 * c, y = 2.0 * r;
            faces = DxfJoin(
                {faces, DxfFace("3DFACE", {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 1}, {x, y + 1, 1}})});
        }
    return DxfDrawing(faces);
}

// Triangles of consecutive steps along the line t (1, 2, 3): extent on
// every axis, no area.
std::vector<TestTriangle> LineTriangles(const std::vector<double>& steps) {
    auto at = [](double t) {
        return std::array<float, 3>{static_cast<float>(t), static_cast<float>(2 * t),
                                    static_cast<float>(3 * t)};
    };
    std::vector<TestTriangle> out;
    for (size_t i = 0; i + 2 < steps.size(); ++i) {
        const auto a = at(steps[i]), b = at(steps[i + 1]), c = at(steps[i + 2]);
        out.push_back(TestTriangle{{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}}});
    }
    return out;
}

}  // namespace

TEST(ImportLimits, EveryFileLoadsRightOrIsRefusedOnceWithItsReason) {
    TempDir dir;
    const double res = CGeometry().resolution;
    // One full turn of a 10 mm radius at the default resolution (a line
    // profile is one segment): n = ceil(2 pi / ((res x 4 degrees) / sqrt r)).
    const int64_t turnFaces = static_cast<int64_t>(
        std::max(4.0, std::ceil(2 * kPi / ((res * 4.0 * kPi / 180.0) / std::sqrt(10.0)))));
    // The faces of one twisted patch, which every copy of it carries.
    int64_t patchFaces = 0;
    {
        CGeometry g;
        ASSERT_EQ(
            ImportModelFile(dir.Write("patch.igs", Iges({TwistedPatch()})), g, tagIMPORTOPTIONS(), nullptr),
            1);
        patchFaces = Faces(g);
        ASSERT_GT(patchFaces, 1);
    }
    // A cylinder of radius 10, 20 high.
    const double cylinderArea = 2 * M_PI * 10 * 20;
    struct Case {
        const char* name;
        std::string file;
        int64_t faceLimit;
        int result;
        std::vector<unsigned> messages;
        int64_t faces;     // -1: not checked
        CVector min, max;  // checked when max.x > min.x
        double area = -1;  // checked within 1 % when not negative
    } cases[] = {
        // Far-away points are merged without a search through every vertex.
        {"cylinder on an arc 1e12 away",
         dir.Write("far.igs", Iges(FarArcCylinder("1.0D12"))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         -1,
         {},
         {}},
        {"cylinder on an arc 1e128 away",
         dir.Write("far128.igs", Iges(FarArcCylinder("1.0D128"))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         -1,
         {},
         {}},
        // M x N promises vertices the file does not give.
        {"polygon mesh 10000 x 1000 with two vertices",
         dir.Write("mesh.dxf", DxfDrawing(DxfPolygonMesh(16, 10000, 1000, {{0, 0, 0}, {1, 1, 1}}))),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        // Small numbers that ask for millions of faces are counted before
        // anything is placed.
        {"INSERT array of 3162 x 3162 faces",
         dir.Write("array.dxf", DxfDrawing(ArrayInsert("B", 3162, 3162), OneFaceBlock())),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        {"seven nested blocks of ten columns",
         dir.Write("nested.dxf", NestedFanOut()),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        // The budget counts exactly: 10 x 10 copies of one face.
        {"100 faces within a budget of 100",
         dir.Write("fits.dxf", DxfDrawing(ArrayInsert("B", 10, 10), OneFaceBlock())),
         100,
         1,
         {},
         100,
         {0, 0, 0},
         {19, 19, 1}},
        {"100 faces past a budget of 99",
         dir.Write("past.dxf", DxfDrawing(ArrayInsert("B", 10, 10), OneFaceBlock())),
         99,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        // Numbers are the whole value, not its numeric start.
        {"control point 1.0.0",
         dir.Write("point.igs", Iges({TwistedPatch(0, "1.0.0")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"matrix entry NaN",
         dir.Write("nan.igs", Iges({TwistedPatch(3), Matrix("NaN,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        // A matrix with a matrix of its own: turned a quarter about Z by the
        // first, then moved 100 along X by the second.
        {"matrix chain applied to its end",
         dir.Write("chain.igs", Iges({TwistedPatch(3), Matrix("0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.", 5),
                                      Matrix("1.,0.,0.,100.,0.,1.,0.,0.,0.,0.,1.,0.")})),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         -1,
         {90, 0, 0},
         {100, 10, 10}},
        {"matrix pointer to no entry",
         dir.Write("nomatrix.igs", Iges({TwistedPatch(99)})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"matrix pointer to a line",
         dir.Write("linematrix.igs", Iges({TwistedPatch(3), {110, "110,0.,0.,0.,1.,0.,0.;"}})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"matrix chain that comes round again",
         dir.Write("loop.igs", Iges({TwistedPatch(3), Matrix("1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.", 5),
                                     Matrix("1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.", 3)})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        // 831,853 radians are 132,000 turns over the same faces: one turn.
        {"surface of revolution over 831853 radians",
         dir.Write("turns.igs", Iges(Revolution("831853."))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         turnFaces,
         {-10, -10, 0},
         {10, 10, 20}},
        // The turn's faces are taken from the budget before they are made.
        {"one turn within a budget of its faces",
         dir.Write("turn.igs", Iges(Revolution("6.2831853"))),
         turnFaces,
         1,
         {},
         turnFaces,
         {-10, -10, 0},
         {10, 10, 20}},
        {"one turn past a budget one face short",
         dir.Write("short.igs", Iges(Revolution("6.2831853"))),
         turnFaces - 1,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        // IGES: the copies subfigures and composites would make are counted,
        // with the faces they carry, before any is made.
        {"IGES subfigures 7 deep placing 10 copies each",
         dir.Write("sub7.igs", IgesNestedSubfigures(TwistedPatch(), 7, 10).Text()),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        {"IGES subfigures 5 deep placing 10 copies each",
         dir.Write("sub5.igs", IgesNestedSubfigures(TwistedPatch(), 5, 10).Text()),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        {"IGES subfigures 2 deep, the top moved 100 along X",
         dir.Write("sub2.igs", IgesNestedSubfigures(TwistedPatch(), 2, 10, "100.,0.,0.").Text()),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         100 * patchFaces,
         {100, 0, 0},
         {110, 10, 10}},
        {"IGES composite curves 8 deep under a ruled surface",
         dir.Write("comp8.igs", Iges(NestedComposites(8))),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        // IGES: a turn from a far angle is still one whole turn.
        {"IGES surface of revolution from 1e16 to 1e16 + 100",
         dir.Write("far_turn.igs", Iges(Revolution("10000000000000100.", "1.0D16"))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         turnFaces,
         {-10, -10, 0},
         {10, 10, 20},
         cylinderArea},
        {"IGES surface of revolution from -1e300 to 1e300",
         dir.Write("wide_turn.igs", Iges(Revolution("1.0D300", "-1.0D300"))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         turnFaces,
         {-10, -10, 0},
         {10, 10, 20},
         cylinderArea},
        // IGES: a string is no number; an integer written as a whole real is.
        {"IGES control point written as the string 2H10",
         dir.Write("string_real.igs", Iges({TwistedPatch(0, "2H10")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"IGES count written as the string 1H1",
         dir.Write("string_int.igs", Iges({PatchWithCount("1H1")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"IGES count written as 1.",
         dir.Write("count_point.igs", Iges({PatchWithCount("1.")})),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         patchFaces,
         {0, 0, 0},
         {10, 10, 10}},
        {"IGES count written as 1.0",
         dir.Write("count_zero.igs", Iges({PatchWithCount("1.0")})),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         patchFaces,
         {0, 0, 0},
         {10, 10, 10}},
        {"IGES count 4.5",
         dir.Write("count_half.igs", Iges({PatchWithCount("4.5")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"IGES count 1.0.0",
         dir.Write("count_twice.igs", Iges({PatchWithCount("1.0.0")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        {"IGES count NaN",
         dir.Write("count_nan.igs", Iges({PatchWithCount("NaN")})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        // IGES: a matrix pointer matters only where it places converted
        // geometry.
        {"IGES lone curve with a matrix pointer to no entry",
         dir.Write("lone.igs", Iges({TwistedPatch(), {110, "110,0.,0.,0.,1.,0.,0.;", 0, 99}})),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         patchFaces,
         {0, 0, 0},
         {10, 10, 10}},
        {"IGES blanked surface whose matrix chain comes round again",
         dir.Write("blanked.igs", Iges({TwistedPatch(),
                                        {128, TwistedPatch().params, 0, 5, "01000000"},
                                        Matrix("1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.", 7),
                                        Matrix("1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.", 5)})),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         patchFaces,
         {0, 0, 0},
         {10, 10, 10}},
        {"IGES dependent surface nothing uses, its matrix pointer to no entry",
         dir.Write("dependent.igs", Iges({TwistedPatch(), {128, TwistedPatch().params, 0, 99, "00010000"}})),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         patchFaces,
         {0, 0, 0},
         {10, 10, 10}},
        {"IGES dependent line of a ruled surface, its matrix pointer to no entry",
         dir.Write("ruled.igs", Iges({{110, "110,0.,0.,0.,10.,0.,0.;", 0, 99, "00010000"},
                                      {110, "110,0.,10.,10.,10.,10.,10.;", 0, 0, "00010000"},
                                      {118, "118,1,3,0,0;"}})),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        // Models and budgets: a model in metres is small, not flat; only
        // faces that all lie on a line are no shape.
        {"100 mm ball written in metres",
         dir.Write("ball.stl", BinaryStl(SphereTriangles(0.05, 100, 100))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         19800,
         {-0.05, -0.05, -0.05},
         {0.05, 0.05, 0.05}},
        {"4 mm cube written in metres",
         dir.Write("cube.stl", BinaryStl(CubeTriangles(0.004f))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         12,
         {0, 0, 0},
         {0.004, 0.004, 0.004}},
        {"triangles on one line, rounded to single precision",
         dir.Write("line.stl", BinaryStl(LineTriangles({0.1, 0.7, 1.3, 2.9, 3.7, 1e3}))),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kNot3dShape},
         -1,
         {},
         {}},
        // Placing costs what the placed faces cost: points no face uses,
        // and records without a face, are not placed.
        {"polyface of 202 points and one face, 100 x 100 copies",
         dir.Write("points.dxf", DxfDrawing(ArrayInsert("P", 100, 100), DxfFarPointsBlock("P", 202, true))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         10000,
         {0, 0, 0},
         {199, 199, 1}},
        {"polyface of 1000 points and no face, 3162 x 3162 copies, and a tetrahedron",
         dir.Write("nofaces.dxf", DxfDrawing(DxfJoin({ArrayInsert("P", 3162, 3162), DxfTetrahedron()}),
                                             DxfFarPointsBlock("P", 1000, false))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         4,
         {0, 0, 0},
         {1, 1, 1}},
        {"polygon mesh of one row, 3162 x 3162 copies, and a tetrahedron",
         dir.Write("onerow.dxf", DxfDrawing(DxfJoin({ArrayInsert("R", 3162, 3162), DxfTetrahedron()}),
                                            DxfBlock("R", DxfPolygonMesh(16, 1, 1000, DxfFarPoints(1000))))),
         GEO_IMPORT_FACE_LIMIT,
         1,
         {},
         4,
         {0, 0, 0},
         {1, 1, 1}},
        // A placed mesh is an entity of its own: its face and two more.
        {"100 placed one-face polyfaces within a budget of 300",
         dir.Write("meshes.dxf", DxfDrawing(ArrayInsert("P", 10, 10), DxfFarPointsBlock("P", 3, true))),
         300,
         1,
         {},
         100,
         {0, 0, 0},
         {19, 19, 1}},
        {"100 placed one-face polyfaces past a budget of 299",
         dir.Write("meshes.dxf", DxfDrawing(ArrayInsert("P", 10, 10), DxfFarPointsBlock("P", 3, true))),
         299,
         0,
         {kTooManyFaces},
         -1,
         {},
         {}},
        // 1300 x 1300 cells, each placing a face through 60 blocks: 10^8
        // placements for 1.69 million faces, refused before any is made.
        {"a face placed through 60 nested blocks, 1300 x 1300 times",
         dir.Write("chain.dxf", ChainOfBlocks(60, 1300)),
         GEO_IMPORT_FACE_LIMIT,
         0,
         {kUnexpectedFormat},
         -1,
         {},
         {}},
        // The faces a file holds one by one cost what the file holds, in
        // every reader: only what placements make is counted.
        {"100 faces of the drawing itself past a budget of 99",
         dir.Write("own.dxf", OwnFaces(10, 10)),
         99,
         1,
         {},
         100,
         {0, 0, 0},
         {19, 19, 1}},
        {"100 STL triangles past a budget of 99",
         dir.Write("own.stl", BinaryStl(Triangles(100))),
         99,
         1,
         {},
         100,
         {},
         {}},
    };
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        CGeometry g;
        tagIMPORTOPTIONS options;
        options.faceLimit = c.faceLimit;
        EXPECT_EQ(ImportModelFile(c.file, g, options, nullptr), c.result) << c.name;
        EXPECT_EQ(sink.Ids(), c.messages) << c.name;
        if (!c.result) {
            EXPECT_EQ(g.GetCount(), 0) << c.name;
            continue;
        }
        if (c.faces >= 0) {
            EXPECT_EQ(Faces(g), c.faces) << c.name;
        }
        if (c.area >= 0) {
            EXPECT_NEAR(Area(g), c.area, 0.01 * c.area) << c.name;
        }
        if (c.max.x > c.min.x) {
            // A turn of 29 chords falls short of the radius by 0.06; a model
            // in metres is held to a hundredth of its size.
            const double tol = std::min(0.1, (c.max.x - c.min.x) / 100);
            EXPECT_NEAR(g.displayBox.min.x, c.min.x, tol) << c.name;
            EXPECT_NEAR(g.displayBox.min.y, c.min.y, tol) << c.name;
            EXPECT_NEAR(g.displayBox.min.z, c.min.z, tol) << c.name;
            EXPECT_NEAR(g.displayBox.max.x, c.max.x, tol) << c.name;
            EXPECT_NEAR(g.displayBox.max.y, c.max.y, tol) << c.name;
            EXPECT_NEAR(g.displayBox.max.z, c.max.z, tol) << c.name;
        }
    }
}

}  // namespace import_limits_test
