// The output progress dialog in a real wx window: the list and the message
// area are filled, Continue clicks waiting in the queue answer the stops
// and only OK ends the final wait.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/core/AppContext.h"
#include "output/CutProgDlg.h"
#include "wx_environment.h"

namespace {

wxWindow* Child(CWnd& dialog, int id) {
    return static_cast<wxWindow*>(dialog.GetNativeHandle())->FindWindow(id);
}

void QueueClick(CWnd& dialog, int id) {
    auto* click = new wxCommandEvent(wxEVT_BUTTON, id);
    click->SetEventObject(Child(dialog, id));
    wxQueueEvent(Child(dialog, id), click);
}

CutProgItem Item(const char* name, int surface, const char* tool) {
    CutProgItem item;
    item.name = name;
    item.surface = surface;
    item.toolName = tool;
    item.hasTool = 1;
    item.tool.name = tool;
    item.tool.type = 2;
    item.tool.material = 1;
    item.tool.diameter = 3.0;
    return item;
}

TEST(CutProgDlgWindow, StopsAreAnsweredThroughTheWindow) {
    REQUIRE_WX();
    CAppContext context;
    context.Settings().Beep = 0;
    CAppContextScope scope(context);

    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Output in progress", window->GetTitle());
    dlg.SetProcesses({Item("Roughing", 1, "Flat 6"), Item("Finishing", 1, "Ball 3")});

    QueueClick(dlg, IDOK);
    ASSERT_EQ(1, dlg.WaitForStart());
    auto* list = dynamic_cast<wxListBox*>(Child(dlg, IDC_CUTPROG_LIST));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3u, list->GetCount());
    EXPECT_EQ("Change Tool", list->GetString(1).ToStdString());

    ASSERT_EQ(1, dlg.BeginProcess(0));
    EXPECT_FALSE(Child(dlg, IDOK)->IsEnabled());
    EXPECT_FALSE(Child(dlg, IDCANCEL)->IsEnabled());
    QueueClick(dlg, IDOK);
    ASSERT_EQ(1, dlg.BeginProcess(1));
    EXPECT_EQ(CUTSTATE_CUTTING, dlg.GetState());

    QueueClick(dlg, IDOK);
    dlg.WaitForEnd();
    EXPECT_EQ("OK", static_cast<wxButton*>(Child(dlg, IDOK))->GetLabel().ToStdString());
    EXPECT_FALSE(Child(dlg, IDCANCEL)->IsEnabled());
    dlg.Destroy();
}

}  // namespace
