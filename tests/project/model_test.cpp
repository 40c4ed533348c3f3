// The model: import, orientation, rotary centring, division into parts, the
// Model sheet's compare-and-copy-back, the material taken at import and the
// geometry backup.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/ModelSheet.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "geometry/Geometry.h"
#include "platform/Messages.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgressWindow.h"

namespace model_test {

namespace {

// The sides have three different lengths, so a result with swapped axes cannot pass by chance.
const CVector kLo(0.0, 0.0, 0.0);
const CVector kHi(100.0, 50.0, 20.0);

TEST(ModelImport, BoxBecomesOnePartEqualToTheModel) {
    ModelWorld world;
    world.AddMaterial(1, "Wood");
    // The material is remembered by name. The import has to find the record of that name and store
    // both its id and its name in the model.
    world.context.Settings().Name = "Wood";
    CModel& model = world.ImportBox(kLo, kHi);

    EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(kLo, kHi)));
    EXPECT_EQ(100.0, model.m_size.x);
    EXPECT_EQ(50.0, model.m_size.y);
    EXPECT_EQ(20.0, model.m_size.z);
    // The product is 1 just when the grid is a single part, as the counts are whole and positive.
    EXPECT_EQ(1, model.m_partCounts[0] * model.m_partCounts[1] * model.m_partCounts[2]);
    ASSERT_EQ(1, model.GetPartCount());
    CDivPart* part = model.GetCurrentPart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(1, part->m_partNumber);
    // The part's own box and the geometry cut out for it are checked separately: with one part,
    // both have to equal the whole model.
    EXPECT_TRUE(BoxNear(part->m_partModel->m_partBox, MakeBox(kLo, kHi)));
    EXPECT_TRUE(BoxNear(part->GetPartModelGeometry()->displayBox, MakeBox(kLo, kHi)));
    ASSERT_NE(part->GetFrame(1), nullptr);
    EXPECT_EQ(1, model.m_materialId);
    EXPECT_EQ("Wood", model.m_materialName);
}

// Equal Z values give a box without height. The file is still well formed, with twelve triangles,
// so the refusal comes from the size and not from a read error. The test expects one message and
// no part left behind.
TEST(ModelImport, FlatModelIsRefused) {
    ModelWorld world;
    RecordingMessageSink sink;
    CModel& model = *world.project.GetModel();
    const std::string path = world.WriteBoxStl(CVector(0, 0, 0), CVector(40, 30, 0), "flat.stl");
    EXPECT_EQ(0, model.ImportModel(path.c_str()));
    ASSERT_EQ(1u, sink.Count());
    EXPECT_EQ(3011u, sink.Ids()[0]);
    EXPECT_EQ(0, model.GetPartCount());
}

// The remembered name "Removed" matches no record. With a material of id 1 registered, that one is
// taken; without it, the choice falls on 1002, the one with cutting parameters, although 1001 was
// registered earlier.
TEST(ModelImport, MissingRememberedMaterialFallsBackToARegisteredOne) {
    struct Case {
        bool withId1;
        int expectedId;
    } cases[] = {{true, 1}, {false, 1002}};
    for (const Case& c : cases) {
        ModelWorld world;
        world.AddMaterial(1001, "Resin");
        world.AddMaterial(1002, "Foam");
        if (c.withId1)
            world.AddMaterial(1, "Wood");
        // Only "Foam" has cutting parameters.
        auto record = std::make_unique<CCutParamLib>();
        // The record refers to its material by name, which is what links it to "Foam".
        record->m_machineId = 121;
        record->m_spindleId = 1;
        record->m_materialName = "Foam";
        record->m_toolName = "Mill";
        world.info.GetCutParams()->Add(record.release());
        world.context.Settings().Name = "Removed";

        CModel& model = world.ImportBox(kLo, kHi);
        EXPECT_EQ(c.expectedId, model.m_materialId);
        EXPECT_EQ(c.expectedId, model.GetMaterialRecord()->m_materialId);
        // The fallback is written back to the settings, so the next import starts from a name that
        // exists.
        EXPECT_EQ(model.m_materialName, world.context.Settings().Name);
    }
}

