// New indexed processes on the rotary axis through the wizard's own pages,
// as a user walks them: the index angle and height, the tool, the area or
// the holes, and the process the part builds from them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "geometry/Box.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "platform/NumText.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/Model.h"
#include "project/ModelFrame.h"
#include "project/ProjectTestSupport.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// A 40 x 30 x 10 box on the rotary axis, the material "Chemical wood" with
// parameters for a square end mill and a drill.
class IndexedWizard : public ::testing::Test {
protected:
    // The rotary unit is added before the import so that the part comes out in rotary mode, which
    // the last line confirms. The tool and material names must match those of the cutting
    // parameters letter for letter, as they are linked by name. A failed ASSERT here keeps the
    // test body from running with a null part.
    void SetUp() override {
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        world.AddTool(13, "Drill 3", TOOL_DRILL, 3.0);
        world.AddCutParam("Chemical wood", "Square 6");
        world.AddCutParam("Chemical wood", "Drill 3");
        world.AddRotary(0.0, 1);
        RecordingMessageSink quiet;
        ASSERT_EQ(1, world.project.ImportModel(dir.Write("box.stl", BoxStl(40, 30, 10)).c_str()));
        world.project.GetModel()->m_materialName = "Chemical wood";
        part = world.project.GetModel()->GetPart(0);
        ASSERT_EQ(1, part->m_rotaryMode);
    }
    // The backend is shared by the tests of the process, so a script that was never played would
    // otherwise run in the next sheet that opens.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // The host is looked up anew on each use, because every step of the wizard makes another page
    // the active one.
    static CHeadlessHost& Page(CPropertySheet& s) { return *HeadlessHostOf(*s.GetActivePage()); }
    static unsigned Active(CPropertySheet& s) { return s.GetActivePage()->GetDialogTemplateId(); }
    // A failed ASSERT leaves only this helper, not its caller. That is why the walk checks the
    // active page again after moving on.
    static void Next(CPropertySheet& s) { ASSERT_EQ(1, ClickSheetButton(s, ID_WIZNEXT)); }

    // Walks the wizard: indexed work of the kind at 30 degrees, 2.5 mm above
    // the largest radius; area does what the area or holes page needs.
    int Walk(int kind, std::function<void(CNewProcSheet&)> area) {
        // The script has to be queued before NewProcess opens the sheet, since the sheet is played
        // to its end inside that call.
        DefaultHeadlessBackend().QueueSheetScript([&, kind, area](CPropertySheet& s) {
            auto& wizard = dynamic_cast<CNewProcSheet&>(s);
            Page(s).Click(IDC_NEWPROC_INDEXED);
            // The button is found by arithmetic, so the ids of the kind buttons have to stay
            // consecutive and in the order of the PROC_ values, which start at 1.
            Page(s).Click(IDC_NEWPROC_SURFACING + kind - 1);
            Next(s);
            ASSERT_EQ(IDD_NEWPROC_CUT_SIDE_INDEX, Active(s));
            Page(s).Type(1704, "30");
            const double radius = MaxRadiusAboutX(*part->GetPartModelGeometry());
            // The field takes the height from the axis, while the process stores the clearance
            // above the largest radius. With a radius of 15.8114 the text is 18.31, which gives
            // back 2.4986; the check on the stored height allows for this.
            Page(s).Type(1745, FormatC("%.2f", radius + 2.5));
            Next(s);
            ASSERT_EQ(IDD_NEWPROC_TOOL, Active(s));
            Next(s);
            area(wizard);
            // The kinds have different numbers of pages, so the walk goes on until the last one.
            // The comparison stops it when a page refuses to let go, which would otherwise loop
            // for ever.
            while (Active(s) != IDD_NEWPROC_MAKE_PATH) {
                const unsigned before = Active(s);
                Next(s);
                ASSERT_NE(before, Active(s)) << "the wizard stayed on page " << before;
            }
            ASSERT_EQ(1, ClickSheetButton(s, ID_WIZFINISH));
        });
        RecordingMessageSink sink;
        const int made = part->NewProcess("Chemical wood");
        EXPECT_EQ(0u, sink.Count());
        return made;
    }

    ProcWorld world;
    TempDir dir;
    CDivPart* part = nullptr;
};

