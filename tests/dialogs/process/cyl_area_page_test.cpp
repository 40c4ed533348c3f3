// The cylindrical area pages of the new-process wizard: the full area of a
// new page, Back without checks, Next with them, and a part without a
// rotary form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeProcessPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/CylAreaForm.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/GeoPolyMesh.h"
#include "support/RecordingMessageSink.h"

namespace {

// Vertices whose largest distance from the X axis is r (3-4-5 sides).
std::unique_ptr<CGeometry> ModelOfRadius(double x0, double x1, double r) {
    // The 3-4-5 triangle gives exact distances: for r = 25, y is 15 and z is 20, and the root of
    // 225 + 400 is 25. The corners lie in four different quadrants and alternate between x0 and
    // x1, so the box spans the whole length.
    auto g = std::make_unique<CGeometry>();
    auto m = std::make_unique<CGeoPolyMesh>();
    const double y = r * 3.0 / 5.0, z = r * 4.0 / 5.0;
    for (const CVector& p : {CVector(x0, -y, -z), CVector(x1, y, z), CVector(x0, y, -z), CVector(x1, -y, z)})
        m->vertices.Add(p);
    // The unique_ptr gives up the mesh here; from now on it belongs to the geometry.
    g->Add(m.release());
    // Comes after Add so that the box takes in the new vertices.
    g->UpdateBox();
    return g;
}

// A test first describes the workpiece with Part, then RunToArea walks a new wizard to the area
// page and runs the test's checks there. The checks belong in that script, since the sheet is gone
// once RunToArea returns.
class CylAreaPages : public ::testing::Test {
protected:
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // A rotary part whose form spans x0..x1 (grown by g for surfacing)
    // around a model of radius r.
    void Part(double x0, double x1, double r, double g = 0.0) {
        // Frees the model of an earlier call. The part holds a plain pointer to it, so
        // partGeometry must be set again below before anything uses the part.
        model = ModelOfRadius(x0, x1, r);
        part.rotary = 1;
        part.partGeometry = model.get();
        part.formRects[PROC_FORM_ROTARY] = tagRECT2D(x0, -r, x1, r);
        // Grows the rectangle by g on all four sides; with g = 0 it equals the form's own
        // rectangle.
        part.slopeRects[PROC_FORM_ROTARY] = tagRECT2D(x0 - g, -r - g, x1 + g, r + g);
    }

    // Runs the wizard up to the area page of the kind; then the script.
    int RunToArea(int kindRadio, std::function<void(CNewProcSheet&, CHeadlessHost&)> script) {
        CNewProcSheet sheet(&part);
        // Both the part and the sheet carry a rotary flag, and the cylindrical pages are reached
        // with both set.
        sheet.m_rotary = 1;
        // Capturing by reference works because DoModal runs the script before this function
        // returns.
        DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
            auto& wizard = dynamic_cast<CNewProcSheet&>(s);
            HeadlessHostOf(*s.GetActivePage())->Click(kindRadio);
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(IDD_NEWPROC_TOOL, s.GetActivePage()->GetDialogTemplateId());
            // Written straight into the page's member instead of picked in its list; the following
            // Next then leads on to the area page.
            wizard.m_toolPage.m_toolName = "Square 6";
            ClickSheetButton(s, ID_WIZNEXT);
            script(wizard, *HeadlessHostOf(*s.GetActivePage()));
        });
        return sheet.DoModal();
    }

    LibraryWorld world;
    FakeProcessPart part;
    // The part points into this model without owning it, so it has to stay alive while a wizard
    // runs.
    std::unique_ptr<CGeometry> model;
    RecordingMessageSink sink;
};

// The template id tells the pages apart without needing the page objects themselves.
unsigned Active(CPropertySheet& s) {
    return s.GetActivePage()->GetDialogTemplateId();
}

