// Drawings imported as a model (read, tessellated, measured): each loads
// as the model it draws, or is refused with one message and no model.
// Faces, box and the summed vector area of the faces (half the Newell
// normal of each face) are worked out by hand from the drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "DxfFiles.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace dxf_import_test {

namespace {

constexpr unsigned kUnexpectedFormat = 61728;
constexpr unsigned kNot3dShape = 3011;

// Three right triangles of unit legs on the planes through o, facing +Z,
// +X and +Y: box o .. o + (1, 1, 1), vector area (0.5, 0.5, 0.5).
DxfGroups Corner(const CVector& o) {
    const CVector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    return DxfJoin({DxfFace("3DFACE", {o, o + x, o + y}), DxfFace("3DFACE", {o, o + y, o + z}),
                    DxfFace("3DFACE", {o, o + z, o + x})});
}

// The groups with the value of the n-th group of that code replaced.
DxfGroups WithValue(DxfGroups g, int code, const std::string& value, int n = 0) {
    for (auto& group : g)
        if (group.first == code && n-- == 0) {
            group.second = value;
            break;
        }
    return g;
}

// The entity's groups with group 67 (paper space 1, model space 0) after
// its marker.
DxfGroups InSpace(DxfGroups g, const char* space) {
    g.insert(g.begin() + 1, {67, space});
    return g;
}

// The drawing with the first group code 8 written as "8x".
std::string WithCode8x(std::string text) {
    return text.replace(text.find("\n8\n"), 3, "\n8x\n");
}

// A torus of radii 10 and 3 sampled 4 x 4: M runs around the Z axis, N
// around the tube; v[m N + n] at u = 90 m and v = 90 n degrees.
std::vector<CVector> TorusVertices() {
    std::vector<CVector> v;
    const double quarter = std::acos(-1.0) / 2.0;
    for (int m = 0; m < 4; ++m)
        for (int n = 0; n < 4; ++n) {
            const double r = 10.0 + 3.0 * std::cos(n * quarter);
            v.push_back(
                CVector(r * std::cos(m * quarter), r * std::sin(m * quarter), 3.0 * std::sin(n * quarter)));
        }
    return v;
}

// Blocks B0 .. B(levels - 1), each placing the next at (1, 0, 0), the last
// holding a corner at its origin; the drawing places B0 at the origin. The
// innermost block is defined first.
std::string NestedDrawing(int levels) {
    DxfGroups blocks;
    for (int i = levels - 1; i >= 0; --i) {
        const std::string name = "B" + std::to_string(i);
        const std::string next = "B" + std::to_string(i + 1);
        blocks =
            DxfJoin({blocks, DxfBlock(name.c_str(), i + 1 < levels ? DxfInsert(next.c_str(), CVector(1, 0, 0))
                                                                   : Corner(CVector()))});
    }
    return DxfDrawing(DxfInsert("B0", CVector()), blocks);
}

struct Imported {
    int result = 0;
    std::vector<unsigned> messages;
    int faces = 0;
    CVector area;  // sum of half the Newell normals of the faces
    CGeometry geometry;
};

void Import(const std::string& text, Imported& out) {
    TempDir dir;
    RecordingMessageSink sink;
    out.result = ImportModelFile(dir.Write("model.dxf", text), out.geometry, tagIMPORTOPTIONS(), nullptr);
    out.messages = sink.Ids();
    for (int i = 0; i < out.geometry.GetCount(); ++i) {
        const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(out.geometry.GetAt(i)->GetApproximation());
        ASSERT_NE(mesh, nullptr);
        for (int f = 0; f < mesh->faces.GetSize(); ++f) {
            const CGeoIndexFace& face = *mesh->faces.GetAt(f);
            for (int k = 0; k < face.count; ++k) {
                const CVector& a = mesh->vertices[face.index[k]];
                const CVector& b = mesh->vertices[face.index[(k + 1) % face.count]];
                out.area = out.area + CVector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                              (a.x - b.x) * (a.y + b.y)) *
                                          0.5;
            }
            ++out.faces;
        }
    }
}

