// The cylindrical area dialogs run by their processes on a real rotary
// form: the two-pass checks, the area-kind radios with the full area, the
// radius button, the views chosen by the focused field, the X-edge drag,
// and what the callers take back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/process/CylAreaDlg.h"
#include "dialogs/process/SurfAreaForm.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/ModelFrame.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// A part on the rotary axis: its model a box from x0 to x1 whose far edges
// lie at radius r (3-4-5 sides), its rotary form over the same X range
// with a depth and a slope, and a process of each kind on it.
class CylWorld {
public:
    // The sides follow from the radius: r = 40 gives y = 24 and z = 32, and the root of 576 + 1024
    // is 40 again. The model's height limits are therefore round numbers that the tests can write
    // down.
    CylWorld(double x0, double x1, double r, int inch = 0, double depth = 5.0, double slope = 0.0) {
        world.context.Settings().Unit = inch;
        const double y = r * 3.0 / 5.0, z = r * 4.0 / 5.0;
        model = MeshGeometry({CVector(x0, -y, -z), CVector(x1, y, z), CVector(x0, y, -z), CVector(x1, -y, z)});
        form.m_rotary = 1;
        form.m_origin = CVector(x0, 0.0, r);
        form.m_size = CVector(x1 - x0, 2.0 * r, depth);
        form.m_slope = slope;
    }

    // Runs the area dialog of the process with the script; EditArea's answer.
    int Edit(CCutProc& proc, std::function<void(CHeadlessHost&, CCylAreaDlg&)> script,
             CModelFrame* withForm = nullptr) {
        // The script has to be queued before EditArea is called, because the dialog runs inside
        // that call and returns only when it has ended.
        DefaultHeadlessBackend().QueueDialogScript([script](CHeadlessHost& host) {
            auto* dlg = dynamic_cast<CCylAreaDlg*>(&host.Dialog());
            ASSERT_NE(nullptr, dlg);
            script(host, *dlg);
            // A script that leaves the dialog open is closed with Cancel, so scripts that only
            // look at fields need no ending of their own and change nothing in the process.
            if (!host.IsEnded())
                host.Click(IDCANCEL);
        });
        // Without a form of its own, the caller gets the one built in the constructor.
        return proc.EditArea(1, model.get(), withForm ? withForm : &form);
    }

    // Declared first, so it is built before the model and the form and destroyed after them.
    ProcWorld world;
    std::unique_ptr<CGeometry> model;
    CModelFrame form;
};

// These values count from 0 and are not the kind numbers of the processes: kRough is 1, while a
// roughing process has m_kind 2.
enum Kind { kSurf, kRough, kFinish };

// Builds a cylindrical process whose corners hold X in x, the angle in y and the height in z. The
// first corner has X left, start angle and end height, the second X right, end angle and start
// height, so the start height is the larger z. An areaKind of 0 is the full area and 1 a partial
// one; surfacing keeps it in m_areaKind, the others in m_partial.
std::unique_ptr<CCutProc> MakeCylProc(Kind kind, int areaKind, const CVector& c1, const CVector& c2) {
    std::unique_ptr<CCutProc> p;
    if (kind == kSurf) {
        auto s = std::make_unique<CSurfProc>();
        s->m_areaKind = areaKind;
        p = std::move(s);
    } else if (kind == kRough) {
        auto r = std::make_unique<CRoughProc>();
        r->m_partial = areaKind;
        p = std::move(r);
    } else {
        auto f = std::make_unique<CFinishProc>();
        f->m_partial = areaKind;
        p = std::move(f);
    }
    p->m_cylindrical = 1;
    p->m_corner1 = c1;
    p->m_corner2 = c2;
    // The path lets the tests see whether an edit discards it or leaves it alone.
    GiveToolPath(*p->m_toolPath);
    return p;
}

// Surfacing has its own pair of radio buttons. The braces turn both ids into int, so the two
// branches have one type.
int AllRadio(Kind k) {
    return k == kSurf ? int{IDC_SURF_AREA_FORM} : int{IDC_CYL_ALL};
}
int PartialRadio(Kind k) {
    return k == kSurf ? int{IDC_SURF_AREA_SPECIFIED} : int{IDC_CYL_PARTIAL};
}

