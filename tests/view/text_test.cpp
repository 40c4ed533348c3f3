// The view's texts are UTF-8: characters decoded one by one for the glyph
// providers and names cut between characters. The cache that serves the
// draw worker: thread/glyphcache_test.cpp.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "view/GlyphProvider.h"
#include "view/Raster2D.h"
#include "view/RasterSurface.h"
#include "view/Utf8Text.h"

namespace {

std::vector<unsigned> Decoded(const char* text) {
    std::vector<unsigned> out;
    for (const char* p = text; *p;)
        out.push_back(NextUtf8Char(p));
    return out;
}

TEST(Utf8Text, DecodesCharactersAndStandsInForBrokenBytes) {
    constexpr unsigned R = 0xFFFD;
    const struct Case {
        const char* text;
        std::vector<unsigned> chars;
    } cases[] = {
        {"Side", {'S', 'i', 'd', 'e'}},
        {"C\xC3\xB4t\xC3\xA9", {'C', 0xF4, 't', 0xE9}},  // "Côté"
        {"\xE5\x81\xB4\xE9\x9D\xA2", {0x5074, 0x9762}},  // "側面"
        {"\xF0\x9D\x84\x9E!", {0x1D11E, '!'}},           // four bytes
        {"\xC3", {R}},                                   // cut short by the end
        {"\345\201A", {R, R, 'A'}},                      // cut short by a letter (octal escapes)
        {"\200A", {R, 'A'}},                             // a stray continuation byte
        {"\xC0\xAF", {R, R}},                            // overlong '/'
        {"\xE0\x80\xAF", {R, R, R}},                     // overlong, three bytes
        {"\xED\xA0\x80", {R, R, R}},                     // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},              // beyond U+10FFFF
        {"\377b", {R, 'b'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chars, Decoded(c.text)) << c.text;
}

TEST(Utf8Text, CutKeepsWholeCharacters) {
    const struct Case {
        std::string text;
        size_t max;
        std::string cut;
    } cases[] = {
        {"C\xC3\xB4t\xC3\xA9", 2, "C"},
        {"C\xC3\xB4t\xC3\xA9", 3, "C\xC3\xB4"},
        {"C\xC3\xB4t\xC3\xA9", 5, "C\xC3\xB4t"},
        {"C\xC3\xB4t\xC3\xA9", 6, "C\xC3\xB4t\xC3\xA9"},
        {"\xE5\x81\xB4\xE9\x9D\xA2", 5, "\xE5\x81\xB4"},
        {"\xE5\x81\xB4\xE9\x9D\xA2", 2, ""},
        {"Perspective", 31, "Perspective"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cut, CutUtf8Text(c.text, c.max)) << c.text << " " << c.max;
}

// One column of ink per character, as high as the character's place in
// the table (so each drawn glyph shows which character it was); the
// characters asked for are recorded.
class ColumnFont : public IGlyphProvider {
public:
    explicit ColumnFont(std::vector<unsigned> chars) : m_chars(std::move(chars)), m_ink(8, 255) {}
    int GetAscent() const override { return 6; }
    int GetDescent() const override { return 2; }
    int GetGlyph(unsigned ch, tagGLYPH* out) override {
        asked.push_back(ch);
        for (size_t i = 0; i < m_chars.size(); ++i)
            if (m_chars[i] == ch) {
                *out = tagGLYPH();
                out->width = 1;
                out->height = static_cast<int>(i) + 1;
                out->advance = 3;
                out->mask = m_ink.data();
                return 1;
            }
        return 0;
    }
    std::vector<unsigned> asked;

private:
    std::vector<unsigned> m_chars;
    std::vector<uint8_t> m_ink;
};

TEST(Raster2DText, DrawsEachCharacterOfUtf8Text) {
    // "Aô側𝄞" and a character the font lacks ('?'), which takes no room.
    ColumnFont font({'A', 0xF4, 0x5074, 0x1D11E});
    RasterSurface surface;
    const RECT r{0, 0, 19, 9};
    surface.Create(nullptr, &r);
    Raster2D dc(&surface);
    dc.SelectFont(&font);
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(BK_TRANSPARENT);
    const char* text = "A\xC3\xB4?\xE5\x81\xB4\xF0\x9D\x84\x9E";
    EXPECT_EQ(12, dc.GetTextWidth(text));
    font.asked.clear();
    dc.TextOut(1, 0, text);
    EXPECT_EQ((std::vector<unsigned>{'A', 0xF4, '?', 0x5074, 0x1D11E}),
              std::vector<unsigned>(font.asked.end() - 5, font.asked.end()));
    std::set<std::pair<int, int>> ink, expected;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            if (surface.GetPixel(x, y) != 0)
                ink.insert({x, y});
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y <= i; ++y)
            expected.insert({1 + 3 * i, y});
    EXPECT_EQ(expected, ink);
}

}  // namespace
