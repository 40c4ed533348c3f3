// Stored process lists and modeling-form records against hand-made fixtures
// (tests/data/project/make_fixtures.py), older record versions and damaged
// files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "project/CutProcArray.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrameArray.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The string is just a byte container here. Copying by iterators keeps embedded zero bytes, which
// binary records are full of.
Bytes Fixture(const std::string& name) {
    const std::string text = TempDir::Read(std::string(KV4_TEST_DATA_DIR) + "/project/" + name);
    return Bytes(text.begin(), text.end());
}

// Owns the processes a test loads.
struct OwnedList {
    // Runs on every way out of a test, including the early return of a failed ASSERT, so processes
    // loaded before a failure are deleted too.
    ~OwnedList() { list.DeleteAll(); }
    CCutProcArray list;
};

// Loads a list from memory and returns what Serialize returned: the tests expect 1 for success and
// 0 for failure. folder is where older records look for their path files; null suits lists that
// need none. left receives the count of unread bytes, which shows whether the reader stopped
// exactly at the end of the data.
int LoadList(const Bytes& bytes, CCutProcArray& list, const char* folder = nullptr,
             IProgress* progress = nullptr, uint64_t* left = nullptr) {
    ScriptedProgress own;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // Serialize is handed a real progress object even when the caller has no interest in the
    // steps.
    const int result = list.Serialize(ar, folder, progress ? progress : &own);
    // Filled in whatever the result was, so a caller can also see how far a failed load got.
    if (left)
        *left = ar.BytesLeft();
    return result;
}

// Writes the list as current records and returns the bytes. The check is an EXPECT because ASSERT
// can't be used in a function that returns a value; after a failure the bytes are still returned,
// and the caller's comparison runs on them.
Bytes StoreList(CCutProcArray& list) {
    ScriptedProgress progress;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(list.Serialize(ar, nullptr, &progress), 1);
    // Close before taking the data, so that nothing the archive still buffers is missing from the
    // result.
    ar.Close();
    return file.Data();
}

// Compares the common length first and the sizes afterwards. Two lists that differ in both are
// therefore reported by the offset of the first wrong byte, which leads to the field, and a size
// mismatch is reported only when one buffer is a prefix of the other.
testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    const size_t n = actual.size() < expected.size() ? actual.size() : expected.size();
    for (size_t i = 0; i < n; ++i)
        if (actual[i] != expected[i])
            return testing::AssertionFailure() << "first difference at byte " << i << ": " << int(actual[i])
                                               << " vs " << int(expected[i]);
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "sizes " << actual.size() << " vs " << expected.size();
    return testing::AssertionSuccess();
}

// Overwrites four bytes in place, in the machine's own byte order. There is no bounds check, so at
// + 4 must not exceed the size of the buffer.
void PutI32(Bytes& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

TEST(ProcStorage, CurrentRecordsRoundTripByteForByte) {
    const Bytes bytes = Fixture("procs_v230.bin");
    OwnedList owned;
    // Starts at 1 so that the 0 expected below has to come from the load itself.
    uint64_t left = 1;
    ASSERT_EQ(LoadList(bytes, owned.list, nullptr, nullptr, &left), 1);
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(owned.list.GetSize(), 4);

    // The cast checks that the record's kind number produced the right class; the base pointer
    // alone would not show it.
    auto* surf = dynamic_cast<CSurfProc*>(owned.list[0]);
    ASSERT_NE(surf, nullptr);
    EXPECT_EQ(surf->GetName(), "Level top");
    EXPECT_EQ(surf->m_version, 230);
    // The tail's copy of the corners replaces the first one.
    EXPECT_TRUE(surf->m_corner1.IsEqual(CVector(-4.0, -3.0, -1.5)));
    EXPECT_TRUE(surf->m_corner2.IsEqual(CVector(44.0, 33.0, 0.0)));
    EXPECT_EQ(surf->m_areaKind, 1);
    EXPECT_EQ(surf->m_setZ0, 0);
    EXPECT_EQ(surf->m_cutParam.spindle, 8000);
    EXPECT_EQ(surf->m_cutParam.margin, 0.0);
    EXPECT_EQ(surf->m_common.number, 7);
    EXPECT_EQ(surf->m_common.value3, 3.75);
    EXPECT_EQ(surf->m_toolRecord->GetName(), "3mm Square");
    EXPECT_EQ(surf->m_cutParamRecord->m_materialName, "Modeling Wax");
    EXPECT_EQ(surf->m_cutParamRecord->m_params[CCutParamLib::kRough].margin, 0.25);

    auto* rough = dynamic_cast<CRoughProc*>(owned.list[1]);
    ASSERT_NE(rough, nullptr);
    EXPECT_EQ(rough->m_enabled, 0);
    EXPECT_EQ(rough->m_runout, 0.05);
    EXPECT_EQ(rough->m_indexAngle, 90.0);
    EXPECT_EQ(rough->m_toolUpHeight, 2.5);
    EXPECT_EQ(rough->m_optimizedPitch, 1);
    EXPECT_EQ(rough->m_marginOnly, 1);
    EXPECT_EQ(rough->m_cutFromTop, 1);

    auto* finish = dynamic_cast<CFinishProc*>(owned.list[2]);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->m_kind, 3);
    EXPECT_EQ(finish->m_cylindrical, 1);
    EXPECT_EQ(finish->m_outlineOnly, 1);
    EXPECT_EQ(finish->m_reserved, 12.5);

    auto* drill = dynamic_cast<CDrillProc*>(owned.list[3]);
    ASSERT_NE(drill, nullptr);
    ASSERT_EQ(drill->m_holes.GetSize(), 2);
    EXPECT_TRUE(drill->m_holes[1].position.IsEqual(CVector(30.0, 20.0, -1.0)));
    EXPECT_EQ(drill->m_holes[1].depth, 7.5);
    EXPECT_EQ(drill->m_cutParam.stay, 0.5);

    // The field checks above cover a selection of the fields. Comparing the stored bytes with the
    // fixture covers the rest, including the order in which they are written.
    EXPECT_TRUE(SameBytes(StoreList(owned.list), bytes));
}

