// The roughing and finishing areas, page and "Cutting Area" dialog: the
// whole form of a new page, "All" and "Partial" with cut-from-top, the
// depth-limit extension, indexed work, the height lines in the front view,
// the view switched by the focused field, and the two-pass checks.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "FakeProcessPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetFinishAreaDlg.h"
#include "dialogs/process/SetRoughAreaDlg.h"
#include "geometry/GeoPolyMesh.h"
#include "support/RecordingMessageSink.h"

namespace {

// The form of the fixtures: 40 x 30 in plan from (0, 0), its top at 10 and
// its bottom at -2 (depth 12). The tool "Square 6" is 6 mm across.
const CVector kFormOrigin(0, 0, 10);
const CVector kFormSize(40, 30, 12);

std::unique_ptr<CGeometry> FormOutline() {
    auto g = std::make_unique<CGeometry>();
    g->displayBox.MakeEmpty();
    g->displayBox.Extend(CVector(0, 0, -2));
    g->displayBox.Extend(CVector(40, 30, 10));
    return g;
}

// A mesh of the given vertices (no faces): enough for the rotary measures
// and for the preview's fit.
std::unique_ptr<CGeometry> Vertices(std::initializer_list<CVector> points) {
    auto g = std::make_unique<CGeometry>();
    auto mesh = std::make_unique<CGeoPolyMesh>();
    for (const CVector& p : points)
        mesh->vertices.Add(p);
    g->Add(mesh.release());
    return g;
}

class CutArea : public ::testing::Test {
protected:
    CutArea() {
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        outline = FormOutline();
        side = Vertices({CVector(0, 0, -2), CVector(40, 30, 10), CVector(0, 30, 10), CVector(40, 0, -2)});
    }
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    template <class Dlg>
    void Fill(Dlg& dlg, int partial, double endHeight = -2.0) {
        dlg.m_toolName = "Square 6";
        dlg.m_partial = partial;
        dlg.m_corner1 = CVector(5, 5, endHeight);
        dlg.m_corner2 = CVector(30, 20, 10);
        dlg.m_formInfo.rect = tagRECT2D(0, 0, 40, 30);
        dlg.m_formInfo.bottom = -2;
        dlg.m_formInfo.top = 10;
        dlg.m_formInfo.geometry = outline.get();
        dlg.m_sideGeometry = side.get();
    }
    int Run(CDialog& dlg, std::function<void(CHeadlessHost&)> script) {
        DefaultHeadlessBackend().QueueDialogScript(std::move(script));
        return dlg.DoModal();
    }

    LibraryWorld world;
    RecordingMessageSink sink;
    std::unique_ptr<CGeometry> outline;
    std::unique_ptr<CGeometry> side;  // the part of the fixtures, filling the form
};

// A wizard on a flat part with the form above and the tool page's tool
// "Square 6"; the script runs on the area page of the kind.
struct Wizard {
    explicit Wizard(int kind, int surfaces = 1)
        : sheet(&part),
          page(kind == 2 ? static_cast<CNewProcCutAreaPage&>(sheet.m_roughAreaPage)
                         : sheet.m_finishAreaPage) {
        part.surfaces = surfaces;
        part.formBoxes[1] = {kFormOrigin, kFormSize};
        sheet.m_typePage.m_kind = kind;
        sheet.m_toolPage.m_toolName = "Square 6";
    }
    CNewProcCutAreaPage& Page() { return page; }
    FakeProcessPart part;
    CNewProcSheet sheet;
    CNewProcCutAreaPage& page;
};

void RunWizard(Wizard& w, std::function<void(CNewProcSheet&, CHeadlessHost&)> script) {
    DefaultHeadlessBackend().QueueSheetScript([&w, script](CPropertySheet& s) {
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&w.Page())));
        script(w.sheet, *HeadlessHostOf(w.Page()));
        s.EndDialog(IDCANCEL);
    });
    w.sheet.DoModal();
}

