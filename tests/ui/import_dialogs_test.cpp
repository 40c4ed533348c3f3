// The model import option dialogs and the surface approximation dialog,
// driven through the headless host as a user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ApproxSurfDlg.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/ReadModelDlg.h"
#include "ui/XVLImpOptDlg.h"
#include "numdlg_support.h"
#include "support/RecordingMessageSink.h"

namespace {

class ImportDialogsTest : public ::testing::Test {
protected:
    // A script that a failed test left in the queue would otherwise drive the first dialog of the
    // next test.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    RecordingMessageSink sink;
};

// A member value that has no list entry shows the first entry but survives OK unless the user
// picks something. Divisions of 3 show "1" and stay 3, and a tolerance of 0.3 shows "None" and
// stays 0.3; picking index 7 replaces it with 0.1. A dialog that simply stored the current
// selection would change such values silently.
TEST_F(ImportDialogsTest, XvlListsShowTheMembersAndStorePickedEntries) {
    const struct {
        const char* what;
        int divisions, tessellation;
        double tolerance;
        const char *shownDivisions, *shownTessellation, *shownTolerance;
        int pickTolerance;  // index picked in 1113, -1 for none
        int pickDivisions;  // index picked in 1111, -1 for none
        int divisionsAfter;
        double toleranceAfter;
    } cases[] = {
        {"no tolerance", 1, 1, 0.0, "1", "Default", "None", -1, -1, 1, 0.0},
        {"tolerance 0.05", 2, 0, 0.05, "2", "Quick", "0.05", -1, -1, 2, 0.05},
        {"tolerance 10", 16, 2, 10.0, "16", "Precise", "10", -1, -1, 16, 10.0},
        {"analytic", 8, 4, 0.5, "8", "Analytic", "0.5", -1, -1, 8, 0.5},
        {"0.001 from its code", 1, 1, 0.002, "1", "Default", "0.002", 1, -1, 1, 0.001},
        {"divisions without an entry", 3, 1, 1.0, "1", "Default", "1", -1, -1, 3, 1.0},
        {"divisions picked", 3, 1, 1.0, "1", "Default", "1", -1, 4, 8, 1.0},
        {"tolerance without an entry", 1, 1, 0.3, "1", "Default", "None", -1, -1, 1, 0.3},
        {"tolerance picked over one without an entry", 1, 1, 0.3, "1", "Default", "None", 7, -1, 1, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string shown[3];
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            const int ids[] = {IDC_XVL_DIVIDE, IDC_XVL_TESSELLATE, IDC_XVL_TOLERANCE};
            // The texts are read before anything is picked, so they show what the dialog made of
            // its members and not the user's choice.
            for (int i = 0; i < 3; ++i)
                shown[i] = host.GetItemText(ids[i], host.GetCurSel(ids[i]));
            if (c.pickTolerance >= 0)
                host.Select(IDC_XVL_TOLERANCE, c.pickTolerance);
            if (c.pickDivisions >= 0)
                host.Select(IDC_XVL_DIVIDE, c.pickDivisions);
            host.Click(IDOK);
        });
        CXVLImpOptDlg dlg;
        // The members are the dialog's input and its output: they must be set before DoModal and
        // hold the stored choice after it.
        dlg.m_divisions = c.divisions;
        dlg.m_tessellation = c.tessellation;
        dlg.m_tolerance = c.tolerance;
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.shownDivisions, shown[0]);
        EXPECT_EQ(c.shownTessellation, shown[1]);
        EXPECT_EQ(c.shownTolerance, shown[2]);
        EXPECT_EQ(c.divisionsAfter, dlg.m_divisions);
        // No case picks a tessellation, so OK has to store back the value it was given.
        EXPECT_EQ(c.tessellation, dlg.m_tessellation);
        EXPECT_EQ(c.toleranceAfter, dlg.m_tolerance);  // exactly
    }
}

