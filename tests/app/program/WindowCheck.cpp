// kv4_window_check TITLE SECONDS: waits until a window titled TITLE shows
// on the display (at most SECONDS), then asks it to close as a window
// manager would. Exit 0 when the window came, 1 when it did not, 2 on bad
// arguments or no display. scripts/test runs it beside scripts/run.

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "X11Windows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE SECONDS\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    Display* display = nullptr;
    Window window = 0;
    while (!window && std::chrono::steady_clock::now() < deadline) {
        // The display may come up after this program started.
        if (!display)
            display = XOpenDisplay(nullptr);
        if (display)
            window = FindWindow(display, DefaultRootWindow(display), title);
        if (!window) {
            pollfd none{-1, 0, 0};
            poll(&none, 0, 200);
        }
    }
    if (!display) {
        std::fprintf(stderr, "kv4_window_check: no display\n");
        return 2;
    }
    if (!window) {
        std::fprintf(stderr, "kv4_window_check: no window titled \"%s\" within %s s\n", title.c_str(),
                     argv[2]);
        XCloseDisplay(display);
        return 1;
    }
    std::printf("kv4_window_check: \"%s\" is shown; asking it to close\n", title.c_str());
    SendCloseRequest(display, window);
    XCloseDisplay(display);
    return 0;
}