TEST(DxfImport, DrawingsLoadAsDrawnOrAreRefusedOnce) {
    const DxfGroups corner = Corner(CVector());
    // Block C: a corner at (5, 5, 5), its base point.
    const DxfGroups blockC = DxfBlock("C", Corner(CVector(5, 5, 5)), CVector(5, 5, 5));
    // Block OUTER (base (1, 0, 0)) places C at (3, 0, 0) scaled 2 in two
    // columns 10 apart; the drawing places OUTER at (100, 0, 0) turned 90
    // degrees. C's corner: (q - base) * 2 + (3 or 13, 0, 0), minus OUTER's
    // base: x 2..4 or 12..14, y 0..2, z 0..2; turned: x -2..0, y 2..4 or
    // 12..14; moved: x 98..100. Each copy's vector area is (2, 2, 2) turned
    // to (-2, 2, 2).
    const DxfGroups blockOuter = DxfBlock(
        "OUTER", DxfInsert("C", CVector(3, 0, 0), {{41, "2"}, {42, "2"}, {43, "2"}, {70, "2"}, {44, "10"}}),
        CVector(1, 0, 0));
    const DxfGroups placeOuter = DxfInsert("OUTER", CVector(100, 0, 0), {{50, "90"}});
    const DxfGroups hugeFace = DxfFace("3DFACE", {{0, 0, 0}, {1e300, 0, 0}, {0, 1, 0}});
    const DxfGroups faceless = DxfPolyface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 2, 7}});

    struct Case {
        const char* name;
        std::string text;
        int result;
        std::vector<unsigned> messages;
        // For a model: its faces, box and vector area.
        int faces = 0;
        CVector min = CVector(), max = CVector(), area = CVector();
    } cases[] = {
        {"corner", DxfDrawing(corner), 1, {}, 3, {0, 0, 0}, {1, 1, 1}, {0.5, 0.5, 0.5}},

        // Numbers too large for a double, read or made by placing.
        {"corner coordinate 1e999",
         DxfDrawing(DxfJoin({corner, WithValue(hugeFace, 11, "1e999")})),
         0,
         {kUnexpectedFormat}},
        {"coordinates of either sign beyond half the double range",
         DxfDrawing(
             DxfJoin({corner, WithValue(hugeFace, 10, "-1.5e308"), WithValue(hugeFace, 11, "1.5e308")})),
         0,
         {kUnexpectedFormat}},
        {"a placement that overflows",
         DxfDrawing(DxfInsert("BIG", CVector(), {{41, "1e300"}}),
                    DxfJoin({DxfBlock("FAR", hugeFace),
                             DxfBlock("BIG", DxfInsert("FAR", CVector(), {{41, "1e300"}}))})),
         0,
         {kUnexpectedFormat}},

        // A SOLID's outline runs 1-2-4-3; with an upright triangle for
        // depth (vector area (0, 5, 0)).
        {"SOLID square",
         DxfDrawing(DxfJoin({DxfFace("SOLID", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}),
                             DxfFace("3DFACE", {{0, 0, 0}, {0, 0, 10}, {1, 0, 0}})})),
         1,
         {},
         2,
         {0, 0, 0},
         {10, 10, 10},
         {0, 5, 100}},

        // Blocks.
        {"base point subtracted",
         DxfDrawing(DxfInsert("C", CVector(100, 0, 0)), blockC),
         1,
         {},
         3,
         {100, 0, 0},
         {101, 1, 1},
         {0.5, 0.5, 0.5}},
        {"nested placements, arrays and base points",
         DxfDrawing(placeOuter, DxfJoin({blockC, blockOuter})),
         1,
         {},
         6,
         {98, 2, 0},
         {100, 14, 2},
         {-4, 4, 4}},
        {"a block placed before its definition",
         DxfDrawing(placeOuter, DxfJoin({blockOuter, blockC})),
         1,
         {},
         6,
         {98, 2, 0},
         {100, 14, 2},
         {-4, 4, 4}},
        {"entities before blocks",
         DxfText(DxfJoin({DxfSection("ENTITIES", DxfInsert("C", CVector(100, 0, 0))),
                          DxfSection("BLOCKS", blockC),
                          {{0, "EOF"}}})),
         1,
         {},
         3,
         {100, 0, 0},
         {101, 1, 1},
         {0.5, 0.5, 0.5}},
        {"blocks 64 deep", NestedDrawing(64), 1, {}, 3, {63, 0, 0}, {64, 1, 1}, {0.5, 0.5, 0.5}},
        {"blocks 65 deep", NestedDrawing(65), 0, {kUnexpectedFormat}},
        {"a block that places itself",
         DxfDrawing(DxfInsert("A", CVector()),
                    DxfBlock("A", DxfJoin({corner, DxfInsert("A", CVector(5, 0, 0))}))),
         0,
         {kUnexpectedFormat}},
        {"two blocks that place each other",
         DxfDrawing(DxfInsert("A", CVector()),
                    DxfJoin({DxfBlock("A", DxfJoin({corner, DxfInsert("B", CVector())})),
                             DxfBlock("B", DxfInsert("A", CVector()))})),
         0,
         {kUnexpectedFormat}},

        // Paper space (67 = 1) is left out wherever the entity stands.
        {"paper space",
         DxfDrawing(DxfJoin({DxfFace("3DFACE", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                             InSpace(DxfFace("3DFACE", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}), "0"),
                             DxfFace("3DFACE", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
                             InSpace(DxfFace("3DFACE", {{500, 0, 0}, {501, 0, 0}, {500, 1, 0}}), "1"),
                             InSpace(DxfPolyface({{0, 0, 9}, {9, 0, 9}, {0, 9, 9}}, {{1, 2, 3}}), "1"),
                             InSpace(DxfInsert("C", CVector(1000, 0, 0)), "1")}),
                    blockC),
         1,
         {},
         3,
         {0, 0, 0},
         {1, 1, 1},
         {0.5, 0.5, 0.5}},

        // Closed both ways, the 4 x 4 torus has 16 faces and, closed, no
        // vector area; its box reaches 10 + 3 out and 3 up and down.
        {"torus closed in M and N",
         DxfDrawing(DxfPolygonMesh(16 | 1 | 32, 4, 4, TorusVertices())),
         1,
         {},
         16,
         {-13, -13, -3},
         {13, 13, 3},
         {0, 0, 0}},

        // Sections the reader does not use.
        {"preview picture and solid data sections",
         DxfText(DxfJoin({DxfSection("HEADER", {{9, "$ACADVER"}, {1, "AC1032"}}),
                          DxfSection("THUMBNAILIMAGE", {{90, "8"}, {310, "424D36000000"}}),
                          DxfSection("ENTITIES", corner),
                          DxfSection("ACDSDATA", {{70, "2"},
                                                  {71, "6"},
                                                  {0, "ACDSSCHEMA"},
                                                  {90, "0"},
                                                  {1, "AcDb3DSolid_ASM_Data"},
                                                  {2, "AcDbDs::ID"}}),
                          {{0, "EOF"}}})),
         1,
         {},
         3,
         {0, 0, 0},
         {1, 1, 1},
         {0.5, 0.5, 0.5}},

        // Numbers and codes that are not what they stand for.
        {"blanks around numbers, exponents",
         DxfDrawing(WithValue(WithValue(corner, 11, " 1.0E+00 "), 30, "\t0e5")),
         1,
         {},
         3,
         {0, 0, 0},
         {1, 1, 1},
         {0.5, 0.5, 0.5}},
        {"coordinate abc", DxfDrawing(WithValue(corner, 21, "abc")), 0, {kUnexpectedFormat}},
        {"coordinate 1x", DxfDrawing(WithValue(corner, 21, "1x")), 0, {kUnexpectedFormat}},
        {"coordinate 0,5", DxfDrawing(WithValue(corner, 21, "0,5")), 0, {kUnexpectedFormat}},
        {"coordinate nan", DxfDrawing(WithValue(corner, 21, "nan")), 0, {kUnexpectedFormat}},
        {"empty coordinate", DxfDrawing(WithValue(corner, 21, "")), 0, {kUnexpectedFormat}},
        {"group code 8x", WithCode8x(DxfDrawing(corner)), 0, {kUnexpectedFormat}},
        {"scale abc", DxfDrawing(DxfInsert("C", CVector(), {{41, "abc"}}), blockC), 0, {kUnexpectedFormat}},
        {"mesh flags 16.5",
         DxfDrawing(
             WithValue(DxfPolygonMesh(16, 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}), 70, "16.5")),
         0,
         {kUnexpectedFormat}},

        // A box made by points of no face is no model.
        {"polyface whose only face points past its points", DxfDrawing(faceless), 0, {kNot3dShape}},
        {"polygon mesh of one M-row",
         DxfDrawing(DxfPolygonMesh(16, 1, 3, {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}})),
         0,
         {kNot3dShape}},
    };
    for (const Case& c : cases) {
        Imported got;
        Import(c.text, got);
        EXPECT_EQ(got.result, c.result) << c.name;
        EXPECT_EQ(got.messages, c.messages) << c.name;
        if (!c.result) {
            EXPECT_EQ(got.geometry.GetCount(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(got.faces, c.faces) << c.name;
        const TBox<double>& box = got.geometry.displayBox;
        for (const auto& pair : {std::make_pair(box.min, c.min), std::make_pair(box.max, c.max),
                                 std::make_pair(got.area, c.area)}) {
            EXPECT_NEAR(pair.first.x, pair.second.x, 1e-6) << c.name;
            EXPECT_NEAR(pair.first.y, pair.second.y, 1e-6) << c.name;
            EXPECT_NEAR(pair.first.z, pair.second.z, 1e-6) << c.name;
        }
    }
}

}  // namespace

namespace {

// Random damage to valid drawings, by characters and by whole lines (a line
// lost shifts every code and value after it; a marker put in makes the
// structure change), never crashes the import nor loads a model whose box
// is not finite, and every refusal says one thing. In the sanitizer build
// this also catches bad reads.
TEST(DxfImport, DamagedDrawingsNeverCrash) {
    const char* seeds[] = {"faces.dxf", "meshes.dxf", "blocks.dxf"};
    const std::string alphabet = "0123456789.-+eE \t";
    const char* tokens[] = {"0",       "2",      "10",    "67",     "70",       "71",       "72",
                            "SECTION", "ENDSEC", "BLOCK", "ENDBLK", "INSERT",   "POLYLINE", "VERTEX",
                            "SEQEND",  "3DFACE", "SOLID", "EOF",    "OUTER",    "LEAF",     "1e308",
                            "-1",      "49",     "192",   "128",    "ENTITIES", "BLOCKS",   ""};
    std::mt19937 random(20261218u);
    TempDir dir;
    int loaded = 0;
    int refused = 0;
    for (const char* seed : seeds) {
        const std::string original =
            TempDir::Read(std::string(KV4_TEST_DATA_DIR "/import/dxf_corpus/") + seed);
        ASSERT_FALSE(original.empty()) << seed;
        std::vector<std::string> lines;
        for (size_t start = 0; start < original.size();) {
            const size_t end = original.find('\n', start);
            lines.push_back(original.substr(start, end - start));
            start = end == std::string::npos ? original.size() : end + 1;
        }
        for (int round = 0; round < 300; ++round) {
            std::vector<std::string> text = lines;
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e) {
                const size_t at = random() % text.size();
                std::string& line = text[at];
                const size_t pos = line.empty() ? 0 : random() % line.size();
                const char c = alphabet[random() % alphabet.size()];
                switch (random() % 6) {
                    case 0:
                        if (!line.empty())
                            line[pos] = c;
                        break;
                    case 1:
                        line.insert(line.begin() + static_cast<long>(pos), c);
                        break;
                    case 2:
                        if (!line.empty())
                            line.erase(pos, 1);
                        break;
                    case 3:
                        if (text.size() > 1)
                            text.erase(text.begin() + static_cast<long>(at));
                        break;
                    case 4:
                        text.insert(text.begin() + static_cast<long>(random() % text.size()), line);
                        break;
                    default:
                        line = tokens[random() % (sizeof tokens / sizeof tokens[0])];
                        break;
                }
            }
            std::string joined;
            for (const std::string& line : text)
                joined += line + "\n";

            RecordingMessageSink sink;
            CGeometry g;
            const int result = ImportModelFile(dir.Write("fuzz.dxf", joined), g, tagIMPORTOPTIONS(), nullptr);
            const std::string what = std::string(seed) + " round " + std::to_string(round);
            ASSERT_TRUE(result == 0 || result == 1) << what;
            if (result == 1) {
                ++loaded;
                EXPECT_EQ(sink.Count(), 0u) << what;
                EXPECT_GT(g.GetCount(), 0) << what;
                const TBox<double>& box = g.displayBox;
                for (double v : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z})
                    EXPECT_TRUE(std::isfinite(v)) << what;
            } else {
                ++refused;
                EXPECT_EQ(sink.Count(), 1u) << what;
                EXPECT_EQ(g.GetCount(), 0) << what;
            }
        }
    }
    // The damage reaches both ends: drawings that still load and ones refused.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

}  // namespace dxf_import_test
