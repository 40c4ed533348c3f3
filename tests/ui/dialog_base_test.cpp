// The numeric dialog base: parsing, display, exchange, range checks and the
// cancel protocol, driven through the headless host as a user would.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "numdlg_support.h"
#include "support/RecordingMessageSink.h"

namespace {

// Checks the number handling in two layers: the static parse, format and round helpers directly,
// then a dialog with length, real, count and read-only fields driven by queued scripts. Lengths
// are held in millimetres and shown in millimetres or inches, as UnitScope selects. On OK the
// exchange reads the fields in order and stops at the first failure, which is reported to the
// sink, while leaving a field runs the same kind of check earlier. A script that leaves the dialog
// open makes DoModal return IDCANCEL, which is how the refused cases end.
class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterNumDlgTemplate(); }
    // A script that was queued but never ran would otherwise be picked up by the next test's
    // dialog.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    // GoogleTest builds a new fixture for each test, so the messages start empty; tests that loop
    // over cases clear them by hand.
    RecordingMessageSink sink;
};

TEST(ParseDoubleTest, AcceptsOnlyOneFiniteDecimalNumber) {
    struct Case {
        const char* text;
        int ok;
        double value;
    };
    // Zero is the awkward case: "0", "00" and "0.0" pass, while "-0", "+0" and ".0" are refused
    // even though ".5" and "-3.25" are fine. Blanks around the number are allowed, blanks inside
    // are not.
    const Case cases[] = {
        {"0", 1, 0.0},         {"00", 1, 0.0},         {"0.0", 1, 0.0},     {" \t0 \t", 1, 0.0},
        {"12.5", 1, 12.5},     {"  -3.25 ", 1, -3.25}, {"+5", 1, 5.0},      {"1e2", 1, 100.0},
        {"5.", 1, 5.0},        {".5", 1, 0.5},         {"-0", 0, 0.0},      {".0", 0, 0.0},
        {"+0", 0, 0.0},        {"", 0, 0.0},           {"   ", 0, 0.0},     {"1,5", 0, 1.0},
        {"12abc", 0, 12.0},    {"1e", 0, 1.0},         {"nan", 0, 0.0},     {"inf", 0, 0.0},
        {"-infinity", 0, 0.0}, {"0x10", 0, 0.0},       {"1e99999", 0, 0.0}, {"\xff", 0, 0.0},
        {"1 2", 0, 1.0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(c.ok, CPropertyPageDlg::ParseDouble(c.text, &value)) << '"' << c.text << '"';
        // The value column is compared for accepted texts only; for refused ones it just shows
        // what was read.
        if (c.ok) {
            EXPECT_EQ(c.value, value) << c.text;
        }
        // Holds for refused input too: "nan", "inf" and "1e99999" must not leave a non-finite
        // number behind.
        EXPECT_TRUE(std::isfinite(value)) << c.text;
    }
    // A refused number still delivers what was read (the real field keeps it).
    double value = 0.0;
    EXPECT_EQ(0, CPropertyPageDlg::ParseDouble("7.5x", &value));
    EXPECT_EQ(7.5, value);
}

TEST(FormatTrimmedTest, RemovesTrailingZerosAndPoint) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding comes before trimming, so -0.004 at two decimals becomes "0" without a sign. With
    // no decimals there is no point, and the zeros of "100" must stay.
    const Case cases[] = {
        {12.5, 2, "12.5"}, {3.0, 2, "3"},     {0.0, 2, "0"},          {0.5, 2, "0.5"},
        {10.0, 2, "10"},   {100.0, 0, "100"}, {1.0, 4, "1"},          {0.004, 2, "0"},
        {-0.004, 2, "0"},  {-2.5, 2, "-2.5"}, {3.33333, 4, "3.3333"}, {1e7, 2, "10000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, CPropertyPageDlg::FormatTrimmed(c.value, c.decimals)) << c.value;
    }
}

TEST(RoundToDecimalsTest, IsTheValueAsDisplayed) {
    EXPECT_EQ(100.0, CPropertyPageDlg::RoundToDecimals(100.004, 2));
    EXPECT_EQ(100.01, CPropertyPageDlg::RoundToDecimals(100.006, 2));
    // 0.01 mm is about 0.00039 inch, which four decimals show as 0.0004.
    EXPECT_EQ(0.0004, CPropertyPageDlg::RoundToDecimals(0.01 * INCH_PER_MM, 4));
}

TEST_F(DialogBaseTest, LoadShowsLengthsInTheDisplayUnit) {
    struct Case {
        int inch;
        double length;
        const char* shown;
        const char* trimmed;
    };
    // Inches have four decimals and millimetres two: 10 mm is 10 / 25.4 = 0.3937 inch, and 12.5 mm
    // is written as "12.50" before trimming.
    const Case cases[] = {
        {1, 25.4, "1.0000", "1"},
        {0, 12.5, "12.50", "12.5"},
        {0, 4.0, "4.00", "4"},
        {1, 10.0, "0.3937", "0.3937"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the unit applies to the dialog built below it.
        UnitScope unit(c.inch);
        for (const int numeric : {0, 1}) {
            CNumDlg dlg;
            dlg.m_length = c.length;
            dlg.m_numericFields = numeric;
            DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
                // The exchange writes the decimals; a numeric field shows
                // what it was given as it shows what the user left in it.
                EXPECT_EQ(numeric ? c.trimmed : c.shown, host.GetText(kLength));
                // Setting a length directly trims it whether or not the field is numeric.
                dlg.SetDlgItemLength(kLength, c.length);
                EXPECT_EQ(c.trimmed, host.GetText(kLength));
            });
            dlg.DoModal();
        }
    }
}

