/*
 * Builds data files of the older project format byte by byte, reads them into a fresh project and
 * checks the model, the project fields and the messages that result. KvoBytes holds the values a
 * test may change and writes them in file order; ReadKvo reads the file with a message sink in
 * place and returns the result with what was shown. The geometry comes either from facets stored
 * in the file or from a model file it names. A refused file must give a message and leave the
 * project's model as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../import/DxfFiles.h"
#include "../import/IgesFiles.h"
#include "../import/ModelFiles.h"
#include "geometry/GeoPolyhedron.h"
#include "project/KvoFile.h"
#include "project/ModelTestSupport.h"
#include "support/RecordingMessageSink.h"

namespace {

constexpr unsigned kNot3dShape = 3011;

using Facet = std::array<CVector, 4>;

// The six quadrilaterals of the box 0..size.
std::vector<Facet> BoxFacets(const CVector& s) {
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them. The index lists run so that
    // each facet's normal points outwards. The first facet is the bottom, at Z zero, which the
    // flat model case relies on.
    const CVector c[8] = {{0, 0, 0},   {s.x, 0, 0},   {s.x, s.y, 0},   {0, s.y, 0},
                          {0, 0, s.z}, {s.x, 0, s.z}, {s.x, s.y, s.z}, {0, s.y, s.z}};
    const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<Facet> out;
    for (const auto& f : q)
        out.push_back({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
    return out;
}

// Lies outside the 32-bit range of the stored count, so every count a file can hold, negative ones
// included, can still be asked for.
constexpr int64_t kFromFacets = INT64_MIN;

// A data file of the previous version, written from its layout.
struct KvoBytes {
    int32_t version = 6;
    std::string header = "Carvenna Project File";
    // Counted in ten-thousandths from version 2 on and in thousandths in version 1, so 10000 here,
    // or 1000 in version 1, is full size.
    double scale = 10000.0;
    // Codes 0 to 5 are accepted and choose the side that is turned up.
    int32_t top = 0;
    // Quarter turns about Z, 0 to 3, made after the turn for the top surface.
    uint16_t rotation = 0;
    std::string modelName;
    std::vector<Facet> facets;
    // Replaces the true number of facets in the file, so a test can make the count disagree with
    // the data that follows.
    int64_t count = kFromFacets;

    // Copies the value's bytes as they lie in memory, without padding or alignment. The type named
    // at the call fixes the width in the file, so a changed type would shift everything after it.
    template <class T>
    static void Put(std::string& out, T v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out.append(b, sizeof v);
    }
    static void PutString(std::string& out, const std::string& s) {
        // The length takes one byte, so a text may have at most 255 characters; one of 256 would
        // be written with length 0. This also limits the full path used as a model name.
        out.push_back(static_cast<char>(s.size()));
        out += s;
    }

    // The format has no tags or offsets: a field is found only by the sizes of those before it, so
    // the order and widths must stay exactly as they are. The plain numbers are filler for
    // settings that the tests do not vary.
    std::string Bytes() const {
        std::string out = header;
        // Pads the header with zero bytes to 32, or cuts it there. A header of 32 letters thus
        // leaves no terminating zero, which one of the refusal cases needs.
        out.resize(32, '\0');
        Put<int32_t>(out, version);
        Put<double>(out, scale);
        Put<int32_t>(out, top);
        Put<int32_t>(out, 77);
        PutString(out, "old text");
        Put<int32_t>(out, 1);
        Put<int16_t>(out, 1);
        Put<int16_t>(out, 0);
        Put<int32_t>(out, 2);
        Put<int32_t>(out, 3);
        Put<int16_t>(out, 1);
        Put<int32_t>(out, 4);
        Put<int32_t>(out, 5);
        for (int i = 0; i < 3; ++i)
            Put<int32_t>(out, 6 + i);
        Put<uint16_t>(out, rotation);
        Put<uint16_t>(out, 9);
        PutString(out, "");
        Put<int16_t>(out, 10);
        Put<int16_t>(out, 11);
        // Later versions insert fields before the model name: 8 bytes from version 3, 4 more from
        // version 4, and from version 5 a number and a block, whose length differs between
        // versions 5 and 6. A reader that takes the wrong branch would look for the name in the
        // middle of this data.
        if (version >= 3) {
            Put<int32_t>(out, 12);
            Put<int32_t>(out, 13);
        }
        if (version >= 4)
            Put<int32_t>(out, 14);
        if (version >= 5) {
            Put<int32_t>(out, 15);
            out.append(version == 5 ? 92 : 100, '\x5A');
        }
        PutString(out, modelName);
        Put<int32_t>(
            out, static_cast<int32_t>(count != kFromFacets ? count : static_cast<int64_t>(facets.size())));
        for (const Facet& f : facets)
            for (const CVector& p : f) {
                Put<double>(out, p.x);
                Put<double>(out, p.y);
                Put<double>(out, p.z);
            }
        return out;
    }
};

struct KvoRun {
    int result = 0;
    std::vector<unsigned> messages;
    std::vector<std::string> texts;
};

// The sink has to exist before Read so that it catches the messages. Ids and texts are copied out,
// since the sink ends with this function.
KvoRun ReadKvo(ModelWorld& world, const std::string& path) {
    RecordingMessageSink sink;
    CKvoFile file;
    file.m_project = &world.project;
    KvoRun run;
    run.result = file.Read(path.c_str());
    run.messages = sink.Ids();
    for (const auto& m : sink.Messages())
        run.texts.push_back(m.request.text);
    return run;
}

CVector Extent(const CModel& model) {
    CVector size;
    model.GetGeometry()->displayBox.GetSize(size);
    return size;
}

void ExpectExtent(const CVector& got, const CVector& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

// The facets are split into polyhedra of at most 257, so 600 become 257 + 257 + 86. The same box
// is stored a hundred times, which raises the count without changing the extent. Material, driver
// and command mode are expected from the current settings, not from the data file.
TEST(KvoFile, StoredFacetsBecomePolyhedraOfTheOldSize) {
    ModelWorld world;
    world.AddMaterial(3, "Chemical wood");
    world.context.Settings().Name = "Chemical wood";
    world.info.SetDriverName("KRX queue");
    world.option->m_commandMode = 2;
    KvoBytes kvo;
    for (int i = 0; i < 100; ++i)
        for (const Facet& f : BoxFacets(CVector(10, 20, 30)))
            kvo.facets.push_back(f);
    ASSERT_EQ(kvo.facets.size(), 600u);

    const KvoRun run = ReadKvo(world, world.dir.Write("old part.v2.kvo", kvo.Bytes()));
    ASSERT_EQ(run.result, 1);
    EXPECT_EQ(run.messages, std::vector<unsigned>{});
    const CModel& model = *world.project.GetModel();
    const CGeometry& g = *model.GetGeometry();
    ASSERT_EQ(g.GetCount(), 3);
    const int want[] = {257, 257, 86};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<const CGeoPolyhedron*>(g.GetAt(i))->members.GetSize(), want[i]);
    ExpectExtent(Extent(model), CVector(10, 20, 30), "extent");
    ExpectExtent(model.m_size, CVector(10, 20, 30), "model size");
    ExpectExtent(model.m_partSize, CVector(10, 20, 30), "part size");
    EXPECT_EQ(model.GetPartCount(), 1);
    EXPECT_EQ(model.m_materialName, "Chemical wood");
    EXPECT_EQ(model.m_materialId, 3);
    // Only the last extension is removed, so the dot inside the name survives.
    EXPECT_EQ(world.project.m_title, "old part.v2");
    EXPECT_EQ(world.project.m_machineId, 121);
    EXPECT_EQ(world.project.m_driverName, "KRX queue");
    EXPECT_EQ(world.project.m_commandMode, 2);
    EXPECT_EQ(world.project.m_spindleId, 1);
}

// The stored number is divided by the unit of its version: 25000 / 10000 gives 2.5 in version 3,
// and 500 / 1000 gives 0.5 in version 1. The facets are stored unscaled, so the extent is the box
// times this factor.
TEST(KvoFile, ScaleUnitsByVersion) {
    struct Case {
        int32_t version;
        double stored;
        double factor;
        CVector box;
    } cases[] = {
        {2, 10000.0, 1.0, {10, 20, 30}},
        {1, 1000.0, 1.0, {10, 20, 30}},
        {1, 500.0, 0.5, {10, 20, 30}},
        {3, 25000.0, 2.5, {10, 20, 30}},
        {5, 10000.0, 1.0, {10, 20, 30}},
        // A 4 mm cube stored in metres is small, not flat: it opens.
        {6, 10000.0, 1.0, {0.004, 0.004, 0.004}},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        KvoBytes kvo;
        kvo.version = c.version;
        kvo.scale = c.stored;
        kvo.facets = BoxFacets(c.box);
        const std::string what = "v" + std::to_string(c.version) + " scale " + std::to_string(c.stored) +
                                 " box " + std::to_string(c.box.x);
        const KvoRun run = ReadKvo(world, world.dir.Write("s.kvo", kvo.Bytes()));
        ASSERT_EQ(run.result, 1) << what;
        EXPECT_TRUE(run.texts.empty()) << what;
        const CModel& model = *world.project.GetModel();
        EXPECT_NEAR(model.m_scale.x, c.factor, 1e-12) << what;
        EXPECT_NEAR(model.m_scale.z, c.factor, 1e-12) << what;
        ExpectExtent(Extent(model), c.box * c.factor, what);
    }
}

// The top surface turn comes first, then the one about Z. For code 1 with rotation 3, 10 x 20 x 30
// becomes 10 x 30 x 20 and then 30 x 10 x 20. A half turn, rotation 2, leaves the extents alone.
TEST(KvoFile, TopSurfaceAndRotationCodes) {
    // A quarter turn about X swaps the Y and Z extents, about Y the X and
    // Z extents, about Z the X and Y extents.
    struct Case {
        int32_t top;
        uint16_t rotation;
        CVector extent;
    } cases[] = {
        {0, 0, {10, 20, 30}}, {1, 0, {10, 30, 20}}, {4, 0, {10, 30, 20}},
        {5, 0, {10, 30, 20}}, {2, 0, {30, 20, 10}}, {3, 0, {30, 20, 10}},
        {0, 1, {20, 10, 30}}, {0, 2, {10, 20, 30}}, {1, 3, {30, 10, 20}},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        KvoBytes kvo;
        kvo.top = c.top;
        kvo.rotation = c.rotation;
        kvo.facets = BoxFacets(CVector(10, 20, 30));
        const std::string what = "top " + std::to_string(c.top) + " rotation " + std::to_string(c.rotation);
        ASSERT_EQ(ReadKvo(world, world.dir.Write("t.kvo", kvo.Bytes())).result, 1) << what;
        ExpectExtent(Extent(*world.project.GetModel()), c.extent, what);
    }

    // Codes 1 and 4 turn every point alike, not only the box.
    std::vector<TBox<double>> boxes;
    for (int32_t top : {1, 4}) {
        ModelWorld world;
        KvoBytes kvo;
        kvo.top = top;
        // A single facet without symmetry, so a turn the other way would give another box. Its
        // last corner is raised to 9, which gives it height and keeps it from being refused as
        // flat.
        kvo.facets = {{{{1, 2, 3}, {4, 2, 3}, {4, 7, 3}, {1, 7, 9}}}};
        ASSERT_EQ(ReadKvo(world, world.dir.Write("t.kvo", kvo.Bytes())).result, 1);
        boxes.push_back(world.project.GetModel()->GetGeometry()->displayBox);
    }
    EXPECT_TRUE(BoxNear(boxes[0], boxes[1]));
}

TEST(KvoFile, DamagedOrForeignFilesAreRefused) {
    // Every refusal shows one message, and it names the data file.
    const std::string badFormat = "bad.kvo has a bad format.";
    // Starts from a valid file and applies one change, so a refusal can be put down to that change
    // alone.
    auto file = [](auto change) {
        KvoBytes kvo;
        kvo.facets = BoxFacets(CVector(10, 20, 30));
        change(kvo);
        return kvo.Bytes();
    };
    // The cuts are measured against the layout. Byte 40 falls inside the scale, which takes bytes
    // 36 to 43. Byte 60 leaves seven of the eight letters of the first text, whose length byte is
    // at 52, so the text claims more than the file has.
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"version 7", file([](KvoBytes& k) { k.version = 7; }), badFormat},
        {"version 0", file([](KvoBytes& k) { k.version = 0; }), badFormat},
        {"another header", file([](KvoBytes& k) { k.header = "Carvenna Project Files"; }), badFormat},
        {"header without its zero byte", file([](KvoBytes& k) { k.header = std::string(32, 'C'); }),
         badFormat},
        {"top-surface code 6", file([](KvoBytes& k) { k.top = 6; }), badFormat},
        {"negative top-surface code", file([](KvoBytes& k) { k.top = -1; }), badFormat},
        {"rotation code 4", file([](KvoBytes& k) { k.rotation = 4; }), badFormat},
        {"facet count past the bytes", file([](KvoBytes& k) { k.count = 7; }), badFormat},
        {"negative facet count", file([](KvoBytes& k) { k.count = -6; }), badFormat},
        {"ends inside the settings", file([](KvoBytes&) {}).substr(0, 40), "bad.kvo past its end."},
        {"text longer than the file", file([](KvoBytes&) {}).substr(0, 60), badFormat},
        {"cut in half",
         [&] {
             const std::string whole = file([](KvoBytes&) {});
             // The settings, the name and the count take 229 bytes and the facets 576, so half of
             // the 805 bytes ends within the second facet. The count of 6 then promises more than
             // is left.
             return whole.substr(0, whole.size() / 2);
         }(),
         badFormat},
        {"no model name and no facets", file([](KvoBytes& k) { k.facets.clear(); }), badFormat},
        {"flat model", file([](KvoBytes& k) { k.facets = {BoxFacets(CVector(10, 20, 30))[0]}; }),
         "Can't open file.\nModel is not a 3D shape."},
        // Finite numbers whose box is not: no size to cut.
        {"facets spanning the range of a double", file([](KvoBytes& k) {
             // Each coordinate is finite, but the extent between -1.7e308 and 1.7e308 is 3.4e308,
             // beyond the largest double, and becomes infinite.
             for (Facet& f : k.facets)
                 for (CVector& p : f)
                     p = CVector(p.x > 0 ? 1.7e308 : -1.7e308, p.y > 0 ? 1.7e308 : -1.7e308,
                                 p.z > 0 ? 1.7e308 : -1.7e308);
         }),
         badFormat},
        // The scale is the file's too: one that gives no finite, positive
        // size is damage, said once with the file's name.
        {"scale NaN", file([](KvoBytes& k) { k.scale = std::nan(""); }), badFormat},
        {"scale 0", file([](KvoBytes& k) { k.scale = 0.0; }), badFormat},
        {"negative scale", file([](KvoBytes& k) { k.scale = -10000.0; }), badFormat},
        {"version-1 scale -1.6e46", file([](KvoBytes& k) {
             k.version = 1;
             k.scale = -1.6e46;
         }),
         badFormat},
        {"scale 1e308 on a 40 m box", file([](KvoBytes& k) {
             // The factor is 1e304, itself finite, but 40000 times it is 4e308, which overflows.
             // The check has to look at the scaled size and not only at the scale.
             k.scale = 1e308;
             k.facets = BoxFacets(CVector(40000, 30000, 10000));
         }),
         badFormat},
        // A name with a zero byte names no file: the data file is damaged.
        {"model name holding a zero byte", file([](KvoBytes& k) {
             // Without facets the reader has to turn to the name, which is the part under test
             // here.
             k.facets.clear();
             // The explicit length keeps the zero bytes in the string; without it the text would
             // end after "box".
             k.modelName = std::string("box\0\0.stl", 9);
         }),
         badFormat},
    };
    for (const Case& c : cases) {
        // The project already holds a model, which a refusal must keep.
        ModelWorld world;
        world.ImportBox(CVector(0, 0, 0), CVector(40, 30, 10));
        // The whole stored form of the model is compared, not just its size, so a half-finished
        // read that changed anything kept in it would show.
        const std::vector<uint8_t> before = StoredModel(*world.project.GetModel());
        const KvoRun run = ReadKvo(world, world.dir.Write("bad.kvo", c.bytes));
        EXPECT_EQ(run.result, 0) << c.name;
        ASSERT_EQ(run.texts.size(), 1u) << c.name;
        EXPECT_NE(run.texts[0].find(c.text), std::string::npos) << c.name << ": " << run.texts[0];
        EXPECT_EQ(StoredModel(*world.project.GetModel()), before) << c.name;
    }
}

// A name that does not lead to a file is tried by its last component in the folder of the data
// file. This is how a path from another computer, with its backslashes, still finds the model.
TEST(KvoFile, ExternalModelByNameOrBesideTheFile) {
    ModelWorld world;
    const std::string beside = world.WriteBoxStl(CVector(0, 0, 0), CVector(40, 30, 10), "box.stl");
    world.dir.Write("box.obj", "o box\n");
    // The file breaks off in the middle of a vertex, so its reader starts on it and then fails.
    world.dir.Write("broken.stl", "solid broken\nfacet normal 0 0 1\nouter loop\nvertex 1 2\n");
    struct Case {
        const char* name;
        std::string modelName;
        int result;
        std::string text;  // in the one message of a refusal, which names the model
    } cases[] = {
        {"own path", beside, 1, ""},
        {"Windows path of another computer", "C:\\Work\\Models\\box.stl", 1, ""},
        {"bare file name", "box.stl", 1, ""},
        {"missing everywhere", "C:\\Work\\other.stl", 0, "other.stl was not found."},
        {"a format without a reader", "box.obj", 0, "box.obj has a bad format."},
        {"a model its reader refuses", "broken.stl", 0, "broken.stl"},
    };
    for (const Case& c : cases) {
        ModelWorld fresh;
        KvoBytes kvo;
        kvo.version = 6;
        kvo.modelName = c.modelName;
        // Half size, so the 40 x 30 x 10 box must arrive as 20 x 15 x 5. This shows that the scale
        // applies to a named model as it does to stored facets.
        kvo.scale = 5000.0;
        // The data file is written next to the models in the shared folder, while the project that
        // reads it is new for each case and has a folder of its own.
        const KvoRun run = ReadKvo(fresh, world.dir.Write("job.kvo", kvo.Bytes()));
        EXPECT_EQ(run.result, c.result) << c.name;
        if (c.result) {
            EXPECT_TRUE(run.texts.empty()) << c.name;
            ExpectExtent(Extent(*fresh.project.GetModel()), CVector(20, 15, 5), c.name);
        } else {
            ASSERT_EQ(run.texts.size(), 1u) << c.name;
            EXPECT_NE(run.texts[0].find(c.text), std::string::npos) << c.name << ": " << run.texts[0];
            EXPECT_EQ(fresh.project.GetModel()->GetGeometry()->GetCount(), 0) << c.name;
        }
    }
}

TEST(KvoFile, NamedModelPassesTheChecksOfOpeningIt) {
    // The model a data file names gets the import's checks and messages:
    // an IGES surface that gives nothing is reported (22600), and a model
    // past the face budget is refused with its reason.
    ModelWorld world;
    IgesTestFile iges;
    // A bilinear patch with extent on every axis, and one whose u range is
    // empty, which converts to nothing.
    const std::string patch =
        "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,10.,0.,"
        "10.,10.,10.,";
    iges.entities = {{128, patch + "0.,1.,0.,1.;"}, {128, patch + "0.,0.,0.,1.;"}};
    world.dir.Write("lossy.igs", iges.Text());
    // A trimmed plate whose outer boundary is one line of its parameter
    // square: it bounds nothing, at any resolution.
    IgesTestFile broken;
    const std::string dependent = "00010000", parametric = "00010500";
    // Entities refer to each other by directory line, and each takes two lines, so they are
    // numbered 1, 3, 5, 7 and 9. The plate, 144, names 7, the boundary; that names surface 1 and
    // curve 5, whose only member is the line, 3.
    broken.entities = {
        {128,
         "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,10.,10.,"
         "10.,10.,10.,0.,1.,0.,1.;",
         0, 0, dependent},
        {110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, parametric},
        {102, "102,1,3;", 0, 0, parametric},
        {142, "142,1,1,5,0,1;", 0, 0, dependent},
        {144, "144,1,1,0,7;"}};
    world.dir.Write("broken.igs", broken.Text());
    // One block with a single face, placed in 3000 columns and 3000 rows, makes 9 million faces
    // from a short file, past the budget of 5 million.
    DxfGroups block = DxfBlock("B", DxfFace("3DFACE", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}));
    world.dir.Write(
        "huge.dxf",
        DxfDrawing(DxfInsert("B", CVector(), {{70, "3000"}, {71, "3000"}, {44, "2"}, {45, "2"}}), block));
    // Models written in metres: small, not flat.
    world.dir.Write("ball.stl", BinaryStl(SphereTriangles(0.05, 100, 100)));
    world.dir.Write("cube.stl", BinaryStl(CubeTriangles(0.004f)));
    // Ten million copies of the first patch, through seven levels of
    // subfigures placing ten each.
    world.dir.Write("nested.igs", IgesNestedSubfigures({128, patch + "0.,1.,0.,1.;"}, 7, 10).Text());
    struct Case {
        const char* name;
        const char* model;
        double resolution;
        int result;
        std::vector<unsigned> messages;
        std::string text;  // a part of the one message, when there is one
        double size;       // the opened model's extent on every axis
    } cases[] = {
        {"IGES model that loses a surface", "lossy.igs", 5.0, 1, {22600}, "1 surfaces", 10.0},
        {"DXF model past the face budget", "huge.dxf", 5.0, 0, {22601}, "5000000 faces", 0.0},
        {"only a damaged trimmed surface", "broken.igs", 10.0, 0, {0}, "broken.igs has a bad format.", 0.0},
        {"only a damaged trimmed surface, finer",
         "broken.igs",
         5.0,
         0,
         {0},
         "broken.igs has a bad format.",
         0.0},
        {"only a damaged trimmed surface, coarser",
         "broken.igs",
         20.0,
         0,
         {0},
         "broken.igs has a bad format.",
         0.0},
        {"100 mm ball written in metres", "ball.stl", 10.0, 1, {}, "", 0.1},
        {"4 mm cube written in metres", "cube.stl", 10.0, 1, {}, "", 0.004},
        {"IGES subfigures placing ten million copies", "nested.igs", 5.0, 0, {22601}, "5000000 faces", 0.0},
    };
    for (const Case& c : cases) {
        ModelWorld fresh;
        // The resolution is taken from the model already in the project, so it has to be set
        // before the read. The damaged plate is tried at 5, 10 and 20 because its refusal must not
        // depend on it.
        fresh.project.GetModel()->m_angleTolerance = c.resolution;
        KvoBytes kvo;
        kvo.modelName = c.model;
        const KvoRun run = ReadKvo(fresh, world.dir.Write("job.kvo", kvo.Bytes()));
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
        // Checked with ASSERT because the text is read by index next, and that needs one recorded
        // message.
        ASSERT_EQ(run.texts.size(), c.messages.size()) << c.name;
        if (!c.text.empty()) {
            EXPECT_NE(run.texts[0].find(c.text), std::string::npos) << c.name << ": " << run.texts[0];
        }
        if (c.result)
            ExpectExtent(Extent(*fresh.project.GetModel()), CVector(c.size, c.size, c.size), c.name);
    }
}

// The scale is kept as a setting of the model, while the turns go into its points and leave the
// settings at their defaults. Reading gives 10 x 30 x 20 after the top code, 30 x 10 x 20 after
// the quarter turn and 60 x 20 x 40 at double size. Orient works from the settings again, so only
// the doubling remains.
TEST(KvoFile, ReorientingKeepsTheScaleButNotTheTurns) {
    ModelWorld world;
    KvoBytes kvo;
    kvo.top = 1;
    kvo.rotation = 1;
    kvo.scale = 20000.0;
    kvo.facets = BoxFacets(CVector(10, 20, 30));
    ASSERT_EQ(ReadKvo(world, world.dir.Write("r.kvo", kvo.Bytes())).result, 1);
    CModel& model = *world.project.GetModel();
    ExpectExtent(Extent(model), CVector(60, 20, 40), "as read");
    EXPECT_EQ(model.m_topSurface, CModel().m_topSurface);
    EXPECT_EQ(model.m_rotationZ, 0.0);
    ASSERT_EQ(model.Orient(), 1);
    ExpectExtent(Extent(model), CVector(20, 40, 60), "re-oriented");
}

TEST(KvoFile, MaterialAndMachineFallbacks) {
    {
        ModelWorld world;
        world.AddMaterial(1, "Styrene foam");
        // The current material is not in the library, so the model falls back to one that is, and
        // the read still succeeds.
        world.context.Settings().Name = "Removed material";
        KvoBytes kvo;
        kvo.facets = BoxFacets(CVector(10, 20, 30));
        ASSERT_EQ(ReadKvo(world, world.dir.Write("m.kvo", kvo.Bytes())).result, 1);
        EXPECT_EQ(world.project.GetModel()->m_materialName, "Styrene foam");
    }
    {
        ModelWorld world;
        // Unlike the material, the machine has no fallback: without a known one the read fails,
        // although the file itself is valid.
        world.info.SetCurrentMachineId(999);  // no such machine
        KvoBytes kvo;
        kvo.facets = BoxFacets(CVector(10, 20, 30));
        EXPECT_EQ(ReadKvo(world, world.dir.Write("m.kvo", kvo.Bytes())).result, 0);
    }
    {
        ModelWorld world;
        RecordingMessageSink sink;
        CKvoFile file;  // no target project
        // The content is no valid data file either, and a damaged file would bring a message.
        // Silence therefore shows that the absent project is noticed before the content is judged.
        EXPECT_EQ(file.Read(world.dir.Write("m.kvo", "x").c_str()), 0);
        EXPECT_EQ(sink.Count(), 0u);
    }
}

}  // namespace
