#pragma once
// CResizeDialogBar: a dialog bar that the user widens or narrows while it is
// docked, by dragging a 6-pixel strip along its inner edge, and that keeps
// its own sizes for the docked and the floating state. Everything here is
// arithmetic on rectangles: the window shell reports the mouse and the
// rectangles, draws the tracking line where this object says and docks the
// bar at the width it ends with.

#include <climits>

#include "ui/Dialog.h"

struct CBarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int IsEmpty() const { return right <= left || bottom <= top ? 1 : 0; }
    int Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom ? 1 : 0; }
    bool operator==(const CBarRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct CBarSize {
    int cx = 0, cy = 0;
    bool operator==(const CBarSize& o) const { return cx == o.cx && cy == o.cy; }
};

// Layout modes the dock site asks with.
enum : unsigned {
    LM_STRETCH = 0x01,
    LM_HORZ = 0x02,
    LM_MRUWIDTH = 0x04,
    LM_HORZDOCK = 0x08,
    LM_VERTDOCK = 0x10,
    LM_LENGTHY = 0x20,
};

// Answers of the hit test.
enum : int { BAR_HIT_DEFAULT = 0, BAR_HIT_CLIENT = 1, BAR_HIT_SIZE = 2 };

class CResizeDialogBar : public CDialog {
public:
    static constexpr int kStripWidth = 6;
    static constexpr int kLineWidth = 2;
    static constexpr int kStretched = 32767;

    explicit CResizeDialogBar(unsigned templateId = 0) : CDialog(templateId) {}

    // The bar's window exists with this client size (the template's): it
    // becomes the minimum and the first docked and floating size.
    void OnCreateBar(int clientWidth, int clientHeight);

    // The size of the bar for the dock site. floating: the bar floats;
    // dockBarExtent: the width of the frame's top dock bar (horizontal) or
    // the height of its left one (vertical).
    CBarSize CalcFixedLayout(int stretch, int horizontal, int floating, int dockBarExtent) const;
    CBarSize CalcDynamicLayout(int length, unsigned mode, int floating, int dockBarExtent);

    // Docked, the strip is the 6 pixels at the inner edge of the bar's
    // window rectangle (its right edge when docked left, else its left one).
    int HitTest(int x, int y, const CBarRect& window, int floating, int alignedLeft) const;

    // Strip tracking, all in frame-client coordinates. Begin: the line
    // starts on the bar's inner 2 pixels, top and bottom from dockRect.
    void BeginTrack(const CBarRect& window, const CBarRect& dockRect, int alignedLeft);
    // The pointer moved to x; the line follows, kept within the limits and
    // the frame's client area.
    void TrackTo(int x, const CBarRect& client);
    // The button was released: the docked width follows from the line; 1
    // when a drag ended.
    int EndTrack(const CBarRect& client);
    // The capture went elsewhere: the line goes and nothing changes.
    void CancelTrack();
    int IsTracking() const { return m_tracking; }
    const CBarRect& TrackLine() const { return m_trackLine; }

    int m_dockedWidth = 200;
    int m_dockedHeight = 200;
    int m_floatWidth = 200;
    int m_floatHeight = 200;
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_maxWidth = INT_MAX;
    int m_maxHeight = INT_MAX;

private:
    int m_tracking = 0;
    int m_trackAlignedLeft = 0;
    CBarRect m_trackLine;
};

int ClampInt(int value, int low, int high);
