#pragma once
// What the OpenGL engine needs of whatever owns its rendering context: make
// the context current on the calling thread, show the finished frame, tell
// the drawable's size and read back the picture. The windowed program's
// canvas and the off-screen host of tests and tools implement it. No GL
// call is made through this header, so the headless view core may name it.

#include <cstdint>
#include <vector>

class GLContextHost {
public:
    virtual ~GLContextHost() = default;
    // 1 when the context is current on this thread.
    virtual int MakeCurrent() = 0;
    // Shows the frame. What the back buffer holds afterwards is undefined.
    virtual void SwapBuffers() = 0;
    virtual void GetSize(int* width, int* height) const = 0;
    // Reads width x height pixels from (x, y) (lower left origin) of the
    // last finished frame: a defined buffer even after SwapBuffers. Rows
    // bottom-up, blue, green, red bytes, each row padded to 4 bytes. 1 on
    // success.
    virtual int ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>* bgr) = 0;
};
