/*
 * Writes small DXF drawings as group lists, loads them through C3DDataMgr and compares the
 * geometry that comes out with corners, grids and indices worked out by hand. The helpers turn
 * code and value pairs into file text, and Load puts that text into a temporary directory, runs
 * the import and sorts the result into facets and other entities for the tests to look at. Most
 * tests walk a table of named cases, and the name is streamed into each check so that a failure
 * tells which row broke. The last test loads a stored drawing instead and compares its face count
 * and total area with another reader's figures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DxfFiles.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoMesh.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace dxf_reader_test {

namespace {

// The message id that FileStructure expects exactly once beside result 0, for damaged text as well
// as for an INSERT whose block does not exist.
constexpr unsigned kUnexpectedFormat = 61728;
// These four values are compared with GetType() to pick the class for a static_cast, which checks
// nothing itself. They must stay equal to what the geometry classes return, or a cast would read
// an object as the wrong type.
constexpr int kFacetType = 16;
constexpr int kPolyhedronType = 17;
constexpr int kMeshType = 18;
constexpr int kPolyMeshType = 19;

using Groups = DxfGroups;

std::string Text(const Groups& groups) {
    return DxfText(groups);
}

std::string Drawing(const Groups& entities, const Groups& blocks = {}) {
    return DxfDrawing(entities, blocks);
}

Groups Face(const char* name, std::vector<CVector> corners, const char* layer = "0") {
    return DxfFace(name, corners, layer);
}

Groups Join(std::initializer_list<Groups> parts) {
    return DxfJoin(parts);
}

// A polygon mesh of M x N vertices numbered v[k] = (k, 10 k, 100 k). With
// no vertices it holds one VERTEX record without coordinates: a header
// that meets SEQEND before any VERTEX is damage.
Groups PolygonMesh(int flags, int m, int n, int vertices) {
    // The three coordinates differ for k > 0, so a vertex in the wrong cell or with swapped axes
    // shows up: k = 2 gives (2, 20, 200).
    std::vector<CVector> v;
    for (int k = 0; k < vertices; ++k)
        v.push_back(CVector(k, 10.0 * k, 100.0 * k));
    Groups g = DxfPolygonMesh(flags, m, n, v);
    // The record goes in ahead of the list's last two groups, so this depends on how
    // DxfPolygonMesh closes its list. A change to that ending has to be followed here.
    if (vertices == 0)
        g.insert(g.end() - 2, {{0, "VERTEX"}, {8, "0"}});
    return g;
}

// A polyface mesh of the unit square's corners plus (0, 0, 1).
Groups Polyface(const std::vector<std::vector<int>>& faces) {
    // Face entries count these points from 1, as the file format does, so 5 names (0, 0, 1). A
    // negative entry names the same point with its edge hidden, and 0 stands for no corner.
    return DxfPolyface({CVector(0, 0, 0), CVector(1, 0, 0), CVector(1, 1, 0), CVector(0, 1, 0), CVector(0, 0, 1)},
                       faces);
}

Groups Block(const char* name, const Groups& records) {
    return DxfBlock(name, records);
}

// What one load produced. The pointers in facets and others are taken from geometry, so they are
// good only while this object lives. That is why Load fills a caller's object in place instead of
// returning one.
struct Loaded {
    // 1 when the drawing was read, 0 when it was refused.
    int result = 0;
    std::vector<unsigned> messages;
    // Members of the polyhedra, flattened in drawing order, so tests can count faces without
    // knowing how many polyhedra hold them.
    std::vector<const CGeoFacet*> facets;
    std::vector<const CGeoEntity*> others;  // meshes, in order
    CGeometry geometry;
};

void Load(const std::string& text, Loaded& out, const char* name = "model.dxf") {
    TempDir dir;
    // The sink is not handed to the manager; it collects messages by being alive during the load.
    // It has to be declared before LoadModelFile runs, and its ids copied out before this function
    // returns.
    RecordingMessageSink sink;
    out.result = C3DDataMgr().LoadModelFile(dir.Write(name, text), &out.geometry, nullptr);
    out.messages = sink.Ids();
    for (int i = 0; i < out.geometry.GetCount(); ++i) {
        const CGeoEntity* e = out.geometry.GetAt(i);
        // Faces from 3DFACE and SOLID arrive as members of a polyhedron and are unpacked here. An
        // entity of another type is kept whole in others, where the test checks its type before
        // casting.
        if (e->GetType() == kPolyhedronType) {
            const auto* p = static_cast<const CGeoPolyhedron*>(e);
            for (int k = 0; k < p->members.GetSize(); ++k) {
                EXPECT_EQ(p->members.GetAt(k)->GetType(), kFacetType);
                out.facets.push_back(static_cast<const CGeoFacet*>(p->members.GetAt(k)));
            }
        } else {
            out.others.push_back(e);
        }
    }
}

// The tolerance is absolute and applies to each axis by itself. It absorbs rounding such as the
// cosine of 90 degrees not coming out as exactly zero.
void ExpectNear(const CVector& got, const CVector& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// The fourth corner repeats the third, so it loads as one three-cornered facet. Tests put it
// beside other content to show that reading went on to a good result.
const Groups kTriangle = Face("3DFACE", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}});

TEST(DxfReader, FileStructure) {
    // The sound drawing that the cases damage or extend. The cuts rely on each code and each value
    // standing on a line of its own: dropping everything up to the first line break removes the
    // opening code 0, and rfind finds the closing EOF, not an earlier one.
    const std::string ok = Drawing(kTriangle);
    struct Case {
        const char* name;
        std::string text;
        int result;
        std::vector<unsigned> messages;
        size_t facets;
    } cases[] = {
        {"plain", ok, 1, {}, 1},
        {"blanks before the first code", "   " + ok, 1, {}, 1},
        {"comment first", Text({{999, "made by hand"}}) + ok, 1, {}, 1},
        {"CR LF line ends",
         [&] {
             // Each line feed becomes a carriage return and a line feed, and other characters are
             // copied as they are. The text is built here because the rest of the table uses plain
             // line feeds.
             std::string t;
             for (char c : ok)
                 t += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return t;
         }(),
         1,
         {},
         1},
        {"SECTION as the first line", ok.substr(ok.find('\n') + 1), 0, {kUnexpectedFormat}, 0},
        {"empty file", "", 0, {kUnexpectedFormat}, 0},
        {"no EOF", ok.substr(0, ok.rfind("0\nEOF")), 0, {kUnexpectedFormat}, 0},
        {"EOF code without its value", ok.substr(0, ok.rfind("EOF")), 0, {kUnexpectedFormat}, 0},
        // Sections the reader does not use are skipped whatever their name.
        {"sections the reader does not know",
         Text(Join({DxfSection("THUMBNAILIMAGE", {{90, "8"}, {310, "89504E470D0A1A0A"}}),
                    DxfSection("ACDSDATA", {{70, "2"}, {0, "ACDSSCHEMA"}, {90, "0"}, {1, "AcDb3DSolid_ASM_Data"}}),
                    DxfSection("THINGS", {})})) +
             ok,
         1,
         {},
         1},
        {"a top-level group that is no SECTION", Text({{0, "LINE"}, {0, "EOF"}}), 0, {kUnexpectedFormat}, 0},
        {"skipped sections",
         Text({{0, "SECTION"},
               {2, "HEADER"},
               {9, "$INSUNITS"},
               {70, "4"},
               {0, "ENDSEC"},
               {0, "SECTION"},
               {2, "CLASSES"},
               {0, "ENDSEC"},
               {0, "SECTION"},
               {2, "TABLES"},
               {0, "TABLE"},
               {2, "LAYER"},
               {0, "ENDTAB"},
               {0, "ENDSEC"},
               {0, "SECTION"},
               {2, "OBJECTS"},
               {0, "ENDSEC"}}) +
             ok,
         1,
         {},
         1},
        // Markers count only on code 0 and section names only on code 2: a
        // layer, a text value or a header value with a marker's name is data.
        {"layer named SOLID", Drawing(Face("3DFACE", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "SOLID")), 1, {}, 1},
        {"text reading ENDSEC and SOLID",
         Drawing(Join({{{0, "TEXT"}, {8, "SOLID"}, {1, "ENDSEC"}, {3, "SOLID"}, {1, "EOF"}}, kTriangle})),
         1,
         {},
         1},
        {"header value ENDSEC",
         Text({{0, "SECTION"},
               {2, "HEADER"},
               {9, "$X"},
               {1, "ENDSEC"},
               {9, "$Y"},
               {1, "ENTITIES"},
               {0, "ENDSEC"}}) +
             ok,
         1,
         {},
         1},
        {"section name on another code",
         Text({{0, "SECTION"}, {1, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}}),
         0,
         {kUnexpectedFormat},
         0},
        {"INSERT of an undefined block", Drawing({{0, "INSERT"}, {2, "NONE"}, {10, "0"}}), 0, {kUnexpectedFormat}, 0},
        {"polyline ends before a vertex", Drawing({{0, "POLYLINE"}, {70, "64"}, {0, "SEQEND"}}), 0, {kUnexpectedFormat}, 0},
    };
    for (const Case& c : cases) {
        Loaded got;
        Load(c.text, got);
        // These are EXPECT checks, so one failing row does not keep the later rows from running.
        // The message list is compared whole: an extra or repeated id fails too.
        EXPECT_EQ(got.result, c.result) << c.name;
        EXPECT_EQ(got.messages, c.messages) << c.name;
        EXPECT_EQ(got.facets.size(), c.facets) << c.name;
        // A refused file must leave nothing behind, not even entities read before the damage was
        // met. The case without EOF has a complete triangle ahead of the cut and still has to end
        // with an empty geometry.
        if (!c.result) {
            EXPECT_EQ(got.geometry.GetCount(), 0) << c.name;
        }
    }
}

TEST(DxfReader, FacesTakeTheirCornersAroundTheOutline) {
    // All twelve coordinates differ, so a swapped axis or corner cannot pass by chance.
    const CVector a(1, 2, 3), b(4, 5.5, 6), c(-7, 8, 9.25), d(10, -11, 12);
    struct Case {
        const char* name;
        Groups groups;
        // The outline in order, after a repeated corner is dropped. A SOLID written as a, b, c, d
        // has to come out as a, b, d, c; keeping the file's order would give a bow tie whose edges
        // cross.
        std::vector<CVector> corners;
    } cases[] = {
        {"3DFACE, fourth corner repeats the third", Face("3DFACE", {a, b, c, c}), {a, b, c}},
        {"3DFACE, fourth corner within the tolerance",
         Face("3DFACE", {a, b, c, c + CVector(0, 0, 1e-6)}),
         {a, b, c}},
        {"3DFACE quadrilateral", Face("3DFACE", {a, b, c, d}), {a, b, c, d}},
        {"3DFACE of three corners", Face("3DFACE", {a, b, c}), {a, b, c}},
        // A SOLID's third and fourth corners lie across from each other.
        {"SOLID quadrilateral", Face("SOLID", {a, b, c, d}), {a, b, d, c}},
        {"SOLID triangle", Face("SOLID", {a, b, c, c}), {a, b, c}},
        {"SOLID of three corners", Face("SOLID", {a, b, c}), {a, b, c}},
    };
    for (const Case& cs : cases) {
        Loaded got;
        Load(Drawing(cs.groups), got);
        ASSERT_EQ(got.result, 1) << cs.name;
        ASSERT_EQ(got.facets.size(), 1u) << cs.name;
        // Checked with ASSERT because the loop below indexes vertex up to the expected number.
        // ASSERT leaves the whole test, so the remaining rows are not run after a failure here.
        ASSERT_EQ(got.facets[0]->count, static_cast<int>(cs.corners.size())) << cs.name;
        for (size_t k = 0; k < cs.corners.size(); ++k)
            ExpectNear(got.facets[0]->vertex[k], cs.corners[k], cs.name);
    }
}

TEST(DxfReader, PolygonMeshGrids) {
    // v[k] = (k, 10 k, 100 k); grid (row n, column m) holds v[m * N + n].
    auto v = [](int k) { return CVector(k, 10.0 * k, 100.0 * k); };
    struct Case {
        const char* name;
        // Flag 16 marks a polygon mesh, 1 closes it in M and 32 closes it in N, so 49 = 16 + 1 +
        // 32 is closed both ways.
        int flags, m, n, vertices;
        // Rows follow N and columns follow M, each one larger when that direction is closed. M =
        // 2, N = 3 gives 3 rows and 2 columns, and closing both ways gives 4 and 3. A result of 1
        // with rows 0 means the file is accepted but makes no mesh.
        int result, rows, cols;
        // Cell (2, 1) of the open mesh holds v[1 * 3 + 2] = v[5]. When the mesh is closed in M,
        // column 2 repeats column 0, so cell (1, 2) holds v[1]; when closed in N, row 3 repeats
        // row 0, so cell (3, 1) holds v[3].
        std::vector<std::pair<std::pair<int, int>, int>> cells;  // (row, col) -> k
    } cases[] = {
        {"open", 16, 2, 3, 6, 1, 3, 2, {{{0, 0}, 0}, {{2, 0}, 2}, {{0, 1}, 3}, {{2, 1}, 5}}},
        {"closed in M", 17, 2, 3, 6, 1, 3, 3, {{{1, 1}, 4}, {{0, 2}, 0}, {{1, 2}, 1}, {{2, 2}, 2}}},
        {"closed in N", 48, 2, 3, 6, 1, 4, 2, {{{2, 1}, 5}, {{3, 0}, 0}, {{3, 1}, 3}}},
        // Closed both ways: both repeats, and the corner repeats v[0].
        {"closed both ways", 49, 2, 3, 6, 1, 4, 3, {{{2, 1}, 5}, {{1, 2}, 1}, {{3, 0}, 0}, {{3, 1}, 3}, {{3, 2}, 0}}},
        // A vertex left out is lost, not at the origin: the file is refused.
        {"fewer vertices than slots", 16, 2, 2, 3, 0, 0, 0, {}},
        {"a vertex beyond M x N", 16, 2, 3, 7, 0, 0, 0, {}},
        // A grid without two rows and two columns has no face: no mesh.
        {"M 0 without vertices", 16, 0, 3, 0, 1, 0, 0, {}},
        {"M 0 closed without vertices", 17, 0, 3, 0, 1, 0, 0, {}},
        {"one M-row", 16, 1, 3, 3, 1, 0, 0, {}},
        {"N 0 with a vertex", 16, 2, 0, 1, 0, 0, 0, {}},
        {"negative M", 16, -2, 3, 0, 0, 0, 0, {}},
        {"M x N above ten million", 16, 10000, 1001, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Loaded got;
        Load(Drawing(PolygonMesh(c.flags, c.m, c.n, c.vertices)), got);
        ASSERT_EQ(got.result, c.result) << c.name;
        // A refused drawing has no grid to compare, so the row ends with the result check.
        if (!c.result)
            continue;
        // An accepted grid without faces must leave no entity at all, not an empty mesh.
        ASSERT_EQ(got.others.size(), c.rows ? 1u : 0u) << c.name;
        if (!c.rows)
            continue;
        ASSERT_EQ(got.others[0]->GetType(), kMeshType) << c.name;
        const auto* mesh = static_cast<const CGeoMesh*>(got.others[0]);
        EXPECT_EQ(mesh->grid.rows, c.rows) << c.name;
        EXPECT_EQ(mesh->grid.cols, c.cols) << c.name;
        for (const auto& cell : c.cells)
            ExpectNear(mesh->grid.GetAt(cell.first.first, cell.first.second), v(cell.second), c.name);
    }
}

TEST(DxfReader, PolylinesWithoutSurfaceGiveNothing) {
    // There is no group 70, so the flags stay at their default and this is a plain 2D polyline.
    const Groups line2d = {{0, "POLYLINE"}, {8, "0"},      {66, "1"}, {0, "VERTEX"}, {10, "0"},
                           {20, "0"},       {0, "VERTEX"}, {10, "5"}, {20, "0"},     {0, "SEQEND"}};
    Groups line3d = line2d;
    // Two groups in is still inside the POLYLINE header, before the first VERTEX, so the 8 that
    // marks a 3D polyline applies to the polyline and not to a vertex.
    line3d.insert(line3d.begin() + 2, {70, "8"});
    for (const Groups& g : {line2d, line3d}) {
        Loaded got;
        // The triangle comes after the polyline to show that the reader gets past SEQEND and takes
        // up the next entity.
        Load(Drawing(Join({g, kTriangle})), got);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.others.size(), 0u);
        EXPECT_EQ(got.facets.size(), 1u);
    }
}

TEST(DxfReader, PolyfaceFaces) {
    struct Case {
        const char* name;
        // Corner numbers as written in the file, counted from 1.
        std::vector<std::vector<int>> faces;
        // The faces expected to survive, in file order. From {1, 1, 2, 3} one repeat is dropped,
        // leaving {0, 1, 2}; {1, 1, 2} is left with two corners and makes no face.
        std::vector<std::vector<int>> made;  // 0-based
    } cases[] = {
        {"triangle and quadrilateral", {{1, 2, 5}, {1, 2, 3, 4}}, {{0, 1, 4}, {0, 1, 2, 3}}},
        {"negative index hides an edge only", {{-1, 2, -5}}, {{0, 1, 4}}},
        {"73 of 0 makes no face", {{1, 2, 0}, {2, 3, 5}}, {{1, 2, 4}}},
        {"repeated index collapses", {{1, 1, 2, 3}, {1, 1, 2}}, {{0, 1, 2}}},
        // Indices beyond the five points drop their face, not the file.
        {"index past the points", {{1, 2, 6}, {2, 3, 4, 9}, {3, 4, 5}}, {{2, 3, 4}}},
    };
    for (const Case& c : cases) {
        Loaded got;
        Load(Drawing(Polyface(c.faces)), got);
        ASSERT_EQ(got.result, 1) << c.name;
        ASSERT_EQ(got.others.size(), 1u) << c.name;
        ASSERT_EQ(got.others[0]->GetType(), kPolyMeshType) << c.name;
        const auto* mesh = static_cast<const CGeoPolyMesh*>(got.others[0]);
        // The points stay whole even when faces are dropped or leave some of them unused. Removing
        // unused points would shift the indices of the faces that remain.
        ASSERT_EQ(mesh->vertices.GetSize(), 5) << c.name;
        ExpectNear(mesh->vertices[4], CVector(0, 0, 1), c.name);
        ASSERT_EQ(mesh->faces.GetSize(), static_cast<int>(c.made.size())) << c.name;
        for (size_t f = 0; f < c.made.size(); ++f) {
            const CGeoIndexFace* face = mesh->faces.GetAt(static_cast<int>(f));
            ASSERT_EQ(face->count, static_cast<int>(c.made[f].size())) << c.name;
            for (size_t k = 0; k < c.made[f].size(); ++k)
                EXPECT_EQ(face->index[k], c.made[f][k]) << c.name << " face " << f;
        }
    }
}

TEST(DxfReader, PolyfaceVerticesCarryCoordinatesAndFlags) {
    // The second point sets only x; the third sets nothing but its flags
    // carry over from the second.
    const Groups g = {{0, "POLYLINE"}, {70, "64"},    {0, "VERTEX"}, {10, "1"},
                      {20, "2"},       {30, "3"},     {70, "192"},   {0, "VERTEX"},
                      {10, "4"},       {0, "VERTEX"}, {0, "VERTEX"}, {70, "128"},
                      {71, "1"},       {72, "2"},     {73, "3"},     {0, "SEQEND"}};
    Loaded got;
    Load(Drawing(g), got);
    // Flags 192 = 128 + 64 mark a vertex that carries a point, while 128 alone marks a face
    // record. The third VERTEX has no group 70 and counts as a point only because 192 carries
    // over; the fourth sets 128 and so becomes the face.
    ASSERT_EQ(got.result, 1);
    ASSERT_EQ(got.others.size(), 1u);
    const auto* mesh = static_cast<const CGeoPolyMesh*>(got.others[0]);
    ASSERT_EQ(mesh->vertices.GetSize(), 3);
    // Only x was given, so y = 2 and z = 3 remain from the first point.
    ExpectNear(mesh->vertices[1], CVector(4, 2, 3), "second");
    ExpectNear(mesh->vertices[2], CVector(4, 2, 3), "third");
    ASSERT_EQ(mesh->faces.GetSize(), 1);
    // The face names point 3, which is index 2 counted from 0: the record that had no groups of
    // its own.
    EXPECT_EQ(mesh->faces.GetAt(0)->index[2], 2);
}

// Vertex 0 of each facet, in drawing order. For a block whose first corner is (0, 0, 0) this is
// the spot where each copy was placed.
std::vector<CVector> FirstCorners(const Loaded& got) {
    std::vector<CVector> out;
    for (const CGeoFacet* f : got.facets)
        out.push_back(f->vertex[0]);
    return out;
}

TEST(DxfReader, InsertArraysPlaceEveryCopy) {
    const Groups block = Block("B", Face("3DFACE", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    // Two columns 10 apart (70 and 44) and three rows 5 apart (71 and 45). The unequal counts and
    // spacings make a swap of rows and columns visible.
    auto insert = [](const char* rotation) {
        return Groups{{0, "INSERT"}, {8, "0"},  {2, "B"},   {10, "100"}, {20, "200"},   {30, "7"},
                      {70, "2"},     {71, "3"}, {44, "10"}, {45, "5"},   {50, rotation}};
    };
    struct Case {
        const char* name;
        const char* rotation;
        // The offset between copies turns with the insert. At 90 degrees, column 1 and row 2 give
        // the offset (10, 10), which turns to (-10, 10) and lands at (90, 210, 7).
        std::vector<CVector> origins;  // column by column, rows inside
    } cases[] = {
        {"no rotation",
         "0",
         {{100, 200, 7}, {100, 205, 7}, {100, 210, 7}, {110, 200, 7}, {110, 205, 7}, {110, 210, 7}}},
        // Columns step along +Y, rows along -X.
        {"rotation 90",
         "90",
         {{100, 200, 7}, {95, 200, 7}, {90, 200, 7}, {100, 210, 7}, {95, 210, 7}, {90, 210, 7}}},
    };
    for (const Case& c : cases) {
        Loaded got;
        Load(Drawing(insert(c.rotation), block), got);
        ASSERT_EQ(got.result, 1) << c.name;
        const std::vector<CVector> origins = FirstCorners(got);
        // The count must match before the pairwise loop, which also fixes the order in which the
        // copies are made.
        ASSERT_EQ(origins.size(), c.origins.size()) << c.name;
        for (size_t i = 0; i < origins.size(); ++i)
            ExpectNear(origins[i], c.origins[i], c.name);
    }
}

TEST(DxfReader, InsertScalesThenTurnsThenMoves) {
    // Block point (1, 0, 0), scale (2, 1, 1), rotation 90: (0, 2, 0) from
    // the insertion point. (0, 3, 4) with scale (2, 1, 0.5): (-3, 0, 2).
    const Groups block = Block("B", Face("3DFACE", {{1, 0, 0}, {0, 3, 4}, {0, 0, 0}}));
    // Group 42 is left out, so the Y scale has to default to 1. With unequal X and Y scales the
    // order of steps matters: turning first and scaling afterwards would put (1, 0, 0) at (5, 7,
    // 7) instead of (5, 8, 7).
    const Groups insert = {{0, "INSERT"}, {2, "B"},  {10, "5"},   {20, "6"},
                           {30, "7"},     {41, "2"}, {43, "0.5"}, {50, "90"}};
    Loaded got;
    Load(Drawing(insert, block), got);
    ASSERT_EQ(got.result, 1);
    ASSERT_EQ(got.facets.size(), 1u);
    ExpectNear(got.facets[0]->vertex[0], CVector(5, 8, 7), "scaled and turned");
    ExpectNear(got.facets[0]->vertex[1], CVector(2, 6, 9), "turned");
    // The block's origin is not changed by scale or rotation, so this corner tests the move alone.
    ExpectNear(got.facets[0]->vertex[2], CVector(5, 6, 7), "origin");
}

TEST(DxfReader, BlocksWithMeshesAndNestedInserts) {
    const Groups blocks =
        Join({Block("MESH", Polyface({{1, 2, 3}})),
              // An INSERT inside a definition places its block within the
              // block that holds it, wherever that one is placed.
              Block("OUTER", Join({Face("3DFACE", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                   {{0, "INSERT"}, {2, "MESH"}, {10, "0"}, {20, "0"}, {30, "50"}}}))});
    // The first INSERT has no 71 and must default to one row. The second has no 70 or 44, and its
    // single copy shows that the two columns of the first do not carry over to it.
    const Groups entities = {{0, "INSERT"}, {2, "MESH"},  {10, "10"}, {70, "2"}, {44, "100"},
                             {0, "INSERT"}, {2, "OUTER"}, {10, "0"},  {20, "20"}};
    Loaded got;
    Load(Drawing(entities, blocks), got);
    ASSERT_EQ(got.result, 1);
    // In the drawing's order: the two cells of MESH, then OUTER's mesh.
    ASSERT_EQ(got.others.size(), 3u);
    // Where the mesh's point (1, 0, 0) ends up. The array adds 10 and then 10 + 100 to x; in OUTER
    // the inner insert adds 50 to z and the outer one adds 20 to y.
    const CVector want[] = {{11, 0, 0}, {111, 0, 0}, {1, 20, 50}};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(got.others[i]->GetType(), kPolyMeshType);
        const auto* mesh = static_cast<const CGeoPolyMesh*>(got.others[i]);
        ASSERT_EQ(mesh->faces.GetSize(), 1);
        ExpectNear(mesh->vertices[1], want[i], "mesh copy");
    }
    ASSERT_EQ(got.facets.size(), 1u);
    // The face lying directly in OUTER gets only the outer move, so its z stays 0 while the nested
    // mesh is raised to 50.
    ExpectNear(got.facets[0]->vertex[1], CVector(1, 20, 0), "OUTER's face");
}

TEST(DxfReader, InsertCountsAreBounded) {
    const Groups block = Block("B", kTriangle);
    struct Case {
        const char* name;
        // Counts are kept as text because they go into the file as group values. 10000 x 1001 is
        // 10,010,000 copies, just above the limit, and is refused; a zero or negative count is
        // accepted and places nothing.
        const char* columns;
        const char* rows;
        int result;
        size_t facets;
    } cases[] = {
        {"ten million copies are too many", "10000", "1001", 0, 0},
        {"zero columns make nothing", "0", "5", 1, 0},
        {"negative rows make nothing", "3", "-1", 1, 0},
    };
    for (const Case& c : cases) {
        Loaded got;
        Load(Drawing({{0, "INSERT"}, {2, "B"}, {70, c.columns}, {71, c.rows}}, block), got);
        EXPECT_EQ(got.result, c.result) << c.name;
        EXPECT_EQ(got.facets.size(), c.facets) << c.name;
    }
}

// Works for a flat polygon with any number of corners and in any plane, so triangles and
// quadrilaterals need no separate handling. Fewer than three corners give 0. For a quadrilateral
// that is not flat it gives the size of the summed vector, not the area of a split surface.
double Area(const std::vector<CVector>& p) {
    // Newell's formula: half the length of the summed cross products.
    CVector n;
    for (size_t i = 0; i < p.size(); ++i) {
        const CVector& a = p[i];
        // The modulo closes the outline by pairing the last corner with the first. For (0, 0), (1,
        // 0), (0, 1) the z sums are 0, 1 and 0, so the area is 0.5.
        const CVector& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

TEST(DxfReader, DrawingWithTwoDimensionalEntitiesAgreesWithAnIndependentReader) {
    // mixed_faces.txt: face count and area from python3-ezdxf.
    const size_t kOracleFaces = 16;
    const double kOracleArea = 663.320508076;

    RecordingMessageSink sink;
    CGeometry g;
    ASSERT_EQ(C3DDataMgr().LoadModelFile(KV4_TEST_DATA_DIR "/import/mixed_faces.dxf", &g, nullptr), 1);
    // The drawing also holds entities that make no faces; skipping them must not raise a message.
    EXPECT_EQ(sink.Count(), 0u);
    size_t faces = 0;
    double area = 0.0;
    for (int i = 0; i < g.GetCount(); ++i) {
        const CGeoEntity* e = g.GetAt(i);
        // A facet holds its own corners, while a polyface face holds indices into the mesh's
        // shared vertices. Both are turned into plain corner lists so that one area function
        // serves the two.
        if (e->GetType() == kPolyhedronType) {
            const auto* p = static_cast<const CGeoPolyhedron*>(e);
            for (int k = 0; k < p->members.GetSize(); ++k) {
                const auto* f = static_cast<const CGeoFacet*>(p->members.GetAt(k));
                std::vector<CVector> corners;
                for (int c = 0; c < f->count; ++c)
                    corners.push_back(f->vertex[c]);
                area += Area(corners);
                ++faces;
            }
        } else {
            // The drawing is expected to give only polyhedra and polyface meshes. Another type
            // would leave its faces out of both totals, so the test stops here.
            ASSERT_EQ(e->GetType(), kPolyMeshType);
            const auto* mesh = static_cast<const CGeoPolyMesh*>(e);
            for (int k = 0; k < mesh->faces.GetSize(); ++k) {
                const CGeoIndexFace* f = mesh->faces.GetAt(k);
                std::vector<CVector> corners;
                for (int c = 0; c < f->count; ++c)
                    corners.push_back(mesh->vertices[f->index[c]]);
                area += Area(corners);
                ++faces;
            }
        }
    }
    // Count and area are checked together because each misses something the other sees: two faces
    // merged into one can keep the area, and a misplaced corner keeps the count.
    EXPECT_EQ(faces, kOracleFaces);
    // The tolerance is wider than in ExpectNear because the reference is written to nine decimals
    // and the area is a sum over many faces.
    EXPECT_NEAR(area, kOracleArea, 1e-6);
}

}  // namespace

}  // namespace dxf_reader_test