// Where each corner of the 100 x 50 x 20 box at the origin goes, worked out
// from the rotation formulas by hand: a quarter turn about X maps (y, z) to
// (-z, y), about Y maps (x, z) to (z, -x), about Z maps (x, y) to (-y, x).
TEST(ModelOrient, TopSurfaceZRotationAndScalePlaceTheModel) {
    struct Case {
        int top;
        double rotationZ;
        CVector scale;
        CVector lo, hi;
    } cases[] = {
        {1, 0.0, {1, 1, 1}, {0, 0, 0}, {100, 50, 20}},
        {2, 0.0, {1, 1, 1}, {0, -50, -20}, {100, 0, 0}},
        {3, 0.0, {1, 1, 1}, {0, 0, -50}, {100, 20, 0}},
        {4, 0.0, {1, 1, 1}, {0, -20, 0}, {100, 0, 50}},
        {5, 0.0, {1, 1, 1}, {0, 0, -100}, {20, 50, 0}},
        {6, 0.0, {1, 1, 1}, {-20, 0, 0}, {0, 50, 100}},
        {7, 0.0, {1, 1, 1}, {0, 0, 0}, {100, 50, 20}},
        {1, 90.0, {1, 1, 1}, {-50, 0, 0}, {0, 100, 20}},
        // Code 3 then a quarter turn about Z: (x, y, z) -> (-z, x, -y).
        {3, 90.0, {1, 1, 1}, {-20, 0, -50}, {0, 100, 0}},
        {1, 0.0, {2, 0.5, 1}, {0, 0, 0}, {200, 25, 20}},
    };
    // Each row gets a fresh import, because the placement values stay in the model from one call
    // to the next. Code 2 shows the half turn about X: Y 0 to 50 becomes -50 to 0, and Z 0 to 20
    // becomes -20 to 0. Code 7 places the box just as code 1 does.
    for (const Case& c : cases) {
        ModelWorld world;
        CModel& model = world.ImportBox(kLo, kHi);
        model.m_topSurface = c.top;
        model.m_rotationZ = c.rotationZ;
        model.m_scale = c.scale;
        ASSERT_EQ(1, model.Orient());
        EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(c.lo, c.hi)))
            << "top " << c.top << ", Z " << c.rotationZ;
        // Absolute, not added to an earlier orientation.
        ASSERT_EQ(1, model.Orient());
        EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(c.lo, c.hi))) << "again, top " << c.top;
    }
}

// The imported box is 100 x 50 x 20 with its centre at (60, 45, 40), away from the axis. Y and Z
// are centred for the three origin codes tried, while the code decides X: 4 puts the middle at 0,
// 0 the low end and 1 the high end. With offsets (0, 3, -2) the centre goes to Y -3 and Z 2, which
// gives Y -28 to 22 and Z -8 to 12.
TEST(ModelOrient, RotaryModeCentresTheModelOnTheAxis) {
    struct Case {
        int origin;
        CVector offsets;
        CVector lo, hi;
    } cases[] = {
        {4, {0, 0, 0}, {-50, -25, -10}, {50, 25, 10}},
        {0, {0, 0, 0}, {0, -25, -10}, {100, 25, 10}},
        {1, {0, 0, 0}, {-100, -25, -10}, {0, 25, 10}},
        // The model centre lies at minus the offsets.
        {4, {0, 3, -2}, {-50, -28, -8}, {50, 22, 12}},
    };
    for (const Case& c : cases) {
        ModelWorld world;
        CModel& model = world.ImportBox(CVector(10, 20, 30), CVector(110, 70, 50));
        model.m_rotaryMode = 1;
        model.m_originCode = c.origin;
        model.m_rotaryOffsets = c.offsets;
        ASSERT_EQ(1, model.Orient());
        EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(c.lo, c.hi))) << "origin " << c.origin;
    }
    // Outside rotary mode nothing moves.
    ModelWorld world;
    CModel& model = world.ImportBox(CVector(10, 20, 30), CVector(110, 70, 50));
    model.m_originCode = 4;
    // Returns success although it has nothing to do, so callers need not ask for the mode first.
    EXPECT_EQ(1, model.CenterOnRotaryAxis());
    EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(CVector(10, 20, 30), CVector(110, 70, 50))));
}

