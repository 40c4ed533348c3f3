// The library dialogs in real windows made from their templates (run under
// xvfb-run): the wx controls reach the same logic as the headless host.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "../LibraryFixture.h"
#include "core/AppContext.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "dialogs/setup/RegMaterialDlg.h"
#include "dialogs/setup/RegToolDlg.h"
#include "dialogs/setup/SelMachineDlg.h"
#include "dialogs/setup/SetMagazineDlg.h"
#include "app/wx/WxDrawnList.h"
#include "app/wx/WxResources.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

// Null when the dialog has no window or when no child has the id. The wx search also goes down
// into nested children.
wxWindow* Child(CDialog& dialog, int id) {
    auto* window = static_cast<wxWindow*>(dialog.GetNativeHandle());
    return window ? window->FindWindow(id) : nullptr;
}

// The dynamic_cast makes a control of the wrong class come back as null, just like a missing one.
// The failure is recorded with the id but does not stop the caller, so tests that go on using the
// pointer assert it themselves.
template <typename T>
T* Control(CDialog& dialog, int id) {
    auto* control = dynamic_cast<T*>(Child(dialog, id));
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// ProcessEvent runs the handlers before it returns, so a test can check their effects on the next
// line. Nothing waits in the event queue.
void Send(wxWindow* window, wxEvent& event) {
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// The user picks entry index of a choice.
void Choose(wxChoice* choice, int index) {
    // SetSelection changes the control without sending an event, so the event is built by hand.
    // The selection is set first so that a handler reading the control finds the new entry, the
    // same index the event carries.
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    Send(choice, event);
}

// Saves what the dialog shows once the display has mapped and painted it
// (a window that is not up yet would show what lay there before). Each case
// runs in a process of its own under ctest: a second modal dialog in one
// process does not reach the virtual screen's pixels.
void Screenshot(CDialog& dialog, const std::string& name) {
    auto* window = static_cast<wxWindow*>(dialog.GetNativeHandle());
    // Waits at least 25 x 20 ms, half a second, and handles pending events in each round so that
    // the window can paint. With true, Yield returns quietly instead of asserting when another
    // yield is already in progress.
    for (int i = 0; i < 25; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    EXPECT_TRUE(window->IsShownOnScreen());
    EXPECT_FALSE(SaveScreenshot(window, name).empty());
}

// Does not look at whether the button is enabled, so a test that cares must check that itself.
// When the handler opens a modal dialog, this call returns only after that dialog has closed, so
// anything to be done inside it must be queued beforehand.
void ClickButton(wxWindow* button) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    Send(button, down);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    Send(button, click);
}

// The list as shown: each entry's mark (built-in 300, user 298) drawn at the
// entry's left edge with its white see-through, the text beside it. The
// picture's pixels that are not white must appear on the screen.
void ExpectMarks(CWxDrawnList* list, const std::vector<unsigned>& marks) {
    // A failed ASSERT leaves only this helper; the calling test body carries on.
    ASSERT_NE(nullptr, list->GetDrawer());
    ASSERT_EQ(marks.size(), list->GetCount());
    // One grab serves all entries, so the list must be painted and uncovered by now. Both callers
    // take a Screenshot first, which waits for the painting.
    const wxImage shown = GrabWindow(list).ConvertToImage();
    ASSERT_TRUE(shown.IsOk());
    int top = 0;
    for (size_t n = 0; n < marks.size(); ++n) {
        const OwnerDrawnItem look = list->LookOf(n);
        EXPECT_EQ(marks[n], look.bitmapId) << n;
        EXPECT_EQ(23, look.textLeft) << n;
        const wxImage mark = LoadResourceBitmap(marks[n]).ConvertToImage();
        ASSERT_TRUE(mark.IsOk());
        // The list's client area starts inside its border.
        const wxPoint origin = list->GetClientAreaOrigin() + (list->GetSize() - list->GetClientSize()) / 2;
        int same = 0, opaque = 0;
        for (int y = 0; y < mark.GetHeight(); ++y) {
            for (int x = 0; x < mark.GetWidth(); ++x) {
                const bool white =
                    mark.GetRed(x, y) == 255 && mark.GetGreen(x, y) == 255 && mark.GetBlue(x, y) == 255;
                // White is the see-through colour: the list's background shows there, so these
                // pixels say nothing about whether the mark was drawn.
                if (white)
                    continue;
                ++opaque;
                // Entry n starts 18 * n pixels below the client area's top, so pixel (x, 5) of
                // entry 1's mark is looked up 23 pixels down.
                const int sx = origin.x + x, sy = origin.y + top + y;
                if (shown.GetRed(sx, sy) == mark.GetRed(x, y) &&
                    shown.GetGreen(sx, sy) == mark.GetGreen(x, y) &&
                    shown.GetBlue(sx, sy) == mark.GetBlue(x, y))
                    ++same;
            }
        }
        // An all-white picture would pass the next check with 0 >= 0, so at least one pixel must
        // have been compared.
        EXPECT_GT(opaque, 0) << n;
        // Nine tenths of the pixels must match, written without division: of 100 opaque pixels, 90
        // matches give 900 >= 900 and pass, while 89 give 890 and fail.
        EXPECT_GE(same * 10, opaque * 9) << "mark of entry " << n << " not drawn";
        top += 18;
    }
}

// Runs each dialog in its own modal loop with an application context and a message sink in place.
// A test prepares the dialog, drives it from the function given to RunShown, and checks the
// results after the loop has ended.
class LibraryDialogsGuiTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_WX(); }
    // Runs dialog modally; act sees its window and must end it. An act
    // that never ran fails the test.
    static int RunShown(CDialog& dialog, std::function<void()> act) {
        bool ran = false;
        // DoModal blocks, so act is queued first and the modal loop runs it once the window
        // exists. Capturing by reference works because RunShown stays on the stack until the
        // dialog ends.
        wxTheApp->CallAfter([&] {
            ASSERT_NE(nullptr, dialog.GetNativeHandle());
            act();
            ran = true;
        });
        const int result = dialog.DoModal();
        EXPECT_TRUE(ran);
        return result;
    }

    // The scope is built from the context, so it has to be declared after it; members are
    // destroyed in reverse order, which ends the scope first.
    CAppContext context;
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

TEST_F(LibraryDialogsGuiTest, MachineSelectionTakesToolChanger1FromTheRealChoice) {
    FakePrinterSystem printers;
    printers.AddPrinter("Mill queue");
    printers.printers[0].comment = "Workshop";
    FakePrinterSystemScope printerScope(printers);
    // Declared before the dialog, so the machines outlive the options that are built from their
    // raw pointers.
    auto mill1 = libfix::MakeMill1();
    auto mill2 = libfix::MakeMill2();

    CSelMachineDlg dlg;
    dlg.m_machineId = 121;
    auto* option = new CMachineOption(mill1.get());
    option->m_commandMode = CMDMODE_QPL1;
    option->m_spindleId = 1;
    option->m_hasAtc = 1;
    option->m_atcId = 1;
    // Deliberately at odds with tool changer 1, which has 4 stockers: picking that changer must
    // bring the count from 8 down to 4, and the spindle from 1 to 2.
    option->m_stockCount = 8;
    // The list takes the raw pointer, while the test keeps using option to read back what the
    // dialog stored in it.
    dlg.GetOptions().Add(option);
    dlg.GetOptions().Add(new CMachineOption(mill2.get()));

    const int result = RunShown(dlg, [&] {
        auto* spindle = Control<wxChoice>(dlg, IDC_SEL_SPINDLE);
        auto* stocks = Control<wxChoice>(dlg, IDC_SEL_STOCKS);
        auto* atc = Control<wxChoice>(dlg, IDC_SEL_ATC);
        ASSERT_TRUE(spindle && stocks && atc);
        EXPECT_EQ("Mill 1", Control<wxChoice>(dlg, IDC_SEL_MODEL)->GetStringSelection());
        EXPECT_EQ("8", stocks->GetStringSelection());
        EXPECT_EQ("Ready", Control<wxStaticText>(dlg, IDC_SEL_PRINTER_STATUS)->GetLabel());
        EXPECT_EQ("Workshop", Control<wxStaticText>(dlg, IDC_SEL_PRINTER_COMMENT)->GetLabel());
        EXPECT_FALSE(Child(dlg, IDC_SEL_NC)->IsShown());

        Choose(atc, 0);  // "ATC 1" again: 4 stocks, spindle 2
        EXPECT_EQ("Spindle 2", spindle->GetStringSelection());
        EXPECT_FALSE(spindle->IsEnabled());
        EXPECT_EQ("4", stocks->GetStringSelection());
        EXPECT_EQ(2u, stocks->GetCount());
        EXPECT_TRUE(stocks->IsEnabled());
        Screenshot(dlg, "machine_selection");
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, result);
    // Both values were changed only through the tool changer choice; OK wrote them into the option
    // that was handed in.
    EXPECT_EQ(2, option->m_spindleId);
    EXPECT_EQ(4, option->m_stockCount);
    EXPECT_EQ("Mill queue", dlg.m_driverName);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(LibraryDialogsGuiTest, MagazineRefusesTheSameToolTwiceOnOk) {
    CToolLibArray tools;
    // The array holds raw pointers, so release() gives up ownership here and DeleteAllLibs frees
    // the tools at the end.
    tools.Add(libfix::MakeTool(5001, "Tool A", TOOL_SQUARE, 3.0).release());
    tools.Add(libfix::MakeTool(5002, "Tool B", TOOL_BALL, 6.0).release());
    CSetMagazineDlg dlg;
    dlg.m_tools = &tools;
    dlg.m_lenOffsetCount = 10;
    CStockerArray& stockers = dlg.GetStockers();
    stockers.SetSize(4);
    // Stockers are numbered from 1, and the row controls follow suit: the row of stocker 3 has the
    // base id plus 3.
    for (int n = 1; n <= 4; ++n)
        stockers.SetToolLenOffset(n, 1);
    stockers.SetToolAndName(1, 5001, "Tool A");
    stockers.SetToolAndName(3, 5002, "Tool B");

    const int result = RunShown(dlg, [&] {
        auto* row3 = Control<wxChoice>(dlg, IDC_MAG_ROW_TOOL + 3);
        ASSERT_NE(nullptr, row3);
        EXPECT_EQ("Ball / 6.00mm", Control<wxStaticText>(dlg, IDC_MAG_ROW_SPEC + 3)->GetLabel());
        // Row 5 lies beyond the 4 stockers set up above, so its check box is disabled.
        EXPECT_FALSE(Child(dlg, IDC_MAG_ROW_CHECK + 5)->IsEnabled());
        Choose(row3, 1);  // Tool A, which stocker 1 holds
        EXPECT_EQ(std::vector<unsigned>{IDS_SAME_TOOL_SET}, sink.Ids());
        // The duplicate is reported at once but not undone: row 3 already shows Tool A's type and
        // diameter instead of Tool B's.
        EXPECT_EQ("Square / 3.00mm", Control<wxStaticText>(dlg, IDC_MAG_ROW_SPEC + 3)->GetLabel());
        Screenshot(dlg, "magazine_setup");
        ClickButton(Child(dlg, IDOK));
        // OK checks again and reports a second message, and the dialog stays open. Only Cancel can
        // then end the modal loop.
        EXPECT_EQ(2u, sink.Count());
        EXPECT_FALSE(dlg.IsEnded());
        ClickButton(Child(dlg, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, result);
    DeleteAllLibs(tools);
}

// The shown top-level window with title; null when there is none.
wxWindow* ShownWindow(const wxString& title) {
    // Hidden windows are passed over even when the title matches. The list holds nothing but
    // top-level windows, which is what makes the static_cast valid.
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown() && static_cast<wxTopLevelWindow*>(top)->GetTitle() == title)
            return top;
    return nullptr;
}

TEST_F(LibraryDialogsGuiTest, CuttingParametersSetImportAndRegisterThroughTheButtons) {
    auto mill = libfix::MakeMill1();
    CMaterialLibArray materials;
    materials.Add(libfix::MakeMaterial(12, "Wax").release());
    CToolLibArray tools;
    tools.Add(libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0).release());
    tools.Add(libfix::MakeTool(5011, "My Mill", TOOL_SQUARE, 3.0).release());
    CCutParamLibArray cutParams;
    cutParams.m_machineId = 121;
    // The only record belongs to 3mm Square, while the dialog opens on My Mill. That tool
    // therefore starts without a record and has something to import from.
    cutParams.Add(
        libfix::MakeRecord(1, *materials[0], *tools[0], libfix::Block(10, 5, 8000, 1.0, 2.5, 0.2)).release());

    CRegCutParamDlg dlg;
    dlg.m_machine = mill.get();
    dlg.m_materials = &materials;
    dlg.m_tools = &tools;
    dlg.m_cutParams = &cutParams;
    dlg.m_initialTool = "My Mill";
    const int result = RunShown(dlg, [&] {
        // The grid's fields have consecutive ids in the order of Block's arguments: offset 2 is
        // the spindle speed, offset 4 the interval.
        auto* interval = Control<wxTextCtrl>(dlg, IDC_REG_GRID + 4);
        ASSERT_NE(nullptr, interval);
        EXPECT_FALSE(interval->IsEnabled());  // no record yet
        ClickButton(Child(dlg, IDC_REG_SET));
        EXPECT_TRUE(interval->IsEnabled());
        EXPECT_TRUE(Child(dlg, IDC_REG_IMPORT)->IsEnabled());

        // The import dialog runs inside the click: act in it once it is up.
        bool imported = false;
        // Must be queued before the click on Import, because that click does not return until the
        // inner dialog closes. The inner modal loop is what runs this function.
        wxTheApp->CallAfter([&] {
            wxWindow* import = ShownWindow("Import Cutting Parameters");
            ASSERT_NE(nullptr, import);
            auto* tool = dynamic_cast<wxChoice*>(import->FindWindow(IDC_LOAD_TOOL1));
            ASSERT_NE(nullptr, tool);
            Choose(tool, tool->FindString("3mm Square"));
            // Set before OK, so the check after the click shows that the function got as far as
            // choosing the tool.
            imported = true;
            ClickButton(import->FindWindow(IDOK));
        });
        ClickButton(Child(dlg, IDC_REG_IMPORT));
        EXPECT_TRUE(imported);
        // The 2.5 and 8000 are those of the 3mm Square record; the import fills the fields of My
        // Mill with them.
        EXPECT_EQ("2.5", interval->GetValue());
        EXPECT_EQ("8000", Control<wxTextCtrl>(dlg, IDC_REG_GRID + 2)->GetValue());
        Screenshot(dlg, "register_cutting_parameters");
        ClickButton(Child(dlg, IDC_REG_REGISTER));
        // Register goes grey once the shown values are stored, leaving nothing new to register.
        EXPECT_FALSE(Child(dlg, IDC_REG_REGISTER)->IsEnabled());
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(2, cutParams.GetSize());
    // A record is looked up by spindle id, material name and tool name, so the new one is told
    // apart from the original by its tool alone.
    const CCutParamLib* added = cutParams.Find(1, "Wax", "My Mill");
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(2.5, added->m_params[CCutParamLib::kRough].interval);
    EXPECT_EQ(0u, sink.Count());
    DeleteAllLibs(materials);
    DeleteAllLibs(tools);
    // Also frees the record the dialog added, which the caller's list holds by now.
    DeleteAllLibs(cutParams);
}

// Types text into a field and moves the focus away, as the user does.
void TypeAndLeave(wxTextCtrl* field, const wxString& text) {
    // SetValue sends a text event as typing does, unlike ChangeValue, but the dialogs take over a
    // name only when its field loses the focus.
    field->SetValue(text);
    // The focus moves on in the dialog.
    wxFocusEvent kill(wxEVT_KILL_FOCUS, field->GetId());
    // In a kill-focus event this is the window that receives the focus. Naming the field's own
    // dialog tells a handler that the focus has not left it.
    kill.SetWindow(wxGetTopLevelParent(field));
    Send(field, kill);
}

TEST_F(LibraryDialogsGuiTest, MaterialNewRenameAndItsCuttingParameters) {
    auto mill = libfix::MakeMill1();
    CMaterialLibArray materials;
    materials.Add(libfix::MakeMaterial(1, "Wax").release());
    CToolLibArray tools;
    tools.Add(libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0).release());
    tools.Add(libfix::MakeTool(2503, "2mm Drill", TOOL_DRILL, 2.0).release());
    CCutParamLibArray cutParams;
    cutParams.m_machineId = 121;

    CRegMaterialDlg dlg;
    // The dialog works on copies of both lists, so the results are read from its getters and the
    // caller's own lists still have to be freed here.
    dlg.SetMaterials(materials);
    dlg.SetCutParams(cutParams);
    dlg.m_machine = mill.get();
    dlg.m_tools = &tools;
    const int result = RunShown(dlg, [&] {
        auto* list = Control<CWxDrawnList>(dlg, IDC_MAT_LIST);
        auto* name = Control<wxTextCtrl>(dlg, IDC_MAT_NAME);
        ASSERT_TRUE(list && name);
        ClickButton(Child(dlg, IDC_MAT_NEW));
        EXPECT_EQ("New material -1", name->GetValue());
        TypeAndLeave(name, "Resin");
        EXPECT_EQ("Resin", list->GetString(1));
        EXPECT_EQ(1, list->GetSelection());
        Screenshot(dlg, "add_remove_material");
        // Wax is built in and gets mark 300; the new material is a user's own and gets 298.
        ExpectMarks(list, {300, 298});

        // The cutting-parameter dialog opens on the working copies, with the
        // material fixed.
        bool opened = false;
        // As with the import dialog, queued first because the click below blocks until the inner
        // dialog has ended.
        wxTheApp->CallAfter([&] {
            wxWindow* reg = ShownWindow("Register Cutting Parameters");
            ASSERT_NE(nullptr, reg);
            auto* material = dynamic_cast<wxChoice*>(reg->FindWindow(IDC_REG_MATERIAL));
            ASSERT_NE(nullptr, material);
            EXPECT_EQ(1u, material->GetCount());
            EXPECT_EQ("Resin", material->GetString(0));
            opened = true;
            ClickButton(reg->FindWindow(IDOK));
        });
        ClickButton(Child(dlg, IDC_LIB_CUTPARAMS));
        EXPECT_TRUE(opened);
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(2, dlg.GetMaterials().GetSize());
    // The list started empty and there are two tools, so the two records belong to the new
    // material. They are found under Resin, which shows that the rename reached them too.
    EXPECT_EQ(2, dlg.GetCutParams().GetSize());
    EXPECT_NE(nullptr, dlg.GetCutParams().Find(1, "Resin", "2mm Drill"));
    EXPECT_EQ(0, cutParams.GetSize());  // the caller's lists are untouched
    EXPECT_EQ(0u, sink.Count());
    DeleteAllLibs(materials);
    DeleteAllLibs(tools);
}

TEST_F(LibraryDialogsGuiTest, ToolNewAndRenameThroughTheControls) {
    auto mill = libfix::MakeMill1();
    CMachineOption option(mill.get());
    option.m_spindleId = 2;
    CMaterialLibArray materials;
    materials.Add(libfix::MakeMaterial(1, "Wax").release());
    CToolLibArray tools;
    tools.Add(libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0).release());
    CCutParamLibArray cutParams;

    CRegToolDlg dlg;
    dlg.SetTools(tools);
    dlg.SetCutParams(cutParams);
    dlg.m_machine = mill.get();
    dlg.m_option = &option;
    dlg.m_materials = &materials;
    const int result = RunShown(dlg, [&] {
        auto* list = Control<CWxDrawnList>(dlg, IDC_TOOL_LIST);
        auto* name = Control<wxTextCtrl>(dlg, IDC_TOOL_NAME);
        ASSERT_TRUE(list && name);
        // A built-in tool: its type as text where the list would be.
        EXPECT_FALSE(Child(dlg, IDC_TOOL_TYPE)->IsShown());
        EXPECT_TRUE(Child(dlg, IDC_TOOL_TYPE_TEXT)->IsShown());
        // The new tool is a user's own, so the type becomes editable: the choice takes the place
        // of the text.
        ClickButton(Child(dlg, IDC_TOOL_NEW));
        EXPECT_EQ("New tool -1", name->GetValue());
        EXPECT_TRUE(Child(dlg, IDC_TOOL_TYPE)->IsShown());
        TypeAndLeave(name, "Fine Mill");
        EXPECT_EQ("Fine Mill", list->GetString(1));
        Choose(Control<wxChoice>(dlg, IDC_TOOL_TYPE), 3);  // conical
        // Choosing the conical type enables the width field, which then shows 0.2.
        EXPECT_TRUE(Child(dlg, IDC_TOOL_WIDTH)->IsEnabled());
        EXPECT_EQ("0.2", Control<wxTextCtrl>(dlg, IDC_TOOL_WIDTH)->GetValue());
        Screenshot(dlg, "add_remove_tool");
        ExpectMarks(list, {300, 298});
        // The keyboard moves the selection as a list box does, reported once.
        list->SetFocus();
        wxKeyEvent up(wxEVT_KEY_DOWN);
        // The event class has no setter for the key code, so the public member is filled in
        // directly.
        up.m_keyCode = WXK_UP;
        Send(list, up);
        // Up moves from the new tool at entry 1 to entry 0, and the name field follows the
        // selection.
        EXPECT_EQ(0, list->GetSelection());
        EXPECT_EQ("3mm Square", name->GetValue());
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, result);
    // Fatal on purpose: the lines below index entry 1, which must exist.
    ASSERT_EQ(2, dlg.GetTools().GetSize());
    EXPECT_EQ("Fine Mill", dlg.GetTools()[1]->GetName());
    EXPECT_EQ(TOOL_CONICAL, dlg.GetTools()[1]->m_type);
    EXPECT_EQ(0u, sink.Count());
    DeleteAllLibs(materials);
    DeleteAllLibs(tools);
}

}  // namespace
