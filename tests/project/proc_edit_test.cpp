// The edit operations of processes with scripted settings dialogs: what each
// dialog receives, what comes back on OK, and when the computed path goes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/process/SetCutParamDlg.h"
#include "dialogs/process/SetCutSideDlg.h"
#include "dialogs/process/SetCutSideIndexDlg.h"
#include "dialogs/process/SetDrillDlg.h"
#include "dialogs/process/SetFinishAreaCylDlg.h"
#include "dialogs/process/SetFinishAreaDlg.h"
#include "dialogs/process/SetPathTypeDlg.h"
#include "dialogs/process/SetRoughAreaCylDlg.h"
#include "dialogs/process/SetRoughAreaDlg.h"
#include "dialogs/process/SetSurfAreaCylDlg.h"
#include "dialogs/process/SetSurfAreaDlg.h"
#include "dialogs/process/SetSurfAreaIndexDlg.h"
#include "dialogs/process/SetToolDlg.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"

namespace {

// Both corners are compared and edited by the dialogs below. The first holds the lower values,
// with its z of -3 as the end height, and the expected numbers in the tests are worked out from
// these two points.
const CVector kC1(1.0, 2.0, -3.0);
const CVector kC2(11.0, 12.0, 0.0);

// A process with an area and a computed path.
template <class Proc>
std::unique_ptr<Proc> MakeProc() {
    // The values are set on the members directly, so no dialog runs here. The 30 degree index
    // angle differs from the 90 used in an edit, and the path has to be non-empty or a later
    // IsEmpty check could not tell a kept path from a discarded one.
    auto p = std::make_unique<Proc>();
    p->m_corner1 = kC1;
    p->m_corner2 = kC2;
    p->m_indexAngle = 30.0;
    GiveToolPath(*p->m_toolPath);
    return p;
}

// One way of editing an area: the process, the dialog the edit must open,
// and the three things a user can do with it.
struct AreaVariant {
    // Goes into the trace message, so a failure in the shared loop names its variant.
    const char* what;
    // This flag belongs to the process and the next one to the model. Together they choose the
    // dialog: 0 and 0 is flat, 0 and 1 indexed, 1 and 1 cylindrical.
    int cylindrical;
    int rotaryModel;
    // Builds a fresh process for each run, because a run that moves the corners leaves the process
    // changed and its path empty.
    std::function<std::unique_ptr<CCutProc>()> make;
    // Queues the dialog run: checks what the dialog received, then OK with
    // the corners moved (move 1), unchanged (0), or Cancel (-1).
    std::function<void(int move, CGeometry* side, CModelFrame* frame)> queue;
};

// Scripts one run of an area dialog of type Dlg. The checks common to the area dialogs sit here,
// and the check argument adds those for members that just one dialog type has.
template <class Dlg>
void QueueArea(int move, CGeometry* side, CModelFrame* frame, std::function<void(Dlg&)> check) {
    // A cancelled run has no callback, so nothing the dialog received is checked in that case.
    if (move < 0) {
        QueueCancel();
        return;
    }
    // The callback runs later, when the edit opens its dialog and this function has already
    // returned. It therefore captures by value; references to the parameters would dangle.
    QueueEndOk<Dlg>([=](Dlg& d) {
        EXPECT_TRUE(d.m_corner1.IsEqual(kC1));
        EXPECT_TRUE(d.m_corner2.IsEqual(kC2));
        EXPECT_EQ(d.m_sideGeometry, side);
        EXPECT_EQ(d.m_frame, frame);
        check(d);
        // Move 1 takes the end height from -3 to -5 and the far x from 11 to 20, one coordinate in
        // each corner, so both corners must be copied back for the test to pass.
        if (move) {
            d.m_corner1.z = -5.0;
            d.m_corner2.x = 20.0;
        } else {
            // The dialog now holds -2.99999. The caller later compares the process with exactly
            // -3.0, so copying back this nudged value would be noticed.
            d.m_corner1.z += 0.00001;  // within the tolerance: no change
        }
    });
}

// Surfacing has a separate dialog for the indexed case, while finishing uses one dialog for flat
// and indexed work and tells them apart by its rotary flag. Roughing is listed for flat and
// cylindrical work.
std::vector<AreaVariant> AreaVariants() {
    return {
        {"flat surfacing", 0, 0, [] { return MakeProc<CSurfProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             // MakeProc leaves this flag alone, so the 1 is what a new surfacing process starts
             // with.
             QueueArea<CSetSurfAreaDlg>(m, s, f, [](CSetSurfAreaDlg& d) { EXPECT_EQ(d.m_setZ0, 1); });
         }},
        {"indexed surfacing", 0, 1, [] { return MakeProc<CSurfProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetSurfAreaIndexDlg>(
                 m, s, f, [](CSetSurfAreaIndexDlg& d) { EXPECT_EQ(d.m_indexAngle, 30.0); });
         }},
        {"cylindrical surfacing", 1, 1, [] { return MakeProc<CSurfProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetSurfAreaCylDlg>(m, s, f,
                                           [](CSetSurfAreaCylDlg& d) { EXPECT_EQ(d.m_areaKind, 0); });
         }},
        {"flat finishing", 0, 0, [] { return MakeProc<CFinishProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetFinishAreaDlg>(m, s, f, [](CSetFinishAreaDlg& d) {
                 EXPECT_EQ(d.m_kind, 3);
                 EXPECT_NE(d.m_process, nullptr);
                 EXPECT_EQ(d.m_rotary, 0);
                 // The angle is handed over even though the model of this variant is not rotary.
                 EXPECT_EQ(d.m_indexAngle, 30.0);
             });
         }},
        {"indexed finishing", 0, 1, [] { return MakeProc<CFinishProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetFinishAreaDlg>(m, s, f, [](CSetFinishAreaDlg& d) { EXPECT_EQ(d.m_rotary, 1); });
         }},
        {"cylindrical finishing", 1, 1, [] { return MakeProc<CFinishProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetFinishAreaCylDlg>(m, s, f, [](CSetFinishAreaCylDlg& d) {
                 EXPECT_EQ(d.m_kind, 3);
                 // These offsets come from the model, where the test sets them before the edit.
                 EXPECT_TRUE(d.m_rotaryOffsets.IsEqual(CVector(0.0, 1.5, -2.5)));
             });
         }},
        {"flat roughing", 0, 0, [] { return MakeProc<CRoughProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetRoughAreaDlg>(m, s, f, [](CSetRoughAreaDlg& d) {
                 EXPECT_EQ(d.m_kind, 2);
                 // The first argument of EditArea, 4 in the test, arrives in the dialog as its
                 // surface count.
                 EXPECT_EQ(d.m_surfaceCount, 4);
                 EXPECT_EQ(d.m_cutFromTop, 0);
             });
         }},
        {"cylindrical roughing", 1, 1, [] { return MakeProc<CRoughProc>(); },
         [](int m, CGeometry* s, CModelFrame* f) {
             QueueArea<CSetRoughAreaCylDlg>(m, s, f, [](CSetRoughAreaCylDlg& d) { EXPECT_EQ(d.m_kind, 2); });
         }},
    };
}

TEST(ProcEdit, EditAreaOpensTheDialogOfTheProcessAndCopiesTheCornersBack) {
    for (const AreaVariant& v : AreaVariants()) {
        for (int move : {1, 0, -1}) {
            SCOPED_TRACE(std::string(v.what) + " move " + std::to_string(move));
            ProcWorld world;
            // The model has to be set up before EditArea, which picks the dialog and fills it from
            // these values.
            world.project.GetModel()->m_rotaryMode = v.rotaryModel;
            world.project.GetModel()->m_rotaryOffsets = CVector(0.0, 1.5, -2.5);
            std::unique_ptr<CCutProc> p = v.make();
            p->m_cylindrical = v.cylindrical;
            CGeometry side;
            CModelFrame frame;
            // The script must be queued before the edit starts, since EditArea does not return
            // until its dialog has ended.
            v.queue(move, &side, &frame);
            // An OK without a real change and a Cancel both give 0, so a caller cannot tell them
            // apart by the result.
            EXPECT_EQ(p->EditArea(4, &side, &frame), move == 1 ? 1 : 0);
            if (move == 1) {
                // The coordinates the script did not touch must come through as they were: x and y
                // of the first corner, y and z of the second.
                EXPECT_TRUE(p->m_corner1.IsEqual(CVector(1.0, 2.0, -5.0)));
                EXPECT_TRUE(p->m_corner2.IsEqual(CVector(20.0, 12.0, 0.0)));
                EXPECT_EQ(p->m_areaSet, 1);
                EXPECT_TRUE(p->GetToolPath()->IsEmpty());
            } else {
                // An exact comparison on purpose: after move 0 it shows that a difference within
                // the tolerance is dropped, not stored.
                EXPECT_EQ(p->m_corner1.z, -3.0);
                EXPECT_EQ(p->m_areaSet, 0);
                EXPECT_FALSE(p->GetToolPath()->IsEmpty());
            }
        }
    }
}

// The return value and the fate of the path are separate results: an edit can report 1 and still
// leave the path valid. The area-set flag stays 0 because no corner moved.
TEST(ProcEdit, SurfacingSetZ0AloneIsAChangeThatKeepsThePath) {
    ProcWorld world;
    auto p = MakeProc<CSurfProc>();
    QueueEndOk<CSetSurfAreaDlg>([](CSetSurfAreaDlg& d) { d.m_setZ0 = 0; });
    EXPECT_EQ(p->EditArea(1, nullptr, nullptr), 1);
    EXPECT_EQ(p->m_setZ0, 0);
    EXPECT_EQ(p->m_areaSet, 0);
    EXPECT_FALSE(p->GetToolPath()->IsEmpty());

    // Runs on the same process, whose path survived the first edit. Changing the area kind from 0
    // to 1 does discard it.
    QueueEndOk<CSetSurfAreaDlg>([](CSetSurfAreaDlg& d) { d.m_areaKind = 1; });
    EXPECT_EQ(p->EditArea(1, nullptr, nullptr), 1);
    EXPECT_EQ(p->m_areaKind, 1);
    EXPECT_TRUE(p->GetToolPath()->IsEmpty());
}

TEST(ProcEdit, RoughingFlagsComeBackAndEmptyThePath) {
    // Each case pairs the dialog member to set with the process member it must end up in, so a
    // mix-up between flags shows as a wrong value.
    struct FlagCase {
        const char* what;
        std::function<void(CSetRoughAreaDlg&)> edit;
        std::function<int(const CRoughProc&)> value;
    };
    const FlagCase cases[] = {
        {"partial", [](CSetRoughAreaDlg& d) { d.m_partial = 1; },
         [](const CRoughProc& p) { return p.m_partial; }},
        {"margin only", [](CSetRoughAreaDlg& d) { d.m_marginOnly = 1; },
         [](const CRoughProc& p) { return p.m_marginOnly; }},
        {"cut from top", [](CSetRoughAreaDlg& d) { d.m_cutFromTop = 1; },
         [](const CRoughProc& p) { return p.m_cutFromTop; }},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        auto p = MakeProc<CRoughProc>();
        // Flags set on the members: the dialog's own OK would read them back
        // from its check boxes.
        QueueEndOk<CSetRoughAreaDlg>(c.edit);
        // The corners stay as they were, so the 1 comes from the flag alone.
        EXPECT_EQ(p->EditArea(2, nullptr, nullptr), 1);
        EXPECT_EQ(c.value(*p), 1);
        EXPECT_EQ(p->m_areaSet, 0);
        EXPECT_TRUE(p->GetToolPath()->IsEmpty());
    }
}

TEST(ProcEdit, DrillingHolesAreComparedWithinTheToleranceAndAlwaysTaken) {
    struct HoleCase {
        const char* what;
        std::function<void(CHoleArray&)> edit;
        // Serves as the expected result of the edit and also tells whether the path must be gone
        // afterwards.
        int changed;
    };
    const HoleCase cases[] = {
        {"unchanged", [](CHoleArray&) {}, 0},
        {"moved within the tolerance", [](CHoleArray& h) { h[0].position.y += 0.00001; }, 0},
        {"moved", [](CHoleArray& h) { h[1].position.x += 0.1; }, 1},
        {"deeper", [](CHoleArray& h) { h[0].depth = 6.0; }, 1},
        {"one more",
         [](CHoleArray& h) {
             // With two holes already there, this gives three, so the lists differ in length.
             h.Add({CVector(9, 9, 0), 1.0});
         },
         1},
        {"one less", [](CHoleArray& h) { h.RemoveAt(0); }, 1},
    };
    for (const HoleCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        // A rotary model is what makes the dialog receive its rotary flag as 1.
        world.project.GetModel()->m_rotaryMode = 1;
        auto p = MakeProc<CDrillProc>();
        p->AddHole({CVector(1, 2, 0), 5.0});
        p->AddHole({CVector(3, 4, 0), 5.0});
        CHoleArray expected;
        // The list is changed behind the window's fields, which the
        // dialog's own tests drive: the dialog ends as OK without reading them.
        QueueEndOk<CSetDrillDlg>([&](CSetDrillDlg& d) {
            EXPECT_EQ(d.m_holes.GetSize(), 2);
            EXPECT_EQ(d.m_rotary, 1);
            EXPECT_EQ(d.m_indexAngle, 30.0);
            c.edit(d.m_holes);
            // Copied after the edit, so it holds exactly what the dialog leaves behind, tiny
            // shifts included.
            expected.Copy(d.m_holes);
        });
        EXPECT_EQ(p->EditArea(1, nullptr, nullptr), c.changed);
        // A fatal check, since the loop below would index past the end of the process's list if it
        // were shorter.
        ASSERT_EQ(p->m_holes.GetSize(), expected.GetSize());
        for (int i = 0; i < expected.GetSize(); ++i)
            EXPECT_EQ(p->m_holes[i].position.y, expected[i].position.y);  // taken as given
        // In the tolerance case the first hole now has y 2.00001 although the edit reported 0 and
        // the path stayed. Taking the list and reporting a change are decided separately.
        EXPECT_EQ(p->GetToolPath()->IsEmpty(), c.changed == 1);
    }
    // On Cancel the list is not taken over, and the one hole remains.
    ProcWorld world;
    auto p = MakeProc<CDrillProc>();
    p->AddHole({CVector(1, 2, 0), 5.0});
    QueueCancel();
    EXPECT_EQ(p->EditArea(1, nullptr, nullptr), 0);
    EXPECT_EQ(p->m_holes.GetSize(), 1);
}

TEST(ProcEdit, PathTypeChangesEmptyThePath) {
    struct PathCase {
        const char* what;
        std::function<void(CSetPathTypeDlg&)> edit;
        // Both the return value and, when it is 1, an emptied path.
        int expected;
    };
    const PathCase cases[] = {
        {"unchanged", [](CSetPathTypeDlg&) {}, 0},
        {"path type", [](CSetPathTypeDlg& d) { d.m_pathType = 32; }, 1},
        {"start corner", [](CSetPathTypeDlg& d) { d.m_startCorner = 3; }, 1},
        {"outline only", [](CSetPathTypeDlg& d) { d.m_outlineOnly = 1; }, 1},
        {"optimized pitch", [](CSetPathTypeDlg& d) { d.m_optimizedPitch = 1; }, 1},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        auto p = MakeProc<CFinishProc>();
        // Values set away from plain zero, so the checks in the script show that the dialog was
        // filled from the process.
        p->m_pathType = 31;
        p->m_cylindrical = 1;
        QueueEndOk<CSetPathTypeDlg>([&](CSetPathTypeDlg& d) {
            EXPECT_EQ(d.m_kind, 3);
            EXPECT_EQ(d.m_pathType, 31);
            EXPECT_EQ(d.m_cylindrical, 1);
            c.edit(d);
        });
        EXPECT_EQ(p->EditPathType(), c.expected);
        EXPECT_EQ(p->GetToolPath()->IsEmpty(), c.expected == 1);
    }
    ProcWorld world;
    // Surfacing takes path type and start corner only.
    auto s = MakeProc<CSurfProc>();
    // The dialog ends with OK and the flag set, yet the result is 0: surfacing does not count this
    // member as a change.
    QueueEndOk<CSetPathTypeDlg>([](CSetPathTypeDlg& d) { d.m_outlineOnly = 1; });
    EXPECT_EQ(s->EditPathType(), 0);
    QueueEndOk<CSetPathTypeDlg>([](CSetPathTypeDlg& d) { d.m_pathType = 3; });
    EXPECT_EQ(s->EditPathType(), 1);
    EXPECT_EQ(s->m_pathType, 3);
    QueueCancel();
    EXPECT_EQ(s->EditPathType(), 0);
    // Drilling has no path type: 1 without a dialog.
    CDrillProc drill;
    EXPECT_EQ(drill.EditPathType(), 1);
}

TEST(ProcEdit, CutSideOfFlatIndexedAndCylindricalProcesses) {
    ProcWorld world;
    auto p = MakeProc<CFinishProc>();
    // The starting side, so that choosing side 2 further down is a real change.
    p->m_cutSide = 1;
    QueueOk<CSetCutSideDlg>([](CSetCutSideDlg& d) {
        EXPECT_EQ(d.m_surfaceCount, 2);
        EXPECT_EQ(d.m_side, 1);
    });
    EXPECT_EQ(p->EditCutSide(2), 1);  // OK is a 1 even without a change
    EXPECT_FALSE(p->GetToolPath()->IsEmpty());
    QueueOk<CSetCutSideDlg>([](CSetCutSideDlg& d) { d.m_side = 2; });
    EXPECT_EQ(p->EditCutSide(2), 1);
    EXPECT_EQ(p->m_cutSide, 2);
    EXPECT_TRUE(p->GetToolPath()->IsEmpty());
    QueueCancel();
    EXPECT_EQ(p->EditCutSide(2), 0);

    // From here the same flat process opens the index dialog instead, because the model has become
    // rotary.
    world.project.GetModel()->m_rotaryMode = 1;
    // The side change above emptied the path, so it is filled again before checking which edits
    // keep it.
    GiveToolPath(*p->m_toolPath);
    QueueEndOk<CSetCutSideIndexDlg>([&](CSetCutSideIndexDlg& d) {
        EXPECT_EQ(d.m_indexAngle, 30.0);
        EXPECT_EQ(d.m_modelGeometry, world.project.GetModel()->GetGeometry());
        d.m_toolUpHeight = 5.0;
    });
    EXPECT_EQ(p->EditCutSide(2), 1);
    EXPECT_EQ(p->m_toolUpHeight, 5.0);
    EXPECT_FALSE(p->GetToolPath()->IsEmpty());  // the height alone keeps the path
    // Going from 30 to 90 degrees discards the path, unlike the height.
    QueueEndOk<CSetCutSideIndexDlg>([](CSetCutSideIndexDlg& d) { d.m_indexAngle = 90.0; });
    EXPECT_EQ(p->EditCutSide(2), 1);
    EXPECT_EQ(p->m_indexAngle, 90.0);
    EXPECT_TRUE(p->GetToolPath()->IsEmpty());

    p->m_cylindrical = 1;
    QueueEndOk<CSetCutSideIndexDlg>(nullptr);
    EXPECT_EQ(p->EditCutSide(2), 0);
    // The queued run was not used up, so it is removed here before it can be handed to a later
    // dialog.
    DefaultHeadlessBackend().ClearScripts();  // the cylindrical process opened nothing
}

TEST(ProcEdit, CutParamChangesOfDepthPitchAndMarginEmptyThePath) {
    struct ParamCase {
        const char* what;
        std::function<void(tagCUTPARAM&)> edit;
        // Kept apart from the next field because speeds, spindle and stay are stored as changes
        // without touching the path, while cutting-in, interval and margin also discard it.
        int changed;
        int pathKept;
    };
    const ParamCase cases[] = {
        {"unchanged", [](tagCUTPARAM&) {}, 0, 1},
        {"within the tolerance", [](tagCUTPARAM& c) { c.xySpeed += 0.00001; }, 0, 1},
        {"XY speed", [](tagCUTPARAM& c) { c.xySpeed = 30.0; }, 1, 1},
        {"Z speed", [](tagCUTPARAM& c) { c.zSpeed = 3.0; }, 1, 1},
        {"spindle by one", [](tagCUTPARAM& c) { c.spindle += 1; }, 1, 1},
        {"stay", [](tagCUTPARAM& c) { c.stay = 1.0; }, 1, 1},
        {"cutting-in", [](tagCUTPARAM& c) { c.cutIn = 0.5; }, 1, 0},
        {"interval", [](tagCUTPARAM& c) { c.interval = 0.7; }, 1, 0},
        {"margin", [](tagCUTPARAM& c) { c.margin = 0.3; }, 1, 0},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        auto p = MakeProc<CRoughProc>();
        p->m_toolName = "6mm Ball";
        p->m_pathType = 11;
        // Of these, the checks below rely on the cutting-in of 1.0 and the spindle of 6000.
        p->m_cutParam = tagCUTPARAM{20.0, 5.0, 1.0, 2.0, 6000, 0.2, 0.0};
        tagCUTPARAM expected = p->m_cutParam;
        // The same edit is applied to this copy and later to the dialog's block, so the expected
        // values need no second table.
        c.edit(expected);
        QueueEndOk<CSetCutParamDlg>([&](CSetCutParamDlg& d) {
            EXPECT_EQ(d.m_kind, 2);
            EXPECT_EQ(d.m_materialName, "Wax");
            EXPECT_EQ(d.m_toolName, "6mm Ball");
            EXPECT_EQ(d.m_pathType, 11);
            EXPECT_EQ(d.m_cutParam.spindle, 6000);
            c.edit(d.m_cutParam);
        });
        EXPECT_EQ(p->EditCutParam("Wax"), c.changed);
        if (c.changed) {
            EXPECT_EQ(p->m_cutParam.spindle, expected.spindle);
        }
        // Reads 0.5 in the cutting-in case and 1.0 in the others, so an edit of another value must
        // not disturb it.
        EXPECT_EQ(p->m_cutParam.cutIn, c.changed ? expected.cutIn : 1.0);
        EXPECT_EQ(p->GetToolPath()->IsEmpty(), c.pathKept == 0);
    }
    ProcWorld world;
    auto p = MakeProc<CRoughProc>();
    QueueCancel();
    EXPECT_EQ(p->EditCutParam("Wax"), 0);
}

// Starts each test with a roughing process on the 3 mm tool. The 10 mm ball is in the library but
// gets no cutting parameters, which one of the tests depends on.
class EditToolTest : public ::testing::Test {
protected:
    EditToolTest() {
        world.AddTool(3503, "3mm Square", TOOL_SQUARE, 3.0);
        world.AddTool(3610, "6mm Ball", TOOL_BALL, 6.0);
        world.AddTool(3620, "10mm Ball", TOOL_BALL, 10.0);
        world.AddCutParam("Wax", "3mm Square", 1.0);
        world.AddCutParam("Wax", "6mm Ball", 2.0);
        proc = MakeProc<CRoughProc>();
        proc->m_toolId = 3503;
        proc->m_toolName = "3mm Square";
        // The process keeps its own copy of the tool record, so its diameter can be compared
        // before and after an edit.
        proc->m_toolRecord->CopyFrom(*world.info.FindTool("3mm Square"));
        proc->m_cutParam = tagCUTPARAM{20.0, 5.0, 1.0, 2.0, 6000, 0.2, 0.0};
    }