TEST(ModelDivide, GridIsBuiltWithXFastest) {
    ModelWorld world;
    CModel& model = world.ImportBox(kLo, kHi);
    // With the list emptied, the parts are built from nothing; the next test covers the case where
    // existing parts are kept.
    model.m_parts->RemoveAll();
    // The counts follow from the model size over the part size: 100 / 50, 50 / 25 and 20 / 20 give
    // 2 x 2 x 1.
    model.m_partSize = CVector(50, 25, 20);
    ASSERT_EQ(1, model.Divide());
    EXPECT_EQ(2, model.m_partCounts[0]);
    EXPECT_EQ(2, model.m_partCounts[1]);
    EXPECT_EQ(1, model.m_partCounts[2]);
    ASSERT_EQ(4, model.GetPartCount());
    // X runs fastest, so part 2 lies beside part 1 along X and part 3 starts the next row at Y 25.
    // Part numbers are the index plus one.
    const CVector corners[4] = {{0, 0, 0}, {50, 0, 0}, {0, 25, 0}, {50, 25, 0}};
    for (int i = 0; i < 4; ++i) {
        CDivPart* part = model.GetPart(i);
        EXPECT_EQ(i + 1, part->m_partNumber);
        EXPECT_TRUE(BoxNear(part->m_partModel->m_partBox, MakeBox(corners[i], corners[i] + CVector(50, 25, 20))))
            << "part " << i + 1;
    }
}

TEST(ModelDivide, PartSizeFiftyGivesTwoPartsAlongXAndRefitsKeepProcesses) {
    ModelWorld world;
    CModel& model = world.ImportBox(kLo, kHi);
    CDivPart* first = model.GetPart(0);
    first->GetProcesses()->Add(CCutProcArray::CreateProcess(PROC_ROUGHING).release());
    model.m_partSize = CVector(50, 50, 20);
    ASSERT_EQ(1, model.Divide());
    ASSERT_EQ(2, model.GetPartCount());
    // The pointer itself is compared: the first part has to be the same object, refitted to the
    // smaller box, or the processes the user set up on it would be lost.
    EXPECT_EQ(first, model.GetPart(0));
    EXPECT_EQ(1, first->GetProcesses()->GetSize());
    EXPECT_TRUE(BoxNear(model.GetPart(0)->m_partModel->m_partBox, MakeBox(kLo, CVector(50, 50, 20))));
    EXPECT_TRUE(BoxNear(model.GetPart(1)->m_partModel->m_partBox, MakeBox(CVector(50, 0, 0), kHi)));
    EXPECT_EQ(2, model.GetPart(1)->m_partNumber);
}

// Covers zero, negative and NaN sizes and those that give far too many parts: 0.00001 along X
// means ten million, and 0.001 in X and Y means 100000 x 50000. A refusal has to come before
// anything is changed, so the old part, its selection and the counts are still there afterwards.
TEST(ModelDivide, DamagedPartSizesAreRefused) {
    const CVector bad[] = {{0, 50, 20}, {0.00001, 50, 20}, {-50, 50, 20}, {0.001, 0.001, 20}, {NAN, 50, 20}};
    for (const CVector& partSize : bad) {
        ModelWorld world;
        CModel& model = world.ImportBox(kLo, kHi);
        CDivPart* part = model.GetCurrentPart();
        model.m_partSize = partSize;
        EXPECT_EQ(0, model.Divide()) << partSize.x << ", " << partSize.y;
        EXPECT_EQ(1, model.GetPartCount());
        EXPECT_EQ(part, model.GetCurrentPart());
        EXPECT_EQ(1, model.m_partCounts[0]);
    }
    // The same limits for counts that are already known. In the last row no count is large by
    // itself, but the product is a million.
    const int32_t stored[][3] = {{0, 1, 1}, {1, -2, 1}, {100000, 1, 1}, {100, 100, 100}};
    for (const auto& counts : stored)
        EXPECT_EQ(0, CModel::IsValidPartGrid(counts));
    const int32_t good[3] = {3, 2, 1};
    EXPECT_EQ(1, CModel::IsValidPartGrid(good));
}

