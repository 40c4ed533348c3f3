// The New Process wizard of a project in real wx windows, end to end: a
// hemisphere imported from an STL file, the wizard walked through its
// buttons to a finishing process with scan lines, a ball tool and "Right
// Now"; the part then holds the process and its tool path.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "ui/UiDefs.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/NewProcIds.h"
#include "libraries/CutParamLib.h"
#include "libraries/ToolLib.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/Hemisphere.h"
#include "project/Model.h"
#include "project/ModelFrame.h"
#include "project/ProjectTestSupport.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

using namespace wxtest;

// Repaints the window before the picture is taken. Layout and Refresh only request the work; the
// ten rounds of Yield let the queued paint events run, and the sleeps give the display about 300
// ms in total to catch up.
std::string Shot(wxWindow* window, const std::string& name) {
    window->Layout();
    window->Refresh();
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(false);
        wxMilliSleep(30);
    }
    return SaveScreenshot(window, name);
}

TEST(NewProcessWx, FinishingOverAnImportedHemisphereGetsItsPathRightNow) {
    REQUIRE_WX();
    ProcWorld world;
    TempDir dir;
    world.context.Settings().TempFolder = dir.Path();
    world.AddTool(31, "Ball 6", TOOL_BALL, 6.0);
    CCutParamLib* record = world.AddCutParam("Wax", "Ball 6", 1.0);
    // AddCutParam fills only cut-in and interval. Every condition gets speeds and a spindle value
    // here, so it does not matter which one the wizard takes.
    for (tagCUTPARAM& p : record->m_params) {
        p.xySpeed = 20.0;
        p.zSpeed = 5.0;
        p.spindle = 6000;
    }
    RecordingMessageSink sink;
    ASSERT_EQ(1,
              world.project.ImportModel(dir.Write("dome.stl", StlText(HemisphereFacets(10.0, 6.0))).c_str()));
    CModel& model = *world.project.GetModel();
    // Has to equal the material of the cutting record added above. It can be set only now, since
    // the model is fetched after the import.
    model.m_materialName = "Wax";
    CDivPart& part = *model.GetPart(0);

    std::string areaShot;
    std::vector<std::string> titles;
    wxTimer watchdog;
    // NewProcess blocks until the wizard closes, so a stuck wizard would hang the whole run. After
    // 20 seconds this records a failure and cancels the open dialog, which lets the call return.
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        ADD_FAILURE() << "the wizard did not end";
        if (wxDialog* d = ModalDialog())
            d->EndModal(wxID_CANCEL);
    });
    watchdog.StartOnce(20000);
    // Queued before NewProcess is called, because the clicks can run only inside the wizard's own
    // modal event loop. The locals captured by reference outlive that call.
    wxTheApp->CallAfter([&] {
        wxDialog* wizard = ModalDialog();
        ASSERT_NE(nullptr, wizard);
        titles.push_back(wizard->GetTitle().ToStdString());
        ClickRadio(Shown(wizard, IDC_NEWPROC_FINISHING));
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the cutting side
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the tool
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the area
        // A failed ASSERT leaves only this lambda, not the test. The wizard then stays open until
        // the watchdog cancels it.
        ASSERT_NE(nullptr, Shown(wizard, IDC_CUT_AREA_ALL));
        EXPECT_TRUE(static_cast<wxRadioButton*>(Shown(wizard, IDC_CUT_AREA_ALL))->GetValue());
        areaShot = Shot(wizard, "new_process_finishing_area_page");
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the path type: scan lines
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the cutting parameters
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the name
        ClickRadio(Shown(wizard, IDC_NEWPROC_RIGHT_NOW));
        Shot(wizard, "new_process_name_page_right_now");
        ClickButton(wizard->FindWindow(ID_WIZFINISH));
    });
    ASSERT_EQ(1, world.project.NewProcess());
    watchdog.Stop();

    ASSERT_EQ(1, part.GetProcesses()->GetSize());
    const CCutProc& proc = *part.GetProcesses()->GetAt(0);
    EXPECT_EQ(PROC_FINISHING, proc.m_kind);
    // The steps above click no tool, so the page must have offered the one tool this test added.
    EXPECT_EQ("Ball 6", proc.m_toolName);
    EXPECT_EQ(1, proc.m_pathType);
    const CModelFrame* form = part.GetFrame(1);
    ASSERT_NE(nullptr, form);
    // The frame's origin lies at the top and its size reaches downwards in z. With an origin z of
    // 0 and a height of 10, the first corner is at z -10 and the second at z 0, at the opposite
    // end in x and y.
    EXPECT_TRUE(proc.m_corner1.IsEqual(
        CVector(form->m_origin.x, form->m_origin.y, form->m_origin.z - form->m_size.z)));
    EXPECT_TRUE(proc.m_corner2.IsEqual(
        CVector(form->m_origin.x + form->m_size.x, form->m_origin.y + form->m_size.y, form->m_origin.z)));
    EXPECT_FALSE(proc.GetToolPath()->IsEmpty());
    // Comparing the whole list also fails when the queued steps never reached the wizard.
    EXPECT_EQ(std::vector<std::string>{"New Process Creation"}, titles);
    EXPECT_FALSE(areaShot.empty());
    // The sink was in place before the import, so this covers the import, the wizard and the path
    // calculation.
    EXPECT_TRUE(sink.Messages().empty());
}

}  // namespace
