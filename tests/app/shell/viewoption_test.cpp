// The View Options dialog: the drawing methods offered with and without a
// GL context, the five colour buttons (a pick reaches its own setting, a
// cancelled dialog none) and a button that cannot be attached.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/AppSettings.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/ColorPrompt.h"
#include "ui/DialogTemplate.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "platform/Messages.h"

namespace {

// Answers every colour prompt with the next colour of a list.
class ColorScript : public IColorPrompt {
public:
    explicit ColorScript(std::vector<COLORREF> colors) : m_colors(std::move(colors)) {
        m_previous = SetColorPrompt(this);
    }
    ~ColorScript() override { SetColorPrompt(m_previous); }
    int Prompt(tagCOLORPROMPT& prompt) override {
        // When the list is used up, the prompt is cancelled and its colour stays untouched.
        if (m_next >= m_colors.size())
            return IDCANCEL;
        prompt.color = m_colors[m_next++];
        return IDOK;
    }

private:
    std::vector<COLORREF> m_colors;
    size_t m_next = 0;
    IColorPrompt* m_previous;
};

CAppSettings Stored(int gl) {
    CAppSettings s;
    s.GL = gl;
    // Five different values make a button tied to the wrong setting visible. Each lies in the
    // lowest byte, which is red in a COLORREF.
    s.WireColor = 0x000001;
    s.FaceColor = 0x000002;
    s.FrameColor = 0x000003;
    s.BackColor1 = 0x000004;
    s.BackColor2 = 0x000005;
    return s;
}

void ClickColorButton(CHeadlessHost& host, int id) {
    // Press and release fall on the same point inside the button, which together make one click.
    host.Mouse(MouseAction::LButtonDown, id, 2, 2);
    host.Mouse(MouseAction::LButtonUp, id, 2, 2);
}

TEST(ViewOptionDlgTest, MethodsOfferedByTheGlContext) {
    struct Case {
        const char* what;
        int gl, stored;
        std::vector<std::string> items;
        int selected, result;
    };
    // The list position equals the stored value, 0 for Software and 1 for OpenGL. Without GL the
    // second entry is missing, so a stored 1 falls back to position 0 and OK stores 0.
    const Case cases[] = {
        {"no GL, stored OpenGL", 0, 1, {"Software"}, 0, 0},
        {"no GL, stored software", 0, 0, {"Software"}, 0, 0},
        {"GL, stored OpenGL", 1, 1, {"Software", "OpenGL"}, 1, 1},
        {"GL, stored software", 1, 0, {"Software", "OpenGL"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> items;
        // No list position is -1, so a script that did not run cannot pass as a selection of 0.
        int selected = -1;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            for (int i = 0; i < host.GetCount(IDC_VIEWOPT_METHOD); ++i)
                items.push_back(host.GetItemText(IDC_VIEWOPT_METHOD, i));
            selected = host.GetCurSel(IDC_VIEWOPT_METHOD);
            host.Click(IDOK);
        });
        CAppSettings settings = Stored(c.stored);
        EXPECT_EQ(IDOK, EditViewOptions(settings, c.gl, nullptr));
        EXPECT_EQ(c.items, items);
        EXPECT_EQ(c.selected, selected);
        EXPECT_EQ(c.result, settings.GL);
    }
}

TEST(ViewOptionDlgTest, PickedColoursReachTheirSettingsOnlyOnOk) {
    for (int ok : {1, 0}) {
        SCOPED_TRACE(ok);
        // The colours are handed out in the order of the clicks below, so 0xA1 belongs to the wire
        // button and 0xA5 to the lower background.
        ColorScript colors({0xA1, 0xA2, 0xA3, 0xA4, 0xA5});
        int swatch = 0;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            for (int id : {IDC_VIEWOPT_WIRE, IDC_VIEWOPT_RENDER, IDC_VIEWOPT_FORM, IDC_VIEWOPT_BACK_TOP,
                           IDC_VIEWOPT_BACK_BOTTOM})
                ClickColorButton(host, id);
            // The stored method is 1, so choosing 0 lets the final check tell a copied method from
            // an untouched one.
            host.Select(IDC_VIEWOPT_METHOD, 0);
            int w = 0, h = 0;
            const std::vector<uint32_t>& image = host.GetControlImage(IDC_VIEWOPT_BACK_BOTTOM, &w, &h);
            // This takes the pixel in the middle, away from the border. For an image 40 wide and
            // 20 high the index is 10 * 40 + 20 = 420. An empty image gives -1, which matches no
            // colour.
            swatch = image.empty() ? -1 : int(image[size_t(h / 2) * w + w / 2]);
            host.Click(ok ? IDOK : IDCANCEL);
        });
        CAppSettings settings = Stored(1);
        EXPECT_EQ(ok ? IDOK : IDCANCEL, EditViewOptions(settings, 1, nullptr));
        EXPECT_EQ(0xA50000, swatch);  // redrawn at once, COLORREF shown as xRGB
        const CAppSettings old = Stored(1);
        EXPECT_EQ(ok ? 0xA1u : old.WireColor, settings.WireColor);
        EXPECT_EQ(ok ? 0xA2u : old.FaceColor, settings.FaceColor);
        EXPECT_EQ(ok ? 0xA3u : old.FrameColor, settings.FrameColor);
        EXPECT_EQ(ok ? 0xA4u : old.BackColor1, settings.BackColor1);
        EXPECT_EQ(ok ? 0xA5u : old.BackColor2, settings.BackColor2);
        EXPECT_EQ(ok ? 0 : 1, settings.GL);
    }
}