TEST(ModelEdit, KeepRatioAloneChangesWithoutReshaping) {
    ModelWorld world;
    RegisterModelSheetTemplates();
    CModel& model = world.ImportBox(kLo, kHi);
    ScopedProgressWindowFactory windows;
    // The page shows the scale in percent, so an unscaled model reads 100 here while the model
    // itself holds 1. The ratio is kept at first, and the click switches it off.
    QueueModelSheet([](CModelSheet& sheet) {
        EXPECT_EQ(100.0, sheet.m_sizePage.m_size.x);
        EXPECT_EQ(100.0, sheet.m_sizePage.m_scale.x);
        EXPECT_EQ(1, sheet.m_sizePage.m_keepRatio);
        EXPECT_EQ(2, sheet.GetPageCount());
        HeadlessHostOf(sheet.m_sizePage)->Click(IDC_MODEL_KEEP_RATIO);
    }, IDOK);
    EXPECT_EQ(1, model.EditModel());
    EXPECT_EQ(0, model.m_keepRatio);
    // A progress window opens for each tessellation, so a count of zero shows that the geometry
    // was left alone. The edit still returns 1, because the document did change.
    EXPECT_EQ(0u, windows.Count()) << "the geometry was tessellated again";
    EXPECT_EQ(1, model.m_partCounts[0] * model.m_partCounts[1] * model.m_partCounts[2]);

    // Nothing changed, and Cancel: both 0.
    QueueModelSheet(nullptr, IDOK);
    EXPECT_EQ(0, model.EditModel());
    QueueModelSheet([](CModelSheet& sheet) { HeadlessHostOf(sheet.m_sizePage)->Click(IDC_MODEL_KEEP_RATIO); },
                    IDCANCEL);
    // The click would have set the ratio back to 1. Cancel drops it, and the flag stays 0 as the
    // first edit left it.
    EXPECT_EQ(0, model.EditModel());
    EXPECT_EQ(0, model.m_keepRatio);
}

TEST(ModelEdit, ChangedPlacementReorientsAndRedivides) {
    ModelWorld world;
    // This command mode adds the third page, the one for the work coordinate; the test before has
    // two pages without it.
    world.option->m_commandMode = 11;
    CModel& model = world.ImportBox(kLo, kHi);
    QueueModelSheet([](CModelSheet& sheet) {
        EXPECT_EQ(3, sheet.GetPageCount());
        CHeadlessHost& size = *HeadlessHostOf(sheet.m_sizePage);
        size.Type(IDC_MODEL_SIZE_X, "200");  // the ratio is kept: 200 x 100 x 40
        size.Select(IDC_MODEL_ROTATE_Z, 1);  // 90 degrees: 100 x 200 x 40
        ASSERT_EQ(1, sheet.SetActivePage(2));
        // The list counts from 0 and the stored number from 1: entry 2 is kept as 3.
        HeadlessHostOf(sheet.m_workCoordPage)->Select(IDC_MODEL_WORKCOORD, 2);  // G56
        // Not in rotary mode: the rotary origin page's values are not read.
        sheet.m_orgCylPage.m_offsets = CVector(0, 5, 5);
    }, IDOK);
    EXPECT_EQ(1, model.EditModel());
    EXPECT_NEAR(2.0, model.m_scale.x, 1e-9);
    EXPECT_EQ(90.0, model.m_rotationZ);
    EXPECT_TRUE(model.m_rotaryOffsets.IsZero());
    // Scaling gives 200 x 100 x 40, then the quarter turn maps (x, y) to (-y, x): X runs from -100
    // to 0 and Y from 0 to 200. The part size has to follow, or the old 100 x 50 x 20 would divide
    // the larger model into several parts.
    EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(CVector(-100, 0, 0), CVector(0, 200, 40))));
    ASSERT_EQ(1, model.GetPartCount());
    EXPECT_EQ(3, model.GetCurrentPart()->m_workCoordinate);
    EXPECT_EQ(100.0, model.m_partSize.x);
    EXPECT_EQ(200.0, model.m_partSize.y);
    EXPECT_TRUE(BoxNear(model.GetCurrentPart()->GetPartModelGeometry()->displayBox,
                        MakeBox(CVector(-100, 0, 0), CVector(0, 200, 40))));
}

