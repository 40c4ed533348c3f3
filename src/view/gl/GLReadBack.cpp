/*
 * Sizes the caller's buffer, waits for the drawing to end, then reads the pixels with pack
 * settings that match the buffer's layout.
 */
#include "view/gl/GLReadBack.h"

#include <GL/gl.h>

#include <cstddef>

int ReadCurrentPixelsBGR(int x, int y, int width, int height, bool fromBack, std::vector<uint8_t>* bgr) {
    if (width <= 0 || height <= 0)
        return 0;
    // Five pixels take 15 bytes, so the row becomes (15 + 3) & ~3 = 16, in step with the pack
    // alignment of 4.
    const size_t row = (static_cast<size_t>(width) * 3u + 3u) & ~static_cast<size_t>(3u);
    bgr->assign(row * static_cast<size_t>(height), 0);
    glFinish();
    // Only the read's own error counts, not one an earlier call left.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (fromBack)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(x, y, width, height, GL_BGR, GL_UNSIGNED_BYTE, bgr->data());
    return glGetError() == GL_NO_ERROR ? 1 : 0;
}