class CylAreaDialogs : public ::testing::Test {
protected:
    // The backend is shared by all tests, so a script left over from a failed one would otherwise
    // run in the next dialog.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
};

TEST_F(CylAreaDialogs, FieldsAreCheckedAgainstTheirLimitsThenAgainstEachOther) {
    // The order of typed is the order of input. With end angle 270 and start angle 300, both lie
    // within -720 to 720 and pass the first check; the second then limits the start to the end,
    // hence "between -720.00 and 270.00". In the same way an end height of 10 makes 10 the lower
    // limit for the start height.
    struct Case {
        const char* what;
        Kind kind;
        // With 1 the lengths are shown in inches: the form's end at 50 appears as 1.9685, and
        // 2.3622 stands for 60. Angles keep their limits of -720 and 720.
        int inch;
        std::vector<std::pair<int, const char*>> typed;
        const char* message;  // empty: accepted
        int focus;            // the field the message sends the user to
    } cases[] = {
        {"end angle 400", kRough, 0, {{IDC_CYL_END_ANGLE, "400"}}, "", 0},
        {"end angle -800", kRough, 0, {{IDC_CYL_END_ANGLE, "-800"}},
         "Please enter a number between -720.00 and 720.00.", IDC_CYL_END_ANGLE},
        {"end angle -800 in inches", kFinish, 1, {{IDC_CYL_END_ANGLE, "-800"}},
         "Please enter a number between -720.00 and 720.00.", IDC_CYL_END_ANGLE},
        {"start angle past the end", kRough, 0, {{IDC_CYL_END_ANGLE, "270"}, {IDC_CYL_START_ANGLE, "300"}},
         "Please enter a number between -720.00 and 270.00.", IDC_CYL_START_ANGLE},
        {"X right past the form", kRough, 0, {{IDC_CYL_X_RIGHT, "60"}},
         "Please enter a number between -50.00 and 50.00.", IDC_CYL_X_RIGHT},
        {"X right past the form in inches", kFinish, 1, {{IDC_CYL_X_RIGHT, "2.3622"}},
         "Please enter a number between -1.9685 and 1.9685.", IDC_CYL_X_RIGHT},
        {"surfacing X right past the form", kSurf, 0, {{IDC_CYL_X_RIGHT, "60"}}, "", 0},
        {"surfacing X beyond its bound", kSurf, 0, {{IDC_CYL_X_RIGHT, "10000"}},
         "Please enter a number between -9999.90 and 9999.90.", IDC_CYL_X_RIGHT},
        {"start height below the end", kFinish, 0, {{IDC_CYL_END_HEIGHT, "10"}, {IDC_CYL_START_HEIGHT, "5"}},
         "Please enter a number between 10.00 and 155.00.", IDC_CYL_START_HEIGHT},
        {"surfacing start above the work height", kSurf, 0, {{IDC_CYL_START_HEIGHT, "156"}},
         "Please enter a number between 0.00 and 155.00.", IDC_CYL_START_HEIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form runs from -50 to 50. It limits X for roughing and finishing, while surfacing
        // may go past it and accepts 60.
        CylWorld w(-50.0, 50.0, 40.0, c.inch);
        auto proc = MakeCylProc(c.kind, 1, CVector(-20, 0, 0), CVector(30, 360, 40));
        RecordingMessageSink sink;
        // No control is expected to have this value, so a script that never ran can't pass for a
        // correct focus.
        int focus = -1;
        w.Edit(*proc, [&](CHeadlessHost& host, CCylAreaDlg&) {
            for (const auto& t : c.typed)
                host.Type(t.first, t.second);
            host.Click(IDOK);
            // Read inside the script, while the dialog still exists; after a refused OK it stays
            // open until Edit cancels it.
            focus = host.GetFocus();
        });
        const std::string expected = c.message;
        // One message at most: the check stops at the first bad field and doesn't report the rest.
        ASSERT_EQ(expected.empty() ? 0u : 1u, sink.Count());
        if (!expected.empty()) {
            EXPECT_EQ(expected, sink.Messages()[0].request.text);
            EXPECT_EQ(c.focus, focus);
        }
    }
}

TEST_F(CylAreaDialogs, EscWithABadFieldLeavesWithoutAMessage) {
    for (Kind kind : {kSurf, kRough, kFinish}) {
        SCOPED_TRACE(kind);
        CylWorld w(-50.0, 50.0, 40.0);
        auto proc = MakeCylProc(kind, 1, CVector(-20, 0, 0), CVector(30, 360, 40));
        RecordingMessageSink sink;
        EXPECT_EQ(0, w.Edit(*proc, [](CHeadlessHost& host, CCylAreaDlg&) {
            host.Type(IDC_CYL_START_HEIGHT, "-3");
            host.PressKey(VK_ESCAPE);
            // The dialog must already be closed here, otherwise the Cancel sent by Edit would give
            // the same answer 0 and hide an Esc that did nothing.
            EXPECT_EQ(1, host.IsEnded());
        }));
        EXPECT_EQ(0u, sink.Count());
        // The second corner's z is the start height, so the typed -3 never reached the process.
        EXPECT_EQ(40.0, proc->m_corner2.z);
    }
}

TEST_F(CylAreaDialogs, AreaKindRadiosBringBackTheFullAreaAndLockTheFields) {
    // Form 0..100 of depth 20 and slope 45 degrees around a model of radius 30:
    // surfacing grows the range by 20 x tan 45 = 20 at each end.
    const struct {
        Kind kind;
        // Roughing and finishing take the form's X range of 0 to 100, a full turn, and heights
        // from the model's radius 30 down to 0. Surfacing puts both heights at 30 and its X range
        // at 0 - 20 and 100 + 20. A nullptr leaves that field unchecked, here the angles of
        // surfacing.
        const char* full[6];  // X left, X right, start angle, end angle, start height, end height
    } cases[] = {
        {kSurf, {"-20", "120", nullptr, nullptr, "30", "30"}},
        {kRough, {"0", "100", "0", "360", "30", "0"}},
        {kFinish, {"0", "100", "0", "360", "30", "0"}},
    };
    // Same order as the texts in full. The heights must stay at index 4 and 5, because the
    // read-only check below picks them out by position.
    const int ids[6] = {IDC_CYL_X_LEFT,      IDC_CYL_X_RIGHT,      IDC_CYL_START_ANGLE,
                        IDC_CYL_END_ANGLE,   IDC_CYL_START_HEIGHT, IDC_CYL_END_HEIGHT};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CylWorld w(0.0, 100.0, 30.0, 0, 20.0, 45.0);
        // All six values differ from the full area, so each one has to be replaced by the radio
        // button.
        auto proc = MakeCylProc(c.kind, 1, CVector(10, 45, 5), CVector(60, 90, 25));
        RecordingMessageSink sink;
        EXPECT_EQ(1, w.Edit(*proc, [&](CHeadlessHost& host, CCylAreaDlg& dlg) {
            // A partial area: every field editable, the mouse edits the area.
            EXPECT_EQ(1, host.GetCheck(PartialRadio(c.kind)));
            EXPECT_EQ(0, host.IsReadOnly(IDC_CYL_X_LEFT));
            // A dialog opened on a partial area starts with the pan tool; the edit mode comes only
            // with a click on the partial radio, as checked further down.
            EXPECT_EQ(AREA_TOOL_PAN, dlg.m_form.GetToolMode());
            EXPECT_EQ(0, host.IsControlVisible(IDC_AREA_TOOL_EDIT));
            // Typed text has to give way to the full area too, not just the values the dialog was
            // opened with.
            host.Type(IDC_CYL_X_LEFT, "20");
            host.Type(IDC_CYL_START_HEIGHT, "28");

            host.Click(AllRadio(c.kind));
            for (int i = 0; i < 6; ++i) {
                if (!c.full[i])
                    continue;
                EXPECT_EQ(c.full[i], host.GetText(ids[i])) << ids[i];
                const int height = i >= 4;
                // The condition groups as (surfacing and height) ? 0 : 1. For surfacing the
                // heights stay editable even with the full area, and every other field is locked.
                EXPECT_EQ(c.kind == kSurf && height ? 0 : 1, host.IsReadOnly(ids[i])) << ids[i];
            }
            EXPECT_EQ(AREA_TOOL_PAN, dlg.m_form.GetToolMode());
            EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_PAN));

            host.Click(PartialRadio(c.kind));
            EXPECT_EQ(AREA_TOOL_EDIT, dlg.m_form.GetToolMode());
            // The edit mode has no visible button of its own, so it shows as neither pan nor zoom
            // being checked.
            EXPECT_EQ(0, host.GetCheck(IDC_AREA_TOOL_PAN));
            EXPECT_EQ(0, host.GetCheck(IDC_AREA_TOOL_ZOOM));
            EXPECT_EQ(0, host.IsReadOnly(IDC_CYL_X_RIGHT));
            EXPECT_EQ(c.full[1], host.GetText(IDC_CYL_X_RIGHT));  // the values stay
            // The area kind is partial again, as at the start, so the answer 1 comes from the
            // corners, which now hold the full area instead of 10 to 60.
            host.Click(IDOK);
        }));
        EXPECT_EQ(0u, sink.Count());
    }
}

