#pragma once
// The picture of the current OpenGL context read back in the form
// GLContextHost::ReadPixels gives it. Calls OpenGL: only a context's host,
// with its context current, may use it.

#include <cstdint>
#include <vector>

// Reads width x height pixels from (x, y) (lower left origin) after the
// drawing finished: from the back buffer when fromBack is set, otherwise
// from the buffer the context reads. Rows bottom-up, blue, green, red
// bytes, each row padded to 4 bytes. 1 when the read itself raised no
// error (one an earlier call left does not count); 0 for an empty size.
int ReadCurrentPixelsBGR(int x, int y, int width, int height, bool fromBack, std::vector<uint8_t>* bgr);
