// The software engine over a device-like rig: image reuse, drawer order,
// draw styles, markers, the gradient, selections and overlays on present,
// the bitmap capture, the 2-D drawer's raster modes and text alignment, and
// a draw called off in the middle of the four panes.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "support/view/SoftViewRig.h"
#include "view/GLViewSoftDrawers.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"

namespace softengine_test {

namespace {

using V3 = tagTVECTOR<float>;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
// A grey that none of the scene colours equals, so a pixel different from it has been painted.
constexpr COLORREF kFlat = 0x303030;

// No name labels or axis triads over the picture.
void NoDecorations(CSoftViewRig& rig) {
    for (int i = 0; i < rig.screens->GetScreenCount(); ++i) {
        tagGLVIEW_SCREEN_DECOR d;
        // Applied to each pane, since any label or triad pixel would be counted as geometry by the
        // tests that compare with the background.
        d.triadMode = 0;
        rig.screens->GetScreen(i)->SetDecoration(&d);
    }
}

// A one-pane rig of 200 x 150 on a flat background.
struct OnePane : CSoftViewRig {
    OnePane() : CSoftViewRig(RECT{0, 0, 199, 149}, false) {
        // Equal top and bottom colours make the background one flat shade, which lets the tests
        // recognise an untouched pixel by comparing it with kFlat.
        top = bottom = kFlat;
        NoDecorations(*this);
    }
    IGLViewScreen* Screen() { return screens->GetScreen(0); }
    // Screen points are kept per screen type, so the vertex is asked for the one belonging to this
    // pane. They are meaningful after the scene has been laid out and projected.
    POINT PixelOf(IGLViewVertexBuffer* b, int i) {
        return *b->GetVertexArray()->GetAt(i)->GetScreenPoint(Screen()->GetType());
    }
    // Last reads the engine's own rendering, while Shown reads what Present put on the host.
    // Comparing the two tells whether something was drawn into the picture or merely laid over it.
    COLORREF Last(POINT p) { return engine.GetLastImage()->GetPixel(p.x, p.y); }
    COLORREF Shown(int x, int y) { return host.shown.GetPixel(x, y); }
};

IGLViewVertexBuffer* AddVertices(IGLViewVertexBufferCtrl& scene, int type, const std::vector<V3>& points,
                                 COLORREF color) {
    IGLViewVertexBuffer* b = scene.CreateBuffer(type, static_cast<int>(points.size()), 0);
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        b->SetVertex(i, points[i].x, points[i].y, points[i].z, 0);
    b->SetColor(color, 1.0f);
    b->SetLineStyle(1, 1);
    // The buffer is filled before it joins the scene. The returned pointer lets a test look up
    // vertices or change the buffer later.
    scene.AddBuffer(b, nullptr);
    return b;
}

TEST(SoftEngine, ImagesAreRemadeOnlyWhenTheSizeOrKindChanges) {
    OnePane rig;
    AddBox(rig.scene, V3(-1, -1, -1), V3(1, 1, 1), kGreen);
    rig.Layout();
    EXPECT_EQ(rig.Present(), 0) << "nothing to show before the first draw";
    rig.Draw(0);
    rig.Draw(0);
    // Two draws of the same size count as one making, although two images are in use.
    EXPECT_EQ(rig.engine.GetImagesMade(), 1);
    const RasterSurface* render = rig.engine.GetRenderImage();
    rig.Draw(0);
    // Which of the two images is being rendered to changes with the draws, so the remembered
    // pointer may turn up in either role.
    EXPECT_TRUE(rig.engine.GetRenderImage() == render || rig.engine.GetLastImage() == render)
        << "the same two images take turns";
    const RECT wider{0, 0, 239, 149};
    // A width of 240 instead of 200 no longer fits the existing images, so the next draw has to
    // make new ones and the draw after that can reuse them.
    rig.engine.SetViewportRect(&wider);
    rig.Draw(0);
    EXPECT_EQ(rig.engine.GetImagesMade(), 2);
    EXPECT_EQ(rig.engine.GetLastImage()->GetWidth(), 240);
    rig.Draw(0);
    EXPECT_EQ(rig.engine.GetImagesMade(), 2);
    // A printer page: a print image, no present image.
    tagGLVIEW_DRAW_INFO print = rig.Request(0, 0);
    // The size is unchanged here; the kind of image alone forces the third making.
    print.printing = 1;
    rig.ctrl.SetRequest(print);
    rig.engine.Draw(&rig.ctrl);
    EXPECT_EQ(rig.engine.GetImagesMade(), 3);
    EXPECT_EQ(rig.engine.GetLastImage()->GetKind(), RasterSurface::kPrint);
    EXPECT_EQ(rig.engine.GetPresentImage(), nullptr);
    // Five draws for the screen and one for the printer; the attempt to present is not counted.
    EXPECT_EQ(rig.view.completions, 6);
}

TEST(SoftEngine, DrawerListsFollowTheFirstOccurrenceOfTheirKind) {
    // Two polylines from q, a point at q between them in the scene: the
    // polylines list comes first, so the point is drawn last over both.
    OnePane rig;
    rig.SetStyle(GLVIEW_STYLE_WIRE);
    const V3 q(0, 0, 0);
    // All three buffers have a vertex at q, so the colour of that one pixel reveals which was
    // drawn last.
    AddVertices(rig.scene, GLVIEW_TYPE_POLYLINES, {q, V3(40, 5, 0)}, kRed);
    IGLViewVertexBuffer* point = AddVertices(rig.scene, GLVIEW_TYPE_POINTS, {q}, kBlue);
    AddVertices(rig.scene, GLVIEW_TYPE_POLYLINES, {q, V3(-40, 5, 0)}, kGreen);
    rig.Layout();
    rig.Draw(0);
    const POINT p = rig.PixelOf(point, 0);
    // Drawn strictly in scene order, the green polyline would come after the point and its first
    // pixel would hide the blue.
    EXPECT_EQ(rig.Last(p), kBlue);
    // The second polyline still lies over the first one's start.
    EXPECT_EQ(rig.Last(POINT{p.x - 3, p.y}), kFlat) << "sanity: background left of q";
}

TEST(SoftEngine, PointStyleDrawsPolygonsAsTheirVertices) {
    OnePane rig;
    IGLViewVertexBuffer* box = AddBox(rig.scene, V3(-10, -10, -10), V3(10, 10, 10), kGreen);
    box->SetLineStyle(1, 1);
    rig.Layout();
    rig.SetStyle(GLVIEW_STYLE_POINTS);
    rig.Draw(0);
    int coloured = 0;
    const RasterSurface* img = rig.engine.GetLastImage();
    for (int y = 0; y < img->GetHeight(); ++y)
        for (int x = 0; x < img->GetWidth(); ++x)
            coloured += img->GetPixel(x, y) != kFlat;
    // Each corner of the box must show at its own screen point.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rig.Last(rig.PixelOf(box, i)), kGreen) << "vertex " << i;
    EXPECT_GE(coloured, 1);
    // Eight vertices can paint at most eight pixels, and fewer when several project to the same
    // one. Any edge or face drawn as well would exceed this.
    EXPECT_LE(coloured, 8);
    // The same box rendered covers an area.
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    rig.Draw(0);
    coloured = 0;
    img = rig.engine.GetLastImage();
    for (int y = 0; y < img->GetHeight(); ++y)
        for (int x = 0; x < img->GetWidth(); ++x)
            coloured += img->GetPixel(x, y) != kFlat;
    EXPECT_GT(coloured, 100);
}

TEST(SoftEngine, VertexMarkersLieUnderTheGeometry) {
    OnePane rig;
    rig.SetStyle(GLVIEW_STYLE_WIRE);
    IGLViewVertexBuffer* b = AddVertices(rig.scene, GLVIEW_TYPE_POINTS, {V3(0, 0, 0), V3(30, 20, 0)}, kRed);
    tagGLVIEW_MARKER cross;
    cross.kind = GLVIEW_MARKER_CROSS;
    // Nine pixels across reach four to each side of the vertex, so the pixels two steps away
    // diagonally lie on the arms and clear of the one-pixel point.
    cross.size = 9;
    cross.style.textColor = kGreen;
    b->SetVertexMarker(0, &cross);
    b->SetVertexMarkers(1);
    rig.Layout();
    rig.Draw(0);
    const POINT p = rig.PixelOf(b, 0);
    // Had the marker been drawn after the point, this pixel would be green.
    EXPECT_EQ(rig.Last(p), kRed) << "the point covers the cross's middle";
    EXPECT_EQ(rig.Last(POINT{p.x - 2, p.y - 2}), kGreen);
    EXPECT_EQ(rig.Last(POINT{p.x + 2, p.y - 2}), kGreen);
}

// The gradient's colour of row i of n, channel by channel.
COLORREF Band(COLORREF top, COLORREF bottom, int i, int n) {
    COLORREF c = 0;
    for (int s = 0; s < 24; s += 8) {
        const int t = (top >> s) & 0xFF, b = (bottom >> s) & 0xFF;
        // Whole-number interpolation for one channel: row 0 gives the top colour exactly, and
        // since i stays below n the bottom colour is not reached. For row 9 of 10 from 0xA0 to
        // 0xF0 it is (160 * 1 + 240 * 9) / 10 = 232 = 0xE8.
        c |= static_cast<COLORREF>((t * (n - i) + b * i) / n) << s;
    }
    return c;
}

TEST(SoftEngine, BackgroundGradientOneBandPerRow) {
    const RECT r{0, 0, 19, 9};  // 20 x 10 pixels
    RasterSurface s;
    ASSERT_EQ(s.Create(nullptr, &r), 1);
    // A colour outside the gradient marks the pixels that DrawBackground leaves alone.
    s.Fill(0x123456);
    Raster2D dc(&s);
    CGLViewSoftDrawEngine::DrawBackground(dc, &r, 0xA0A0A0, 0xF0F0F0);
    EXPECT_EQ(s.GetPixel(0, 0), 0xA0A0A0u);
    for (int y = 0; y < 10; ++y) {
        // Stops at column 18, because each band is drawn as a line and column 19 is checked
        // separately below.
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(s.GetPixel(x, y), Band(0xA0A0A0, 0xF0F0F0, y, 10)) << x << "," << y;
        EXPECT_EQ(s.GetPixel(19, y), 0x123456u) << "the line leaves out its end column";
    }
    EXPECT_EQ(s.GetPixel(0, 9), 0xE8E8E8u) << "the last band stops one step short";
    // Equal colours: one flat fill over every pixel of the rectangle.
    CGLViewSoftDrawEngine::DrawBackground(dc, &r, 0x405060, 0x405060);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(s.GetPixel(x, y), 0x405060u);
}

TEST(SoftEngine, SelectionIsDrawnOnlyOutsideInteractiveRedraws) {
    OnePane rig;
    rig.SetStyle(GLVIEW_STYLE_WIRE);
    IGLViewVertexBuffer* box = AddBox(rig.scene, V3(-40, -40, -40), V3(40, 40, 40), kGreen);
    rig.Layout();
    // Vertices 0 and 1 are joined by an edge of the box, so both the vertices and the edge between
    // them should show as selected.
    box->GetVertexArray()->GetAt(0)->SetSelected(1);
    box->GetVertexArray()->GetAt(1)->SetSelected(1);
    rig.Draw(0);
    ASSERT_EQ(rig.Present(), 1);
    const POINT a = rig.PixelOf(box, 0), b = rig.PixelOf(box, 1);
    EXPECT_EQ(rig.Shown(a.x, a.y), kRed);
    EXPECT_EQ(rig.Shown((a.x + b.x) / 2, (a.y + b.y) / 2), kRed) << "the edge between selected vertices";
    // The selection is laid on at present time and not into the last image. That is why the
    // Present calls below can remove it without another draw.
    EXPECT_NE(rig.Last(a), kRed) << "the rendering itself stays bare";
    // The view may turn selections off.
    rig.view.drawSelection = 0;
    rig.Present();
    EXPECT_NE(rig.Shown(a.x, a.y), kRed);
    // Switched on again so that the update hint alone can account for the missing selection in the
    // next check.
    rig.view.drawSelection = 1;
    // While the mouse drags (high word set) no selection is drawn.
    rig.view.SetUpdateHint(0x1);
    rig.Present();
    EXPECT_NE(rig.Shown(a.x, a.y), kRed);
    EXPECT_NE(rig.Shown((a.x + b.x) / 2, (a.y + b.y) / 2), kRed);
}

TEST(SoftEngine, RepaintShowsTheLastImageWithTheCurrentOverlay) {
    OnePane rig;
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    IGLViewVertexBuffer* box = AddBox(rig.scene, V3(-40, -40, -40), V3(40, 40, 40), kGreen);
    rig.Layout();
    RECT square{10, 10, 20, 20};
    // The square is captured by reference, so changing it later moves what the next Present draws.
    // The previous brush is selected back before the new one is deleted, because a brush must not
    // be deleted while it is still in use.
    rig.view.overlay = [&square](IGLViewDrawEngine2D* d) {
        tagGLVIEW_BRUSH brush, old;
        d->CreateBrush(1, kBlue, &brush);
        d->SelectBrush(&brush, &old);
        d->DrawRectangle(&square);
        d->SelectBrush(&old, nullptr);
        d->DeleteBrush(&brush);
    };
    rig.Draw(0);
    rig.Present();
    EXPECT_EQ(rig.Shown(15, 15), kBlue);
    // Taken at the middle of the 200 x 150 picture, away from both overlay squares, and compared
    // again after the box has changed colour.
    const COLORREF rendered = rig.engine.GetLastImage()->GetPixel(100, 75);
    // The scene changes without a draw: a repaint still shows the last
    // rendering, with the overlay where it is now.
    box->SetColor(kRed, 1.0f);
    square = RECT{30, 30, 40, 40};
    rig.Present();
    EXPECT_EQ(rig.Shown(35, 35), kBlue);
    // The old square is gone because the overlay did not go into the last image; otherwise the
    // repaint would bring the blue back.
    EXPECT_EQ(rig.Shown(15, 15), kFlat);
    EXPECT_EQ(rig.Shown(100, 75), rendered);
    // One call for each Present and none for the Draw.
    EXPECT_EQ(rig.view.overlays, 2);
}

// A printer page: a print surface of its own size.
class PrintHost : public CRigHost {
public:
    // The page is marked as a print surface at construction but has no pixels until the test calls
    // Create on it.
    PrintHost() : page(RasterSurface::kPrint) {}
    RasterSurface* GetPresentSurface() override { return &page; }
    RasterSurface page;
};

TEST(SoftEngine, PrintDrawPresentsOnThePageWithItsOverlay) {
    OnePane rig;
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    AddBox(rig.scene, V3(-40, -40, -40), V3(40, 40, 40), kGreen);
    rig.Layout();
    rig.view.overlay = [](IGLViewDrawEngine2D* d) { d->DrawPointXY(5, 5, kBlue, 1); };
    PrintHost printer;
    // The page gets the same rectangle as the view, so pixel positions can be compared one to one.
    ASSERT_EQ(printer.page.Create(nullptr, &rig.client), 1);
    tagGLVIEW_DRAW_INFO print = rig.Request(0, 0);  // printing draws at once
    print.printing = 1;
    print.target = &printer;
    rig.ctrl.SetRequest(print);
    // The engine is called directly and nothing has been drawn in this rig before, so the vertices
    // are projected here first.
    rig.Project();
    rig.engine.Draw(&rig.ctrl);
    EXPECT_EQ(rig.view.completions, 1);
    ASSERT_EQ(rig.engine.Present(&printer, &rig.view, &rig.scene, rig.screens.get(), nullptr, nullptr), 1);
    EXPECT_EQ(printer.page.GetPixel(5, 5), kBlue);
    EXPECT_EQ(printer.page.GetPixel(100, 75), rig.engine.GetLastImage()->GetPixel(100, 75));
    // On the screen path the last image stays free of overlays; in a print the overlay goes into
    // it, so reading the last image afterwards includes the blue point.
    EXPECT_EQ(rig.engine.GetLastImage()->GetPixel(5, 5), kBlue)
        << "a print draws its overlay on the rendering";
    EXPECT_EQ(rig.engine.GetPresentImage(), nullptr);
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Reads four bytes with the lowest first. The top byte is widened to unsigned before the
    // shift, since a value of 128 or more moved up by 24 bits would not fit a signed int. The
    // caller has to make sure that at + 3 is within the vector.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(SoftEngine, CaptureWritesA24BitBottomUpBitmap) {
    CSoftViewRig rig(RECT{0, 0, 5, 2}, false);  // 6 x 3 pixels
    NoDecorations(rig);
    rig.top = 0x000000;
    // With three rows the bands are 255 * 0 / 3, 255 * 1 / 3 and 255 * 2 / 3, so the red value
    // identifies the row a pixel came from.
    rig.bottom = 0x0000FF;  // red grows downwards: rows 0, 85, 170
    rig.Layout();
    std::vector<uint8_t> file;
    EXPECT_EQ(rig.engine.Capture(&rig.host, &file), 0) << "nothing captured before a draw";
    rig.Draw(0);
    rig.Present();
    // 14 bytes of file header, 40 of bitmap header and two rows of 16 bytes make 86, which is also
    // the return value.
    ASSERT_EQ(rig.engine.Capture(&rig.host, &file), 86);
    ASSERT_EQ(file.size(), 86u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), 86u);
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    // The 6 x 3 image is saved as 5 x 2: its last column and last row are left out, so the row
    // with red 170 does not appear in the file.
    EXPECT_EQ(U32(file, 18), 5u) << "right - left wide";
    EXPECT_EQ(U32(file, 22), 2u);
    EXPECT_EQ(file[26] | (file[27] << 8), 1);
    EXPECT_EQ(file[28] | (file[29] << 8), 24);
    EXPECT_EQ(U32(file, 30), 0u);
    // Rows of 5 x 3 = 15 bytes padded to 16, the lower image row first.
    const int red[2] = {85, 0};
    for (int row = 0; row < 2; ++row) {
        const size_t base = 54 + 16 * static_cast<size_t>(row);
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(file[base + 3 * x], 0);
            EXPECT_EQ(file[base + 3 * x + 1], 0);
            EXPECT_EQ(file[base + 3 * x + 2], red[row]) << "row " << row << " x " << x;
        }
        EXPECT_EQ(file[base + 15], 0) << "padding";
    }
}