    // Declared before the process so that it is destroyed after it; members go in reverse order.
    ProcWorld world;
    std::unique_ptr<CRoughProc> proc;
};

TEST_F(EditToolTest, ANewToolBringsItsRecordConditionAndDepth) {
    RecordingMessageSink sink;
    // The form's bottom at 4 less the new 6 mm tool gives -2, above the end
    // height -3: the end height is lifted to it.
    auto frameGeometry = BoxGeometry(CVector(0, 0, 4.0), CVector(10, 10, 20));
    QueueEndOk<CSetToolDlg>([](CSetToolDlg& d) {
        EXPECT_EQ(d.m_kind, 2);
        EXPECT_EQ(d.m_materialName, "Wax");
        EXPECT_EQ(d.m_toolName, "3mm Square");
        // Enabled here with four surfaces; the next test passes two and expects 0.
        EXPECT_EQ(d.m_runoutEnable, 1);
        d.m_toolName = "6mm Ball";
    });
    EXPECT_EQ(proc->EditTool("Wax", 4, frameGeometry.get()), 1);
    EXPECT_EQ(proc->m_toolId, 3610);
    EXPECT_EQ(proc->m_toolName, "6mm Ball");
    // The record has to follow the name and id, replacing the 3 mm copy from the fixture.
    EXPECT_EQ(proc->m_toolRecord->m_diameter, 6.0);
    EXPECT_EQ(proc->m_cutParam.cutIn, 2.0 + 1);  // the ROUGH block of the new tool
    EXPECT_EQ(proc->m_corner1.z, 4.0 - 6.0);
    EXPECT_TRUE(proc->GetToolPath()->IsEmpty());
    EXPECT_EQ(sink.Ids(), std::vector<unsigned>{3029});
}

TEST_F(EditToolTest, RunoutAloneAndNoChange) {
    QueueEndOk<CSetToolDlg>([](CSetToolDlg& d) {
        EXPECT_EQ(d.m_runoutEnable, 0);  // two surfaces
        // The tool name is left alone, so the result of 1 and the emptied path come from the
        // runout by itself.
        d.m_runoutOffset = 0.02;
    });
    EXPECT_EQ(proc->EditTool("Wax", 2, nullptr), 1);
    EXPECT_EQ(proc->m_runout, 0.02);
    EXPECT_EQ(proc->m_toolName, "3mm Square");
    EXPECT_TRUE(proc->GetToolPath()->IsEmpty());

    GiveToolPath(*proc->m_toolPath);
    // Starts from the 0.02 stored by the first edit and ends at 0.02001, which is within the
    // tolerance.
    QueueEndOk<CSetToolDlg>([](CSetToolDlg& d) { d.m_runoutOffset += 0.00001; });
    EXPECT_EQ(proc->EditTool("Wax", 2, nullptr), 0);
    QueueCancel();
    EXPECT_EQ(proc->EditTool("Wax", 2, nullptr), 0);
    EXPECT_FALSE(proc->GetToolPath()->IsEmpty());
}

TEST_F(EditToolTest, AToolMissingFromTheLibraryOrWithoutParametersCancelsTheEdit) {
    // The first name is not in the library at all, the second is there without parameters for Wax.
    // Both rounds share one process, which works because a refused edit changes nothing.
    for (const char* name : {"Vanished", "10mm Ball"}) {
        SCOPED_TRACE(name);
        RecordingMessageSink sink;
        QueueEndOk<CSetToolDlg>([name](CSetToolDlg& d) {
            d.m_toolName = name;
            // A valid runout change goes along with the unusable tool, to show that the edit is
            // dropped as a whole and not just its tool part.
            d.m_runoutOffset = 0.5;
        });
        EXPECT_EQ(proc->EditTool("Wax", 4, nullptr), 0);
        EXPECT_EQ(proc->m_toolId, 3503);
        EXPECT_EQ(proc->m_toolName, "3mm Square");
        EXPECT_EQ(proc->m_toolRecord->m_diameter, 3.0);
        EXPECT_EQ(proc->m_cutParam.cutIn, 1.0);
        EXPECT_EQ(proc->m_runout, 0.0);
        EXPECT_FALSE(proc->GetToolPath()->IsEmpty());
        // The refusal raises no message, so the return value of 0 is the sign of it seen here.
        EXPECT_EQ(sink.Count(), 0u);
    }
}

}  // namespace