TEST_F(CylAreaDialogs, RadiusButtonPutsTheEndAtTheRadiusAndRaisesTheStart) {
    // The button sets the end height to the radius 30. A start height of 40 is already above that
    // and stays, while 20 would lie below the new end and is raised to 30.
    const struct {
        const char* start;
        const char* end;
        const char* startAfter;
    } cases[] = {{"40", "10", "40"}, {"20", "10", "30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        CylWorld w(0.0, 100.0, 30.0);
        auto proc = MakeCylProc(kSurf, 1, CVector(0, 0, 30), CVector(100, 360, 30));
        RecordingMessageSink sink;
        // The script never clicks OK, so a message counted below could only come from typing or
        // from the button.
        w.Edit(*proc, [&](CHeadlessHost& host, CCylAreaDlg&) {
            host.Type(IDC_CYL_END_HEIGHT, c.end);
            host.Type(IDC_CYL_START_HEIGHT, c.start);
            host.Click(IDC_CYL_RADIUS);
            EXPECT_EQ("30", host.GetText(IDC_CYL_END_HEIGHT));
            EXPECT_EQ(c.startAfter, host.GetText(IDC_CYL_START_HEIGHT));
        });
        EXPECT_EQ(0u, sink.Count()) << (sink.Count() ? sink.Messages()[0].request.text : "");
    }
}

TEST_F(CylAreaDialogs, FocusingAFieldShowsItsView) {
    CylWorld w(-50.0, 50.0, 40.0);
    auto proc = MakeCylProc(kRough, 1, CVector(-20, 0, 0), CVector(30, 360, 40));
    w.Edit(*proc, [&](CHeadlessHost& host, CCylAreaDlg& dlg) {
        // The X fields belong to the front view, the angles and heights to the side view. The
        // steps go back and forth and also stay within the side view once, so both a switch and a
        // repeat are covered.
        const struct {
            int field;
            int front;
        } steps[] = {{IDC_CYL_X_RIGHT, 1},      {IDC_CYL_START_ANGLE, 0}, {IDC_CYL_END_ANGLE, 0},
                     {IDC_CYL_X_LEFT, 1},       {IDC_CYL_END_HEIGHT, 0},  {IDC_CYL_X_RIGHT, 1}};
        for (const auto& s : steps) {
            host.Focus(s.field);
            EXPECT_EQ(s.front, dlg.m_form.IsFrontView()) << s.field;
            EXPECT_EQ(s.front ? 2 : 3, dlg.m_form.m_preview->m_viewDirection) << s.field;
            // In this dialog the plan button stands for the front view and the front button for
            // the side view, so exactly one of the two is checked.
            EXPECT_EQ(s.front, host.GetCheck(IDC_AREA_VIEW_PLAN));
            EXPECT_EQ(!s.front, host.GetCheck(IDC_AREA_VIEW_FRONT));
        }
        // The last step left the front view on, so this click has something to switch.
        host.Click(IDC_AREA_VIEW_FRONT);  // the side view by its button
        EXPECT_EQ(0, dlg.m_form.IsFrontView());
    });
}

// The middle of a band in the preview's own pixels.
POINT BandMiddle(CHeadlessHost& host, const tagHITRECT& band) {
    int l = 0, t = 0, r = 0, b = 0;
    // Bands are given in the dialog's coordinates, but mouse positions count from the preview's
    // corner. A band from 100 to 110 in a preview that starts at 40 has its middle at 105 - 40 =
    // 65.
    host.GetControlRect(IDC_PREVIEW_FRAME, &l, &t, &r, &b);
    return POINT{(band.left + band.right) / 2 - l, (band.top + band.bottom) / 2 - t};
}

TEST_F(CylAreaDialogs, OnlyTheRoughingDialogDragsTheXEdges) {
    for (Kind kind : {kRough, kFinish}) {
        SCOPED_TRACE(kind);
        CylWorld w(-50.0, 50.0, 40.0);
        auto proc = MakeCylProc(kind, 0, CVector(-50, 0, 0), CVector(50, 360, 40));
        RecordingMessageSink sink;
        w.Edit(*proc, [&](CHeadlessHost& host, CCylAreaDlg& dlg) {
            // The process starts with the full area, whose fields are locked, so the partial area
            // has to be chosen before anything is typed.
            host.Click(IDC_CYL_PARTIAL);
            host.Type(IDC_CYL_X_LEFT, "-30");
            host.Type(IDC_CYL_X_RIGHT, "20");
            // This moves the typed text into the dialog's members, and the refresh then works out
            // the bands from them. Bands read any earlier would still belong to the old edges.
            ASSERT_EQ(1, dlg.UpdateData(1));
            dlg.m_form.Refresh();
            // These are copies of the bands as they are now; the left one is read from the form
            // again once the right edge has been dragged.
            const tagHITRECT left = dlg.m_form.m_leftEdgeBand, right = dlg.m_form.m_rightEdgeBand;
            if (kind == kFinish) {
                // No bands: the press captures nothing and the edges stay.
                EXPECT_EQ(0, left.right - left.left);
                const POINT p = BandMiddle(host, left);
                host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, p.x, p.y, MK_LBUTTON);
                // No capture means that no drag has begun, so the move that follows has to leave
                // the field alone.
                EXPECT_EQ(0, host.GetCapture());
                host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, p.x + 300, p.y, MK_LBUTTON);
                EXPECT_EQ("-30", host.GetText(IDC_CYL_X_LEFT));
                return;
            }
            // If the bands touched or overlapped, the point halfway between them would lie on one
            // of them and the next check would be meaningless.
            ASSERT_GT(right.left, left.right);
            // Between the bands nothing is caught.
            int l = 0, t = 0, r = 0, b = 0;
            host.GetControlRect(IDC_PREVIEW_FRAME, &l, &t, &r, &b);
            const POINT mid{(left.right + right.left) / 2 - l, (left.top + left.bottom) / 2 - t};
            host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, mid.x, mid.y, MK_LBUTTON);
            EXPECT_EQ(0, host.GetCapture());
            host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, mid.x, mid.y);

            // X right dragged far to the right stops at the form's end.
            const POINT pr = BandMiddle(host, right);
            host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, pr.x, pr.y, MK_LBUTTON);
            // The capture keeps the drag alive once the pointer leaves the preview, which the
            // later move by 2000 pixels relies on.
            ASSERT_EQ(IDC_PREVIEW_FRAME, host.GetCapture());
            EXPECT_EQ(CYL_DRAG_RIGHT, dlg.m_form.GetDragTarget());
            // How far 3 pixels move the edge depends on the preview's scale, so the test asks only
            // for more than 20 and for a field that agrees with the member.
            host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, pr.x + 3, pr.y, MK_LBUTTON);
            EXPECT_GT(dlg.m_corner2.x, 20.0);  // the field follows at once
            EXPECT_EQ(CPropertyPageDlg::FormatTrimmed(dlg.m_corner2.x, 2), host.GetText(IDC_CYL_X_RIGHT));
            host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, pr.x + 2000, pr.y, MK_LBUTTON);
            EXPECT_EQ("50", host.GetText(IDC_CYL_X_RIGHT));
            host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, pr.x + 2000, pr.y);
            EXPECT_EQ(0, host.GetCapture());

            // X left dragged past X right stops on it.
            const POINT pl = BandMiddle(host, dlg.m_form.m_leftEdgeBand);
            host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, pl.x, pl.y, MK_LBUTTON);
            EXPECT_EQ(CYL_DRAG_LEFT, dlg.m_form.GetDragTarget());
            // The limit for X left is the current X right, which the drag above has put at 50, so
            // the edge stops there and not at its old 20.
            host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, pl.x + 2000, pl.y, MK_LBUTTON);
            host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, pl.x + 2000, pl.y);
            EXPECT_EQ("50", host.GetText(IDC_CYL_X_LEFT));
            host.Click(IDOK);  // a zero-length range passes
        });
        // The finishing script returns early and Edit cancels it, so only the roughing process has
        // new corners to check.
        if (kind == kRough) {
            EXPECT_EQ(50.0, proc->m_corner1.x);
            EXPECT_EQ(50.0, proc->m_corner2.x);
        }
        EXPECT_EQ(0u, sink.Count());
    }
}

