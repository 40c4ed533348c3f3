// The rotary cutting-position wizard and the cylindrical tool-up height
// dialog in the headless host: the flow by number of cutting surfaces, the
// ranges of each page, the height page's derived Y, and the height that
// the dialog shows from the axis and hands back from the circumscribed
// circle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/UiDefs.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ModelSheetFixture.h"
#include "dialogs/setup/RotaryCutPositionSheet.h"
#include "dialogs/setup/ToolUpHeightCylDlg.h"
#include "geometry/Geometry.h"
#include "support/RecordingMessageSink.h"

namespace {

// Fills the wizard as the part does: model 40 x 30 x 10, work size 60 x 50
// x 60, machine travel Z 100, resolution 0.01.
void Fill(CRotaryCutPositionSheet& w, int mode) {
    // The mode selects the pages that the wizard visits, so it has to be set before DoModal.
    w.m_sheetMode = mode;
    w.m_workSizePage.m_modelSize = CVector(40, 30, 40);
    w.m_workSizePage.m_workSize = CVector(60, 50, 60);
    w.m_position90Page.m_resolution = 0.01;
    // The Z of 100 is the upper limit of the depth field.
    w.m_upperDepthPage.m_workArea = CVector(300, 200, 100);
    w.m_upperDepthPage.m_modelSize = CVector(40, 30, 40);
}

int RunWizard(CRotaryCutPositionSheet& w, std::function<void(CRotaryCutPositionSheet&)> script) {
    // Queued first, since DoModal returns only once the wizard has ended. A script that leaves the
    // wizard open gets a Cancel, without which DoModal would not come back.
    DefaultHeadlessBackend().QueueSheetScript([script](CPropertySheet& s) {
        script(static_cast<CRotaryCutPositionSheet&>(s));
        if (!s.IsEnded())
            ClickSheetButton(s, IDCANCEL);
    });
    return w.DoModal();
}

unsigned ActiveTemplate(const CPropertySheet& s) {
    return s.GetActivePage() ? s.GetActivePage()->GetDialogTemplateId() : 0;
}

CHeadlessHost& ActiveHost(const CPropertySheet& s) {
    return *HeadlessHostOf(*s.GetActivePage());
}

}  // namespace