// Each case types one field and presses Enter; the exchange then reads
// every field in order.
TEST_F(DialogBaseTest, SaveExchangeReadsSevenCharactersAndRefusesNonNumbers) {
    // NaN marks a member that must keep its old value; no accepted text can yield it, so it cannot
    // clash with a real expectation.
    const double keep = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int inch;
        int id;
        const char* typed;
        int accepted;
        double expected;  // member after the exchange (NaN: unchanged)
    };
    // Seven characters are read: "12345.678" becomes 12345.6 and "123456789" becomes 1234567. In
    // inches "1" is stored as 25.4. The count takes the leading digits, so "12abc" gives 12, and
    // it raises no message for "abc".
    const Case cases[] = {
        {0, kLength, "12.5", 1, 12.5},
        {1, kLength, "1", 1, 25.4},
        {1, kLength, "0.3937", 1, 0.3937 * 25.4},
        {0, kLength, "12345.678", 1, 12345.6},
        {0, kLength, "100.0000", 1, 100.0},
        {0, kLength, "", 0, keep},
        {0, kLength, " 0 ", 1, 0.0},
        {0, kLength, "-0", 0, keep},
        {0, kLength, ".0", 0, keep},
        {0, kLength, "1e2", 1, 100.0},
        {0, kLength, "1,5", 0, keep},
        {0, kLength, "nan", 0, keep},
        {0, kLength, "inf", 0, keep},
        {0, kLength, "0x1p3", 0, keep},
        {0, kLength, "1e99999", 0, keep},
        {0, kReal, "2.5", 1, 2.5},
        {0, kReal, "", 0, 0.0},      // what the parser read: nothing, 0
        {0, kReal, "7.5x", 0, 7.5},  // the real member keeps what was read
        {0, kCount, "12abc", 1, 12},
        {0, kCount, "abc", 1, 3},  // no message, member unchanged
        {0, kCount, " -42", 1, -42},
        {0, kCount, "123456789", 1, 1234567},
    };
    for (const Case& c : cases) {
        UnitScope unit(c.inch);
        sink.Clear();
        CNumDlg dlg;
        int ended = -1;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(c.id, c.typed);
            host.PressKey(VK_RETURN);
            // Must be noted inside the script, because the dialog is over in either case once
            // DoModal returns.
            ended = host.IsEnded();
            if (!ended) {
                // A refused field gets the focus back, so the user can correct it at once.
                EXPECT_EQ(c.id, host.GetFocus()) << c.typed;
            }
        });
        int result = dlg.DoModal();
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.accepted, ended);
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, result);
        if (c.accepted) {
            EXPECT_TRUE(sink.Ids().empty());
        } else {
            // Comparing the whole list also proves that the failure was reported once and nothing
            // followed it.
            EXPECT_EQ(std::vector<unsigned>{61713}, sink.Ids());
        }
        double member = c.id == kLength ? dlg.m_length : c.id == kReal ? dlg.m_real : dlg.m_count;
        // The values a new CNumDlg starts with; they have to match its defaults.
        double before = c.id == kLength ? 10.0 : c.id == kReal ? 1.5 : 3;
        EXPECT_DOUBLE_EQ(std::isnan(c.expected) ? before : c.expected, member);
    }
}