TEST(SoftEngine2D, RasterModesAndTextAlignment) {
    struct Case {
        int mode;
        int rop2;
    };
    // Modes 0 to 15 each select one raster operation. 16 and -1 lie outside the range and fall
    // back to R2_COPYPEN, though the engine still reports the number it was given.
    const Case cases[] = {{0, R2_BLACK},        {1, R2_WHITE},       {2, R2_COPYPEN},
                          {3, R2_NOTCOPYPEN},   {4, R2_NOP},         {5, R2_NOT},
                          {6, R2_MASKPEN},      {7, R2_NOTMASKPEN},  {8, R2_MERGEPEN},
                          {9, R2_NOTMERGEPEN},  {10, R2_XORPEN},     {11, R2_NOTXORPEN},
                          {12, R2_MASKPENNOT},  {13, R2_MASKNOTPEN}, {14, R2_MERGEPENNOT},
                          {15, R2_MERGENOTPEN}, {16, R2_COPYPEN},    {-1, R2_COPYPEN}};
    CGLViewSoftDrawEngine engine;
    RasterSurface s;
    const RECT r{0, 0, 31, 15};
    s.Create(nullptr, &r);
    Raster2D dc(&s);
    {
        // The inner block ends the drawer's life before the last check, which relies on its
        // destructor to restore the raster operation.
        CGLViewSoftDrawEngine2D d(&engine, dc);
        int previous = engine.GetRasterMode();
        for (const Case& c : cases) {
            // SetRasterMode hands back the mode it replaces, so each step also confirms the one
            // before.
            EXPECT_EQ(d.SetRasterMode(c.mode), previous);
            EXPECT_EQ(dc.GetRop2(), c.rop2) << "mode " << c.mode;
            EXPECT_EQ(engine.GetRasterMode(), c.mode);
            previous = c.mode;
        }
        // The alignment's high byte joins its low byte.
        tagGLVIEW_TEXT_STYLE style;
        // TA_BOTTOM is 8 and TA_CENTER is 6, so the style holds 0x0806 and the image must receive
        // 6 | 8 = 14.
        style.align = (TA_BOTTOM << 8) | TA_CENTER;
        d.SetTextStyle(&style, nullptr);
        // SetTextAlign returns the former alignment, so setting a new one is how the current one
        // is read.
        EXPECT_EQ(dc.SetTextAlign(TA_LEFT), TA_CENTER | TA_BOTTOM);
        // Text from the engine's font.
        tagGLVIEW_FONT_INFO font;
        ASSERT_EQ(d.CreateFont(nullptr, nullptr, &font), 1);
        EXPECT_STREQ(font.desc.face, "System");
        d.SelectFont(&font);
        style = tagGLVIEW_TEXT_STYLE();
        style.textColor = kRed;
        d.SetTextStyle(&style, nullptr);
        d.DrawText(1, 1, "I");
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                ink += s.GetPixel(x, y) == kRed;
        // A loose lower bound, so the check does not depend on the exact shape of the letter.
        EXPECT_GT(ink, 3);
        d.DeleteFont(&font);
        EXPECT_EQ(font.handle, nullptr);
    }
    EXPECT_EQ(dc.GetRop2(), R2_COPYPEN) << "the drawer gives the image its mode back";
}