TEST(RotaryCutPositionSheet, FlowFollowsTheNumberOfCuttingSurfaces) {
    struct Step {
        unsigned page;
        unsigned buttons;
    };
    struct Case {
        int mode;
        std::vector<Step> forward;  // from the start page with Next to the last page
        unsigned backFromLast;
    };
    // The first page offers no Back, and the last has Finish in place of Next. Mode 1 starts at
    // the position page and passes over the work size; mode 4 alone visits IDD_CUT_POSITION_90.
    const Case cases[] = {
        {1,
         {{IDD_CUT_POSITION_0, PSWIZB_NEXT},
          {IDD_UPPER_DEPTH, PSWIZB_BACK | PSWIZB_NEXT},
          {IDD_TOOL_UP_HEIGHT, PSWIZB_BACK | PSWIZB_FINISH}},
         IDD_UPPER_DEPTH},
        {2,
         {{IDD_WORK_SIZE, PSWIZB_NEXT},
          {IDD_CUT_POSITION_0, PSWIZB_BACK | PSWIZB_NEXT},
          {IDD_TOOL_UP_HEIGHT, PSWIZB_BACK | PSWIZB_FINISH}},
         IDD_CUT_POSITION_0},
        {4,
         {{IDD_WORK_SIZE, PSWIZB_NEXT},
          {IDD_CUT_POSITION_0, PSWIZB_BACK | PSWIZB_NEXT},
          {IDD_CUT_POSITION_90, PSWIZB_BACK | PSWIZB_NEXT},
          {IDD_TOOL_UP_HEIGHT, PSWIZB_BACK | PSWIZB_FINISH}},
         IDD_CUT_POSITION_90},
    };
    for (const auto& c : cases) {
        RecordingMessageSink sink;
        CRotaryCutPositionSheet wizard;
        Fill(wizard, c.mode);
        // Just above the model's 40 x 30 x 40, so the work size page accepts the values as they
        // are in the modes that visit it.
        wizard.m_workSizePage.m_workSize = CVector(41, 31, 41);  // as the caller filled it
        std::vector<Step> seen;
        unsigned back = 0;
        int created[5] = {};
        const int result = RunWizard(wizard, [&](CRotaryCutPositionSheet& w) {
            for (;;) {
                seen.push_back({ActiveTemplate(w), w.GetWizardButtons()});
                // The walk ends on the last page, where Next is hidden, and also when a click on
                // Next is refused; then seen is too short and the size check below fails.
                if (!w.IsButtonVisible(ID_WIZNEXT) || !ClickSheetButton(w, ID_WIZNEXT))
                    break;
            }
            // One step back and forward again: the page before the last is recorded, and the
            // wizard returns to the last page, the one that has Finish.
            ClickSheetButton(w, ID_WIZBACK);
            back = ActiveTemplate(w);
            ClickSheetButton(w, ID_WIZNEXT);
            // Index 0 is the work size page, 2 the second position page and 3 the upper depth
            // page. The flags are read while the wizard is still open.
            for (int i = 0; i < 5; ++i)
                created[i] = w.GetPage(i)->IsPageCreated();
            ClickSheetButton(w, ID_WIZFINISH);
        });
        EXPECT_EQ(ID_WIZFINISH, result) << c.mode;
        ASSERT_EQ(c.forward.size(), seen.size()) << c.mode;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(c.forward[i].page, seen[i].page) << c.mode << " step " << i;
            EXPECT_EQ(c.forward[i].buttons, seen[i].buttons) << c.mode << " step " << i;
        }
        EXPECT_EQ(c.backFromLast, back) << c.mode;
        EXPECT_EQ(0u, sink.Count()) << c.mode;
        // Pages the flow skips were never made and hand back what they got.
        EXPECT_EQ(c.mode != 1 ? 1 : 0, created[0]) << c.mode;
        EXPECT_EQ(c.mode == 4 ? 1 : 0, created[2]) << c.mode;
        EXPECT_EQ(c.mode == 1 ? 1 : 0, created[3]) << c.mode;
        // Mode 1 does not make the work size page, so the 41 must come back untouched; in the
        // other modes the page returns the value it was given.
        EXPECT_EQ(41.0, wizard.m_workSizePage.m_workSize.x) << c.mode;
    }
}