// A negative code stands for its reciprocal, so -500 gives 1/500 = 0.002 and -2 gives 0.5; zero
// and positive codes are the value itself. The comparison is exact because a picked tolerance must
// equal the same number written as a literal.
TEST(XvlToleranceTest, EveryEntryDecodesToItsText) {
    // The lists' codes against the values their texts name.
    const struct {
        long code;
        double value;
    } cases[] = {{0, 0.0},    {-1000, 0.001}, {-500, 0.002}, {-200, 0.005}, {-100, 0.01},
                 {-50, 0.02}, {-20, 0.05},    {-10, 0.1},    {-5, 0.2},     {-2, 0.5},
                 {1, 1.0},    {2, 2.0},       {5, 5.0},      {10, 10.0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.value, CXVLImpOptDlg::DecodeTolerance(c.code)) << c.code;
}

// Road 0 belongs to the own reader's radio button and road 1 to the modeller's. A click changes
// the radio at once, but m_road follows only on OK: the last case clicks the modeller, cancels and
// still has road 0.
TEST_F(ImportDialogsTest, ReadModelRoadRoundTripsAndCancelKeepsIt) {
    const struct {
        const char* what;
        int road;
        int click;  // radio clicked, 0 for none
        int button;
        int checkedAtStart;
        int roadAfter;
    } cases[] = {
        {"own reader kept", 0, 0, IDOK, IDC_READMODEL_OWN, 0},
        {"modeller kept", 1, 0, IDOK, IDC_READMODEL_RHINO, 1},
        {"changed to the modeller", 0, IDC_READMODEL_RHINO, IDOK, IDC_READMODEL_OWN, 1},
        {"changed to the own reader", 1, IDC_READMODEL_OWN, IDOK, IDC_READMODEL_RHINO, 0},
        {"changed, then cancelled", 0, IDC_READMODEL_RHINO, IDCANCEL, IDC_READMODEL_OWN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int checked = 0;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            // Read before the click, so it tells which button the dialog derived from m_road. It
            // stays 0 if neither is checked, which matches no case and fails the test.
            checked = host.GetCheck(IDC_READMODEL_OWN)     ? IDC_READMODEL_OWN
                      : host.GetCheck(IDC_READMODEL_RHINO) ? IDC_READMODEL_RHINO
                                                           : 0;
            if (c.click)
                host.Click(c.click);
            host.Click(c.button);
        });
        CReadModelDlg dlg;
        dlg.m_road = c.road;
        EXPECT_EQ(c.button, dlg.DoModal());
        EXPECT_EQ(c.checkedAtStart, checked);
        EXPECT_EQ(c.roadAfter, dlg.m_road);
    }
}

class ApproxSurfTest : public ImportDialogsTest {
protected:
    // Runs the dialog with script; answers DoModal's result.
    int Run(CApproxSurfDlg& dlg, std::function<void(CHeadlessHost&)> script) {
        // The script has to be queued before DoModal, which does not return until the dialog has
        // ended.
        DefaultHeadlessBackend().QueueDialogScript(std::move(script));
        return dlg.DoModal();
    }
    // Gives the message texts in the order they were shown, so a test can compare the whole
    // sequence at once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& shown : sink.Messages())
            texts.push_back(shown.request.text);
        return texts;
    }
};

// Millimetres are displayed with two decimals: 0.005 becomes 0.01 and passes, 0.004 becomes 0 and
// fails, and 100.004 becomes 100. In inches there are four decimals and the limits are converted
// too: 0.01/25.4 rounds to 0.0004 and 100/25.4 to 3.9370. An accepted 0.0004 inch is stored as
// 0.0004*25.4 = 0.01016 mm.
TEST_F(ApproxSurfTest, ToleranceIsJudgedAsDisplayedInEitherUnit) {
    // OK takes the focus from the field first, so an accepted value is
    // the one displayed after reformatting.
    const struct {
        int inch;
        const char* typed;
        int accepted;
        double after;  // mm
        const char* message;
    } cases[] = {
        {0, "0.004", 0, 0.0, "Please enter a number between 0.01 and 100.00."},
        {0, "0.005", 1, 0.01, ""},
        {0, "100.004", 1, 100.0, ""},
        {0, "100.01", 0, 0.0, "Please enter a number between 0.01 and 100.00."},
        {1, "0.0002", 0, 0.0, "Please enter a number between 0.0004 and 3.9370."},
        {1, "0.0004", 1, 0.0004 * 25.4, ""},
        {1, "3.9371", 0, 0.0, "Please enter a number between 0.0004 and 3.9370."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The unit has to be in place before the dialog is built and must outlast it, since
        // display, limits and the conversion back depend on it.
        UnitScope unit(c.inch);
        // The sink belongs to the fixture and is shared by the whole loop, so messages of the
        // previous case must go before the counts below mean anything.
        sink.Clear();
        int stayed = 0;
        CApproxSurfDlg dlg;
        const int result = Run(dlg, [&](CHeadlessHost& host) {
            host.Type(IDC_APPROX_TOLERANCE, c.typed);
            host.Click(IDOK);
            stayed = !host.IsEnded();
            // A refused OK leaves the dialog open with the focus back on the wrong field. Cancel
            // then ends it, which is why refused cases expect IDCANCEL from DoModal.
            if (stayed) {
                EXPECT_EQ(IDC_APPROX_TOLERANCE, host.GetFocus());
                host.Click(IDCANCEL);
            }
        });
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, result);
        EXPECT_EQ(!c.accepted, stayed);
        if (c.accepted) {
            EXPECT_EQ(0u, sink.Count());
            EXPECT_DOUBLE_EQ(c.after, dlg.m_tolerance);
        } else {
            EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
            EXPECT_EQ(std::vector<std::string>{c.message}, Texts());
        }
    }
}

