// The expression evaluator of the numeric fields and the field's reformatting.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ui/Eval.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "numdlg_support.h"
#include "support/RecordingMessageSink.h"

namespace {

// A number is read as far as it makes sense and the rest is dropped: "12abc" gives 12, "5 6" gives
// 5 and "1e" falls back to 1. Equal operators group from the left, so 2-3-4 is (2-3)-4 = -5 and
// 8/2/2 is 2.
TEST(EvalTest, EvaluatesTheGrammar) {
    struct Case {
        const char* text;
        double value;
    };
    // Digits after the tenth significant one count as zeros, so 1234567890123 becomes
    // 1234567890000, while leading zeros use up none of the ten. The "\xff" literal is split
    // because a hex escape would otherwise take the following 5 as another digit.
    const Case cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"8/2/2", 2},
        {"2-3-4", -5},
        {"--5", 5},
        {"- 5", -5},
        {"-(2)", -2},
        {"+5", 5},
        {"=3*4", 12},
        {"5.", 5},
        {".5", 0.5},
        {"2E3", 2000},
        {"1e", 1},
        {".", 0},
        {"12abc", 12},
        {"5 6", 5},
        {" 7 ", 7},
        {"2.5e-1", 0.25},
        {"1234567890123", 1234567890000.0},
        {"10+2.5*4", 20},
        {"(30-2)/4", 7},
        {"\xff"
         "5",
         5},
        {"\x01"
         "3",
         3},
        {"0.000000000001", 0.000000000001 * 1.0},
        {"0e99999999999", 0},
    };
    for (const Case& c : cases) {
        CEval eval;
        double value = -999;
        ASSERT_EQ(1, eval.Evaluate(&value, c.text)) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    }
}

// A refusal answers 0 and leaves the caller's value untouched, which the -999 shows. Division by
// zero and a missing bracket carry a message; the other refusals leave it empty. Blanks matter
// here: "+ 5" and " =3" fail although "- 5" and "=3*4" are accepted.
TEST(EvalTest, RefusesBadTextAndLeavesTheResultAlone) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1/0", "divide by 0"},
        {"(1+2", ") expected"},
        {"", ""},
        {"   ", ""},
        {"+ 5", ""},
        {" =3", ""},
        {"5+", ""},
        {"(", ") expected"},
        {"abc", ""},
        {"1e99999999999", ""},
        {"1e400", ""},
        {"1e300*1e300", ""},
        {"2/(1-1)", "divide by 0"},
    };
    for (const Case& c : cases) {
        CEval eval;
        double value = -999;
        EXPECT_EQ(0, eval.Evaluate(&value, c.text)) << '"' << c.text << '"';
        EXPECT_EQ(-999, value) << c.text;
        EXPECT_EQ(c.message, eval.GetMessage()) << c.text;
    }
}

TEST(EvalTest, HostileTextEndsQuicklyWithoutCrashing) {
    const std::string texts[] = {
        "1e" + std::string(100000, '9'),
        std::string(100000, '9'),
        std::string(100000, '(') + "1",
        std::string(100000, '-') + "1",
        "1" + std::string(100000, '0') + "e-99999",
    };
    auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts) {
        CEval eval;
        double value = 0;
        // The answer is ignored on purpose: these texts may be accepted or refused, as long as the
        // call returns.
        eval.Evaluate(&value, text.c_str());
    }
    // A normal run takes some tens of milliseconds (a few hundred under the
    // sanitizers): the bound is far above that and only catches work that
    // grows with the square of the text (billions of steps here).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A long row of minus signs is still one negation each.
    CEval eval;
    double value = 0;
    // The count is odd, so the negations leave -1; an even count would give 1 and hide a lost
    // sign.
    ASSERT_EQ(1, eval.Evaluate(&value, (std::string(100001, '-') + "1").c_str()));
    EXPECT_EQ(-1, value);
}

TEST(MathEditTest, ReformatsWithTheFieldsDecimals) {
    RegisterNumDlgTemplate();
    UnitScope unit(0);
    struct Case {
        int decimals;
        const char* typed;
        const char* shown;
        int ok;
    };
    // Trailing zeros go ("4.00" becomes "4"), a value rounded to zero loses its minus sign, and
    // 2.5*3 = 7.5 shows as 8 without decimals. Text that cannot be evaluated stays as typed.
    const Case cases[] = {
        {2, "10/3", "3.33", 1}, {2, "2.50", "2.5", 1},    {2, "4.00", "4", 1},
        {2, "0.004", "0", 1},   {4, "10/3", "3.3333", 1}, {2, "-0.001", "0", 1},
        {0, "2.5*3", "8", 1},   {2, "", "", 0},           {2, "1/0", "1/0", 0},
    };
    for (const Case& c : cases) {
        CNumDlg dlg;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            // This replaces the two decimals that OnInitDialog gave the field, so it has to happen
            // while the dialog is running.
            dlg.m_editReal.SetDecimals(c.decimals);
            host.SetText(kReal, c.typed);
            EXPECT_EQ(c.ok, dlg.m_editReal.ReformatNumber()) << c.typed;
            EXPECT_EQ(c.shown, host.GetText(kReal)) << c.typed;
        });
        dlg.DoModal();
    }
}

}  // namespace
