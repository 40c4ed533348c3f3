#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <thread>

#include "platform/NumText.h"
#include "support/ScopedNumericLocale.h"

namespace {

struct ParseCase {
    const char* text;
    double value;
    size_t used;
};

const ParseCase kDoubles[] = {
    {"10.5", 10.5, 4}, {"-0.25mm", -0.25, 5}, {"1e3", 1000.0, 3},
    {"  7", 7.0, 3},   {"10,5", 10.0, 2},  // a comma ends the number, whatever the desktop's locale
    {"abc", 0.0, 0},   {"", 0.0, 0},          {".5", 0.5, 2},
};

void ExpectCLocaleNumbers() {
    EXPECT_EQ(FormatC("%.3f", 10.5), "10.500");
    EXPECT_EQ(FormatC("%g|%d|%.2f", 0.125, -42, 25.4), "0.125|-42|25.40");
    for (const ParseCase& c : kDoubles) {
        size_t used = 99;
        EXPECT_EQ(StrToDoubleC(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

TEST(NumText, FormatsAndParsesInTheCLocale) {
    ExpectCLocaleNumbers();
    // Longer than any internal small buffer.
    std::string longText = FormatC("%0300.1f", 1.5);
    EXPECT_EQ(longText.size(), 300u);
    EXPECT_EQ(longText.substr(296), "01.5");
}

TEST(NumText, IntegersClampToTheIntRange) {
    struct Case {
        const char* text;
        int value;
        size_t used;
    } cases[] = {{"121", 121, 3},
                 {"-7x", -7, 2},
                 {"99999999999", INT_MAX, 11},
                 {"-99999999999", INT_MIN, 12},
                 {"x", 0, 0},
                 {"2147483647", INT_MAX, 10}};
    for (const auto& c : cases) {
        size_t used = 99;
        EXPECT_EQ(StrToIntC(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

TEST(NumText, StaysInTheCLocaleUnderADecimalCommaDesktop) {
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    // The switch is real: the plain C library now writes a comma.
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.1f", 10.5);
    ASSERT_STREQ(plain, "10,5") << comma.Name();

    ExpectCLocaleNumbers();

    // Worker threads follow the process-wide locale; they must get the same.
    std::string fromThread;
    double parsed = 0.0;
    std::thread worker([&] {
        fromThread = FormatC("%.2f", 3.25);
        parsed = StrToDoubleC("3.25");
    });
    worker.join();
    EXPECT_EQ(fromThread, "3.25");
    EXPECT_EQ(parsed, 3.25);

    // The caller's locale is left as it was.
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    EXPECT_STREQ(plain, "0,5");
}

}  // namespace