TEST_F(ApproxSurfTest, AngleIsCheckedExactlyUntilTheFieldReformatsIt) {
    UnitScope unit(0);
    // Enter while the field still has the focus: read as typed, refused.
    CApproxSurfDlg dlg;
    // As typed, 30.004 is above the limit of 30. Enter presses OK without moving the focus, so
    // nothing rounds the text beforehand; Escape then ends the dialog that the refusal kept open.
    EXPECT_EQ(IDCANCEL, Run(dlg, [&](CHeadlessHost& host) {
                  host.Focus(IDC_APPROX_ANGLE);
                  host.Type(IDC_APPROX_ANGLE, "30.004");
                  host.PressKey(VK_RETURN);
                  EXPECT_FALSE(host.IsEnded());
                  host.PressKey(VK_ESCAPE);
              }));
    EXPECT_EQ(std::vector<unsigned>{61715}, sink.Ids());
    EXPECT_EQ(std::vector<std::string>{"Please enter a number between 0.01 and 30."}, Texts());

    // Leaving the field first shows it as 30, which is accepted.
    sink.Clear();
    CApproxSurfDlg again;
    std::string shown;
    EXPECT_EQ(IDOK, Run(again, [&](CHeadlessHost& host) {
                  host.Focus(IDC_APPROX_ANGLE);
                  host.Type(IDC_APPROX_ANGLE, "30.004");
                  // Moving to another field triggers the reformatting, which rounds 30.004 to 30
                  // at two decimals. The focus then returns so that Enter is pressed in the same
                  // place as before and the displayed text is the only difference.
                  host.Focus(IDC_APPROX_TOLERANCE);
                  shown = host.GetText(IDC_APPROX_ANGLE);
                  host.Focus(IDC_APPROX_ANGLE);
                  host.PressKey(VK_RETURN);
              }));
    EXPECT_EQ("30", shown);
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ(30.0, again.m_angleTolerance);

    // The low bound too is exact (Enter in the field: no reformatting).
    for (const char* typed : {"0.0099", "0.01", "30", "30.001"}) {
        sink.Clear();
        CApproxSurfDlg edge;
        // DoModal's result is not compared, because the refused values end through Escape and the
        // accepted ones through OK; the number of messages tells them apart.
        Run(edge, [&](CHeadlessHost& host) {
            host.Focus(IDC_APPROX_ANGLE);
            host.Type(IDC_APPROX_ANGLE, typed);
            host.PressKey(VK_RETURN);
            if (!host.IsEnded())
                host.PressKey(VK_ESCAPE);
        });
        // Both limits are inclusive: 0.01 and 30 pass, while 0.0099 and 30.001 each give one
        // message.
        const bool inside = std::string(typed) == "0.01" || std::string(typed) == "30";
        EXPECT_EQ(inside ? 0u : 1u, sink.Count()) << typed;
    }
}

