/*
 * Formats and parses numbers under one C locale object. Formatting switches the calling thread to
 * it through CLocaleScope, as vsnprintf takes no locale argument; parsing hands it straight to the
 * strtod_l and strtol_l calls.
 */
#include "platform/NumText.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

// One C locale for the whole process; uselocale switches only the calling
// thread, so this is safe on worker threads.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }

private:
    locale_t m_previous;
};

}  // namespace

std::string FormatCV(const char* format, va_list args) {
    CLocaleScope scope;
    char small[256];
    // The first pass walks a copy, since a va_list cannot be read twice and args is still needed
    // for a long result.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n leaves out the terminator: 255 characters fit in small, 256 take the second pass with 257
    // bytes.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatCV(format, args);
    va_end(args);
    return s;
}

double StrToDoubleC(const char* text, size_t* used) {
    char* end = nullptr;
    double v = strtod_l(text, &end, CLocale());
    if (used) *used = static_cast<size_t>(end - text);
    return v;
}

int StrToIntC(const char* text, size_t* used) {
    char* end = nullptr;
    errno = 0;
    long v = strtol_l(text, &end, 10, CLocale());
    if (used) *used = static_cast<size_t>(end - text);
    // Out-of-range input comes back as LONG_MAX or LONG_MIN and is clamped too: "3000000000" gives
    // 2147483647.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
