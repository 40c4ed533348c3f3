// The colour button: the chooser's answer, the picture it paints (frame,
// swatch, outline) and the click made of a press and a release over it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "ui/ColorButton.h"
#include "ui/ColorPrompt.h"
#include "ui/DialogTemplate.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "platform/Messages.h"

namespace {

// Drives the button through a real dialog: a template with a placeholder frame is registered, a
// queued script binds the button to that placeholder, and the test body runs while the dialog is
// modal. The chooser is replaced by a prompt object that installs itself on construction and puts
// the earlier one back on destruction, so prompts have to be nested like scopes. Painting is
// checked on the returned pixels, where COLORREF values (red in the low byte) appear as xRGB.
// Results are carried out of the scripts in local variables and mostly compared after the dialog
// has closed.
constexpr int kTemplate = 22990;
constexpr int kButton = 100;

// Answers with a fixed colour (or Cancel) and counts the calls.
class ScriptedColorPrompt : public IColorPrompt {
public:
    ScriptedColorPrompt(int answer, COLORREF color) : m_answer(answer), m_color(color) {
        // The earlier prompt is kept so the destructor can reinstate it; a prompt left installed
        // would be called after its own life had ended.
        m_previous = SetColorPrompt(this);
    }
    ~ScriptedColorPrompt() override { SetColorPrompt(m_previous); }
    int Prompt(tagCOLORPROMPT& prompt) override {
        ++calls;
        // The incoming values are saved before the answer overwrites prompt.color, since they show
        // what the button asked for.
        preselected = prompt.color;
        fullOpen = prompt.fullOpen;
        if (m_answer == IDOK) {
            prompt.color = m_color;
            // The custom slot changes on OK alone, which gives the custom colour test something to
            // find in the next prompt.
            prompt.custom[0] = m_color;
        }
        return m_answer;
    }
    int calls = 0;
    COLORREF preselected = 0;
    int fullOpen = 0;

private:
    int m_answer;
    COLORREF m_color;
    IColorPrompt* m_previous;
};

void RegisterTemplate() {
    CDialogTemplate t;
    t.id = kTemplate;
    t.caption = "Colour";
    t.cx = 100;
    t.cy = 50;
    t.controls = {
        {kButton, ControlKind::Frame, 0, "", 10, 10, 40, 16, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 10, 30, 40, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 55, 30, 40, 14, 0},
    };
    RegisterDialogTemplate(t);
}

// Runs a dialog with the button bound to its placeholder and hands both to body.
void WithButton(CColorButton& button, const std::function<void(CHeadlessHost&)>& body) {
    RegisterTemplate();
    // The script has to be queued before DoModal, because it runs inside that call; the references
    // it captures outlive it for the same reason.
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        ASSERT_EQ(1, button.SubclassDlgItem(kButton, &host.Dialog()));
        body(host);
        // Cancel closes the dialog after the body, so DoModal returns without an OK exchange.
        host.Click(IDCANCEL);
    });
    CDialog dlg(kTemplate);
    dlg.DoModal();
}

TEST(ColorButtonTest, ChooserAnswerDecidesTheColour) {
    for (int answer : {IDOK, IDCANCEL}) {
        ScriptedColorPrompt prompt(answer, 0x123456);
        CColorButton button;
        button.m_color = 0x00FF00;
        // Neither 0 nor 1, so a script that never ran cannot pass for an answer.
        int chosen = -1;
        WithButton(button, [&](CHeadlessHost&) { chosen = button.ChooseColor(); });
        EXPECT_EQ(answer == IDOK ? 1 : 0, chosen);
        EXPECT_EQ(answer == IDOK ? 0x123456u : 0x00FF00u, button.m_color);
        EXPECT_EQ(0x00FF00u, prompt.preselected);
        EXPECT_EQ(1, prompt.fullOpen);
    }
}

TEST(ColorButtonTest, WithoutWindowNothingOpens) {
    ScriptedColorPrompt prompt(IDOK, 0x123456);
    CColorButton button;
    // The button was never bound to a control, so ChooseColor returns 0 before it reaches the
    // prompt and the colour stays at its initial 0.
    EXPECT_EQ(0, button.ChooseColor());
    EXPECT_EQ(0, prompt.calls);
    EXPECT_EQ(0u, button.m_color);
}