TEST_F(ApproxSurfTest, EnableFlagsGreyTheControlsAndHideThePictures) {
    const struct {
        int toleranceEnabled, angleEnabled;
        int toleranceOn, tolerancePicture, angleOn, anglePicture;
    } cases[] = {
        {1, 1, 1, 1, 1, 1},
        {0, 1, 0, 0, 1, 1},
        {1, 0, 1, 1, 0, 0},
        {2, 2, 1, 0, 1, 0},  // enabled by any non-zero flag, the picture only by 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.toleranceEnabled << "/" << c.angleEnabled);
        UnitScope unit(1);
        CApproxSurfDlg dlg;
        dlg.m_toleranceEnabled = c.toleranceEnabled;
        dlg.m_angleEnabled = c.angleEnabled;
        // In inches 2.54 mm shows as 0.1, and 5.678 shows as 5.68 with the angle's two decimals.
        // The odd third decimal is there to reveal whether OK keeps the member or reads the field.
        dlg.m_tolerance = 2.54;
        dlg.m_angleTolerance = 5.678;
        Run(dlg, [&](CHeadlessHost& host) {
            for (int id : {IDC_APPROX_TOLERANCE_LABEL, IDC_APPROX_TOLERANCE, IDC_APPROX_TOLERANCE_UNIT})
                EXPECT_EQ(c.toleranceOn, host.IsControlEnabled(id)) << id;
            for (int id : {IDC_APPROX_ANGLE_LABEL, IDC_APPROX_ANGLE, IDC_APPROX_ANGLE_UNIT})
                EXPECT_EQ(c.angleOn, host.IsControlEnabled(id)) << id;
            EXPECT_EQ(c.tolerancePicture, host.IsControlVisible(IDC_APPROX_TOLERANCE_PICTURE));
            EXPECT_EQ(c.anglePicture, host.IsControlVisible(IDC_APPROX_ANGLE_PICTURE));
            // The pictures are assigned even when they are hidden, so these checks hold for every
            // combination of flags.
            EXPECT_EQ(404u, host.GetPicture(IDC_APPROX_TOLERANCE_PICTURE));
            EXPECT_EQ(405u, host.GetPicture(IDC_APPROX_ANGLE_PICTURE));
            EXPECT_EQ("inch", host.GetText(IDC_APPROX_TOLERANCE_UNIT));
            EXPECT_EQ("0.1", host.GetText(IDC_APPROX_TOLERANCE));
            EXPECT_EQ("5.68", host.GetText(IDC_APPROX_ANGLE));
            host.Click(IDOK);
        });
        // A disabled value is read back too, as displayed.
        EXPECT_DOUBLE_EQ(2.54, dlg.m_tolerance);
        // Untouched and even disabled, the angle changes from 5.678 to 5.68 by pressing OK.
        // Callers that need the full precision cannot rely on the member after an accepted dialog.
        EXPECT_EQ(5.68, dlg.m_angleTolerance);
    }
    UnitScope mm(0);
    // A fresh dialog shows the defaults of the members, a tolerance of 1 mm and an angle of 5.
    CApproxSurfDlg dlg;
    Run(dlg, [&](CHeadlessHost& host) {
        EXPECT_EQ("mm", host.GetText(IDC_APPROX_TOLERANCE_UNIT));
        EXPECT_EQ("1", host.GetText(IDC_APPROX_TOLERANCE));
        EXPECT_EQ("5", host.GetText(IDC_APPROX_ANGLE));
        host.Click(IDCANCEL);
    });
}

TEST_F(ApproxSurfTest, LeavingWithAWrongValueShowsNoMessage) {
    UnitScope unit(0);
    // The three ways out are Escape, the Cancel button and closing the window. In each of them the
    // field still holds 500, which is beyond the limit of 100, yet the exit must neither complain
    // nor store it: the tolerance keeps its default of 1.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        sink.Clear();
        CApproxSurfDlg dlg;
        EXPECT_EQ(IDCANCEL, Run(dlg, [&](CHeadlessHost& host) {
                      host.Focus(IDC_APPROX_TOLERANCE);
                      host.Type(IDC_APPROX_TOLERANCE, "500");
                      if (way == 0)
                          host.PressKey(VK_ESCAPE);
                      else if (way == 1)
                          host.Click(IDCANCEL);
                      else
                          host.Close();
                  }));
        EXPECT_EQ(0u, sink.Count());
        EXPECT_EQ(1.0, dlg.m_tolerance);
    }
    // Without cancelling, leaving the field checks it at once.
    CApproxSurfDlg dlg;
    Run(dlg, [&](CHeadlessHost& host) {
        host.Focus(IDC_APPROX_TOLERANCE);
        host.Type(IDC_APPROX_TOLERANCE, "500");
        host.Focus(IDC_APPROX_ANGLE);
        host.Click(IDCANCEL);
    });
    // Exactly one message is expected, from the change of focus; the Cancel that follows must add
    // none. The sink needs no clearing here because the last pass of the loop left it empty.
    EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
}

}  // namespace