TEST_F(CutArea, NewPageShowsTheWholeFormReadOnly) {
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind == 2 ? "roughing" : "finishing");
        Wizard w(kind);
        RunWizard(w, [kind](CNewProcSheet&, CHeadlessHost& page) {
            EXPECT_EQ(1, page.GetCheck(IDC_CUT_AREA_ALL));
            const struct {
                int id;
                const char* text;
            } fields[] = {{IDC_AREA_X1, "0"},
                          {IDC_AREA_Y1, "0"},
                          {IDC_AREA_X2, "40"},
                          {IDC_AREA_Y2, "30"},
                          {IDC_AREA_START_HEIGHT, "10"},
                          {IDC_AREA_END_HEIGHT, "-2"}};
            for (const auto& f : fields) {
                EXPECT_EQ(f.text, page.GetText(f.id)) << f.id;
                EXPECT_EQ(1, page.IsReadOnly(f.id)) << f.id;
            }
            EXPECT_EQ(0, page.IsControlEnabled(IDC_AREA_TOOL_EDIT));
            EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));
            EXPECT_EQ(1, page.GetCheck(IDC_AREA_VIEW_PLAN));
            EXPECT_EQ(0, page.IsControlEnabled(IDC_AREA_TOOL_ROTATE));
            EXPECT_EQ(0, page.IsControlEnabled(IDC_AREA_EXTEND_DEPTH));
            EXPECT_EQ(0, page.IsControlVisible(IDC_AREA_MARGIN_ONLY));
            if (kind == 2) {  // one cutting surface: cut-from-top is not offered
                EXPECT_EQ(0, page.IsControlVisible(IDC_AREA_CUT_FROM_TOP));
            }
        });
        EXPECT_EQ(0, w.Page().m_partial);
        if (kind == 2) {
            EXPECT_EQ(1, w.sheet.m_roughAreaPage.m_cutFromTop);
        }
    }
}

// "Partial" frees the start height unless cut-from-top is offered (a
// rotary unit and more than one cutting surface), where it stays as it was.
TEST_F(CutArea, PartialClearsCutFromTopOnlyWhereItIsNotOffered) {
    const struct {
        const char* what;
        int rotaryUnit;
        int surfaces;
        int cutFromTop;  // after "Partial"
    } cases[] = {
        {"no rotary unit", 0, 2, 0}, {"one surface", 1, 1, 0}, {"rotary unit, two surfaces", 1, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.option->m_hasRotary = c.rotaryUnit;
        CSetRoughAreaDlg dlg;
        Fill(dlg, 0);
        dlg.m_surfaceCount = c.surfaces;
        ASSERT_EQ(IDOK, Run(dlg, [&c](CHeadlessHost& host) {
                      EXPECT_EQ(c.cutFromTop, host.IsControlVisible(IDC_AREA_CUT_FROM_TOP));
                      host.Click(IDC_CUT_AREA_PARTIAL);
                      EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_EDIT));
                      EXPECT_EQ(0, host.IsReadOnly(IDC_AREA_X1));
                      EXPECT_EQ(c.cutFromTop, host.IsReadOnly(IDC_AREA_START_HEIGHT));
                      EXPECT_EQ(c.cutFromTop, host.GetCheck(IDC_AREA_CUT_FROM_TOP));
                      host.Click(IDOK);
                  }));
        EXPECT_EQ(c.cutFromTop, dlg.m_cutFromTop);
        EXPECT_EQ(1, dlg.m_partial);
    }
}

// "All" after a partial area below the form: the whole form again, cut
// from the top, no extension and the form bottom as the lowest end height.
TEST_F(CutArea, AllRestoresTheFormAndRaisesTheMinimumHeight) {
    for (int rough : {1, 0}) {
        SCOPED_TRACE(rough ? "roughing" : "finishing");
        CSetRoughAreaDlg roughDlg;
        CSetFinishAreaDlg finishDlg;
        CPropertyPageDlg& dlg = rough ? static_cast<CPropertyPageDlg&>(roughDlg) : finishDlg;
        Fill(roughDlg, 1, -6.0);
        roughDlg.m_cutFromTop = 0;
        Fill(finishDlg, 1, -6.0);
        ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                      EXPECT_EQ(1, host.GetCheck(IDC_AREA_EXTEND_DEPTH));
                      host.Click(IDC_CUT_AREA_ALL);
                      if (rough) {
                          EXPECT_EQ(1, roughDlg.m_cutFromTop);
                      }
                      EXPECT_EQ(0, host.GetCheck(IDC_AREA_EXTEND_DEPTH));
                      EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_PAN));
                      EXPECT_EQ("-2", host.GetText(IDC_AREA_END_HEIGHT));
                      EXPECT_EQ("40", host.GetText(IDC_AREA_X2));
                      host.Click(IDC_CUT_AREA_PARTIAL);
                      host.Type(IDC_AREA_END_HEIGHT, "-3");  // below the form: refused now
                      host.Click(IDOK);
                      EXPECT_FALSE(host.IsEnded());
                      host.Type(IDC_AREA_END_HEIGHT, "-2");
                      host.Click(IDOK);
                  }));
        const CVector& c1 = rough ? roughDlg.m_corner1 : finishDlg.m_corner1;
        const CVector& c2 = rough ? roughDlg.m_corner2 : finishDlg.m_corner2;
        EXPECT_TRUE(c1.IsEqual(CVector(0, 0, -2)));
        EXPECT_TRUE(c2.IsEqual(CVector(40, 30, 10)));
    }
    ASSERT_EQ(2u, sink.Messages().size());
    EXPECT_EQ("Please enter a number between -2.00 and 155.00.", sink.Messages()[0].request.text);
}

