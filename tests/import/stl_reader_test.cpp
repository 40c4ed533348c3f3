/*
 * Tests the STL reader through C3DDataMgr, in its binary and ASCII forms, and ParseReal and CStl
 * directly where a file would show too little. Test files are built in memory, written to a
 * temporary directory and loaded; PolyhedronSizes and Facets then flatten the geometry so that
 * facets can be compared in file order. A read ends in one of three ways: all usable facets, a
 * refusal with one message, or a silent cancel. After the last two the geometry has to be empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "ModelFiles.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "import/Stl.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace stl_reader_test {

namespace {

// Expected for files that are long enough to be examined but fit neither form; files too short for
// a binary header give the other id.
constexpr unsigned kUnexpectedFormat = 61728;
constexpr unsigned kPastTheEnd = 61875;

// Gives the number of facets in each polyhedron. The type is checked with EXPECT because ASSERT
// returns without a value and cannot be used in a function that returns one.
std::vector<int> PolyhedronSizes(const CGeometry& g) {
    std::vector<int> sizes;
    for (int i = 0; i < g.GetCount(); ++i) {
        const CGeoEntity* e = g.GetAt(i);
        EXPECT_EQ(e->GetType(), 17);
        sizes.push_back(static_cast<const CGeoPolyhedron*>(e)->members.GetSize());
    }
    return sizes;
}

// Facets of all polyhedra in order.
std::vector<const CGeoFacet*> Facets(const CGeometry& g) {
    // The pointers refer into g, so the geometry has to outlive the list.
    std::vector<const CGeoFacet*> out;
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* p = static_cast<const CGeoPolyhedron*>(g.GetAt(i));
        for (int k = 0; k < p->members.GetSize(); ++k)
            out.push_back(static_cast<const CGeoFacet*>(p->members.GetAt(k)));
    }
    return out;
}

// Calls the manager directly, past the extent check seen with ImportModelFile: a file without
// facets loads here with 1, while the import returns 0 for it.
int Load(const std::string& path, CGeometry& g, IProgress* progress = nullptr) {
    C3DDataMgr manager;
    return manager.LoadModelFile(path, &g, progress);
}

// An ASSERT here leaves only this function, so the caller goes on with its next facet. The count
// check keeps the corner comparison to facets that are triangles.
void ExpectTriangle(const CGeoFacet* f, const TestTriangle& t, const std::string& where) {
    ASSERT_EQ(f->count, 3) << where;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f->vertex[k].x, t.c[k][0]) << where << " corner " << k;
        EXPECT_EQ(f->vertex[k].y, t.c[k][1]) << where << " corner " << k;
        EXPECT_EQ(f->vertex[k].z, t.c[k][2]) << where << " corner " << k;
    }
}

TEST(StlReader, BinaryFacetsComeInPolyhedraOf256InFileOrder) {
    struct Case {
        int facets;
        std::vector<int> sizes;
        const char* header;
    } cases[] = {
        {0, {}, ""},      {1, {1}, "solid but binary"},  // the first word does not decide the form
        {256, {256}, ""}, {257, {256, 1}, ""},          {600, {256, 256, 88}, ""},
        // The reader keeps its records in blocks and frees each once
        // converted: across two block ends.
        {static_cast<int>(2 * CStl::kRecordsPerBlock + 5), {}, ""},
    };
    // The last row depends on a constant, so its sizes are worked out here: 600 facets would give
    // 600 / 256 = 2 entries of 256 and a rest of 88. The count must not be a multiple of 256, or a
    // polyhedron of size 0 would be expected.
    Case& blocks = cases[std::size(cases) - 1];
    blocks.sizes.assign(static_cast<size_t>(blocks.facets / 256), 256);
    blocks.sizes.push_back(blocks.facets % 256);
    TempDir dir;
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        const std::vector<TestTriangle> triangles = Triangles(c.facets);
        const std::string path = dir.Write("part.stl", BinaryStl(triangles, c.header));
        CGeometry g;
        EXPECT_EQ(Load(path, g), 1) << c.facets;
        EXPECT_EQ(PolyhedronSizes(g), c.sizes) << c.facets;
        const std::vector<const CGeoFacet*> facets = Facets(g);
        // Stops before the loop below could index past the shorter list.
        ASSERT_EQ(facets.size(), triangles.size());
        for (size_t i = 0; i < facets.size(); ++i)
            ExpectTriangle(facets[i], triangles[i], "facet " + std::to_string(i));
        EXPECT_EQ(sink.Count(), 0u) << c.facets;
    }
}

TEST(StlReader, FilesThatAreNeitherFormAreRefused) {
    // 80 header bytes and the 4-byte count make 84 bytes, just enough to pass as a whole header.
    // 50 x 2^31 equals 25 x 2^32, so in 32 bits nothing but the 84 would remain.
    std::string wrapping(80, '\0');
    // 84 + 50 x 2^31 wraps to 84 in 32 bits: this 84-byte file must not be
    // taken for two billion binary facets.
    PutU32(wrapping, 0x80000000u);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<unsigned> messages;
    } cases[] = {
        {"one byte longer than its count", BinaryStl(Triangles(2)) + "x", {kUnexpectedFormat}},
        {"solid header, one byte longer", BinaryStl(Triangles(2), "solid x\n") + "x", {kUnexpectedFormat}},
        {"count wrapping 32 bits", wrapping, {kUnexpectedFormat}},
        {"shorter than a binary header", "solid", {kPastTheEnd}},
        {"empty", "", {kPastTheEnd}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        CGeometry g;
        EXPECT_EQ(Load(dir.Write("bad.stl", c.bytes), g), 0) << c.name;
        EXPECT_EQ(g.GetCount(), 0) << c.name;
        EXPECT_EQ(sink.Ids(), c.messages) << c.name;
    }
}

TEST(StlReader, AsciiReadsAlikeWhateverCaseAndIndentation) {
    // The second facet carries a normal that does not fit its corners and a fourth vertex line;
    // both have to be tolerated. Its numbers test an exponent, a missing leading zero and a plus
    // sign.
    const std::string plain =
        "solid part\n"
        "facet normal 0 0 1\n"
        "outer loop\n"
        "vertex 0 0 0.5\n"
        "vertex 1 0 0.25\n"
        "vertex 0 1 1\n"
        "endloop\n"
        "endfacet\n"
        "facet normal 9 9 9\n"
        "outer loop\n"
        "vertex 1.5e3 -.5 +7\n"
        "vertex 2 0 0\n"
        "vertex 0 2 0\n"
        "vertex 5 5 5\n"
        "endloop\n"
        "endfacet\n"
        "endsolid part\n";
    // Differs from plain in case, line ends, tabs, repeated blanks and the closing words, where
    // END SOLID is written apart. The corners are the same, so both texts share one expected list.
    const std::string shouted =
        "SOLID PART\r\n"
        "  FACET NORMAL 0 0 1\r\n"
        "\t\tOUTER LOOP\r\n"
        "\t\t\tVERTEX  0\t0 0.5\r\n"
        "\t\t\tVERTEX 1 0 0.25\r\n"
        "\t\t\tVERTEX 0 1 1\r\n"
        "\t\tENDLOOP\r\n"
        "  ENDFACET\r\n"
        "  FACET NORMAL 9 9 9\r\n"
        "    OUTER LOOP\r\n"
        "      VERTEX 1.5E3 -.5 +7\r\n"
        "      VERTEX 2 0 0\r\n"
        "      VERTEX 0 2 0\r\n"
        "      VERTEX 5 5 5\r\n"
        "    ENDLOOP\r\n"
        "  ENDFACET\r\n"
        "END SOLID";  // last line without an end of line
    // Each of these values has an exact binary form, so equality can be tested without a
    // tolerance.
    const std::vector<TestTriangle> expected = {
        {{{0, 0, 0.5f}, {1, 0, 0.25f}, {0, 1, 1}}},
        {{{1500, -0.5f, 7}, {2, 0, 0}, {0, 2, 0}}},  // a fourth vertex line is ignored
    };
    TempDir dir;
    for (const std::string* text : {&plain, &shouted}) {
        RecordingMessageSink sink;
        CGeometry g;
        ASSERT_EQ(Load(dir.Write("ascii.stl", *text), g), 1);
        EXPECT_EQ(PolyhedronSizes(g), std::vector<int>{2});
        const std::vector<const CGeoFacet*> facets = Facets(g);
        ASSERT_EQ(facets.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            ExpectTriangle(facets[i], expected[i], "facet " + std::to_string(i));
        EXPECT_EQ(sink.Count(), 0u);
    }
}

TEST(StlReader, FixturesOfBothCasesGiveTheSameTetrahedron) {
    const std::string data = KV4_TEST_DATA_DIR "/import/";
    CGeometry lower;
    CGeometry upper;
    ASSERT_EQ(Load(data + "tetra.stl", lower), 1);
    ASSERT_EQ(Load(data + "tetra_upper_indented.stl", upper), 1);
    const auto a = Facets(lower);
    const auto b = Facets(upper);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    // Facets are paired by index, so the order has to agree as well as the corners.
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i]->count, 3);
        ASSERT_EQ(b[i]->count, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(a[i]->vertex[k].x == b[i]->vertex[k].x && a[i]->vertex[k].y == b[i]->vertex[k].y &&
                        a[i]->vertex[k].z == b[i]->vertex[k].z);
    }
}

TEST(StlReader, DamagedAsciiFilesAreRefusedOnce) {
    // A facet without fault, so that each row fails for its own reason. At 86 bytes it also brings
    // the first row, which has no long solid line, to 101 bytes and past the header length of 84.
    const std::string facet =
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
    // Every file is longer than a binary header, so that the ASCII reader judges it.
    const std::string solid = "solid a name long enough to make every file longer than a binary header\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"no solid line", "hello\n" + facet + "endsolid\n"},
        {"vertex with two numbers", solid + "facet normal 0 0 1\nouter loop\nvertex 0 0\nvertex 1 0 "
                                            "0\nvertex 0 1 0\nendloop\nendfacet\nendsolid\n"},
        {"no outer loop", solid + "facet normal 0 0 1\nvertex 0 0 0\n"},
        {"file ends inside a facet", solid + "facet normal 0 0 1\nouter loop\nvertex 0 0 0\n"},
        {"file ends after a facet", solid + facet},
    };
    TempDir dir;
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        CGeometry g;
        EXPECT_EQ(Load(dir.Write("damaged.stl", c.text), g), 0) << c.name;
        // The last row contains a complete facet, so an empty geometry shows that nothing read
        // before the fault is kept.
        EXPECT_EQ(g.GetCount(), 0) << c.name;
        EXPECT_EQ(sink.Ids(), std::vector<unsigned>{kUnexpectedFormat}) << c.name;
    }
}

// The tetrahedron of the fixtures, facet by facet, written from its corners.
const std::vector<TestTriangle> kTetrahedron = {
    {{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}},
    {{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}},
    {{{0, 0, 0}, {0, 0, 10}, {0, 10, 0}}},
    {{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}}},
};

TEST(StlReader, EverySolidOfAnAsciiFileIsRead) {
    {
        RecordingMessageSink sink;
        CGeometry g;
        ASSERT_EQ(Load(KV4_TEST_DATA_DIR "/import/tetra_two_solids.stl", g), 1);
        const auto facets = Facets(g);
        ASSERT_EQ(facets.size(), kTetrahedron.size());
        for (size_t i = 0; i < facets.size(); ++i)
            ExpectTriangle(facets[i], kTetrahedron[i], "facet " + std::to_string(i));
        EXPECT_EQ(sink.Count(), 0u);
    }

    // Makes one facet whose three corners share the given x, so that the first corner's x tells
    // which facets were read and in what order.
    auto facet = [](int x) {
        const std::string v = std::to_string(x);
        return "facet normal 0 0 1\nouter loop\nvertex " + v + " 0 0\nvertex " + v + " 1 0\nvertex " + v +
               " 0 1\nendloop\nendfacet\n";
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> xs;  // first corner's x of each facet read; empty: refused
    } cases[] = {
        {"three solids, one of them empty",
         "solid a\n" + facet(1) + "endsolid a\nsolid empty\nendsolid empty\nsolid c\n" + facet(2) + facet(3) +
             "endsolid c\n",
         {1, 2, 3}},
        {"text between and after the solids",
         "solid a\n" + facet(1) + "endsolid a\n\nnotes\nsolid b\n" + facet(2) + "end solid b\ntrailing words",
         {1, 2}},
        {"a facet outside any solid", "solid a\n" + facet(1) + "endsolid a\n" + facet(2), {}},
        {"a second solid that never ends", "solid a\n" + facet(1) + "endsolid a\nsolid b\n" + facet(2), {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        CGeometry g;
        const int result = Load(dir.Write("solids.stl", c.text), g);
        std::vector<double> xs;
        for (const CGeoFacet* f : Facets(g))
            xs.push_back(f->vertex[0].x);
        EXPECT_EQ(result, c.xs.empty() ? 0 : 1) << c.name;
        // For refused rows xs must be empty although solid a was complete: one fault discards the
        // facets read before it.
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(sink.Ids(),
                  c.xs.empty() ? std::vector<unsigned>{kUnexpectedFormat} : std::vector<unsigned>{})
            << c.name;
    }
}

TEST(StlReader, CornersAreNumbersOrTheFileIsRefused) {
    // Supplies two valid corners, so that only the first vertex line decides the outcome. The file
    // is held to a stricter rule than ParseReal, which takes a letter as 0.
    const std::string good = "vertex 0 1 0\nvertex 0 0 1\n";
    struct Case {
        const char* name;
        std::string loop;           // the lines between "outer loop" and "endloop"
        std::vector<double> first;  // the first corner read; empty: refused
    } cases[] = {
        {"a word between numbers", "vertex 110 abc 100\n" + good, {}},
        {"only a word", "vertex blah\n" + good, {}},
        {"nan", "vertex nan nan nan\n" + good, {}},
        {"negative nan", "vertex -nan 0 0\n" + good, {}},
        {"inf", "vertex 1 2 inf\n" + good, {}},
        {"a letter", "vertex 1 2 t\n" + good, {}},
        {"a sign alone", "vertex - 1 2\n" + good, {}},
        {"letters after digits", "vertex 1x 2 3\n" + good, {}},
        {"a decimal comma", "vertex 1,5 2 3\n" + good, {}},
        {"an exponent beyond double", "vertex 1e400 0 0\n" + good, {}},
        {"a mantissa beyond double", "vertex 0 0 -99999999999e300\n" + good, {}},
        {"two corners", "vertex 0 0 0\nvertex 1 0 0\n", {}},
        {"no corner", "", {}},
        {"digits on either side of the point", "vertex 1. -0 .5\n" + good, {1.0, 0.0, 0.5}},
        {"the largest exponent that fits", "vertex 1e308 0 0\n" + good, {1e308, 0.0, 0.0}},
        {"an exponent too small is zero", "vertex 0 1e-400 7\n" + good, {0.0, 0.0, 7.0}},
        {"tab separated", "vertex 4\t5\t6\n" + good, {4.0, 5.0, 6.0}},
    };
    const std::string solid = "solid a name long enough to make every file longer than a binary header\n";
    TempDir dir;
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        CGeometry g;
        const std::string text =
            solid + "facet normal 0 0 1\nouter loop\n" + c.loop + "endloop\nendfacet\nendsolid\n";
        EXPECT_EQ(Load(dir.Write("corners.stl", text), g), c.first.empty() ? 0 : 1) << c.name;
        const auto facets = Facets(g);
        if (c.first.empty()) {
            EXPECT_TRUE(facets.empty()) << c.name;
            EXPECT_EQ(sink.Ids(), std::vector<unsigned>{kUnexpectedFormat}) << c.name;
            // A refused file has no facet to look at below.
            continue;
        }
        ASSERT_EQ(facets.size(), 1u) << c.name;
        // 1e308 is built by steps of ten: near, not equal.
        EXPECT_NEAR(facets[0]->vertex[0].x, c.first[0], std::fabs(c.first[0]) * 1e-12) << c.name;
        // Equality suffices here, as -0 compares equal to 0.0 and 1e-400 must have become exactly
        // 0.
        EXPECT_EQ(facets[0]->vertex[0].y, c.first[1]) << c.name;
        EXPECT_EQ(facets[0]->vertex[0].z, c.first[2]) << c.name;
        EXPECT_EQ(sink.Count(), 0u) << c.name;
    }
}

TEST(StlReader, BinaryCornersMustBeFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float value;
        bool read;
    } cases[] = {
        {"largest float", std::numeric_limits<float>::max(), true},
        {"lowest float", std::numeric_limits<float>::lowest(), true},
        {"smallest denormal", std::numeric_limits<float>::denorm_min(), true},
        {"+inf", inf, false},
        {"-inf", -inf, false},
        {"nan", nan, false},
        {"nan with the sign bit", -nan, false},
        {"signalling nan", std::numeric_limits<float>::signaling_NaN(), false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // One coordinate in the middle of a file larger than one polyhedron.
        std::vector<TestTriangle> triangles = Triangles(600);
        // Facet 300 falls in the second polyhedron, at 300 - 256 = 44, so the bad value lies
        // behind one full polyhedron. A refusal must discard that one too.
        triangles[300].c[1][2] = c.value;
        RecordingMessageSink sink;
        CGeometry g;
        EXPECT_EQ(Load(dir.Write("corner.stl", BinaryStl(triangles)), g), c.read ? 1 : 0) << c.name;
        if (c.read) {
            const auto facets = Facets(g);
            ASSERT_EQ(facets.size(), 600u) << c.name;
            // A float converts to double without loss, so even the smallest denormal must come
            // back unchanged.
            EXPECT_EQ(facets[300]->vertex[1].z, static_cast<double>(c.value)) << c.name;
            EXPECT_EQ(sink.Count(), 0u) << c.name;
        } else {
            EXPECT_EQ(g.GetCount(), 0) << c.name;
            EXPECT_EQ(sink.Ids(), std::vector<unsigned>{kUnexpectedFormat}) << c.name;
        }
    }
}

TEST(StlReader, CancelOfAnAsciiReadIsSilent) {
    RecordingMessageSink sink;
    ScriptedProgress progress(1);
    CGeometry g;
    // Result 0 is shared with damaged files; only the empty sink tells that the read was
    // cancelled.
    EXPECT_EQ(Load(KV4_TEST_DATA_DIR "/import/tetra_two_solids.stl", g, &progress), 0);
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(StlReader, FacetWithoutLoopIsDroppedAloneNotWithItsPolyhedron) {
    std::string text = "solid\n";
    for (int i = 0; i < 300; ++i) {
        text += "facet normal 0 0 1\nouter loop\nvertex " + std::to_string(i) + " 0 0\nvertex " +
                std::to_string(i + 1) + " 0 0\nvertex " + std::to_string(i) + " 1 1\n";
        // Only facet 5 lacks its endloop. 299 facets remain, split into 256 and 43, and later ones
        // move up by one: index 4 still holds x = 4, index 5 already x = 6.
        if (i != 5)
            text += "endloop\n";
        text += "endfacet\n";
    }
    text += "endsolid\n";
    TempDir dir;
    RecordingMessageSink sink;
    CGeometry g;
    ASSERT_EQ(Load(dir.Write("gap.stl", text), g), 1);
    EXPECT_EQ(PolyhedronSizes(g), (std::vector<int>{256, 43}));
    const auto facets = Facets(g);
    EXPECT_EQ(facets[4]->vertex[0].x, 4.0);
    EXPECT_EQ(facets[5]->vertex[0].x, 6.0);
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(StlReader, ParseRealTakesOneNumberAtATime) {
    struct Case {
        const char* text;
        // For 123456789012 the first nine digits give 123456789, below 2^28 = 268435456; a tenth
        // would exceed it, so the last three count as a factor of 1000. After the point such
        // digits are dropped.
        double value;
        // The character that ends a number is consumed with it: "-.5 " takes 4 with the blank, and
        // 42 after three blanks takes 6 with the comma, while "+7" ends with the string and takes
        // 2.
        int used;  // characters consumed, -1 for no number
    } cases[] = {
        {"1.5e3", 1500.0, 5},
        {"-.5 ", -0.5, 4},
        {"+7", 7.0, 2},
        {"  \t42,", 42.0, 6},
        {"123456789012", 123456789000.0, 12},  // digits beyond 28 bits only scale
        {"0.123456789012", 0.123456789, 14},
        {"2.5E-2x", 0.025, 7},
        {"abc", 0.0, 1},  // a letter is no number: 0, and it is consumed
        {"\xC2\xA0"
         "3",
         3.0, 3},  // bytes of 128 and more are skipped like blanks
        {"", 0.0, -1},
        {"   ", 0.0, -1},
    };
    for (const Case& c : cases) {
        // Starts at a value that no row expects, so the 0 for "abc" must really have been written.
        // For that row the tolerance is 0 as well.
        double v = -1.0;
        const char* end = ParseReal(c.text, &v);
        if (c.used < 0) {
            EXPECT_EQ(end, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(end - c.text, c.used) << c.text;
        EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-14) << c.text;
    }
    double tiny = 0.0;
    ParseReal("1e-12", &tiny);
    // The allowed error is 1e-15 of the value.
    EXPECT_NEAR(tiny, 1e-12, 1e-27);
    double huge = 0.0;
    ParseReal("1e99999999999999", &huge);  // an absurd exponent saturates instead of overflowing
    EXPECT_TRUE(std::isinf(huge));
}

TEST(StlReader, CancelEndsTheReadSilentlyWithEmptyGeometry) {
    TempDir dir;
    const std::string bytes = BinaryStl(Triangles(600));
    const std::string path = dir.Write("big.stl", bytes);
    RecordingMessageSink sink;
    ScriptedProgress progress(3);
    CGeometry g;
    EXPECT_EQ(Load(path, g, &progress), 0);
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_EQ(progress.Lower(), 0);
    // The range is the file size in bytes, here 84 + 50 x 600 = 30084, and the position may not
    // pass it.
    EXPECT_EQ(progress.Upper(), static_cast<int>(bytes.size()));

    ScriptedProgress untouched;
    // The geometry of the cancelled run is used again, which shows that a cancel leaves it fit for
    // another load.
    ASSERT_EQ(Load(path, g, &untouched), 1);
    EXPECT_GT(untouched.Queries(), 0);
    EXPECT_LE(untouched.Pos(), static_cast<int>(bytes.size()));
}

TEST(StlReader, BinarySizeTestHoldsBeyondTwoGigabytes) {
    // A sparse file: 45 million facets take 2.25 GB on paper and nothing on disk.
    TempDir dir;
    // 84 + 50 x 45000000 = 2250000084 bytes, above the 2147483647 that a signed 32-bit length can
    // hold.
    const uint32_t n = 45000000;
    std::string head(80, '\0');
    PutU32(head, n);
    const std::string path = dir.Write("huge.stl", head);
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Extends the file to the size its count calls for without writing facet data.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(84 + 50ull * n)), 0);
    ::close(fd);

    // CStl is used directly because only the length, the form test and seeking matter; no facet is
    // read.
    CStl stl;
    stl.Open(path, 1);
    EXPECT_EQ(stl.GetFileLength(), static_cast<int64_t>(84 + 50ull * n));
    EXPECT_EQ(stl.IsBinaryStl(), 1);
    // Seeking 50 bytes back from the end reaches the start of the last record, offset 2250000034,
    // which also needs more than 31 bits.
    EXPECT_EQ(stl.Seek(-50, 2), static_cast<int64_t>(84 + 50ull * (n - 1)));
    stl.Close();
}

}  // namespace

}  // namespace stl_reader_test