TEST(ViewOptionDlgTest, ButtonsShowTheStoredColoursAndTheSample) {
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        int w = 0, h = 0;
        const std::vector<uint32_t>& wire = host.GetControlImage(IDC_VIEWOPT_FORM, &w, &h);
        ASSERT_FALSE(wire.empty());
        // The image is that of the FORM button, so it shows FrameColor. The 3 in the low red byte
        // of the COLORREF moves to the top colour byte of the pixel, giving 0x030000.
        EXPECT_EQ(0x030000u, wire[size_t(h / 2) * w + w / 2]);
        EXPECT_FALSE(host.GetControlImage(IDC_VIEWOPT_SAMPLE, &w, &h).empty());
        // A paint only hands the picture over: asking for another paint
        // there would repaint the window for ever.
        const int requests = host.GetInvalidateCount(IDC_VIEWOPT_FORM);
        host.Dialog().HandlePaint(IDC_VIEWOPT_FORM);
        EXPECT_EQ(requests, host.GetInvalidateCount(IDC_VIEWOPT_FORM));
        host.Click(IDCANCEL);
    });
    CAppSettings settings = Stored(0);
    EditViewOptions(settings, 1, nullptr);
}

TEST(ViewOptionDlgTest, ButtonThatCannotAttachCancels) {
    // A template without the last colour button: attaching it fails.
    CViewOptionDlg probe;  // registers the real template
    // The template is copied, so removing a control leaves the registered one whole for the other
    // tests.
    CDialogTemplate broken = *FindDialogTemplate(IDD_VIEWOPTION);
    broken.controls.erase(std::remove_if(broken.controls.begin(), broken.controls.end(),
                                         [](const auto& c) { return c.id == IDC_VIEWOPT_BACK_BOTTOM; }),
                          broken.controls.end());
    std::map<unsigned, CDialogTemplate> overrides{{IDD_VIEWOPTION, broken}};
    // Only the address of the local map is passed on, so the override must be reset before the map
    // goes out of scope.
    SetDialogTemplateOverrides(&overrides);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) { host.Click(IDOK); });
    CAppSettings settings = Stored(1);
    settings.GL = 1;
    // GL is reported as missing, so an accepted dialog would store 0. Keeping 1 therefore proves
    // that nothing was copied.
    const int result = EditViewOptions(settings, 0, nullptr);
    SetDialogTemplateOverrides(nullptr);
    // A dialog that cancels while it is being set up may leave its script in the queue, where the
    // next dialog would pick it up.
    DefaultHeadlessBackend().ClearScripts();
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(1, settings.GL);  // the stored method stays though GL is missing
}

}  // namespace