TEST(ColorButtonTest, CustomColoursAreKeptForTheNextButton) {
    std::array<COLORREF, 16> seen{};
    {
        // The inner block ends this prompt's life first, so the colour can reach the second button
        // only through storage outside the prompt and the first button.
        ScriptedColorPrompt prompt(IDOK, 0x0000AA);
        CColorButton first;
        WithButton(first, [&](CHeadlessHost&) { first.ChooseColor(); });
    }
    class Peek : public IColorPrompt {
    public:
        explicit Peek(std::array<COLORREF, 16>& out) : m_out(out), m_previous(SetColorPrompt(this)) {}
        ~Peek() override { SetColorPrompt(m_previous); }
        int Prompt(tagCOLORPROMPT& p) override {
            // The array is copied on entry and the answer is Cancel, so what is seen is what the
            // earlier chooser left.
            m_out = p.custom;
            return IDCANCEL;
        }
        std::array<COLORREF, 16>& m_out;
        IColorPrompt* m_previous;
    } peek(seen);
    CColorButton second;
    WithButton(second, [&](CHeadlessHost&) { second.ChooseColor(); });
    EXPECT_EQ(0x0000AAu, seen[0]);
}

TEST(ColorButtonTest, PictureHasFrameOutlineAndSwatch) {
    CColorButton button;
    button.m_color = 0x0000FF;  // red as COLORREF
    const int w = 20, h = 14;
    for (int pushed : {0, 1}) {
        SCOPED_TRACE(pushed);
        const std::vector<uint32_t> px = button.DrawItem(w, h, pushed, 0);
        // A wrong size stops the test here, before at() indexes the vector.
        ASSERT_EQ(size_t(w * h), px.size());
        auto at = [&](int x, int y) { return px[size_t(y) * w + x]; };
        // The right and bottom edges are exclusive. At 20 by 14 the swatch box is 5,5 to 15,9 when
        // raised and 6,6 to 16,10 when pushed, since a press shifts it by one pixel both ways.
        const int l = 5 + pushed, t = 5 + pushed, r = w - 5 + pushed, b = h - 5 + pushed;
        EXPECT_EQ(0x000000u, at(l, t));          // outline
        EXPECT_EQ(0x000000u, at(r - 1, b - 1));  // outline
        EXPECT_EQ(0xFF0000u, at(l + 1, t + 1));  // swatch as xRGB
        EXPECT_EQ(0xFF0000u, at(r - 2, b - 2));
        EXPECT_EQ(0xF0F0F0u, at(l - 1, t - 1));               // face between frame and swatch
        EXPECT_EQ(pushed ? 0x696969u : 0xFFFFFFu, at(0, 0));  // raised or pushed frame
    }
    const std::vector<uint32_t> focused = button.DrawItem(w, h, 0, 1);
    EXPECT_EQ(0x000000u, focused[size_t(3) * w + 3]);  // the focus rectangle's first dot
}

TEST(ColorButtonTest, ClickIsPressAndReleaseOverTheButton) {
    ScriptedColorPrompt prompt(IDOK, 0x445566);
    CColorButton button;
    int pushedWhileDown = 0, capture = 0, chosenOutside = -1, chosen = -1;
    WithButton(button, [&](CHeadlessHost& host) {
        int l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(host.GetControlRect(kButton, &l, &t, &r, &b));
        const int x = l + 3, y = t + 3;  // the dialog's client pixels
        button.OnMouse(MouseAction::LButtonDown, kButton, x, y);
        pushedWhileDown = button.IsPushed();
        capture = host.GetCapture();
        // One pixel left of the button: the release ends the press but chooses nothing.
        chosenOutside = button.OnMouse(MouseAction::LButtonUp, kButton, l - 1, y);
        button.OnMouse(MouseAction::LButtonDown, kButton, x, y);
        // The last pixel inside the rectangle still counts as over the button.
        chosen = button.OnMouse(MouseAction::LButtonUp, kButton, r - 1, b - 1);
        int width = 0, height = 0;
        const std::vector<uint32_t>& image = host.GetControlImage(kButton, &width, &height);
        ASSERT_EQ(size_t(width * height), image.size());
        // The centre lies in the swatch. COLORREF 0x445566 has red 0x66, green 0x55 and blue 0x44,
        // hence 0x665544 as xRGB.
        EXPECT_EQ(0x665544u, image[size_t(height / 2) * width + width / 2]);
        EXPECT_EQ(0, host.GetCapture());
    });
    EXPECT_EQ(1, pushedWhileDown);
    EXPECT_EQ(kButton, capture);
    EXPECT_EQ(0, chosenOutside);
    EXPECT_EQ(1, chosen);
    // Two presses but one call: the release outside must not open the chooser.
    EXPECT_EQ(1, prompt.calls);
    EXPECT_EQ(0, button.IsPushed());
}

}  // namespace