TEST(RotaryCutPositionSheet, FieldsAreCheckedAgainstTheirBounds) {
    struct Case {
        const char* name;
        int mode;
        int field;
        const char* text;
        unsigned message;               // 0: Next (or Finish) goes on
        std::vector<std::string> args;  // bounds named by the message
    };
    // Both limits belong to the range: 40 is accepted at a model size of 40, while 29.99 is
    // refused at 30. Text that is not a number gives a message of its own, different from the
    // range message.
    const Case cases[] = {
        {"work size at the model size", 2, IDC_CUTPOS_WORK_X, "40", 0, {}},
        {"work size below the model size", 2, IDC_CUTPOS_WORK_Y, "29.99", 3032, {"30.00", "9999.99"}},
        {"work size at its limit", 2, IDC_CUTPOS_WORK_Z, "9999.99", 0, {}},
        {"position not a number", 2, IDC_CUTPOS_STEP_X, "abc", 61712, {}},
        {"upper depth at the travel", 1, IDC_CUTPOS_DEPTH, "100", 0, {}},
        {"upper depth beyond the travel", 1, IDC_CUTPOS_DEPTH, "100.01", 3032, {"0.00", "100.00"}},
        // Measured from the workpiece, not bounded by the machine's Z travel.
        {"tool-up height beyond the travel", 2, IDC_CUTPOS_TOOL_UP_ROTARY, "9999.99", 0, {}},
        {"tool-up height too high", 2, IDC_CUTPOS_TOOL_UP_ROTARY, "10000", 3032, {"0.00", "9999.99"}},
    };
    for (const auto& c : cases) {
        RecordingMessageSink sink;
        CRotaryCutPositionSheet wizard;
        Fill(wizard, c.mode);
        unsigned before = 0, after = 0;
        int ended = 0;
        RunWizard(wizard, [&](CRotaryCutPositionSheet& w) {
            // Walk to the page that holds the field.
            for (int i = 0; i < 4 && !ActiveHost(w).HasControl(c.field); ++i)
                ClickSheetButton(w, ID_WIZNEXT);
            CHeadlessHost& h = ActiveHost(w);
            before = ActiveTemplate(w);
            h.Type(c.field, c.text);
            // The tool-up height is on the last page, where Next is hidden and Finish brings on
            // the check.
            ClickSheetButton(w, w.IsButtonVisible(ID_WIZNEXT) ? ID_WIZNEXT : ID_WIZFINISH);
            ended = w.IsEnded();
            // After the end there is no active page to ask, so 0 stands for it.
            after = ended ? 0 : ActiveTemplate(w);
        });
        if (!c.message) {
            EXPECT_EQ(0u, sink.Count()) << c.name;
            EXPECT_TRUE(ended || after != before) << c.name;
            continue;
        }
        EXPECT_EQ(before, after) << c.name;
        ASSERT_GE(sink.Count(), 1u) << c.name;
        EXPECT_EQ(c.message, sink.Ids()[0]) << c.name;
        // The limits are searched for inside the text, so the rest of its wording may change.
        for (const std::string& bound : c.args)
            EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find(bound))
                << c.name << ": " << sink.Messages()[0].request.text;
    }
}

TEST(RotaryCutPositionSheet, UpperDepthShowsTheWorkpieceHeight) {
    RecordingMessageSink sink;
    CRotaryCutPositionSheet wizard;
    Fill(wizard, 1);
    // The height shown is the model's Z of 40 plus the depth: 41.5 at first, and 42.5 once 2.5 has
    // been typed and the field left.
    wizard.m_upperDepthPage.m_upperDepth = 1.5;
    std::string first, typed;
    RunWizard(wizard, [&](CRotaryCutPositionSheet& w) {
        ClickSheetButton(w, ID_WIZNEXT);
        CHeadlessHost& h = ActiveHost(w);
        first = h.GetText(IDC_CUTPOS_WORK_HEIGHT);
        h.Type(IDC_CUTPOS_DEPTH, "2.5");
        ClickSheetButton(w, ID_WIZBACK);  // the field loses the focus first
        // h still refers to the host of the page just left, not to the one that Back has opened.
        typed = h.GetText(IDC_CUTPOS_WORK_HEIGHT);
    });
    EXPECT_EQ("41.5", first);
    EXPECT_EQ("42.5", typed);
    EXPECT_EQ(0u, sink.Count());
}