TEST_F(CylAreaDialogs, CallersTakeBackAChangedKindOrAreaAndKeepThePathOtherwise) {
    for (Kind kind : {kSurf, kRough, kFinish}) {
        SCOPED_TRACE(kind);
        CylWorld w(-50.0, 50.0, 40.0);
        // One process goes through all the steps below, and each step relies on the state the one
        // before it left behind.
        auto proc = MakeCylProc(kind, 0, CVector(-50, 0, 0), CVector(50, 360, 40));
        // OK with nothing changed.
        EXPECT_EQ(0, w.Edit(*proc, [](CHeadlessHost& host, CCylAreaDlg&) { host.Click(IDOK); }));
        EXPECT_FALSE(proc->GetToolPath()->IsEmpty());
        EXPECT_EQ(0, proc->m_areaSet);
        // Cancel after a change.
        EXPECT_EQ(0, w.Edit(*proc, [kind](CHeadlessHost& host, CCylAreaDlg&) {
            host.Click(PartialRadio(kind));
            host.Click(IDCANCEL);
        }));
        EXPECT_FALSE(proc->GetToolPath()->IsEmpty());
        // Only the kind changed: a change all the same.
        EXPECT_EQ(1, w.Edit(*proc, [kind](CHeadlessHost& host, CCylAreaDlg&) {
            host.Click(PartialRadio(kind));
            host.Click(IDOK);
        }));
        // The old path no longer fits once the kind has changed, even though the corners are the
        // same as before.
        EXPECT_TRUE(proc->GetToolPath()->IsEmpty());
        EXPECT_TRUE(proc->m_corner1.IsEqual(CVector(-50, 0, 0)));
        // A changed end height.
        GiveToolPath(*proc->m_toolPath);
        // The kind is partial since the previous step, so the height can be typed without touching
        // the radio buttons.
        EXPECT_EQ(1, w.Edit(*proc, [](CHeadlessHost& host, CCylAreaDlg&) {
            host.Type(IDC_CYL_END_HEIGHT, "12.5");
            host.Click(IDOK);
        }));
        // The end height is stored in the first corner's z.
        EXPECT_EQ(12.5, proc->m_corner1.z);
        EXPECT_EQ(1, proc->m_areaSet);
        EXPECT_TRUE(proc->GetToolPath()->IsEmpty());
    }
}