// Walks the three kinds of work through a fresh page: first the values and locks of the full area,
// then the unlocking by the partial choice, then Next with the values untouched.
TEST_F(CylAreaPages, ANewPageShowsTheFullAreaOfTheFormReadOnly) {
    // The order must match the columns of shown below, as one index runs over both.
    const int ids[6] = {IDC_CYL_X_LEFT,      IDC_CYL_X_RIGHT,      IDC_CYL_START_ANGLE,
                        IDC_CYL_END_ANGLE,   IDC_CYL_START_HEIGHT, IDC_CYL_END_HEIGHT};
    const struct {
        const char* what;
        int radio;
        unsigned page;
        double x0, x1, r, grow;
        std::vector<std::string> shown;  // X left, X right, [angles,] start and end height
    } cases[] = {
        {"roughing 10..110", IDC_NEWPROC_ROUGHING, IDD_NEWPROC_ROUGH_AREA_CYL, 10, 110, 25, 0,
         {"10", "110", "0", "360", "25", "0"}},
        {"finishing 10..110", IDC_NEWPROC_FINISHING, IDD_NEWPROC_FINISH_AREA_CYL, 10, 110, 25, 0,
         {"10", "110", "0", "360", "25", "0"}},
        {"roughing -50..50", IDC_NEWPROC_ROUGHING, IDD_NEWPROC_ROUGH_AREA_CYL, -50, 50, 40, 0,
         {"-50", "50", "0", "360", "40", "0"}},
        {"finishing -50..50", IDC_NEWPROC_FINISHING, IDD_NEWPROC_FINISH_AREA_CYL, -50, 50, 40, 0,
         {"-50", "50", "0", "360", "40", "0"}},
        // Surfacing: the form grown by its slope, both heights at the radius.
        {"surfacing 0..100", IDC_NEWPROC_SURFACING, IDD_NEWPROC_SURF_CYL, 0, 100, 30, 20,
         {"-20", "120", "", "", "30", "30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the part for each case. For surfacing, 0..100 grown by 20 gives X -20 and 120,
        // while the heights stay at the model's radius of 30 and don't become 50.
        Part(c.x0, c.x1, c.r, c.grow);
        RunToArea(c.radio, [&](CNewProcSheet& s, CHeadlessHost& page) {
            ASSERT_EQ(c.page, Active(s));
            for (int i = 0; i < 6; ++i) {
                // An entry without text stands for a control the page doesn't have at all, as with
                // the angles in surfacing.
                if (c.shown[i].empty()) {
                    EXPECT_EQ(0, page.HasControl(ids[i]));
                    continue;
                }
                EXPECT_EQ(c.shown[i], page.GetText(ids[i])) << ids[i];
                // The two heights of the surfacing page can be edited even with the full area; the
                // other fields shown are locked until a partial area is chosen.
                const int surfHeight = c.page == IDD_NEWPROC_SURF_CYL && i >= 4;
                EXPECT_EQ(surfHeight ? 0 : 1, page.IsReadOnly(ids[i])) << ids[i];
            }
            EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));
            EXPECT_EQ(0, page.IsControlVisible(IDC_AREA_TOOL_EDIT));
            // Partial (specified) opens the fields; the page stays in pan.
            page.Click(c.page == IDD_NEWPROC_SURF_CYL ? int{IDC_SURF_AREA_SPECIFIED} : int{IDC_CYL_PARTIAL});
            EXPECT_EQ(0, page.IsReadOnly(IDC_CYL_X_LEFT));
            EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));
            // The full area's own values pass the check, so its edges count as allowed.
            ClickSheetButton(s, ID_WIZNEXT);
            EXPECT_EQ(IDD_NEWPROC_PATH_TYPE, Active(s));
            s.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(0u, sink.Count());
    }
}

// Leaves the page by Back and returns before it enters a bad value, so one run covers both the
// kept choice and the refusal.
TEST_F(CylAreaPages, BackGoesToTheToolPageAndNextStaysOnABadField) {
    Part(-50, 50, 40);
    RunToArea(IDC_NEWPROC_ROUGHING, [&](CNewProcSheet& s, CHeadlessHost& page) {
        page.Click(IDC_CYL_PARTIAL);
        ClickSheetButton(s, ID_WIZBACK);
        EXPECT_EQ(IDD_NEWPROC_TOOL, Active(s));
        ClickSheetButton(s, ID_WIZNEXT);
        // Looks the host up again after the page change and doesn't rely on the one passed in.
        CHeadlessHost& again = *HeadlessHostOf(*s.GetActivePage());
        EXPECT_EQ(0, again.IsReadOnly(IDC_CYL_X_RIGHT));  // the page kept its kind
        // The form ends at 50, so 60 is too far right.
        again.Type(IDC_CYL_X_RIGHT, "60");
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(IDD_NEWPROC_ROUGH_AREA_CYL, Active(s));
        // Exactly one message, the one from Next: going Back earlier raised none.
        ASSERT_EQ(1u, sink.Count());
        EXPECT_EQ("Please enter a number between -50.00 and 50.00.", sink.Messages()[0].request.text);
        EXPECT_EQ(IDC_CYL_X_RIGHT, again.GetFocus());
        s.EndDialog(IDCANCEL);
    });
}

// Each kind still reaches its area page, but Next must not leave it.
TEST_F(CylAreaPages, APartWithoutARotaryFormCannotGoOn) {
    Part(-50, 50, 40);
    // Both sets of rectangles go, because surfacing takes its X range from the grown one. The
    // model itself stays.
    part.formRects.clear();
    part.slopeRects.clear();
    for (int radio : {IDC_NEWPROC_SURFACING, IDC_NEWPROC_ROUGHING, IDC_NEWPROC_FINISHING}) {
        SCOPED_TRACE(radio);
        // A sink of its own for each round, so that the ids of the round before don't count.
        RecordingMessageSink messages;
        RunToArea(radio, [&](CNewProcSheet& s, CHeadlessHost&) {
            // Remembers the page reached, so the same check serves three different templates.
            const unsigned page = Active(s);
            ClickSheetButton(s, ID_WIZNEXT);
            EXPECT_EQ(page, Active(s));
            s.EndDialog(IDCANCEL);
        });
        // One message for the whole visit, although the page was both opened and asked to go on.
        EXPECT_EQ(std::vector<unsigned>{IDS_NO_ROTARY_FORM}, messages.Ids());
    }
}

}  // namespace