TEST(ProcStorage, TheSurfacingTailsCornersAreTheOnesThatCount) {
    Bytes bytes = Fixture("procs_v230.bin");
    // Adds up to 30: 12 bytes of integers, a length byte and nine letters for "Level top", then
    // two more integers. The x of the first corner is the double at that offset.
    const size_t corner1 = 4 + 4 + 4 + (1 + 9) + 4 + 4;  // after count, version, kind, name, enabled, side
    const double stale = 99.0;
    std::memcpy(&bytes[corner1], &stale, 8);
    OwnedList owned;
    ASSERT_EQ(LoadList(bytes, owned.list), 1);
    // 99.0 was read from the first copy and then overwritten by the -4.0 in the tail. Storing
    // writes both copies from the member, so the output equals the untouched fixture again.
    EXPECT_EQ(owned.list[0]->m_corner1.x, -4.0);
    EXPECT_TRUE(SameBytes(StoreList(owned.list), Fixture("procs_v230.bin")));
}

// The four records have versions 100, 150, 200 and 220, one for each process class. Each group of
// checks looks at what its version lacks and which default or converted value takes its place.
TEST(ProcStorage, OlderRecordsAreConvertedAndWrittenAsCurrent) {
    OwnedList owned;
    ASSERT_EQ(LoadList(Fixture("procs_old.bin"), owned.list), 1);
    ASSERT_EQ(owned.list.GetSize(), 4);
    // Loading raises the version in memory too, which is why a later store writes the current
    // layout.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(owned.list[i]->m_version, 230);

    // Version 100 finishing: no records, the oldest contour options, and a
    // cutting-in amount of 0 that becomes the path interval.
    auto* finish = dynamic_cast<CFinishProc*>(owned.list[0]);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->m_outlineOnly, 1);
    EXPECT_EQ(finish->m_reserved, 15.0);
    EXPECT_EQ(finish->m_optimizedPitch, 0);
    EXPECT_EQ(finish->m_cutParam.cutIn, 0.5);
    EXPECT_EQ(finish->m_toolRecord->m_toolId, 0);
    EXPECT_EQ(finish->m_toolRecord->GetName(), "");
    EXPECT_EQ(finish->m_toolId, 17);  // the process keeps its own tool id and name
    EXPECT_EQ(finish->m_toolName, "Old tool");
    // Version 150 surfacing has no second copy of its corners.
    auto* surf = dynamic_cast<CSurfProc*>(owned.list[1]);
    ASSERT_NE(surf, nullptr);
    EXPECT_TRUE(surf->m_corner1.IsEqual(CVector(-1.0, -2.0, -0.5)));
    // Version 200 roughing: optimized pitch on, no rotary settings yet.
    auto* rough = dynamic_cast<CRoughProc*>(owned.list[2]);
    ASSERT_NE(rough, nullptr);
    EXPECT_EQ(rough->m_optimizedPitch, 1);
    EXPECT_EQ(rough->m_cylindrical, 0);
    EXPECT_EQ(rough->m_indexAngle, 0.0);
    EXPECT_EQ(rough->m_toolUpHeight, 1.0);
    EXPECT_EQ(rough->m_cutParam.cutIn, 1.5);  // roughing keeps its own
    // Version 220 drilling has its index angle but no tool-up height.
    EXPECT_EQ(owned.list[3]->m_indexAngle, 45.0);
    EXPECT_EQ(owned.list[3]->m_toolUpHeight, 1.0);

    // The old bytes can't come back, since the records are written in the newer layout. A second
    // fixture holds the same processes as version 230.
    EXPECT_TRUE(SameBytes(StoreList(owned.list), Fixture("procs_old_as_v230.bin")));
}