// The extension lets the end height go one tool diameter below the form's
// bottom; turning it off lifts a lower end height to the bottom. A tool the
// library does not know has diameter 0: the extension changes nothing.
TEST_F(CutArea, ExtensionLowersTheEndHeightByTheToolDiameter) {
    const struct {
        const char* what;
        const char* tool;
        const char* typed;
        int accepted;
    } cases[] = {{"one diameter below", "Square 6", "-8", 1},
                 {"beyond one diameter", "Square 6", "-8.01", 0},
                 {"unknown tool", "Lost", "-2.01", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink messages;
        CSetFinishAreaDlg dlg;
        Fill(dlg, 1);
        dlg.m_toolName = c.tool;
        Run(dlg, [&c](CHeadlessHost& host) {
            host.Click(IDC_AREA_EXTEND_DEPTH);
            host.Focus(IDC_AREA_END_HEIGHT);
            host.Type(IDC_AREA_END_HEIGHT, c.typed);
            host.Focus(IDC_AREA_X1);
            if (!c.accepted) {
                EXPECT_EQ(IDC_AREA_END_HEIGHT, host.GetFocus());
                host.PressKey(VK_ESCAPE);
                return;
            }
            EXPECT_EQ(c.typed, host.GetText(IDC_AREA_END_HEIGHT));
            host.Click(IDC_AREA_EXTEND_DEPTH);  // off: the end height comes up to the bottom
            EXPECT_EQ("-2", host.GetText(IDC_AREA_END_HEIGHT));
            host.Click(IDOK);
        });
        EXPECT_EQ(c.accepted ? 0u : 1u, messages.Messages().size());
        if (c.accepted) {
            EXPECT_EQ(-2.0, dlg.m_corner1.z);
        }
    }
}

// The dialog opens with the extension checked for a process that already
// cuts below the form; in rotary mode the box is hidden and the limits are
// the rotary form's, down to minus the model's radius.
TEST_F(CutArea, DialogExtensionAndRotaryMode) {
    const struct {
        const char* what;
        int rotary;
        double end;
        int checked, visible;
    } cases[] = {
        {"end at the bottom", 0, -2, 0, 1}, {"end below the bottom", 0, -5, 1, 1}, {"rotary", 1, 0, 0, 0}};
    auto model = Vertices({CVector(0, 0, 12), CVector(40, 0, -12), CVector(0, 5, 0)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSetRoughAreaDlg dlg;
        Fill(dlg, 1, c.end);
        dlg.m_rotary = c.rotary;
        if (c.rotary) {
            dlg.m_sideGeometry = model.get();
            dlg.m_formInfo.rect = tagRECT2D(0, -12, 40, 12);
            dlg.m_corner2.y = 10;
        }
        Run(dlg, [&c](CHeadlessHost& host) {
            EXPECT_EQ(c.checked, host.GetCheck(IDC_AREA_EXTEND_DEPTH));
            EXPECT_EQ(c.visible, host.IsControlVisible(IDC_AREA_EXTEND_DEPTH));
            if (c.rotary) {
                host.Type(IDC_AREA_END_HEIGHT, "-12");
                host.Type(IDC_AREA_Y1, "-12");
                host.Click(IDOK);
                EXPECT_TRUE(host.IsEnded());
            } else {
                host.Click(IDCANCEL);
            }
        });
        EXPECT_EQ(c.checked, dlg.m_extendDepthLimit);
    }
    EXPECT_TRUE(sink.Messages().empty());
}

// Indexed work in the wizard: the part turned by the index angle, y limits
// symmetric about the axis, the end height down to minus the radius, no
// extension; a new angle starts from the whole area again.
TEST_F(CutArea, IndexedPageTurnsThePartAndFollowsTheAngle) {
    Wizard w(2);
    w.part.rotary = 1;
    w.part.formBoxes[PROC_FORM_ROTARY] = {CVector(-2, 0, 12), CVector(44, 24, 12)};
    auto model = Vertices({CVector(0, 0, 12), CVector(40, 9, 0), CVector(20, -6, -3)});
    w.part.partGeometry = model.get();
    w.sheet.m_rotary = 1;
    w.sheet.m_typeCylPage.m_kind = 2;
    w.sheet.m_typeCylPage.m_cylindrical = 0;
    w.sheet.m_cutSideIndexPage.m_indexAngle = 90.0;
    RunWizard(w, [&w](CNewProcSheet& s, CHeadlessHost& page) {
        EXPECT_EQ(0, page.IsControlVisible(IDC_AREA_EXTEND_DEPTH));
        EXPECT_EQ("-2", page.GetText(IDC_AREA_X1));
        EXPECT_EQ("-12", page.GetText(IDC_AREA_Y1));
        EXPECT_EQ("42", page.GetText(IDC_AREA_X2));
        EXPECT_EQ("12", page.GetText(IDC_AREA_Y2));
        // Turned by 90 degrees z' = y: the highest point is at 9.
        EXPECT_EQ("9", page.GetText(IDC_AREA_START_HEIGHT));
        EXPECT_EQ("0", page.GetText(IDC_AREA_END_HEIGHT));
        page.Click(IDC_CUT_AREA_PARTIAL);
        page.Type(IDC_AREA_END_HEIGHT, "-12");
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(IDD_NEWPROC_PATH_TYPE, s.GetActivePage()->GetDialogTemplateId());

        // Another angle: the whole area of the part turned the other way.
        s.m_cutSideIndexPage.m_indexAngle = 0.0;
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&w.Page())));
        EXPECT_EQ("0", page.GetText(IDC_AREA_END_HEIGHT));
        EXPECT_EQ("12", page.GetText(IDC_AREA_START_HEIGHT));
        page.Type(IDC_AREA_END_HEIGHT, "-12.5");
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(&w.Page(), s.GetActivePage());
        page.Type(IDC_AREA_END_HEIGHT, "-12");  // the window goes quietly
    });
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("Please enter a number between -12.00 and 155.00.", sink.Messages()[0].request.text);
}