TEST_F(DialogBaseTest, ReadOnlyLengthIsNotReadBack) {
    UnitScope unit(0);
    CNumDlg dlg;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        EXPECT_EQ(0, host.Type(kFixed, "77"));  // the user cannot type there
        // Text set by the program gets past the read-only state. OK succeeding with this in place
        // shows that the field is not parsed.
        host.SetText(kFixed, "garbage");
        host.PressKey(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(5.0, dlg.m_fixed);
    EXPECT_TRUE(sink.Ids().empty());
}

TEST_F(DialogBaseTest, RangeChecksJudgeValuesAsDisplayed) {
    struct Case {
        int inch;
        int id;
        const char* typed;
        double min, max;
        int decimals;
        const char* message;  // null: accepted
    };
    // Lengths are rounded to the display first: 100.004 counts as 100.00 and passes, 100.006 as
    // 100.01 and fails. Reals are not rounded but have a small tolerance, so 30.004 fails although
    // it would display as 30.00. In inches the limits 0.01 and 100 mm become 0.0004 and 3.9370.
    // The texts stay within seven characters, so nothing is cut off before the check.
    const Case cases[] = {
        {0, kLength, "100.004", 0, 100, 2, nullptr},
        {0, kLength, "100.006", 0, 100, 2, "Please enter a number between 0.00 and 100.00."},
        {0, kLength, "0.004", 0.01, 100, 2, "Please enter a number between 0.01 and 100.00."},
        {1, kLength, "0", 0.01, 100, 4, "Please enter a number between 0.0004 and 3.9370."},
        {1, kLength, "3.937", 0.01, 100, 4, nullptr},
        {0, kReal, "30.004", 0, 30, 2, "Please enter a number between 0.00 and 30.00."},
        {0, kReal, "30.0000", 0, 30, 2, nullptr},
        {0, kReal, "3.00001", 0, 3, 2, nullptr},  // within the tolerance
        {0, kReal, "3.00003", 0, 3, 2, "Please enter a number between 0.00 and 3.00."},
        {0, kReal, "-1", -1.004, 5, 2, nullptr},
        {0, kCount, "100", 0, 99, 0, "Please enter a number between 0 and 99."},
        {0, kCount, "-1", 0, 99, 0, "Please enter a number between 0 and 99."},
        {0, kCount, "99", 0, 99, 0, nullptr},
    };
    for (const Case& c : cases) {
        UnitScope unit(c.inch);
        sink.Clear();
        CNumDlg dlg;
        // Limits are set for the field under test alone; the others keep their defaults and must
        // not add a message.
        if (c.id == kLength) {
            dlg.m_lengthMin = c.min;
            dlg.m_lengthMax = c.max;
        } else if (c.id == kReal) {
            dlg.m_realMin = c.min;
            dlg.m_realMax = c.max;
        } else {
            dlg.m_countMin = static_cast<int>(c.min);
            dlg.m_countMax = static_cast<int>(c.max);
        }
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(c.id, c.typed);
            host.PressKey(VK_RETURN);
            if (!host.IsEnded()) {
                EXPECT_EQ(c.id, host.GetFocus());
            }
        });
        int result = dlg.DoModal();
        SCOPED_TRACE(c.typed);
        if (c.message) {
            EXPECT_EQ(IDCANCEL, result);
            // The lines below index the first message, so the test has to stop here if there is
            // none.
            ASSERT_EQ(1u, sink.Count());
            EXPECT_EQ(3032u, sink.Messages()[0].request.id);
            EXPECT_EQ(c.message, sink.Messages()[0].request.text);
        } else {
            EXPECT_EQ(IDOK, result);
            EXPECT_EQ(0u, sink.Count());
        }
    }
}

TEST_F(DialogBaseTest, FailedOkRewritesEveryFieldFromTheMembers) {
    UnitScope unit(0);
    CNumDlg dlg;
    dlg.m_realMax = 30;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // The texts are set without moving the focus, so no field is validated on leaving and
        // Enter checks them together.
        host.SetText(kLength, "5");
        host.SetText(kReal, "99");
        host.SetText(kCount, "7");
        // The exchange reads 5, then 99, which exceeds the limit of 30, and stops. The count's "7"
        // is never read, and writing the members back replaces it with 3.
        host.PressKey(VK_RETURN);
        EXPECT_FALSE(host.IsEnded());
        EXPECT_EQ("5", host.GetText(kLength));   // accepted, in the field's display form
        EXPECT_EQ("99", host.GetText(kReal));    // the member kept what was read
        EXPECT_EQ("5.00", host.GetText(kFixed));  // a plain edit shows the exchange's text
        EXPECT_EQ("3", host.GetText(kCount));      // after the failure: not read
        EXPECT_EQ(kReal, host.GetFocus());
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
    EXPECT_EQ(3, dlg.m_count);
}