TEST_F(IndexedWizard, EachKindTakesTheAngleTheClearanceAndItsArea) {
    const struct {
        const char* what;
        int kind;
    } cases[] = {{"surfacing", PROC_SURFACING},
                 {"roughing", PROC_ROUGHING},
                 {"finishing", PROC_FINISHING},
                 {"drilling", PROC_DRILLING}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The processes of earlier kinds stay in the part, so the count before the walk is also
        // the index of the new process.
        const int before = part->GetProcesses()->GetSize();
        CVector corner1, corner2;
        ASSERT_EQ(1, Walk(c.kind, [&](CNewProcSheet& wizard) {
                      if (c.kind == PROC_SURFACING) {
                          ASSERT_EQ(IDD_NEWPROC_SURF_INDEX, Active(wizard));
                          // The corners are copied while the wizard is open, before the fields
                          // round them. They can therefore be compared exactly further down,
                          // unlike the corners of the finished process.
                          corner1 = wizard.m_surfIndexPage.m_corner1;
                          corner2 = wizard.m_surfIndexPage.m_corner2;
                      } else if (c.kind == PROC_DRILLING) {
                          ASSERT_EQ(IDD_NEWPROC_DRILL, Active(wizard));
                          CHeadlessHost& page = Page(wizard);
                          page.Click(1621);  // New
                          page.Type(1616, "5");
                          page.Type(1617, "6");
                          page.Type(1215, "4");
                          // The second hole gets no Y value. It is expected at Y 0 and not at the
                          // 6 of the first hole, so a new hole must not inherit the previous
                          // fields.
                          page.Click(1621);
                          page.Type(1616, "15");
                          page.Type(1215, "2.5");
                      }
                  }));
        ASSERT_EQ(before + 1, part->GetProcesses()->GetSize());
        const CCutProc& proc = *part->GetProcesses()->GetAt(before);
        EXPECT_EQ(c.kind, proc.m_kind);
        EXPECT_EQ(0, proc.m_cylindrical);
        EXPECT_EQ(30.0, proc.m_indexAngle);
        EXPECT_NEAR(2.5, proc.m_toolUpHeight, 0.0051);  // typed with 2 decimals
        if (const auto* surf = dynamic_cast<const CSurfProc*>(&proc)) {
            // The whole rotary form at the top of the part turned by 30 degrees.
            TBox<double> turned;
            // The surfacing height is the top of the turned part, not its largest radius. A 30 by
            // 10 section centred on the axis reaches 15 * sin 30 + 5 * cos 30 = 11.83 at 30
            // degrees, against a radius of 15.81.
            RotatedExtents(turned, *part->GetPartModelGeometry(), 30.0);
            tagRECT2D rect;
            part->GetCylFrame()->GetCylRectAt(turned.max.z, rect);
            EXPECT_EQ(turned.max.z, corner1.z);
            EXPECT_EQ(turned.max.z, corner2.z);
            // As the fields show them, with 2 decimals.
            const double shown = 0.0051;
            const CVector expected[2] = {CVector(rect.x0, rect.y0, turned.max.z),
                                         CVector(rect.x1, rect.y1, turned.max.z)};
            const CVector* got[2] = {&proc.m_corner1, &proc.m_corner2};
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(expected[i].x, got[i]->x, shown);
                EXPECT_NEAR(expected[i].y, got[i]->y, shown);
                EXPECT_NEAR(expected[i].z, got[i]->z, shown);
            }
            // Area kind 0 is the whole form: the page was left as it opened, so its default must
            // already cover the form and count as a set area.
            EXPECT_EQ(0, surf->m_areaKind);
            EXPECT_EQ(1, surf->m_setZ0);
            EXPECT_EQ(1, proc.m_areaSet);
        }
        if (const auto* drill = dynamic_cast<const CDrillProc*>(&proc)) {
            ASSERT_EQ(2, drill->m_holes.GetSize());
            EXPECT_TRUE(drill->m_holes[0].position.IsEqual(CVector(5, 6, 0)));
            EXPECT_EQ(4.0, drill->m_holes[0].depth);
            EXPECT_TRUE(drill->m_holes[1].position.IsEqual(CVector(15, 0, 0)));
            EXPECT_EQ(2.5, drill->m_holes[1].depth);
        }
    }
}

}  // namespace
