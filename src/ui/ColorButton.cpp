/*
 * Paints a button that shows its current colour into a pixel buffer and opens the colour prompt
 * when it is clicked. SubclassDlgItem must succeed first, as painting and mouse handling go
 * through the dialog's host. OnMouse drives the rest: a press captures the mouse and draws the
 * pushed look, a release inside the control runs ChooseColor, and RedrawWindow hands the host a
 * fresh image after a change. The custom colours are shared by all buttons.
 */
#include "ui/ColorButton.h"

#include <algorithm>

#include "ui/BmpListCtrl.h"
#include "ui/ColorPrompt.h"
#include "ui/IControlHost.h"
#include "platform/Messages.h"

std::array<COLORREF, 16> CColorButton::s_customColors = [] {
    std::array<COLORREF, 16> colors;
    colors.fill(0xFFFFFF);
    return colors;
}();

namespace {

class Canvas {
public:
    Canvas(int width, int height) : m_w(width), m_h(height), m_pixels(size_t(width) * height, 0) {}
    // Right and bottom are exclusive and the rectangle is clipped to the canvas, so an empty or
    // reversed one paints nothing. DrawItem relies on this for the inner colour of a very small
    // button.
    void Fill(int l, int t, int r, int b, COLORREF c) {
        for (int y = std::max(t, 0); y < std::min(b, m_h); ++y)
            for (int x = std::max(l, 0); x < std::min(r, m_w); ++x)
                m_pixels[size_t(y) * m_w + x] = ColorRefToPixel(c);
    }
    // Top and left edges in one colour, right and bottom in another.
    void Edge(int l, int t, int r, int b, COLORREF topLeft, COLORREF bottomRight) {
        // The bottom and right edges are drawn last, so the top-right and bottom-left corner
        // pixels take bottomRight.
        Fill(l, t, r, t + 1, topLeft);
        Fill(l, t, l + 1, b, topLeft);
        Fill(l, b - 1, r, b, bottomRight);
        Fill(r - 1, t, r, b, bottomRight);
    }
    // Every other pixel of the outline, as a focus rectangle is dotted.
    void Dotted(int l, int t, int r, int b, COLORREF c) {
        for (int x = l; x < r; ++x)
            for (int y : {t, b - 1})
                if ((x + y) % 2 == 0)
                    Fill(x, y, x + 1, y + 1, c);
        for (int y = t; y < b; ++y)
            for (int x : {l, r - 1})
                if ((x + y) % 2 == 0)
                    Fill(x, y, x + 1, y + 1, c);
    }
    std::vector<uint32_t>& Pixels() { return m_pixels; }

private:
    int m_w, m_h;
    std::vector<uint32_t> m_pixels;
};

}  // namespace

CColorButton::~CColorButton() = default;

int CColorButton::SubclassDlgItem(int id, CDialog* dialog) {
    if (!dialog || !dialog->GetHost() || !dialog->GetHost()->HasControl(id))
        return 0;
    m_dialog = dialog;
    m_id = id;
    return 1;
}

int CColorButton::ChooseColor() {
    if (!m_dialog || !m_dialog->GetHost())
        return 0;
    tagCOLORPROMPT prompt;
    prompt.color = m_color;
    prompt.custom = s_customColors;
    prompt.fullOpen = 1;
    // The chosen colour and the edited custom colours are kept only after OK; a cancel drops both.
    if (PromptForColor(prompt) != IDOK)
        return 0;
    m_color = prompt.color;
    s_customColors = prompt.custom;
    return 1;
}

std::vector<uint32_t> CColorButton::DrawItem(int width, int height, int pushed, int focused) const {
    Canvas c(width, height);
    c.Fill(0, 0, width, height, GetSysColor(COLOR_BTNFACE));
    int l = 0, t = 0, r = width, b = height;
    if (pushed) {
        c.Edge(0, 0, width, height, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        c.Edge(1, 1, width - 1, height - 1, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
        // The content moves one pixel right and down while pushed. At 20 x 20 the raised button's
        // black frame spans 5 to 15 with the colour in 6 to 14; pushed, they are 6 to 16 and 7 to
        // 15 (ends exclusive).
        ++l, ++t, ++r, ++b;
    } else {
        c.Edge(0, 0, width, height, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        c.Edge(1, 1, width - 1, height - 1, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    l += 3, t += 3, r -= 3, b -= 3;
    if (focused && r > l && b > t)
        c.Dotted(l, t, r, b, GetSysColor(COLOR_BTNTEXT));
    l += 2, t += 2, r -= 2, b -= 2;
    if (r > l && b > t) {
        c.Fill(l, t, r, b, GetSysColor(COLOR_BTNTEXT));
        c.Fill(l + 1, t + 1, r - 1, b - 1, m_color);
    }
    // Pixels returns a reference, so without the move the whole buffer would be copied.
    return std::move(c.Pixels());
}

void CColorButton::PaintImage() {
    IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr;
    if (!host)
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!host->GetControlRect(m_id, &left, &top, &right, &bottom) || right <= left || bottom <= top)
        return;
    const std::vector<uint32_t> pixels =
        DrawItem(right - left, bottom - top, m_pushed, host->GetFocus() == m_id);
    host->SetControlImage(m_id, right - left, bottom - top, pixels.data());
}

void CColorButton::RedrawWindow() {
    PaintImage();
    if (IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr)
        host->Invalidate(m_id);
}

int CColorButton::OnMouse(MouseAction action, int id, int x, int y) {
    IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr;
    if (!host || id != m_id)
        return 0;
    if (action == MouseAction::LButtonDown) {
        // With the capture, the release arrives here even when the pointer has left the button,
        // and the pushed look can be undone.
        host->SetCapture(m_id);
        m_pushed = 1;
        RedrawWindow();
        return 0;
    }
    if (action != MouseAction::LButtonUp || !m_pushed)
        return 0;
    // The state is cleared and repainted before ChooseColor, so the button is raised and its
    // capture given up while the prompt is open.
    m_pushed = 0;
    if (host->GetCapture() == m_id)
        host->ReleaseCapture();
    RedrawWindow();
    int left = 0, top = 0, right = 0, bottom = 0;
    host->GetControlRect(m_id, &left, &top, &right, &bottom);
    if (x < left || y < top || x >= right || y >= bottom)
        return 0;  // released outside: no click
    // The result is 1 only after an accepted colour; a cancelled prompt returns 0, like a release
    // outside.
    if (!ChooseColor())
        return 0;
    RedrawWindow();
    return 1;
}