// A field holding an out-of-range value is left in every way the user can
// cancel: no range message may appear, and the cancel must not be lost.
TEST_F(DialogBaseTest, CancellingSkipsTheFieldValidation) {
    // The three ways out differ in whether the focus would move: a button click takes it from the
    // field, Esc and the close box need not.
    enum Way { kEsc, kCancelButton, kCloseBox };
    for (Way way : {kEsc, kCancelButton, kCloseBox}) {
        UnitScope unit(0);
        sink.Clear();
        CNumDlg dlg;
        dlg.m_lengthMax = 100;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(kLength, "500");
            if (way == kEsc)
                host.PressKey(VK_ESCAPE);
            if (way == kCancelButton)
                host.Click(IDCANCEL);
            if (way == kCloseBox)
                host.Close();
            // Checked inside the script, since a lost cancel would also come back from DoModal as
            // IDCANCEL.
            EXPECT_TRUE(host.IsEnded());
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << way;
        EXPECT_EQ(0u, sink.Count()) << way;
        EXPECT_EQ(1, dlg.IsCancelling());
        // The 500 never reached the member, which still has its initial value.
        EXPECT_EQ(10.0, dlg.m_length);
    }
}

TEST_F(DialogBaseTest, LeavingAFieldValidatesAndReformatsEveryField) {
    UnitScope unit(0);
    CNumDlg dlg;
    dlg.m_lengthMax = 100;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        EXPECT_EQ("10", host.GetText(kLength));
        EXPECT_EQ("1.5", host.GetText(kReal));
        host.Type(kLength, "500");
        // Leaving the field triggers the check against the limit of 100.
        host.Focus(kCount);  // Tab to the next field
        EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
        EXPECT_EQ(kLength, host.GetFocus());  // back on the field, its text selected
        int start = -1, end = -1;
        host.GetSel(kLength, &start, &end);
        EXPECT_EQ(0, start);
        // The selection covers the three characters of "500", so typing replaces the refused text.
        EXPECT_EQ(3, end);
        host.Click(IDOK);  // the field refuses the focus again: the click is lost
        EXPECT_FALSE(host.IsEnded());
        EXPECT_EQ(2u, sink.Count());
        // The expression gives 50, which is within the limit, so the focus may move on and OK
        // works this time.
        host.Type(kLength, "(20+5)*2");
        host.Focus(kCount);
        EXPECT_EQ("50", host.GetText(kLength));
        EXPECT_EQ("1.5", host.GetText(kReal));
        host.Click(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(50.0, dlg.m_length);
    // Still the two messages from the refused 500; the corrected value added none.
    EXPECT_EQ(2u, sink.Count());
}

TEST_F(DialogBaseTest, ExpressionFieldEvaluatesBeforeTheDialogHearsOfIt) {
    UnitScope unit(1);
    CNumDlg dlg;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.Type(kLength, "10/3");
        host.Focus(kReal);
        // The result is cut to the four decimals used for inches, and that text is what the dialog
        // then reads.
        EXPECT_EQ("3.3333", host.GetText(kLength));
        // Evaluation and checking make one validation, not one for the typed text and another for
        // the result.
        EXPECT_EQ(1, dlg.m_validations);
        // Focusing a field selects its whole text.
        host.Focus(kLength);
        int start = -1, end = -1;
        host.GetSel(kLength, &start, &end);
        EXPECT_EQ(0, start);
        // The length of "3.3333".
        EXPECT_EQ(6, end);
        // A failing expression stays as typed and is reported as no number.
        host.Type(kLength, "(1+2");
        host.Focus(kReal);
        EXPECT_EQ("(1+2", host.GetText(kLength));
        // Leaves with the bad text still in place; the cancel must not report it a second time.
        host.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // The member comes from the displayed text: 3.3333 * 25.4 = 84.66582, not 10 / 3 * 25.4 =
    // 84.66667. Neither the failed expression nor the cancel changed it.
    EXPECT_DOUBLE_EQ(3.3333 * 25.4, dlg.m_length);
    EXPECT_EQ(std::vector<unsigned>{61713}, sink.Ids());
}

}  // namespace
