// The software engine's font cache, which the draw worker reads while the
// user-interface thread draws pane names: characters beyond the first 256
// are made only on the thread that made the cache and kept for every
// thread. scripts/test runs these under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "view/GlyphCache.h"
#include "view/GlyphProvider.h"

namespace {

// A glyph for the characters given: one column, as high as 1 + the
// character modulo 7 (so a glyph shows which character it is); the
// characters asked for are counted.
class CountedFont : public IGlyphProvider {
public:
    explicit CountedFont(std::set<unsigned> chars) : m_chars(std::move(chars)), m_ink(8, 255) {}
    int GetAscent() const override { return 6; }
    int GetDescent() const override { return 2; }
    int GetGlyph(unsigned ch, tagGLYPH* out) override {
        ++asked;
        if (!m_chars.count(ch))
            return 0;
        *out = tagGLYPH();
        out->width = 1;
        out->height = static_cast<int>(ch % 7) + 1;
        out->advance = 3;
        out->mask = m_ink.data();
        return 1;
    }
    int asked = 0;

private:
    std::set<unsigned> m_chars;
    std::vector<uint8_t> m_ink;
};

TEST(GlyphCache, KeepsCharactersBeyondTheFirst256MadeOnItsOwnThread) {
    auto source = std::make_unique<CountedFont>(std::set<unsigned>{'A', 0x5074});
    CountedFont* counted = source.get();
    CGlyphCache cache(std::move(source));
    EXPECT_EQ(256, counted->asked);  // the first 256 copied at once
    tagGLYPH g;
    EXPECT_EQ(1, cache.GetGlyph('A', &g));
    EXPECT_EQ('A' % 7 + 1, g.height);

    // The draw worker finds what is not kept missing, without the source
    // (which only the making thread may use) being asked.
    int onWorker = -1;
    std::thread([&] { onWorker = cache.GetGlyph(0x5074, &g); }).join();
    EXPECT_EQ(0, onWorker);
    EXPECT_EQ(256, counted->asked);

    // The making thread draws the character first: made once and kept ...
    ASSERT_EQ(1, cache.GetGlyph(0x5074, &g));
    EXPECT_EQ(0x5074 % 7 + 1, g.height);
    const uint8_t* mask = g.mask;
    ASSERT_EQ(1, cache.GetGlyph(0x5074, &g));
    EXPECT_EQ(257, counted->asked);
    // ... then the worker finds it too, and still not what the font lacks.
    tagGLYPH worker;
    int lacking = -1;
    std::thread([&] {
        onWorker = cache.GetGlyph(0x5074, &worker);
        lacking = cache.GetGlyph(0x9762, &g);
    }).join();
    EXPECT_EQ(1, onWorker);
    EXPECT_EQ(0x5074 % 7 + 1, worker.height);
    EXPECT_EQ(mask, worker.mask);
    EXPECT_EQ(0, lacking);
    EXPECT_EQ(0, cache.GetGlyph(0x9762, &g));
}

// The worker draws with what is kept while the making thread adds one
// character after another: every glyph the worker finds is whole.
TEST(GlyphCache, TheWorkerReadsWhileTheMakingThreadAddsCharacters) {
    std::set<unsigned> chars;
    for (unsigned ch = 0x4E00; ch < 0x4E80; ++ch)
        chars.insert(ch);
    CGlyphCache cache(std::make_unique<CountedFont>(chars));
    std::atomic<bool> made{false};
    std::atomic<int> wrong{0};
    int seenAll = 0;
    std::thread worker([&] {
        // Until a pass after the last character was made finds them all.
        for (;;) {
            const bool last = made;
            int found = 0;
            for (unsigned ch : chars) {
                tagGLYPH g;
                if (!cache.GetGlyph(ch, &g))
                    continue;
                ++found;
                if (g.height != static_cast<int>(ch % 7) + 1 || !g.mask || g.mask[0] != 255)
                    ++wrong;
            }
            if (last) {
                seenAll = found;
                return;
            }
        }
    });
    for (unsigned ch : chars) {
        tagGLYPH g;
        EXPECT_EQ(1, cache.GetGlyph(ch, &g));
    }
    made = true;
    worker.join();
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(static_cast<int>(chars.size()), seenAll);
}

}  // namespace