TEST_F(CylAreaDialogs, APartWithoutARotaryFormKeepsItsProcessUnchanged) {
    for (Kind kind : {kSurf, kRough, kFinish}) {
        SCOPED_TRACE(kind);
        ProcWorld world;
        auto proc = MakeCylProc(kind, 1, CVector(-20, 0, 0), CVector(30, 360, 40));
        CGeometry model;
        RecordingMessageSink sink;
        // No script is queued: without a form the call has to answer 0 before any dialog is
        // opened.
        EXPECT_EQ(0, proc->EditArea(1, &model, nullptr));  // no dialog is shown
        EXPECT_FALSE(proc->GetToolPath()->IsEmpty());
        EXPECT_TRUE(proc->m_corner1.IsEqual(CVector(-20, 0, 0)));
        EXPECT_EQ(0u, sink.Count());
    }
}

// The whole wizard on a part of rotary work: the area page shows the full
// area of the part's own form, a partial area typed there reaches the new
// process with the settings the flat pages would otherwise give.
TEST_F(CylAreaDialogs, WizardHandsTheCylindricalAreaToTheNewProcess) {
    const struct {
        const char* what;
        int radio;
        unsigned page;
    } cases[] = {{"surfacing", IDC_NEWPROC_SURFACING, IDD_NEWPROC_SURF_CYL},
                 {"roughing", IDC_NEWPROC_ROUGHING, IDD_NEWPROC_ROUGH_AREA_CYL},
                 {"finishing", IDC_NEWPROC_FINISHING, IDD_NEWPROC_FINISH_AREA_CYL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        TempDir dir;
        world.context.Settings().TempFolder = dir.Path();
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        // The record is found by material and tool name, so this text must match the material
        // given to the model below.
        world.AddCutParam("Chemical wood", "Square 6");
        // The rotary axis is added before the import, and the new part is then expected to be in
        // rotary mode with a form of its own.
        world.AddRotary(0.0, 1);
        {
            // Messages from the import go to this sink, which is gone before the one that must
            // stay empty during the wizard is created.
            RecordingMessageSink quiet;
            ASSERT_EQ(1, world.project.ImportModel(dir.Write("box.stl", BoxStl(40, 30, 10)).c_str()));
        }
        CModel* model = world.project.GetModel();
        model->m_materialName = "Chemical wood";
        CDivPart& part = *model->GetPart(0);
        ASSERT_EQ(1, part.m_rotaryMode);
        ASSERT_NE(nullptr, part.GetCylFrame());
        tagRECT2D form;
        part.GetCylFrame()->GetCylRect(form);

        DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
            // The active page changes with every Next, so its host is looked up on each call; a
            // stored reference would still point to the previous page.
            auto page = [&s]() -> CHeadlessHost& { return *HeadlessHostOf(*s.GetActivePage()); };
            ASSERT_EQ(IDD_NEWPROC_TYPE_CYL, s.GetActivePage()->GetDialogTemplateId());
            page().Click(c.radio);
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(IDD_NEWPROC_TOOL, s.GetActivePage()->GetDialogTemplateId());
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(c.page, s.GetActivePage()->GetDialogTemplateId());
            // The page opens with the X range of the part's own form, shown with at most two
            // decimals.
            EXPECT_EQ(CPropertyPageDlg::FormatTrimmed(form.x1, 2), page().GetText(IDC_CYL_X_RIGHT));
            page().Click(c.page == IDD_NEWPROC_SURF_CYL ? int{IDC_SURF_AREA_SPECIFIED} : int{IDC_CYL_PARTIAL});
            page().Type(IDC_CYL_X_LEFT, "2.5");
            page().Type(IDC_CYL_END_HEIGHT, "1.25");
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(IDD_NEWPROC_PATH_TYPE, s.GetActivePage()->GetDialogTemplateId());
            // Two clicks in a row: the page between the path type and the last one is passed as it
            // stands.
            ClickSheetButton(s, ID_WIZNEXT);
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(IDD_NEWPROC_MAKE_PATH, s.GetActivePage()->GetDialogTemplateId());
            page().Click(IDC_NEWPROC_LATER);
            ClickSheetButton(s, ID_WIZFINISH);
        });
        RecordingMessageSink sink;
        // The queued script runs inside this call, while the locals it captured by reference are
        // still alive.
        ASSERT_EQ(1, world.project.NewProcess());
        EXPECT_EQ(0u, sink.Count());
        ASSERT_EQ(1, part.GetProcesses()->GetSize());
        CCutProc& proc = *part.GetProcesses()->GetAt(0);
        EXPECT_EQ(1, proc.m_cylindrical);
        EXPECT_EQ(1, proc.m_areaSet);
        EXPECT_EQ(2.5, proc.m_corner1.x);
        EXPECT_EQ(1.25, proc.m_corner1.z);
        // X right was not typed, so it must equal the form's own value and not the rounded text of
        // the field.
        EXPECT_EQ(form.x1, proc.m_corner2.x);
        EXPECT_EQ(360.0, proc.m_corner2.y);
        if (auto* surf = dynamic_cast<CSurfProc*>(&proc)) {
            EXPECT_EQ(1, surf->m_areaKind);
            // A new surfacing process starts with m_setZ0 at 1, so the 0 has to come from the
            // wizard.
            EXPECT_EQ(0, surf->m_setZ0);
        }
        if (auto* rough = dynamic_cast<CRoughProc*>(&proc)) {
            EXPECT_EQ(1, rough->m_partial);
            EXPECT_EQ(0, rough->m_marginOnly);
            EXPECT_EQ(0, rough->m_cutFromTop);
        }
        if (auto* finish = dynamic_cast<CFinishProc*>(&proc)) {
            EXPECT_EQ(1, finish->m_partial);
        }
    }
}

}  // namespace
