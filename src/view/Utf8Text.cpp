#include "view/Utf8Text.h"

namespace {

constexpr unsigned kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// The well-formed sequences of two to four bytes by their first byte: the
// bits the first byte carries and the range of the second byte, narrower
// than a continuation byte's for the leads that could otherwise start an
// overlong form, a surrogate or a value beyond U+10FFFF.
struct Lead {
    unsigned first, last;
    int length;
    unsigned bits;
    unsigned low, high;
};
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

}  // namespace

unsigned NextUtf8Char(const char*& p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    if (s[0] < 0x80) {
        ++p;
        return s[0];
    }
    for (const Lead& lead : kLeads) {
        if (s[0] < lead.first || s[0] > lead.last)
            continue;
        if (s[1] < lead.low || s[1] > lead.high)
            break;
        unsigned code = s[0] & lead.bits;
        int i = 1;
        // A NUL is no continuation byte, so the text's end stops the loop.
        for (; i < lead.length && IsContinuation(s[i]); ++i)
            code = (code << 6) | (s[i] & 0x3Fu);
        if (i < lead.length)
            break;
        p += lead.length;
        return code;
    }
    ++p;
    return kReplacement;
}

std::string CutUtf8Text(const std::string& text, size_t max) {
    if (text.size() <= max)
        return text;
    size_t end = max;
    // Back to the first byte of the character that would be cut.
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}