// An edit is all or nothing. Orient fails after the sheet's values were taken into the model, so
// all of them have to go back, including the ratio flag and the work coordinate, which do not
// shape the geometry.
TEST(ModelEdit, FailedOrientRestoresTheValuesAndOrientsAgain) {
    ModelWorld world;
    CModel& model = world.ImportBox(kLo, kHi);
    model.GetCurrentPart()->m_workCoordinate = 2;
    // Installed after the import, which needs a tessellation that succeeds.
    ScopedProgressWindowFactory windows(1);  // every tessellation is cancelled
    QueueModelSheet(
        [](CModelSheet& sheet) {
            CHeadlessHost& size = *HeadlessHostOf(sheet.m_sizePage);
            // The buttons follow each other from code 1, so an offset of 2 selects code 3.
            size.Click(IDC_MODEL_TOP_1 + 2);  // the front face up
            size.Click(IDC_MODEL_KEEP_RATIO);
            sheet.m_sizePage.m_angleTolerance = 10.0;
            sheet.m_workCoordPage.m_workCoordinate = 5;
        },
        IDOK);
    EXPECT_EQ(0, model.EditModel());
    EXPECT_EQ(1, model.m_topSurface);
    EXPECT_EQ(5.0, model.m_angleTolerance);
    EXPECT_EQ(1, model.m_keepRatio);
    EXPECT_EQ(2, model.GetCurrentPart()->m_workCoordinate);
    EXPECT_EQ(100.0, model.m_partSize.x);
    // The failed attempt and the one with the restored values.
    EXPECT_EQ(2u, windows.Count());
}

TEST(ModelEdit, RotaryValuesCountInRotaryMode) {
    ModelWorld world;
    world.AddRotary(0.0, 1);
    CModel& model = world.ImportBox(kLo, kHi);
    // The mode has to be set before Orient, which centres the model in rotary mode alone. The
    // sheet then starts from a model that already lies on the axis.
    model.SetRotaryMode(1);
    ASSERT_EQ(1, model.Orient());
    QueueModelSheet([](CModelSheet& sheet) {
        EXPECT_EQ(1, sheet.m_workCentering);
        sheet.m_orgCylPage.m_offsets = CVector(0, 5, 0);
        sheet.m_orgCylPage.m_originCode = 4;
    }, IDOK);
    EXPECT_EQ(1, model.EditModel());
    EXPECT_EQ(4, model.m_originCode);
    EXPECT_EQ(5.0, model.m_rotaryOffsets.y);
    // Origin code 4 centres X, and the offset of 5 moves the centre to Y -5: half of 50 to either
    // side gives -30 to 20.
    EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(CVector(-50, -30, -10), CVector(50, 20, 10))));
    EXPECT_EQ(1, model.GetCurrentPart()->m_rotaryMode);
}

TEST(ModelBackup, PrivateFileRoundTrip) {
    ModelWorld world;
    CModel& model = world.ImportBox(kLo, kHi);
    ASSERT_EQ(1, model.BackupGeometry());
    // Copied, because the path is still needed after the backup is deleted.
    const std::string path = model.m_backupPath;
    // A search that starts and ends at position 0 tests for a prefix: the file lies in the world's
    // temporary folder.
    EXPECT_EQ(0u, path.rfind(world.dir.Path(), 0));
    EXPECT_NE(world.dir.File("$Model$.tmp"), path) << "a fixed name others can plant";
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    // The mask drops the file type bits. What remains is read and write for the owner and nothing
    // for others.
    EXPECT_EQ(0600u, st.st_mode & 0777u);

    // Emptied first, so that the geometry checked below can have come from the file alone.
    model.GetGeometry()->Reset();
    ASSERT_EQ(1, model.RestoreGeometry());
    EXPECT_LT(0, model.GetGeometry()->GetCount());
    EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(kLo, kHi)));

    EXPECT_EQ(1, model.DeleteGeometryBackup());
    EXPECT_NE(0, stat(path.c_str(), &st));
    RecordingMessageSink sink;
    // With the file gone, the restore fails with one message instead of quietly leaving the model
    // empty.
    EXPECT_EQ(0, model.RestoreGeometry());
    EXPECT_EQ(1u, sink.Count());
}

}  // namespace

}  // namespace model_test