TEST(RotaryCutPositionSheet, HeightAfterTurningDerivesY) {
    // W 60, H 40, r 0.01, Z0 3000 steps: d = 10, z0 = 30.
    struct Case {
        int origin;
        double resolution;
        int expectedY;
    };
    // d is half of 60 - 40, and z0 is 3000 steps of 0.01. Their difference of 20 makes 2000 steps:
    // negative for origins 0 and 1, positive for 2 and 3. Origins 4, 5 and 9 give 0.
    const Case cases[] = {
        {0, 0.01, -2000}, {1, 0.01, -2000}, {2, 0.01, 2000},  {3, 0.01, 2000}, {4, 0.01, 0},
        {5, 0.01, 0},     {9, 0.01, 0},     {0, 0.00001, 77},  // no usable grid: Y is not derived and keeps
                                                               // its value
        {0, 0.0, 77},
    };
    for (const auto& c : cases) {
        // 77 is none of the derived values, so finding it again shows that y was left alone.
        int y = 77;
        DeriveTurnedY(60.0, 40.0, c.resolution, 3000, c.origin, &y);
        EXPECT_EQ(c.expectedY, y) << c.origin << " @ " << c.resolution;

        // The same through the pages: X copied, Y derived, Z typed.
        RecordingMessageSink sink;
        CRotaryCutPositionSheet wizard;
        Fill(wizard, 4);
        wizard.m_position0Page.m_originCode = c.origin;
        wizard.m_position90Page.m_originCode = c.origin;
        wizard.m_position90Page.m_resolution = c.resolution;
        wizard.m_position90Page.m_y = 77;
        const int result = RunWizard(wizard, [&](CRotaryCutPositionSheet& w) {
            ClickSheetButton(w, ID_WIZNEXT);
            ActiveHost(w).Type(IDC_CUTPOS_STEP_X, "1234");
            ActiveHost(w).Type(IDC_CUTPOS_STEP_Z, "3000");
            ClickSheetButton(w, ID_WIZNEXT);
            // This Z belongs to the turned position only. Y must still follow from the 3000 typed
            // on the page before; 4500 would give 3500 steps instead of 2000.
            ActiveHost(w).Type(IDC_CUTPOS_STEP_Z, "4500");
            ClickSheetButton(w, ID_WIZNEXT);
            ClickSheetButton(w, ID_WIZFINISH);
        });
        EXPECT_EQ(ID_WIZFINISH, result);
        EXPECT_EQ(1234, wizard.m_position90Page.m_x) << c.origin;
        EXPECT_EQ(c.expectedY, wizard.m_position90Page.m_y) << c.origin << " @ " << c.resolution;
        EXPECT_EQ(4500, wizard.m_position90Page.m_z) << c.origin;
        EXPECT_EQ(0u, sink.Count());
    }
}

TEST(RotaryCutPositionSheet, UnknownRotaryAxisKindLeavesTheWorkSizePageEmpty) {
    for (int kind : {1, 2, 3}) {
        RecordingMessageSink sink;
        CRotaryCutPositionSheet wizard;
        Fill(wizard, 2);
        wizard.m_workSizePage.m_rotaryAxisKind = kind;
        std::string work, model;
        // -2 differs from each expected cell, so a script that did not run cannot pass for the -1
        // of the empty picture.
        int cell = -2;
        RunWizard(wizard, [&](CRotaryCutPositionSheet& w) {
            CHeadlessHost& h = ActiveHost(w);
            work = h.GetText(IDC_CUTPOS_WORK_X);
            model = h.GetText(IDC_CUTPOS_MODEL_SIZE_X);
            cell = h.GetPictureCell(IDC_CUTPOS_WORK_PICTURE);
        });
        // Kinds 1 and 2 show the sizes and the picture cells 0 and 1; kind 3 leaves the fields
        // blank and the picture without a cell.
        EXPECT_EQ(kind == 3 ? "" : "60", work) << kind;
        EXPECT_EQ(kind == 3 ? "" : "40", model) << kind;
        EXPECT_EQ(kind == 3 ? -1 : kind - 1, cell) << kind;
    }
}

