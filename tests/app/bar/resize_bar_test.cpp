// The resizable bar's sizes and its sizing strip: hit test, tracking line,
// the docked width a release gives, and a lost capture.

#include <gtest/gtest.h>

#include "app/bar/BarState.h"
#include "app/bar/ResizeDialogBar.h"

namespace {

// A frame client 1000 x 700; the bar of 207 x 356 docked at its right.
const CBarRect kClient{0, 0, 1000, 700};
const CBarRect kBarWindow{793, 40, 1000, 680};
const CBarRect kDockRect{0, 40, 1000, 680};

// The bar of a 207 x 356 template.
struct TemplateBar : CResizeDialogBar {
    TemplateBar() { OnCreateBar(207, 356); }
};

TEST(ResizeBar, CreationMakesTheTemplateTheMinimumAndFirstSizes) {
    CResizeDialogBar bar;
    EXPECT_EQ(200, bar.m_dockedWidth);
    bar.OnCreateBar(207, 356);
    EXPECT_EQ(207, bar.m_minWidth);
    EXPECT_EQ(356, bar.m_minHeight);
    EXPECT_EQ((CBarSize{207, 356}), bar.CalcFixedLayout(0, 0, 1, 0));
    // Docked at a side: the docked width, as tall as the dock (or stretched).
    EXPECT_EQ((CBarSize{207, 600}), bar.CalcFixedLayout(0, 0, 0, 600));
    EXPECT_EQ((CBarSize{207, 356}), bar.CalcFixedLayout(0, 0, 0, 100));
    EXPECT_EQ((CBarSize{207, CResizeDialogBar::kStretched}), bar.CalcFixedLayout(1, 0, 0, 600));
    // Floating: the length asked for, never below the template.
    EXPECT_EQ((CBarSize{300, 356}), bar.CalcDynamicLayout(300, 0, 1, 0));
    EXPECT_EQ((CBarSize{300, 356}), bar.CalcDynamicLayout(100, LM_LENGTHY, 1, 0));
    EXPECT_EQ((CBarSize{300, 356}), bar.CalcDynamicLayout(900, LM_MRUWIDTH, 1, 0));
}

TEST(ResizeBar, StripIsTheInnerSixPixelsWhileDocked) {
    const TemplateBar bar;
    struct Case {
        int x;
        int floating;
        int alignedLeft;
        int hit;
    } cases[] = {
        {793, 0, 0, BAR_HIT_SIZE},     // docked right: the left edge
        {798, 0, 0, BAR_HIT_SIZE},     //
        {799, 0, 0, BAR_HIT_CLIENT},   // the seventh pixel is the client
        {999, 0, 0, BAR_HIT_CLIENT},   //
        {999, 0, 1, BAR_HIT_SIZE},     // docked left: the right edge
        {993, 0, 1, BAR_HIT_CLIENT},   //
        {794, 1, 0, BAR_HIT_DEFAULT},  // floating: no strip at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, bar.HitTest(c.x, 300, kBarWindow, c.floating, c.alignedLeft)) << c.x;
}

TEST(ResizeBar, ReleaseThreeHundredPixelsLeftOfTheRightEdgeDocksAt304) {
    TemplateBar bar;
    bar.BeginTrack(kBarWindow, kDockRect, 0);
    EXPECT_EQ(1, bar.IsTracking());
    EXPECT_EQ((CBarRect{793, 40, 795, 680}), bar.TrackLine());
    bar.TrackTo(700, kClient);
    EXPECT_EQ((CBarRect{698, 40, 700, 680}), bar.TrackLine());
    EXPECT_EQ(1, bar.EndTrack(kClient));
    EXPECT_EQ(304, bar.m_dockedWidth);
    EXPECT_EQ(0, bar.IsTracking());
    EXPECT_EQ(1, bar.TrackLine().IsEmpty());
}

TEST(ResizeBar, TrackingStaysWithinTheLimitsAndTheClientArea) {
    struct Case {
        int alignedLeft;
        int x;
        int lineLeft;
        int docked;
    } cases[] = {
        {0, 950, 793, 209},                         // narrower than the template: the template's width
        {0, -50, 0, 1002},                          // past the frame's left edge: the line stays at 0
        {0, 500, 498, 504},    {1, 300, 302, 306},  // docked left: from the left edge
        {1, 50, 207, 211},                          //
        {1, 1200, 1000, 1004},
    };
    for (const Case& c : cases) {
        TemplateBar bar;
        bar.BeginTrack(c.alignedLeft ? CBarRect{0, 40, 207, 680} : kBarWindow, kDockRect, c.alignedLeft);
        bar.TrackTo(c.x, kClient);
        EXPECT_EQ(c.lineLeft, bar.TrackLine().left) << c.x;
        EXPECT_EQ(c.lineLeft + 2, bar.TrackLine().right) << c.x;
        bar.EndTrack(kClient);
        EXPECT_EQ(c.docked, bar.m_dockedWidth) << c.x;
    }
}

TEST(ResizeBar, LosingTheCaptureCancelsTheDrag) {
    TemplateBar bar;
    bar.m_dockedWidth = 250;
    bar.BeginTrack(kBarWindow, kDockRect, 0);
    bar.TrackTo(600, kClient);
    bar.CancelTrack();
    EXPECT_EQ(0, bar.IsTracking());
    EXPECT_EQ(1, bar.TrackLine().IsEmpty());
    // The release that follows is no longer a drag.
    EXPECT_EQ(0, bar.EndTrack(kClient));
    EXPECT_EQ(250, bar.m_dockedWidth);
}

}  // namespace

namespace {

TEST(BarState, DockSizeIsReplacedOrAppended) {
    const std::string layout = "layout2|name=CtrlBar;dir=2|dock_size(5,0,0)=22|dock_size(2,0,0)=209|";
    const std::string wider = SetDockSizeInLayout(layout, 2, 0, 0, 304);
    EXPECT_EQ("layout2|name=CtrlBar;dir=2|dock_size(5,0,0)=22|dock_size(2,0,0)=304|", wider);
    EXPECT_EQ(304, DockSizeInLayout(wider, 2, 0, 0));
    EXPECT_EQ(22, DockSizeInLayout(wider, 5, 0, 0));
    // Docked left now: that dock gets a record of its own.
    const std::string left = SetDockSizeInLayout(wider, 4, 0, 0, 250);
    EXPECT_EQ(250, DockSizeInLayout(left, 4, 0, 0));
    EXPECT_EQ(304, DockSizeInLayout(left, 2, 0, 0));
    EXPECT_EQ(0, DockSizeInLayout("layout2|", 2, 0, 0));
    EXPECT_EQ("layout2|dock_size(2,0,0)=207|", SetDockSizeInLayout("layout2", 2, 0, 0, 207));
    // A pane record that merely contains the key's text is not a dock record.
    EXPECT_EQ(0, DockSizeInLayout("layout2|name=xdock_size(2,0,0)=5|", 2, 0, 0));
}

}  // namespace
