#include "import/StrictNumbers.h"

#include <climits>
#include <cmath>

#include "platform/NumText.h"

namespace {

bool IsNumberBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsNumberDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past the digits from p.
const char* SkipNumberDigits(const char* p) {
    while (IsNumberDigit(*p))
        ++p;
    return p;
}

}  // namespace

// A whole integer within the int range, blanks around it allowed: a code
// line such as "8x" or a count such as "4.5" is damage, not 8 or 4.
bool ReadStrictInt(const std::string& value, int& out) {
    const char* p = value.c_str();
    while (IsNumberBlank(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    const char* digits = p;
    long long v = 0;
    for (; IsNumberDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        if (v > 1LL + INT_MAX)
            return false;
    }
    if (p == digits)
        return false;
    while (IsNumberBlank(*p))
        ++p;
    if (*p != 0)
        return false;
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    out = static_cast<int>(v);
    return true;
}

// A whole decimal number, blanks around it allowed, that is finite as a
// double: a word ("abc", "inf", "nan"), trailing text ("1x", "1,5") and a
// number too large for a double ("1e999") are damage, not 0 or infinity.
bool ReadStrictReal(const std::string& value, double& out) {
    const char* p = value.c_str();
    while (IsNumberBlank(*p))
        ++p;
    const char* start = p;
    if (*p == '-' || *p == '+')
        ++p;
    const char* whole = p;
    p = SkipNumberDigits(p);
    bool digits = p != whole;
    if (*p == '.') {
        const char* fraction = ++p;
        p = SkipNumberDigits(p);
        digits = digits || p != fraction;
    }
    if (!digits)
        return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        const char* exponent = p;
        p = SkipNumberDigits(p);
        if (p == exponent)
            return false;
    }
    while (IsNumberBlank(*p))
        ++p;
    if (*p != 0)
        return false;
    // The conversion stops where the number checked above ends.
    const double v = StrToDoubleC(start);
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

