#pragma once
// Whether the wx application runs: it needs a display (the windowed tests
// run under xvfb-run). Without one the tests are skipped; a display that
// is there but cannot be opened fails them.
bool WxReady();
bool WxFailed();

#define REQUIRE_WX()                                                        \
    do {                                                                    \
        if (WxFailed())                                                     \
            FAIL() << "the wx application could not start";                 \
        if (!WxReady())                                                     \
            GTEST_SKIP() << "no display: the windowed tests need xvfb-run"; \
    } while (0)
