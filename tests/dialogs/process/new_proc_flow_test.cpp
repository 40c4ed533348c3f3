// The page flow of the new-process wizard, as a table of page, move, mode
// and answer.

#include <gtest/gtest.h>

#include "dialogs/process/NewProcFlow.h"

namespace {

constexpr int S = NEWPROC_STAY;
constexpr int D = NEWPROC_DEFAULT;

enum Mode { kFlat, kCyl, kIndex };

tagNEWPROCSTATE State(Mode mode, int kind, int hasTool = 1, int holes = 0) {
    tagNEWPROCSTATE s;
    s.rotary = mode == kFlat ? 0 : 1;
    s.cylindrical = mode == kCyl ? 1 : 0;
    s.kind = kind;
    s.hasTool = hasTool;
    s.holeCount = holes;
    return s;
}

TEST(NewProcFlow, EveryPageAnswersNextAndBackByKindAndMode) {
    using M = NewProcMove;
    struct Case {
        unsigned page;
        M move;
        tagNEWPROCSTATE state;
        int expected;
    } cases[] = {
        // Type pages: flat to the side page, rotary to the tool or the angle.
        {116, M::Next, State(kFlat, 4), 118},
        {116, M::Back, State(kFlat, 1), S},
        {409, M::Next, State(kCyl, 2), 117},
        {409, M::Next, State(kIndex, 2), 410},
        {409, M::Back, State(kCyl, 1), S},
        // Side pages.
        {118, M::Next, State(kFlat, 1), 117},
        {118, M::Back, State(kFlat, 1), D},
        {410, M::Next, State(kIndex, 1), D},
        {410, M::Back, State(kIndex, 1), 409},
        // Tool page: the area page of kind and mode.
        {117, M::Next, State(kFlat, 1), 119},
        {117, M::Next, State(kFlat, 2), 120},
        {117, M::Next, State(kFlat, 3), 121},
        {117, M::Next, State(kFlat, 4), 122},
        {117, M::Next, State(kCyl, 1), 411},
        {117, M::Next, State(kCyl, 2), 412},
        {117, M::Next, State(kCyl, 3), 413},
        {117, M::Next, State(kCyl, 4), S},
        {117, M::Next, State(kIndex, 1), 418},
        {117, M::Next, State(kIndex, 2), 120},
        {117, M::Next, State(kIndex, 3), 121},
        {117, M::Next, State(kIndex, 4), 122},  // indexed drilling uses the flat holes page
        {117, M::Next, State(kFlat, 9), S},     // unknown kind
        {117, M::Next, State(kFlat, 2, 0), S},  // no tool: neither way
        {117, M::Back, State(kFlat, 2, 0), S},
        {117, M::Back, State(kFlat, 2), 118},
        {117, M::Back, State(kCyl, 2), 409},
        {117, M::Back, State(kIndex, 4), 410},
        // Area pages and the holes.
        {119, M::Next, State(kFlat, 1), 123},
        {120, M::Next, State(kFlat, 2), 123},
        {121, M::Next, State(kFlat, 3), 123},
        {411, M::Next, State(kCyl, 1), 123},
        {412, M::Next, State(kCyl, 2), 123},
        {413, M::Next, State(kCyl, 3), 123},
        {418, M::Next, State(kIndex, 1), 123},
        {412, M::Back, State(kCyl, 2), 117},
        {418, M::Back, State(kIndex, 1), 117},
        {122, M::Next, State(kIndex, 4, 1, 1), 124},  // drilling skips the path type
        {122, M::Next, State(kFlat, 4, 1, 0), S},
        {122, M::Back, State(kIndex, 4, 1, 1), 117},
        // Path type: back to the area page of kind and mode.
        {123, M::Next, State(kFlat, 2), D},
        {123, M::Back, State(kFlat, 1), 119},
        {123, M::Back, State(kCyl, 3), 413},
        {123, M::Back, State(kIndex, 1), 418},
        {123, M::Back, State(kCyl, 4), S},
        {123, M::Back, State(kFlat, 0), S},
        // Cutting parameters: (kind != 4) | 0x7A.
        {124, M::Next, State(kFlat, 2), D},
        {124, M::Back, State(kFlat, 4), 122},
        {124, M::Back, State(kIndex, 1), 123},
        {124, M::Back, State(kFlat, 0), 123},
        // Name page.
        {125, M::Back, State(kFlat, 2), D},
        {999, M::Next, State(kFlat, 2), S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.move == M::Next ? " next" : " back")
                                        << " kind " << c.state.kind << " rotary " << c.state.rotary
                                        << " cylindrical " << c.state.cylindrical);
        EXPECT_EQ(c.expected, NewProcFlow(c.page, c.move, c.state));
    }
}

}  // namespace
