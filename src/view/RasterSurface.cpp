#include "view/RasterSurface.h"

#include <algorithm>
#include <new>

namespace {

// An image beyond this many pixels is refused (a 16k x 16k page).
constexpr int64_t kMaxPixels = int64_t{16384} * 16384;

// The result of a three-operand raster operation that ignores its pattern:
// the operation's truth table sits in bits 16 to 23, indexed by pattern,
// source and destination bits (P S D, P highest). Returns 0 when the table
// depends on the pattern.
bool PatternFree(uint32_t rop) {
    const uint32_t table = (rop >> 16) & 0xFFu;
    return ((table >> 4) & 0xFu) == (table & 0xFu);
}

uint32_t ApplyRop3(uint32_t rop, uint32_t src, uint32_t dst) {
    return ApplyTruthTable((rop >> 16) & 0xFu, src, dst);  // the half where the pattern is 0
}

}  // namespace

int RasterSurface::Create(const RasterSurface* target, const RECT* rect) {
    (void)target;
    if (!rect)
        return 0;
    const int64_t w = int64_t{rect->right} - rect->left + 1;
    const int64_t h = int64_t{rect->bottom} - rect->top + 1;
    m_rect = *rect;
    if (w == m_width && h == m_height && IsCreated())
        return 1;
    Release();
    m_rect = *rect;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels)
        return 0;
    try {
        m_pixels.assign(static_cast<size_t>(w * h), 0u);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    return 1;
}

void RasterSurface::Release() {
    std::vector<uint32_t>().swap(m_pixels);
    m_width = m_height = 0;
}

int RasterSurface::BlitAll(RasterSurface* target) const {
    if (!IsCreated())
        return 0;
    RECT r;
    r.right = m_width;
    r.bottom = m_height;
    return Blit(target, &r, RASTER_SRCCOPY);
}

int RasterSurface::Blit(RasterSurface* target, const RECT* rect, uint32_t rop) const {
    if (!IsCreated() || !target || !PatternFree(rop))
        return 0;
    const RECT& r = rect ? *rect : m_rect;
    int64_t w = int64_t{r.right} - r.left;
    int64_t h = int64_t{r.bottom} - r.top;
    if (m_kind == kPrint) {
        w = m_width;
        h = m_height;
    }
    // Source (sx, sy) goes to (r.left + sx, r.top + sy); keep both inside
    // (in 64 bits: a far-off rectangle must not overflow).
    const int64_t left = r.left, top = r.top;
    const int64_t x0 = std::max<int64_t>(0, -left);
    const int64_t y0 = std::max<int64_t>(0, -top);
    const int64_t x1 = std::min<int64_t>({w, m_width, target->m_width - left});
    const int64_t y1 = std::min<int64_t>({h, m_height, target->m_height - top});
    for (int64_t y = y0; y < y1; ++y) {
        const uint32_t* src = Row(static_cast<int>(y));
        uint32_t* dst = target->Row(static_cast<int>(top + y)) + left;
        for (int64_t x = x0; x < x1; ++x)
            dst[x] = ApplyRop3(rop, src[x], dst[x]);
    }
    return 1;
}

COLORREF RasterSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    return PixelToColor(Row(y)[x]);
}

void RasterSurface::SetPixel(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    Row(y)[x] = ColorToPixel(color);
}

void RasterSurface::Fill(COLORREF color) {
    std::fill(m_pixels.begin(), m_pixels.end(), ColorToPixel(color));
}
