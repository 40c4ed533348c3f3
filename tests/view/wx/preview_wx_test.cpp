// A dialog with a preview placeholder in a real window: the image shows,
// a rotate drag changes it and the axis letters stay at the lower left.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"
#include "view/preview/PreviewFixture.h"
#include "view/wx/WxGlyphProvider.h"

namespace {

// OnPaint() tells its control by kPreview and the test finds the window by it, so the template,
// the screen and the window have to agree on this id.
enum : int { kDlg = 9601, kPreview = 1001 };

class CPreviewDlg : public CDialog {
public:
    CPreviewDlg() : CDialog(kDlg) {}
    CViewScreen m_screen{this};
    std::unique_ptr<CGeometry> m_box = MakeQuad(0, 0, 100, 60, 20);
    std::unique_ptr<CGeometry> m_base = MakeQuad(0, 0, 100, 60, 0);
    CWxGlyphProvider m_font{"System", 9};
    RasterSurface m_last;  // the image the host was last handed
    int m_paints = 0;

protected:
    // The screen is tied to its control first, then given its font, mouse mode and drawables, all
    // before the base class supplies the result. The drawables go in as plain pointers; the dialog
    // keeps ownership.
    int OnInitDialog() override {
        m_screen.InitScreen(kPreview);
        m_screen.SetFont(&m_font);
        m_screen.m_mouseMode = 1;
        m_screen.AddDrawObject(m_box.get(), 0, 0x00FF00);
        m_screen.AddDrawObject(m_base.get(), 0, 0x00FF00);
        return CDialog::OnInitDialog();
    }
    void OnPaint(int id) override {
        if (id != kPreview)
            return;
        // The first call paints the control, the second puts the picture into m_last, where the
        // test can compare pixels without the window. The count goes up last, so a counted paint
        // has been through both.
        m_screen.PaintScreen();
        m_screen.PaintScreen(m_last);
        ++m_paints;
    }
    void OnMouse(MouseAction action, int, int x, int y, unsigned flags) override {
        const POINT p{x, y};
        switch (action) {
            case MouseAction::LButtonDown:
                m_screen.LButtonDown(p, flags);
                break;
            case MouseAction::LButtonUp:
                m_screen.LButtonUp(p, flags);
                break;
            case MouseAction::MouseMove:
                m_screen.MouseMove(p, flags);
                m_screen.SetModeCursor(p, flags);
                break;
            default:
                return;
        }
        // Only asks for a repaint; m_last and m_paints change in OnPaint(), which is why the test
        // settles the window after the drag. Actions other than the three above return before this
        // and ask for none.
        GetHost()->Invalidate(kPreview);
    }
};

// Repaints at once, then gives queued events and idle handlers 20 rounds of 30 ms, at least 0.6 s
// in all, to finish what the repaint set off.
void Settle(wxWindow* window) {
    window->Refresh();
    window->Update();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
        wxMilliSleep(30);
    }
}

// The event goes straight to the control's handlers and has been handled on return; the real
// pointer is not moved.
void SendMouse(wxWindow* control, wxEventType type, int x, int y, bool down) {
    wxMouseEvent e(type);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = down;
    e.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(e);
}

// Pixels of a colour in the lower-left square of the image.
int LowerLeft(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
    int n = 0;
    // Image rows count from the top, so the last 50 are the bottom ones. The image has to be at
    // least 50 pixels each way. Colours must match exactly, so blended edge pixels do not count.
    for (int y = image.GetHeight() - 50; y < image.GetHeight(); ++y)
        for (int x = 0; x < 50; ++x)
            if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b)
                ++n;
    return n;
}

TEST(PreviewWindow, ShowsTheModelAndRotatesWithTheMouse) {
    REQUIRE_WX();
    CDialogTemplate t;
    t.id = kDlg;
    t.caption = "Preview";
    t.cx = 220;
    t.cy = 170;
    t.controls = {{kPreview, ControlKind::Frame, 0, "", 10, 10, 200, 130, 0},
                  {IDCANCEL, ControlKind::Button, 0, "Close", 160, 148, 50, 14, 0}};
    RegisterDialogTemplate(t);

    CPreviewDlg dialog;
    ASSERT_EQ(dialog.CreateModeless(kDlg, nullptr), 1);
    auto* window = static_cast<wxWindow*>(dialog.GetNativeHandle());
    ASSERT_NE(window, nullptr);
    window->Show();
    wxWindow* control = window->FindWindow(kPreview);
    ASSERT_NE(control, nullptr);
    EXPECT_GT(dialog.GetHost()->GetPixelsPerInch(), 0);
    Settle(window);
    SaveScreenshot(window, "preview_before");
    const wxImage before = GrabWindow(control).ConvertToImage();
    ASSERT_GT(dialog.m_paints, 0);
    const int paints = dialog.m_paints;
    // A copy, since the paints after the drag overwrite m_last.
    const std::vector<uint32_t> shown(
        dialog.m_last.GetBits(),
        dialog.m_last.GetBits() + dialog.m_last.GetWidth() * dialog.m_last.GetHeight());

    SendMouse(control, wxEVT_LEFT_DOWN, 100, 100, true);
    // Eight moves of 10 pixels at constant height, with the button reported as down until the
    // release at the last position.
    for (int x = 110; x <= 180; x += 10)
        SendMouse(control, wxEVT_MOTION, x, 100, true);
    SendMouse(control, wxEVT_LEFT_UP, 180, 100, false);
    Settle(window);
    SaveScreenshot(window, "preview_after");
    const wxImage after = GrabWindow(control).ConvertToImage();
    ASSERT_TRUE(before.IsOk());
    ASSERT_TRUE(after.IsOk());

    // The window painted again after the drag, from a different image.
    EXPECT_GT(dialog.m_paints, paints);
    // std::equal() reads as many pixels as shown holds, so a smaller new image would be read past
    // its end.
    ASSERT_EQ(static_cast<size_t>(dialog.m_last.GetWidth() * dialog.m_last.GetHeight()), shown.size());
    EXPECT_FALSE(std::equal(shown.begin(), shown.end(), dialog.m_last.GetBits()));
    // And the screen shows the turned model, not the first picture.
    ASSERT_EQ(before.GetWidth() * before.GetHeight(), after.GetWidth() * after.GetHeight());
    EXPECT_FALSE(std::equal(before.GetData(), before.GetData() + 3 * before.GetWidth() * before.GetHeight(),
                            after.GetData()));
    // The red x, green y and blue z arrows stay in the lower-left corner.
    for (const wxImage* image : {&before, &after}) {
        // Both pictures are held to this, since the drag has to turn the model but leave the axes
        // in their corner.
        EXPECT_GT(LowerLeft(*image, 255, 0, 0), 3);
        EXPECT_GT(LowerLeft(*image, 0, 255, 0), 3);
        EXPECT_GT(LowerLeft(*image, 0, 0, 255), 3);
    }
    dialog.DestroyWindow();
}

}  // namespace