TEST(ProcStorage, ConditionPaddingIsSkippedOnReadAndWrittenAsZero) {
    Bytes bytes = Fixture("procs_v230.bin");
    // First record: count, version, kind, name "Level top", enabled, side,
    // two corners, area-set, tool id, tool name "3mm Square", runout, path
    // type, path present, start corner, then the condition.
    const size_t condition = 4 + 4 + 4 + (1 + 9) + 4 + 4 + 48 + 4 + 4 + (1 + 10) + 8 + 4 + 4 + 4;
    // The condition starts at 117. Four doubles and an integer put its padding at 153. The block
    // is 56 bytes long, so the common block starts at 173, and its own padding follows the leading
    // integer at 177.
    const size_t padding = condition + 4 * 8 + 4;
    const size_t commonPadding = condition + 56 + 4;
    // Both patterns are nonzero, so a reader that kept them, or took them for part of a
    // neighbouring value, would show up in the fields or in the stored bytes.
    PutI32(bytes, padding, 0x5A5A5A5A);
    PutI32(bytes, commonPadding, -1);
    OwnedList owned;
    ASSERT_EQ(LoadList(bytes, owned.list), 1);
    EXPECT_EQ(owned.list[0]->m_cutParam.spindle, 8000);
    EXPECT_EQ(owned.list[0]->m_cutParam.margin, 0.0);
    EXPECT_EQ(owned.list[0]->m_common.value1, 1.25);
    EXPECT_TRUE(SameBytes(StoreList(owned.list), Fixture("procs_v230.bin")));
}