// A point of the preview in its own pixels, from a dialog point.
POINT InPreview(CHeadlessHost& host, int x, int y) {
    int l = 0, t = 0, r = 0, b = 0;
    host.GetControlRect(IDC_PREVIEW_FRAME, &l, &t, &r, &b);
    return POINT{x - l, y - t};
}

// Drags a height band of the front view by dy pixels.
void DragBand(CHeadlessHost& host, const tagHITRECT& band, int dy) {
    const POINT at = InPreview(host, (band.left + band.right) / 2, (band.top + band.bottom) / 2);
    host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, at.x, at.y, MK_LBUTTON);
    host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x, at.y + dy, MK_LBUTTON);
    host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, at.x, at.y + dy);
}

// Entering a height shows the front view and its lines; there the start
// line of roughing stays on the workpiece top while cut-from-top is on,
// the end line and finishing's start line follow the mouse; entering a
// corner goes back to the plan view and from rotate to pan.
TEST_F(CutArea, HeightLinesInTheFrontView) {
    world.option->m_hasRotary = 1;
    CSetRoughAreaDlg rough;
    Fill(rough, 1);
    rough.m_surfaceCount = 2;
    CSetFinishAreaDlg finish;
    Fill(finish, 1);
    for (CPropertyPageDlg* dlg :
         {static_cast<CPropertyPageDlg*>(&rough), static_cast<CPropertyPageDlg*>(&finish)}) {
        const bool isRough = dlg == &rough;
        SCOPED_TRACE(isRough ? "roughing" : "finishing");
        CCutAreaForm& form = isRough ? rough.m_form : finish.m_form;
        Run(*dlg, [&](CHeadlessHost& host) {
            host.Focus(IDC_AREA_END_HEIGHT);
            EXPECT_EQ(AREA_VIEW_FRONT, form.Engine().GetOrientation());
            EXPECT_EQ(1, host.GetCheck(IDC_AREA_VIEW_FRONT));
            EXPECT_EQ(1, host.IsControlEnabled(IDC_AREA_TOOL_ROTATE));
            host.Focus(IDC_AREA_START_HEIGHT);  // same group: nothing changes
            EXPECT_EQ(AREA_VIEW_FRONT, form.Engine().GetOrientation());

            const tagHITRECT start = form.Engine().m_startHeightBand;
            const POINT over =
                InPreview(host, (start.left + start.right) / 2, (start.top + start.bottom) / 2);
            host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, over.x, over.y);
            EXPECT_EQ(isRough ? 0u : static_cast<unsigned>(IDC_SIZENS),
                      host.GetControlCursor(IDC_PREVIEW_FRAME));
            DragBand(host, start, 10);  // down
            if (isRough)
                EXPECT_EQ("10", host.GetText(IDC_AREA_START_HEIGHT));
            else
                EXPECT_NE("10", host.GetText(IDC_AREA_START_HEIGHT));
            DragBand(host, form.Engine().m_endHeightBand, 400);  // far down: stops on the form bottom
            EXPECT_EQ("-2", host.GetText(IDC_AREA_END_HEIGHT));
            DragBand(host, form.Engine().m_endHeightBand, -600);  // far up: stops on the start height
            EXPECT_EQ(host.GetText(IDC_AREA_START_HEIGHT), host.GetText(IDC_AREA_END_HEIGHT));

            host.Click(IDC_AREA_TOOL_ROTATE);
            host.Focus(IDC_AREA_X2);
            EXPECT_EQ(AREA_VIEW_PLAN, form.Engine().GetOrientation());
            EXPECT_EQ(AREA_TOOL_PAN, form.Engine().GetToolMode());
            EXPECT_EQ(0, host.IsControlEnabled(IDC_AREA_TOOL_ROTATE));
            host.Click(IDOK);
        });
    }
    EXPECT_EQ(10.0, rough.m_corner2.z);
    EXPECT_LT(finish.m_corner2.z, 10.0);
    EXPECT_EQ(finish.m_corner2.z, finish.m_corner1.z);
    EXPECT_TRUE(sink.Messages().empty());
}

