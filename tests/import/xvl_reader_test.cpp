/*
 * Checks how CXvl and the dispatcher C3DDataMgr import a model through an external converter,
 * which FakeConverter replaces here. The reader creates an empty temporary file, passes its path
 * to the converter and then reads points and faces back from it. XvlTemp builds the bytes the fake
 * puts there, and Import runs one load and copies the outcome into an XvlRun. TMPDIR points to a
 * directory of the test's own, so that FilesIn can show that no temporary file is left behind.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "ModelFiles.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "import/Xvl.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace xvl_reader_test {

namespace {

constexpr unsigned kPastTheEnd = 61875;

// Writes the bytes it was given into the temporary file and records what
// it was asked.
class FakeConverter : public IXvlConverter {
public:
    // The result is independent of the bytes, so a failing converter can still leave a well-formed
    // file.
    explicit FakeConverter(std::string bytes, int result = 1) : m_bytes(std::move(bytes)), m_result(result) {}

    int Convert(const char* source, const char* tempPath, tagXVLOPTIONS* options) override {
        sources.push_back(source);
        tempPaths.push_back(tempPath);
        // Copied by value so that the tests can examine the options after the load has returned.
        seen = *options;
        // The state of the file is taken before anything is written, which shows what the reader
        // prepared; -1 means that there was no file. The word struct is needed because the
        // function stat hides the type of the same name.
        struct stat st {};
        tempMode = ::stat(tempPath, &st) == 0 ? (st.st_mode & 0777) : -1;
        tempSize = ::stat(tempPath, &st) == 0 ? st.st_size : -1;
        // The stream is a temporary that closes at the end of this statement, so all bytes are in
        // the file before the reader continues.
        std::ofstream(tempPath, std::ios::binary) << m_bytes;
        return m_result;
    }

    std::vector<std::string> sources;
    std::vector<std::string> tempPaths;
    tagXVLOPTIONS seen;
    int tempMode = -1;
    long long tempSize = -1;

private:
    std::string m_bytes;
    int m_result;
};

// The converter's file: V, the points, F, the faces each ended by -1.
std::string XvlTemp(const std::vector<CVector>& points, const std::vector<std::vector<int32_t>>& faces) {
    std::string out;
    PutU32(out, static_cast<uint32_t>(points.size()));
    for (const CVector& p : points) {
        PutF64(out, p.x);
        PutF64(out, p.y);
        PutF64(out, p.z);
    }
    PutU32(out, static_cast<uint32_t>(faces.size()));
    for (const auto& f : faces) {
        for (int32_t i : f)
            PutU32(out, static_cast<uint32_t>(i));
        // Only -1 ends a face, stored as 0xFFFFFFFF. Another negative value such as -2 is a bad
        // position, not an end mark.
        PutU32(out, static_cast<uint32_t>(-1));
    }
    return out;
}

// Four points, so the valid positions are 0 to 3 and position 4 is the first one refused.
const std::vector<CVector> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 1}};

size_t FilesIn(const std::string& dir) {
    size_t n = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                ++n;
        ::closedir(d);
    }
    return n;
}

// Holds plain values because the geometry and the reader are gone once Import returns.
struct XvlRun {
    int result = 0;
    std::vector<unsigned> messages;
    std::vector<int> counts;  // facets delivered, in order
    std::vector<int> recordCounts;
    int polyhedra = 0;
};

XvlRun Import(FakeConverter& converter, const TempDir& tmp) {
    // Has to be in place before the load, as the temporary file is created during it.
    ScopedEnv env("TMPDIR", tmp.Path());
    RecordingMessageSink sink;
    CGeometry g;
    CXvl reader(&converter);
    // Set to recognisable values that the converter must receive unchanged.
    tagXVLOPTIONS options;
    options.divisions = 7;
    options.tessellation = 2;
    options.tolerance = 0.25;
    XvlRun run;
    run.result = reader.LoadWithOptions("/models/part.xv3", &g, nullptr, options);
    // The fake records this path without opening it, so no such model is needed.
    run.messages = sink.Ids();
    // The records show the faces as read, the geometry below the facets made from them; the two
    // can differ in number.
    for (const auto& r : reader.GetRecords())
        run.recordCounts.push_back(r->count);
    run.polyhedra = g.GetCount();
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* p = static_cast<const CGeoPolyhedron*>(g.GetAt(i));
        for (int k = 0; k < p->members.GetSize(); ++k)
            run.counts.push_back(static_cast<const CGeoFacet*>(p->members.GetAt(k))->count);
    }
    return run;
}

TEST(XvlReader, ConverterFileBecomesFacets) {
    // The last case keeps 4 + 96 + 4 + 6 = 110 bytes: the point count, four points of 24 bytes,
    // the face count and six of the face's 16 bytes. Reading therefore ends within the second
    // position. It is the one failure here that reports a message.
    struct Case {
        const char* name;
        std::string bytes;
        int converterResult;
        int result;
        std::vector<int> counts;
        std::vector<unsigned> messages;
    } cases[] = {
        {"two triangles", XvlTemp(kSquare, {{0, 1, 2}, {0, 2, 3}}), 1, 1, {3, 3}, {}},
        {"a quadrilateral", XvlTemp(kSquare, {{0, 1, 2, 3}}), 1, 1, {4}, {}},
        {"two positions make no facet", XvlTemp(kSquare, {{0, 1}, {1, 2, 3}}), 1, 1, {3}, {}},
        {"five positions", XvlTemp(kSquare, {{0, 1, 2, 3, 0}}), 1, 0, {}, {}},
        {"position V", XvlTemp(kSquare, {{0, 1, 4}}), 1, 0, {}, {}},
        {"negative position", XvlTemp(kSquare, {{0, -2, 1}}), 1, 0, {}, {}},
        {"converter fails", XvlTemp(kSquare, {{0, 1, 2}}), 0, 0, {}, {}},
        {"vertex count past the bytes", XvlTemp(kSquare, {}).replace(0, 1, "\x40"), 1, 0, {}, {}},
        {"file ends inside a face",
         XvlTemp(kSquare, {{0, 1, 2}}).substr(0, 4 + 96 + 4 + 6),
         1,
         0,
         {},
         {kPastTheEnd}},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so a file left by one cannot be counted in another.
        TempDir tmp;
        FakeConverter converter(c.bytes, c.converterResult);
        const XvlRun run = Import(converter, tmp);
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.counts, c.counts) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
        if (!c.result) {
            EXPECT_EQ(run.polyhedra, 0) << c.name;
        }
        // Must stop the test on failure, because the lines below read element 0. It also requires
        // a single call of the converter.
        ASSERT_EQ(converter.tempPaths.size(), 1u) << c.name;
        EXPECT_EQ(converter.sources[0], "/models/part.xv3") << c.name;
        EXPECT_EQ(converter.tempMode, 0600) << c.name;
        EXPECT_EQ(converter.tempSize, 0) << c.name;
        // With a start position of 0, rfind can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(converter.tempPaths[0].rfind(tmp.Path() + "/kv4", 0), 0u) << c.name;
        // Success, failure, damage: the temporary file is always gone.
        EXPECT_EQ(FilesIn(tmp.Path()), 0u) << c.name;
        EXPECT_EQ(converter.seen.divisions, 7) << c.name;
        EXPECT_EQ(converter.seen.tessellation, 2) << c.name;
        EXPECT_EQ(converter.seen.tolerance, 0.25) << c.name;
    }
}

TEST(XvlReader, RecordsKeepShortFacesTheMeshConversionDrops) {
    TempDir tmp;
    FakeConverter converter(XvlTemp(kSquare, {{0, 1}, {3, 2, 1, 0}}));
    const XvlRun run = Import(converter, tmp);
    ASSERT_EQ(run.result, 1);
    // The face 0, 1 stays as a record with two positions but yields no facet, so the counts are 2
    // and 4 here and only 4 in the geometry.
    EXPECT_EQ(run.recordCounts, (std::vector<int>{2, 4}));
    EXPECT_EQ(run.counts, (std::vector<int>{4}));
}

TEST(XvlReader, DispatcherNeedsAConverter) {
    // The model and the temporary files have separate directories, so the count at the end does
    // not include part.xv3.
    TempDir dir, tmp;
    ScopedEnv env("TMPDIR", tmp.Path());
    const std::string path = dir.Write("part.xv3", "not read by the program");
    RecordingMessageSink sink;
    CGeometry g;
    C3DDataMgr manager;
    EXPECT_EQ(manager.LoadModelFile(path, &g, nullptr), 0);
    // Without a converter the load fails silently: the result is 0 and no message is sent.
    EXPECT_EQ(sink.Count(), 0u);

    FakeConverter converter(XvlTemp(kSquare, {{0, 1, 2}, {0, 2, 3}}));
    manager.xvlConverter = &converter;
    manager.divisions = 9;
    EXPECT_EQ(manager.LoadModelFile(path, &g, nullptr), 1);
    // Both triangles arrive in one polyhedron, so the geometry holds a single object.
    EXPECT_EQ(g.GetCount(), 1);
    EXPECT_EQ(converter.sources, (std::vector<std::string>{path}));
    EXPECT_EQ(converter.seen.divisions, 9);
    EXPECT_EQ(FilesIn(tmp.Path()), 0u);
}

}  // namespace

}  // namespace xvl_reader_test