// Stores one process with a path and one without, then loads both. The second must read correctly
// straight after the first, which also proves that the embedded path ends where the reader expects
// it to.
TEST(ProcStorage, AToolPathTravelsInsideTheRecordOnlyWhenItHoldsAnEntity) {
    CCutProcArray list;
    auto proc = std::make_unique<CFinishProc>("With path");
    auto line = std::make_unique<CGeoPolyline>();
    line->AddPoint(CVector(0, 0, -1));
    line->AddPoint(CVector(5, 0, -1));
    line->AddPoint(CVector(5, 5, -2));
    // The geometry and the list take raw pointers, so release hands the object over; keeping the
    // unique_ptr as owner would delete it twice.
    proc->m_toolPath->Add(line.release());
    list.Add(proc.release());
    list.Add(std::make_unique<CFinishProc>("Without").release());
    const Bytes bytes = StoreList(list);

    OwnedList owned;
    ASSERT_EQ(LoadList(bytes, owned.list), 1);
    ASSERT_EQ(owned.list[0]->GetToolPath()->GetCount(), 1);
    auto* read = dynamic_cast<CGeoPolyline*>(owned.list[0]->GetToolPath()->GetAt(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCount(), 3);
    // A process without a stored path still has a geometry object, only an empty one, so callers
    // can ask it without a null check.
    EXPECT_TRUE(owned.list[1]->GetToolPath()->IsEmpty());
    EXPECT_TRUE(SameBytes(StoreList(owned.list), bytes));
    // This list is a plain array and not an OwnedList, so its processes have to be deleted by
    // hand.
    list.DeleteAll();
}

// The fixture's first record turned into an older one that keeps its path
// in "<name>.tlp": version 150, path present, nothing after the condition
// but the surfacing tail.
Bytes OldRecordWithPath(const std::string& name) {
    Bytes b;
    // Appends the raw bytes of the value, so the record comes out unpadded and in the machine's
    // byte order, like the patches made by PutI32.
    auto i32 = [&](int32_t v) {
        b.insert(b.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
    };
    auto f64 = [&](double v) {
        b.insert(b.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 8);
    };
    // A string is one length byte followed by its characters, with no terminator. That is enough
    // for the short names used here.
    auto str = [&](const std::string& s) {
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    // The list count comes first, then the record's version and its kind; kind 1 is surfacing.
    i32(1);
    i32(150);
    i32(1);
    str(name);
    i32(1);
    i32(1);
    for (int k = 0; k < 6; ++k)
        f64(k);
    // In order: area-set, tool id, an empty tool name, runout and path type. The order must follow
    // the layout spelled out in the padding test, since nothing in the record labels its fields.
    i32(1);
    i32(0);
    str("");
    f64(0.0);
    i32(1);
    i32(1);  // path present
    i32(1);
    for (int k = 0; k < 14; ++k)
        i32(0);  // condition
    // 14 integers above make the 56 bytes of the condition, and 8 here make the 32 bytes of the
    // common block. The zeros also stand for the doubles in them, because a double of 0.0 is all
    // zero bytes.
    for (int k = 0; k < 8; ++k)
        i32(0);  // common block
    i32(0);
    i32(1);  // surfacing tail
    return b;
}

// Writes a geometry with a single polyline, the form in which an older path file is read. It
// returns void because ASSERT_EQ needs that; a failure there leaves the helper but not the calling
// test.
void WritePathFile(const std::string& path) {
    CGeometry g;
    auto line = std::make_unique<CGeoPolyline>();
    line->AddPoint(CVector(1, 2, 3));
    line->AddPoint(CVector(4, 5, 6));
    g.Add(line.release());
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ASSERT_EQ(g.Serialize(ar), 1);
    ar.Close();
}

TEST(ProcStorage, OlderRecordsReadTheirPathsFromFilesBesideThePart) {
    TempDir dir;
    WritePathFile(dir.File("Level.tlp"));
    OwnedList owned;
    // The process name gives the file name: "Level" makes the reader open Level.tlp in the given
    // folder.
    ASSERT_EQ(LoadList(OldRecordWithPath("Level"), owned.list, dir.Path().c_str()), 1);
    ASSERT_EQ(owned.list.GetSize(), 1);
    EXPECT_EQ(owned.list[0]->GetToolPath()->GetCount(), 1);
}

TEST(ProcStorage, PathFileNamesThatLeaveTheFolderAreRefused) {
    TempDir dir;
    WritePathFile(dir.File("x.tlp"));
    // Parent steps, a subfolder and a backslash are all refused, the last one also on systems
    // where it is an ordinary character in a file name.
    for (const char* name : {"../x", "sub/x", "..", "a\\x"}) {
        SCOPED_TRACE(name);
        RecordingMessageSink sink;
        OwnedList owned;
        EXPECT_EQ(LoadList(OldRecordWithPath(name), owned.list, dir.Path().c_str()), 0);
        EXPECT_EQ(owned.list.GetSize(), 0);
        // Exactly one message is expected for each name. The sink is created anew in every pass,
        // so messages don't add up across names.
        EXPECT_EQ(sink.Ids(), std::vector<unsigned>{61728});
    }
    RecordingMessageSink sink;
    OwnedList owned;
    // A harmless name whose file doesn't exist fails in another place: opening the file reports
    // the error, and its text has to name the file.
    EXPECT_EQ(LoadList(OldRecordWithPath("Missing"), owned.list, dir.Path().c_str()), 0);
    ASSERT_EQ(sink.Count(), 1u);  // the file's own error
    EXPECT_NE(sink.Messages()[0].request.text.find("Missing.tlp"), std::string::npos);
}

TEST(ProcStorage, DamagedListsFailWithAMessage) {
    const Bytes good = Fixture("procs_v230.bin");
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
        unsigned message;  // 0: the archive's own text
        int kept;          // processes left in the list
    };
    // The second record starts after the first: find it by loading alone.
    OwnedList probe;
    ASSERT_EQ(LoadList(good, probe.list), 1);
    CCutProcArray first;
    // The process is only borrowed. probe stays its owner and deletes it, so DeleteAll must not be
    // called on first.
    first.Add(probe.list[0]);
    // Storing the count and one record gives the offset at which the second record begins in the
    // full list. Its version is at that offset and its kind four bytes later.
    const size_t second = StoreList(first).size();
    // Records read before the damaged one stay in the list, which is what the last number counts.
    // The hole count is 68 bytes from the end: four for the count itself and two holes of 32, each
    // a position of three doubles and a depth.
    const Damage cases[] = {
        {"kind 0", [](Bytes& b) { PutI32(b, 8, 0); }, 61728, 0},
        {"kind 5 in the second record", [=](Bytes& b) { PutI32(b, second + 4, 5); }, 61728, 1},
        {"version 89", [](Bytes& b) { PutI32(b, 4, 89); }, 61728, 0},
        {"version 231", [](Bytes& b) { PutI32(b, 4, 231); }, 61728, 0},
        {"a count beyond the bytes", [](Bytes& b) { PutI32(b, 0, 1000000); }, 0, 0},
        {"a negative count", [](Bytes& b) { PutI32(b, 0, -1); }, 0, 0},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 20); }, 0, 3},
        {"a hole count beyond the bytes", [](Bytes& b) { PutI32(b, b.size() - 68, 0x7FFFFFFF); }, 0, 3},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        c.apply(bytes);
        RecordingMessageSink sink;
        OwnedList owned;
        EXPECT_EQ(LoadList(bytes, owned.list), 0);
        EXPECT_EQ(owned.list.GetSize(), c.kept);
        // A failed load must not leave empty slots behind, or code that walks the list would meet
        // a null process.
        for (int i = 0; i < owned.list.GetSize(); ++i)
            EXPECT_NE(owned.list[i], nullptr);
        ASSERT_EQ(sink.Count(), 1u);
        if (c.message) {
            EXPECT_EQ(sink.Ids()[0], c.message);
        }
    }
}