// The two passes: every field against its limits first, then the order; a
// start height below the end height is refused only by the second pass.
TEST_F(CutArea, ChecksLimitsThenOrder) {
    const struct {
        const char* what;
        int field;
        const char* text;
        const char* endText;  // typed into the end height first, or null
        const char* message;  // empty: accepted
        int focus;
    } cases[] = {
        {"start at the machine's height", IDC_AREA_START_HEIGHT, "155", nullptr, "", 0},
        {"start above the machine", IDC_AREA_START_HEIGHT, "155.5", nullptr,
         "Please enter a number between -2.00 and 155.00.", IDC_AREA_START_HEIGHT},
        {"corner outside the form", IDC_AREA_X2, "41", nullptr,
         "Please enter a number between 0.00 and 40.00.", IDC_AREA_X2},
        {"start below end", IDC_AREA_START_HEIGHT, "3", "5", "Please enter a number between 5.00 and 155.00.",
         IDC_AREA_START_HEIGHT},
        {"end above start", IDC_AREA_END_HEIGHT, "11", nullptr,
         "Please enter a number between 11.00 and 155.00.", IDC_AREA_START_HEIGHT},
        {"equal heights and a zero-size area", IDC_AREA_X1, "30", "10", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink messages;
        CSetFinishAreaDlg dlg;
        Fill(dlg, 1);
        const int result = Run(dlg, [&c](CHeadlessHost& host) {
            if (c.endText)
                host.Type(IDC_AREA_END_HEIGHT, c.endText);
            host.Type(c.field, c.text);
            host.Click(IDOK);
            if (!host.IsEnded()) {
                EXPECT_EQ(c.focus, host.GetFocus());
                host.PressKey(VK_ESCAPE);
            }
        });
        const std::string expected = c.message;
        EXPECT_EQ(expected.empty() ? IDOK : IDCANCEL, result);
        ASSERT_EQ(expected.empty() ? 0u : 1u, messages.Messages().size());
        if (!expected.empty()) {
            EXPECT_EQ(expected, messages.Messages()[0].request.text);
        }
    }
}

}  // namespace
