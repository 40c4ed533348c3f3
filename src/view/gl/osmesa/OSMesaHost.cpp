/*
 * Gives OpenGL a plain byte vector to draw into, so that a frame can be rendered and read without
 * a window. Create makes the context and leaves the rest to Resize, which allocates zeroed pixels
 * and binds them through MakeCurrent. OSMesa keeps the address of that storage, so a reallocation
 * must be followed by a new bind.
 */
#include "view/gl/osmesa/OSMesaHost.h"

#include <GL/osmesa.h>

#include <cstddef>

#include "view/gl/GLReadBack.h"

COSMesaHost::~COSMesaHost() {
    if (!m_context)
        return;
    // A context still current keeps its drawable alive past destruction.
    if (OSMesaGetCurrentContext() == static_cast<OSMesaContext>(m_context))
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(static_cast<OSMesaContext>(m_context));
}

int COSMesaHost::Create(int width, int height) {
    if (m_context || width <= 0 || height <= 0)
        return 0;
    // Asks for 24 depth bits and 8 stencil bits, no accumulation buffer and no sharing with
    // another context.
    m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!m_context)
        return 0;
    return Resize(width, height);
}

int COSMesaHost::Resize(int width, int height) {
    if (!m_context || width <= 0 || height <= 0)
        return 0;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    return MakeCurrent();
}

int COSMesaHost::MakeCurrent() {
    if (!m_context)
        return 0;
    return OSMesaMakeCurrent(static_cast<OSMesaContext>(m_context), m_pixels.data(), GL_UNSIGNED_BYTE,
                             m_width, m_height)
               ? 1
               : 0;
}

void COSMesaHost::SwapBuffers() {
    // One buffer: finishing the frame is all a swap has to do.
    if (m_context)
        glFinish();
}

void COSMesaHost::GetSize(int* width, int* height) const {
    *width = m_width;
    *height = m_height;
}

int COSMesaHost::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>* bgr) {
    if (!m_context)
        return 0;
    // The off-screen buffer is the only one: it is read as it is.
    return ReadCurrentPixelsBGR(x, y, width, height, false, bgr);
}

// Outside the image the result is 0xFFFFFFFF, which no pixel can give because the top byte stays
// 0.
uint32_t COSMesaHost::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0xFFFFFFFFu;
    // Rows are stored bottom-up: with 4 x 3 pixels, (1, 0) is in row 2, at byte (2 * 4 + 1) * 4 =
    // 36.
    const size_t i =
        (static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4u;
    return static_cast<uint32_t>(m_pixels[i]) | (static_cast<uint32_t>(m_pixels[i + 1]) << 8) |
           (static_cast<uint32_t>(m_pixels[i + 2]) << 16);
}