TEST(ToolUpHeightCylDlg, ShowsFromTheAxisAndStoresAboveTheCircle) {
    // The farthest vertex lies 25 mm from the X axis: (x, 15, 20).
    const auto model = MakeBoxGeometry(CVector(0, -15, -20), CVector(100, 15, 20));
    struct Case {
        const char* name;
        std::vector<const char*> okTexts;  // typed before each Enter; null: the radius button
        int result;
        double stored;
        size_t messages;
    };
    // The field counts from the axis, the member from the circle of radius 25, the root of 15 * 15
    // + 20 * 20: a stored 1 is shown as 26, and a typed 30 is stored as 5. An empty text presses
    // Enter on the value as shown. 24 lies inside the circle, so it costs one message and the
    // dialog stays open for the next text.
    const Case cases[] = {
        {"OK as shown", {""}, IDOK, 1.0, 0},
        {"OK with 30", {"30"}, IDOK, 5.0, 0},
        {"radius button", {nullptr}, IDOK, 0.0, 0},
        {"inside the circle, then a good one", {"24", "30"}, IDOK, 5.0, 1},
        {"inside the circle, then cancel", {"24"}, IDCANCEL, 1.0, 1},
    };
    for (const auto& c : cases) {
        RecordingMessageSink sink;
        CToolUpHeightCylDlg dlg;
        dlg.m_toolUpHeight = 1.0;
        // The dialog gets a plain pointer; the test owns the model, which outlives every dialog of
        // the loop.
        dlg.m_partGeometry = model.get();
        std::string shown, afterRadius;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& h) {
            shown = h.GetText(IDC_CUTPOS_TOOL_UP_ROTARY);
            for (const char* text : c.okTexts) {
                if (!text) {
                    h.Click(IDC_CUTPOS_CIRCUMSCRIBED_RADIUS);
                    afterRadius = h.GetText(IDC_CUTPOS_TOOL_UP_ROTARY);
                } else if (*text) {
                    h.Type(IDC_CUTPOS_TOOL_UP_ROTARY, text);
                }
                h.PressKey(VK_RETURN);  // OK without leaving the field first
            }
            // A refused height leaves the dialog open after the last Enter, and Cancel then ends
            // it.
            if (!h.IsEnded())
                h.Click(IDCANCEL);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ("26", shown) << c.name;
        EXPECT_EQ(c.result, result) << c.name;
        if (c.result == IDOK) {
            EXPECT_NEAR(c.stored, dlg.m_toolUpHeight, 1e-12) << c.name;
        }
        if (!c.okTexts.empty() && !c.okTexts[0]) {
            EXPECT_EQ("25", afterRadius) << c.name;
        }
        ASSERT_EQ(c.messages, sink.Count()) << c.name;
        // The lower limit named is the radius itself, so 25 is still allowed and stores 0, as the
        // radius button row shows.
        if (c.messages) {
            EXPECT_EQ(3032u, sink.Ids()[0]) << c.name;
            EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("25.00")) << c.name;
            EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("9999.99")) << c.name;
        }
    }
}

TEST(RotaryCutPositionSheet, EscInAFieldLeavesWithoutTheFieldsMessage) {
    const struct {
        const char* name;
        int mode;
        int field;
    } cases[] = {
        {"work size", 2, IDC_CUTPOS_WORK_X},
        {"position", 2, IDC_CUTPOS_STEP_Y},
        {"upper depth", 1, IDC_CUTPOS_DEPTH},
        {"tool-up height", 2, IDC_CUTPOS_TOOL_UP_ROTARY},
    };
    for (const auto& c : cases) {
        RecordingMessageSink sink;
        CRotaryCutPositionSheet wizard;
        Fill(wizard, c.mode);
        const int result = RunWizard(wizard, [&](CRotaryCutPositionSheet& w) {
            for (int i = 0; i < 4 && !ActiveHost(w).HasControl(c.field); ++i)
                ClickSheetButton(w, ID_WIZNEXT);
            CHeadlessHost& h = ActiveHost(w);
            h.Focus(c.field);
            // No field can take this as a number. Esc arrives with the text still in place, so
            // m_cancel and the empty sink together show that the leaving was noticed before the
            // field was checked.
            h.Type(c.field, "-12x");
            h.PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(IDCANCEL, result) << c.name;
        EXPECT_EQ(1, wizard.m_cancel) << c.name;
        EXPECT_EQ(0u, sink.Count()) << c.name;
    }
}
