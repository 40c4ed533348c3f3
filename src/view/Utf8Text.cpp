#include "view/Utf8Text.h"

namespace {

constexpr unsigned kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

}  // namespace

unsigned NextUtf8Char(const char*& p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned lead = s[0];
    int length = 0;
    unsigned code = 0;
    // The smallest second byte each lead allows keeps out overlong forms,
    // surrogates and values beyond U+10FFFF.
    unsigned low = 0x80, high = 0xBF;
    if (lead < 0x80) {
        ++p;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        ++p;
        return kReplacement;
    }
    if (s[1] < low || s[1] > high) {
        ++p;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        // A NUL is no continuation byte, so the text's end stops the loop.
        if (!IsContinuation(s[i])) {
            ++p;
            return kReplacement;
        }
        code = (code << 6) | (s[i] & 0x3Fu);
    }
    p += length;
    return code;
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