// Calls the draw off at the poll numbered `at` (never when 0).
struct AbortAt : IDrawAbort {
    int at = 0;
    int polls = 0;
    int IsAborted() override {
        ++polls;
        // Stays at yes from poll `at` onwards, so a renderer that went on asking would show up in
        // the count.
        return at > 0 && polls >= at ? 1 : 0;
    }
};

// Pixels of the rectangle (right and bottom inclusive) that are not kFlat.
int Painted(const RasterSurface* img, const RECT& r) {
    // Counts anything other than the background, so shaded faces of any brightness are included.
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            n += img->GetPixel(x, y) != kFlat;
    return n;
}

TEST(SoftEngine, DrawAbortedInTheSecondPaneThenADrawRendersAllFour) {
    CSoftViewRig rig(RECT{0, 0, 319, 239}, true);
    NoDecorations(rig);
    rig.top = rig.bottom = kFlat;
    AddBox(rig.scene, V3(-40, -30, -20), V3(40, 30, 20), kGreen);
    rig.Layout();
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    rig.Draw(0);
    const tagGLVIEW_DRAW_INFO request = rig.Request(0, 0);
    // The polls of the first pane alone.
    AbortAt count;
    // Hiding the other three panes leaves the polls of pane 0 alone, which gives the position for
    // the abort below.
    for (int i = 1; i < 4; ++i)
        rig.screens->GetScreen(i)->SetVisible(0);
    // RenderRequest returns 0 for a finished rendering and 1 for one called off, the reverse of
    // what the drawers' DrawBuffers returns.
    ASSERT_EQ(rig.engine.RenderRequest(request, &count), 0);
    const int firstPane = count.polls;
    ASSERT_GT(firstPane, 0);
    for (int i = 1; i < 4; ++i)
        rig.screens->GetScreen(i)->SetVisible(1);
    AbortAt abort;
    // Two polls beyond the share of the first pane: that pane is complete and the second has been
    // started.
    abort.at = firstPane + 2;
    EXPECT_EQ(rig.engine.RenderRequest(request, &abort), 1);
    EXPECT_EQ(abort.polls, firstPane + 2);
    // The next draw is not held to the pane the aborted one stopped in.
    ASSERT_EQ(rig.engine.RenderRequest(request, nullptr), 0);
    // Makes the finished rendering the last image, which is the one the loop below reads.
    rig.engine.AdoptRendering();
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(Painted(rig.engine.GetLastImage(), *rig.screens->GetScreen(i)->GetRect()), 50)
            << "pane " << i;
}

}  // namespace

}  // namespace softengine_test