TEST(ProcStorage, ProgressGrowsByItsShareAfterEachProcess) {
    ScriptedProgress loading;
    OwnedList owned;
    ASSERT_EQ(LoadList(Fixture("procs_v230.bin"), owned.list, nullptr, &loading), 1);
    // Loading begins at 50 and each process adds 50 / 4 = 12 in whole numbers. The rounding loss
    // is not made up, so the last step is 98 and not 100.
    EXPECT_EQ(loading.Positions(), (std::vector<int>{62, 74, 86, 98}));

    // Take ownership before RemoveAt, which drops the pointer from the list without deleting the
    // process.
    std::unique_ptr<CCutProc> removed(owned.list[3]);
    owned.list.RemoveAt(3);  // three left: 50 / 3 = 16 each
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ScriptedProgress storing;
    ASSERT_EQ(owned.list.Serialize(ar, nullptr, &storing), 1);
    EXPECT_EQ(storing.Positions(), (std::vector<int>{66, 82, 98}));

    // An empty list: no step at all.
    ScriptedProgress empty;
    CCutProcArray none;
    const Bytes zero = {0, 0, 0, 0};
    // With a count of 0 there is no share to work out, and the load still succeeds.
    EXPECT_EQ(LoadList(zero, none, nullptr, &empty), 1);
    EXPECT_TRUE(empty.Positions().empty());
}

TEST(FrameStorage, FrameRecordsRoundTripAndBuildTheirDisplay) {
    ProcWorld world;
    const Bytes bytes = Fixture("frames.bin");
    CModelFrameArray frames;
    // The slots exist before the load and are filled by it; the null checks below confirm that
    // both were.
    frames.SetSize(2);
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        frames.Serialize(ar);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    ASSERT_NE(frames[0], nullptr);
    ASSERT_NE(frames[1], nullptr);
    EXPECT_EQ(frames[0]->m_type, 1);
    EXPECT_TRUE(frames[0]->m_size.IsEqual(CVector(50.0, 40.0, 10.0)));
    EXPECT_EQ(frames[0]->m_slope, 10.0);
    EXPECT_EQ(frames[1]->m_type, 2);
    // The display geometry is there right after loading, with its approximation, without the test
    // asking for it to be built.
    EXPECT_EQ(frames[0]->GetDisplayGeometry()->GetCount(), 1);
    EXPECT_TRUE(frames[0]->GetDisplayGeometry()->HasApproximation());

    CMemFile out;
    CArchive ar(&out, CArchive::store);
    frames.Serialize(ar);
    ar.Close();
    EXPECT_TRUE(SameBytes(out.Data(), bytes));
}

}  // namespace
