/*
 * Works out a dialog bar's size for the dock site and follows the drag that changes its docked
 * width. Layout calls read the stored docked and floating sizes, and a floating resize also
 * updates them. A drag runs from BeginTrack through TrackTo to EndTrack, or is dropped by
 * CancelTrack; until EndTrack only the tracking line moves, not the bar's width.
 */
#include "app/bar/ResizeDialogBar.h"

#include <algorithm>

// The upper limit is applied last and wins if the limits cross: value 5 with low 10 and high 8
// gives 8.
int ClampInt(int value, int low, int high) {
    return std::min(std::max(low, value), high);
}

void CResizeDialogBar::OnCreateBar(int clientWidth, int clientHeight) {
    m_minWidth = m_dockedWidth = m_floatWidth = clientWidth;
    m_minHeight = m_dockedHeight = m_floatHeight = clientHeight;
}

CBarSize CResizeDialogBar::CalcFixedLayout(int stretch, int horizontal, int floating,
                                           int dockBarExtent) const {
    if (floating)
        return {m_floatWidth, m_floatHeight};
    if (horizontal)
        return {stretch ? kStretched : ClampInt(dockBarExtent, m_minWidth, m_maxWidth), m_dockedHeight};
    return {m_dockedWidth, stretch ? kStretched : ClampInt(dockBarExtent, m_minHeight, m_maxHeight)};
}

CBarSize CResizeDialogBar::CalcDynamicLayout(int length, unsigned mode, int floating, int dockBarExtent) {
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (mode & LM_STRETCH)
            return (mode & LM_HORZ) ? CBarSize{kStretched, m_dockedHeight}
                                    : CBarSize{m_dockedWidth, kStretched};
        // The docked answers only read stored sizes; the orientation comes from LM_HORZDOCK here
        // but from LM_HORZ when stretched.
        return CalcFixedLayout(0, (mode & LM_HORZDOCK) ? 1 : 0, 0, dockBarExtent);
    }
    (void)floating;
    // LM_MRUWIDTH asks for the remembered floating size. Otherwise length replaces one dimension:
    // with a minimum width of 200, a length of 150 stores 200.
    if (!(mode & LM_MRUWIDTH)) {
        if (mode & LM_LENGTHY)
            m_floatHeight = ClampInt(length, m_minHeight, m_maxHeight);
        else
            m_floatWidth = ClampInt(length, m_minWidth, m_maxWidth);
    }
    return {m_floatWidth, m_floatHeight};
}

int CResizeDialogBar::HitTest(int x, int y, const CBarRect& window, int floating, int alignedLeft) const {
    if (floating)
        return BAR_HIT_DEFAULT;
    // For a bar docked left with its right edge at 300, the strip covers x 294 to 299.
    CBarRect strip = window;
    if (alignedLeft)
        strip.left = window.right - kStripWidth;
    else
        strip.right = window.left + kStripWidth;
    return strip.Contains(x, y) ? BAR_HIT_SIZE : BAR_HIT_CLIENT;
}

void CResizeDialogBar::BeginTrack(const CBarRect& window, const CBarRect& dockRect, int alignedLeft) {
    m_tracking = 1;
    m_trackAlignedLeft = alignedLeft;
    m_trackLine.top = dockRect.top;
    m_trackLine.bottom = dockRect.bottom;
    if (alignedLeft) {
        m_trackLine.left = window.right - kLineWidth;
        m_trackLine.right = window.right;
    } else {
        m_trackLine.left = window.left;
        m_trackLine.right = window.left + kLineWidth;
    }
}

void CResizeDialogBar::TrackTo(int x, const CBarRect& client) {
    if (!m_tracking)
        return;
    int left;
    if (m_trackAlignedLeft) {
        left = std::min(ClampInt(x + kLineWidth, m_minWidth, m_maxWidth), client.right);
    } else {
        // Docked right, the limits apply to the distance from the client's right edge. If that
        // exceeds the client's width, the line stops at 0.
        const int width = ClampInt(client.right - x + kLineWidth, m_minWidth, m_maxWidth);
        left = client.right - width;
        if (left <= 0)
            left = 0;
    }
    m_trackLine.left = left;
    m_trackLine.right = left + kLineWidth;
}

// The width must be taken before the line is cleared. With a client from 0 and the bar docked
// left, a pointer at 250 puts the line at 252 to 254 and the width becomes 256.
int CResizeDialogBar::EndTrack(const CBarRect& client) {
    if (!m_tracking)
        return 0;
    if (m_trackAlignedLeft)
        m_dockedWidth = m_trackLine.right - client.left + kLineWidth;
    else
        m_dockedWidth = client.right - m_trackLine.left + kLineWidth;
    m_tracking = 0;
    m_trackLine = CBarRect();
    return 1;
}

void CResizeDialogBar::CancelTrack() {
    m_tracking = 0;
    m_trackLine = CBarRect();
}
