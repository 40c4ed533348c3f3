/*
 * Renders a scene in software into memory images and copies the result to the host's surface. Draw
 * readies the images and starts the worker, which comes back through Render to fill m_render; when
 * it is done, AdoptRendering swaps that image with m_last. Present then adds selection,
 * decorations and overlay and blits the outcome, so it shows nothing before a first draw has
 * completed. The worker writes m_render while Present reads m_last, which is why Draw stops a
 * running worker before it touches the images. The 2-D drawer at the end wraps one Raster2D and
 * puts its state back when it goes.
 */
#include "view/GLViewSoftDrawEngine.h"

#include <cstring>
#include <utility>

#include "view/3DGLView.h"
#include "view/BitmapFile.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLViewHost.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewSoftDrawers.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"
#include "view/GlyphCache.h"

namespace {

// One source serves every engine in the process. The default ignores the font description and the
// resolution and gives a BitmapFont. A source set later affects only fonts created after it, since
// each font keeps the provider it was made with.
GLVIEW_FONT_SOURCE& FontSource() {
    static GLVIEW_FONT_SOURCE source = [](const tagGLVIEW_FONT_DESC&,
                                          int) -> std::unique_ptr<IGlyphProvider> {
        return std::make_unique<BitmapFont>();
    };
    return source;
}

// The drawer lists of a pane, in the order kinds first occur in the scene.
enum DrawerKind : int { kPoints, kLines, kPolylines, kWire, kHidden, kRendered, kKinds, kNone = -1 };

// Which drawer draws a buffer of the type in the draw style.
DrawerKind KindOf(int type, int style) {
    if (type < GLVIEW_TYPE_POINTS || type > GLVIEW_TYPE_LINES_ALT)
        return kNone;
    // The point style wins over the type: a polygon buffer in a pane of that style lands in the
    // kPoints list, not in one of the polygon lists.
    if (style == GLVIEW_STYLE_POINTS || type == GLVIEW_TYPE_POINTS)
        return kPoints;
    switch (type) {
        case GLVIEW_TYPE_LINES:
        case GLVIEW_TYPE_LINES_ALT:
            return kLines;
        case GLVIEW_TYPE_POLYLINES:
        case GLVIEW_TYPE_POLYLINES_ALT:
            return kPolylines;
        default:  // polygons
            if (style == GLVIEW_STYLE_WIRE)
                return kWire;
            if (style == GLVIEW_STYLE_HIDDEN)
                return kHidden;
            if (style == GLVIEW_STYLE_RENDER || style == GLVIEW_STYLE_RENDER_CULL)
                return kRendered;
            // An unknown style leaves out polygons only; lines and polylines have returned above
            // whatever the style.
            return kNone;
    }
}

// The default stands for kRendered, so kNone must be filtered out before the call, as RenderScreen
// does.
std::unique_ptr<CGLViewSoftDrawList> MakeList(DrawerKind kind) {
    switch (kind) {
        case kPoints:
            return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftPGDrawer>>();
        case kLines:
            return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftLinesDrawer>>();
        case kPolylines:
            return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftPolylinesDrawer>>();
        case kWire:
            return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftWirePolygonsDrawer>>();
        case kHidden:
            return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftHideLinePolygonsDrawer>>();
        default:
            return std::make_unique<TGLViewVtBufPtrArray<CGLViewSoftRenderPolygonsDrawer>>();
    }
}

// Removes the clip of a pass on every way out of a pane: an aborted pane
// must not leave the next draw clipped to it.
class ClipScope {
public:
    ClipScope(Raster2D& dc, const RECT* r) : m_dc(dc) {
        m_dc.SetClipRect(nullptr);
        m_dc.SetClipRect(r);
    }
    ~ClipScope() { m_dc.SetClipRect(nullptr); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Raster2D& m_dc;
};

}  // namespace

// ---------------------------------------------------------------- engine

CGLViewSoftDrawEngine::CGLViewSoftDrawEngine() = default;
CGLViewSoftDrawEngine::~CGLViewSoftDrawEngine() = default;

void CGLViewSoftDrawEngine::SetFontSource(GLVIEW_FONT_SOURCE source) {
    FontSource() = std::move(source);
}

// Returns 1 when images of the wanted kind and rectangle are ready, reusing the present ones if
// they match. A switch between screen and print makes new ones even for the same rectangle.
int CGLViewSoftDrawEngine::PrepareImages(int printing) {
    const RasterSurface::Kind kind = printing ? RasterSurface::kPrint : RasterSurface::kScreen;
    const RECT& want = m_viewport;
    // All four edges count, not just the size: going from 0..99 to 10..109 in x keeps the width
    // but still makes new images.
    if (m_render && m_render->IsCreated() && m_render->GetKind() == kind) {
        const RECT& have = m_render->GetRect();
        if (have.left == want.left && have.top == want.top && have.right == want.right &&
            have.bottom == want.bottom)
            return 1;
    }
    // Cleared before the old images go, because the new m_last holds no rendering yet. Present
    // returns 0 until AdoptRendering sets the flag again.
    m_hasImage = 0;
    m_render = std::make_unique<RasterSurface>(kind);
    m_last = std::make_unique<RasterSurface>(kind);
    m_present.reset();
    ++m_imagesMade;
    if (!m_render->Create(nullptr, &want) || !m_last->Create(nullptr, &want))
        return 0;
    // Only a screen draw has m_present. Present takes its absence as the sign to draw overlays on
    // the rendering itself.
    if (!printing) {
        m_present = std::make_unique<RasterSurface>(kind);
        if (!m_present->Create(nullptr, &want))
            return 0;
    }
    return 1;
}

int CGLViewSoftDrawEngine::Draw(CDrawThreadCtrl* ctrl) {
    // Nothing may render into the images being prepared.
    ctrl->Stop();
    if (!PrepareImages(ctrl->IsPrinting())) {
        // All three go together: if m_render had been created but m_last had not, the next
        // PrepareImages would find a matching m_render and report success without a full set.
        m_render.reset();
        m_last.reset();
        m_present.reset();
        return 0;
    }
    // The swap comes before the notice, so a view that presents from OnDrawComplete already gets
    // the new rendering. The callback holds this engine, which must therefore outlive the draw.
    return ctrl->Start(this, GLViewDrawThreadProc, [this](int result, const tagGLVIEW_DRAW_INFO& request) {
        AdoptRendering();
        if (request.view)
            request.view->OnDrawComplete(result);
    });
}

// Only the pointers change places; no pixels are copied. The former m_last becomes the target of
// the next draw, whose background covers what it held.
void CGLViewSoftDrawEngine::AdoptRendering() {
    if (!m_render || !m_last)
        return;
    std::swap(m_render, m_last);
    m_hasImage = 1;
}

int CGLViewSoftDrawEngine::Render(CDrawThreadCtrl* ctrl) {
    return RenderRequest(ctrl->GetRequest(), ctrl);
}

// Returns 1 when a pane was broken off and 0 otherwise, so 0 also covers the cases with nothing to
// draw.
int CGLViewSoftDrawEngine::RenderRequest(const tagGLVIEW_DRAW_INFO& request, IDrawAbort* abort) {
    if (!m_render || !m_render->IsCreated())
        return 0;
    // A fresh drawing state per draw: no clip, pen or mode of an earlier
    // (perhaps aborted) draw survives.
    Raster2D dc(m_render.get());
    // Painted before the screens and scene are checked, so a request without them still gives a
    // plain background.
    DrawBackground(dc, &m_viewport, request.backgroundTop, request.backgroundBottom);
    IGLViewScreenCtrl* screens = request.screens;
    if (!screens || !request.scene)
        return 0;
    tagGLVIEW_SOFT_REQUEST soft;
    soft.abort = abort;
    soft.interactive = request.updateHint;
    soft.alphaBlend = request.alphaBlend;
    soft.lighting = &request.lighting;
    for (int i = 0, n = screens->GetScreenCount(); i < n; ++i) {
        IGLViewScreen* screen = screens->GetScreen(i);
        if (!IsScreenDrawable(screen))
            continue;
        // A 0 here means a drawer list stopped early; the remaining panes are then left out too.
        if (!RenderScreen(dc, screen, request, soft))
            return 1;
        // The world normals do not depend on the pane: the panes after the
        // first rendered one leave them as they are.
        if (screen->GetDrawStyle() == GLVIEW_STYLE_RENDER ||
            screen->GetDrawStyle() == GLVIEW_STYLE_RENDER_CULL)
            soft.normalsReady = request.updateHint == 0 ? 1 : 0;
    }
    return 0;
}

void CGLViewSoftDrawEngine::DrawBackground(Raster2D& dc, const RECT* r, COLORREF top, COLORREF bottom) {
    if (top == bottom) {
        // The viewport's right and bottom edges are inclusive while Rectangle excludes its own,
        // hence the + 1: a viewport of 0..99 is passed as 0..100.
        DrawInColor(dc, top, [&] { dc.Rectangle(r->left, r->top, r->right + 1, r->bottom + 1); });
        return;
    }
    const int n = r->bottom - r->top + 1;
    if (n <= 0)
        return;
    // Each band is two pixels high and the next one paints over its lower
    // half, so row i shows band i; the last band stops one step short of the
    // bottom colour.
    tagRASTER_PEN pen;
    pen.style = PS_INSIDEFRAME;
    pen.width = 2;
    const tagRASTER_PEN oldPen = dc.GetPen();
    for (int i = 0; i < n; ++i) {
        COLORREF c = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int t = static_cast<int>((top >> shift) & 0xFFu);
            const int b = static_cast<int>((bottom >> shift) & 0xFFu);
            // Each channel is blended by itself, so that no carry runs into its neighbour. With 4
            // rows, top 0 and bottom 200 the rows get 0, 50, 100 and 150.
            c |= static_cast<COLORREF>((t * (n - i) + b * i) / n) << shift;
        }
        pen.color = c;
        dc.SelectPen(pen);
        dc.MoveTo(r->left, r->top + i);
        dc.LineTo(r->right, r->top + i);
    }
    // The dc goes on to the panes, and each 2-D drawer takes the pen it finds as its stock pen;
    // without this the last band's pen would become that.
    dc.SelectPen(oldPen);
}

// One pass over the scene sorts the enabled buffers into drawer lists and draws the markers, then
// the lists are drawn in turn. For buffers of lines, polygons and lines again, both line buffers
// are drawn before the polygons. Returns 0 as soon as a list stops early, otherwise 1.
int CGLViewSoftDrawEngine::RenderScreen(Raster2D& dc, IGLViewScreen* screen,
                                        const tagGLVIEW_DRAW_INFO& request,
                                        const tagGLVIEW_SOFT_REQUEST& soft) {
    const int style = screen->GetDrawStyle();
    ClipScope clip(dc, screen->GetRect());
    // Drawer lists in the order their kinds first occur; markers at once,
    // so they lie under the geometry.
    std::vector<std::unique_ptr<CGLViewSoftDrawList>> lists;
    // Plain pointers into lists. They stay valid while the vector grows, because only the
    // unique_ptrs move, not the lists they own.
    CGLViewSoftDrawList* byKind[kKinds] = {};
    CGLViewSoftDrawEngine2D drawer2D(this, dc);
    for (IGLViewVertexBuffer** it = request.scene->Begin(); it != request.scene->End(); ++it) {
        IGLViewVertexBuffer* buffer = *it;
        if (!buffer->IsEnabled())
            continue;
        const DrawerKind kind = KindOf(buffer->GetType(), style);
        // A buffer without a drawer is not skipped altogether: its markers are still drawn below.
        if (kind != kNone) {
            if (!byKind[kind]) {
                lists.push_back(MakeList(kind));
                byKind[kind] = lists.back().get();
            }
            byKind[kind]->Add(buffer);
        }
        IGLViewVertexArray* vertices = buffer->GetVertexArray();
        if (buffer->HasVertexMarkers() && vertices) {
            for (int i = 0, count = vertices->GetCount(); i < count; ++i)
                vertices->GetAt(i)->DrawMarker(this, &drawer2D, *buffer->GetMatrixData(), screen);
        }
    }
    tagGLVIEW_SOFT_PANE pane;
    pane.transform = screen->GetTransform();
    pane.viewType = screen->GetType();
    pane.drawStyle = style;
    for (const auto& list : lists)
        if (!list->DrawBuffers(dc, soft, pane, request.backgroundTop))
            return 0;
    return 1;
}

// Returns 0 when there is no finished rendering or no surface to show it on, otherwise the result
// of the blit. The light settings are not used, as lighting went into the rendering.
int CGLViewSoftDrawEngine::Present(IGLViewHost* target, C3DGLView* view, IGLViewVertexBufferCtrl* scene,
                                   IGLViewScreenCtrl* screens, const tagGLVIEW_LIGHT_INFO*,
                                   const RECT* rect) {
    if (!m_hasImage || !m_last)
        return 0;
    // A print draw draws its overlays on the rendering itself; the screen
    // keeps the bare rendering for later repaints and works on a copy.
    RasterSurface* work = m_last.get();
    if (m_present) {
        // Copied afresh on each call, so highlights and overlays of an earlier call do not pile
        // up.
        m_last->BlitAll(m_present.get());
        work = m_present.get();
    }
    {
        Raster2D dc(work);
        // Declared after dc and so destroyed before it, which lets its destructor still restore
        // the pen, brush and raster mode.
        CGLViewSoftDrawEngine2D drawer(this, dc);
        // Selection is left out while the view's update hint is set, the same value that marks a
        // render request as interactive.
        if (view && view->GetUpdateHint() == 0 && scene && screens) {
            tagGLVIEW_SELECT_STYLE style;
            if (view->GetSelectionStyle(&style)) {
                for (int i = 0, n = screens->GetScreenCount(); i < n; ++i) {
                    IGLViewScreen* screen = screens->GetScreen(i);
                    if (!IsScreenDrawable(screen))
                        continue;
                    // Keeps highlights inside their own pane. It ends with the loop body, so the
                    // decorations and the overlay are drawn without a pane's clip.
                    ClipScope clip(dc, screen->GetRect());
                    for (IGLViewVertexBuffer** it = scene->Begin(); it != scene->End(); ++it)
                        DrawSelection(*it, screen, &style, &drawer);
                }
            }
        }
        if (screens)
            screens->DrawDecorations(&drawer, target);
        if (view)
            view->DrawOverlay(&drawer);
    }
    // The work image is complete by now, so Capture can read it even when the target offers no
    // surface.
    RasterSurface* shown = target ? target->GetPresentSurface() : nullptr;
    if (!shown)
        return 0;
    return work->Blit(shown, rect, RASTER_SRCCOPY);
}

// On success the caller owns the glyph cache behind the handle and must give it back through
// DeleteFont. If the source has no provider, the result is 0 and the handle stays null. Without a
// target the resolution is taken as 96 pixels per inch.
int CGLViewSoftDrawEngine::CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc,
                                      tagGLVIEW_FONT_INFO* out) {
    out->desc = desc ? *desc : tagGLVIEW_FONT_DESC();
    out->handle = nullptr;
    std::unique_ptr<IGlyphProvider> source =
        FontSource()(out->desc, target ? target->GetPixelsPerInch() : 96);
    if (!source)
        return 0;
    // Cached here, on the user-interface thread, so that the draw worker
    // may draw text markers with it.
    out->handle = std::make_unique<CGlyphCache>(std::move(source)).release();
    return 1;
}

void CGLViewSoftDrawEngine::DeleteFont(tagGLVIEW_FONT_INFO* font) {
    if (!font)
        return;
    // The handle is untyped, so it must be cast back to the type CreateFont stored. Clearing it
    // afterwards makes a second call on the same record do nothing.
    std::unique_ptr<CGlyphCache> owned(static_cast<CGlyphCache*>(font->handle));
    font->handle = nullptr;
}

int CGLViewSoftDrawEngine::Capture(IGLViewHost*, std::vector<uint8_t>* out) {
    // A screen draw is captured from the composed copy, a print draw from m_last, where Present
    // draws its overlays.
    const RasterSurface* image = m_present ? m_present.get() : (m_hasImage ? m_last.get() : nullptr);
    if (!image || !image->IsCreated() || !out)
        return 0;
    // As wide as the viewport's right - left and as high as bottom - top:
    // the last column and row of the image are not part of the picture.
    const int width = m_width > 0 ? m_width : 0, height = m_height > 0 ? m_height : 0;
    // Rows of a bitmap file are padded to a multiple of four bytes: 5 pixels take 15 bytes of
    // colour and 1 of padding. The zero fill covers the padding and whatever the image does not
    // reach.
    const size_t rowBytes = static_cast<size_t>(BitmapRowBytes(width));
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Bitmap files store the bottom row first: with a height of 100, image row 0 goes to file
        // row 99.
        uint8_t* row = rows.data() + rowBytes * static_cast<size_t>(height - 1 - y);
        const uint32_t* src = y < image->GetHeight() ? image->Row(y) : nullptr;
        for (int x = 0; src && x < width && x < image->GetWidth(); ++x) {
            row[3 * x] = static_cast<uint8_t>(src[x]);            // blue
            row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);   // green
            row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);  // red
        }
    }
    return MakeBitmapFileImage(width, height, rows, out);
}

// ---------------------------------------------------------------- 2-D drawer

CGLViewSoftDrawEngine2D::CGLViewSoftDrawEngine2D(IGLViewDrawEngine* engine, Raster2D& dc)
    : CGLViewBaseDrawEngine2D(engine),
      m_dc(dc),
      m_stockPen(dc.GetPen()),
      m_stockBrush(dc.GetBrush()),
      m_savedRop2(dc.GetRop2()) {}

// Restores what the constructor found in the dc, which must still exist. Pens and brushes the
// caller created are not freed here.
CGLViewSoftDrawEngine2D::~CGLViewSoftDrawEngine2D() {
    m_dc.SelectPen(m_stockPen);
    m_dc.SelectBrush(m_stockBrush);
    m_dc.SetRop2(m_savedRop2);
}

// The mode is an index into the table: 10 gives R2_XORPEN. A mode outside 0..15 falls back to
// plain copying.
int CGLViewSoftDrawEngine2D::RasterModeToRop2(int mode) {
    static const int kRop2[16] = {R2_BLACK,      R2_WHITE,       R2_COPYPEN,     R2_NOTCOPYPEN,
                                  R2_NOP,        R2_NOT,         R2_MASKPEN,     R2_NOTMASKPEN,
                                  R2_MERGEPEN,   R2_NOTMERGEPEN, R2_XORPEN,      R2_NOTXORPEN,
                                  R2_MASKPENNOT, R2_MASKNOTPEN,  R2_MERGEPENNOT, R2_MERGENOTPEN};
    return mode >= 0 && mode < 16 ? kRop2[mode] : R2_COPYPEN;
}

int CGLViewSoftDrawEngine2D::SetRasterMode(int mode) {
    // The engine keeps the mode number and the dc its translated form. The number returned is the
    // engine's, so it can be passed back here to restore the mode.
    const int previous = m_engine->SetRasterMode(mode);
    m_dc.SetRop2(RasterModeToRop2(mode));
    return previous;
}

void CGLViewSoftDrawEngine2D::DrawPointXY(int x, int y, COLORREF color, int size) {
    DrawPointMarker(m_dc, x, y, color, size);
}

// The pen is a heap record that the caller owns through the handle until DeletePen. Creating it
// does not select it.
int CGLViewSoftDrawEngine2D::CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) {
    auto pen = std::make_unique<tagRASTER_PEN>();
    pen->width = width;
    pen->color = color;
    out->handle = pen.release();
    return 1;
}

void CGLViewSoftDrawEngine2D::DeletePen(tagGLVIEW_PEN* pen) {
    // SelectPen may hand out the stock pen as the previous one. It is a member, not a heap record,
    // so deleting it must do nothing.
    if (!pen || pen->handle == &m_stockPen)
        return;
    // A pen still in use is replaced by the stock pen first, or m_pen would point to freed memory.
    if (pen->handle == m_pen)
        SelectPen(nullptr, nullptr);
    std::unique_ptr<tagRASTER_PEN> owned(static_cast<tagRASTER_PEN*>(pen->handle));
    pen->handle = nullptr;
}

// A null pen or a null handle selects the stock pen. The two arguments must be different records:
// previous is written first, so a shared one would simply select the current pen again.
void CGLViewSoftDrawEngine2D::SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) {
    if (previous)
        previous->handle = const_cast<tagRASTER_PEN*>(m_pen);
    m_pen = pen && pen->handle ? static_cast<const tagRASTER_PEN*>(pen->handle) : &m_stockPen;
    m_dc.SelectPen(*m_pen);
}

int CGLViewSoftDrawEngine2D::CreateBrush(int solid, COLORREF color, tagGLVIEW_BRUSH* out) {
    auto brush = std::make_unique<tagRASTER_BRUSH>();
    brush->solid = solid ? 1 : 0;
    brush->color = color;
    // The flag is kept in the caller's record as well as behind the handle, and in both any
    // nonzero value becomes 1.
    out->solid = brush->solid;
    out->handle = brush.release();
    return 1;
}

void CGLViewSoftDrawEngine2D::DeleteBrush(tagGLVIEW_BRUSH* brush) {
    // As with pens, the stock brush is never freed, and a brush in use is deselected before it
    // goes.
    if (!brush || brush->handle == &m_stockBrush)
        return;
    if (brush->handle == m_brush)
        SelectBrush(nullptr, nullptr);
    std::unique_ptr<tagRASTER_BRUSH> owned(static_cast<tagRASTER_BRUSH*>(brush->handle));
    brush->handle = nullptr;
}

void CGLViewSoftDrawEngine2D::SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* previous) {
    if (previous) {
        previous->handle = const_cast<tagRASTER_BRUSH*>(m_brush);
        // The flag goes along with the handle, so the record given back is as complete as one from
        // CreateBrush.
        previous->solid = m_brush->solid;
    }
    m_brush = brush && brush->handle ? static_cast<const tagRASTER_BRUSH*>(brush->handle) : &m_stockBrush;
    // A hollow brush is the null brush: its record keeps solid 0.
    m_dc.SelectBrush(*m_brush);
}

void CGLViewSoftDrawEngine2D::DrawLineXY(int x1, int y1, int x2, int y2) {
    m_dc.MoveTo(x1, y1);
    m_dc.LineTo(x2, y2);
}

void CGLViewSoftDrawEngine2D::DrawRectangle(const RECT* r) {
    // The edges pass unchanged, so right and bottom are meant as exclusive here, unlike the
    // inclusive rectangle of DrawBackground.
    m_dc.Rectangle(r->left, r->top, r->right, r->bottom);
}

void CGLViewSoftDrawEngine2D::DrawEllipse(const RECT* r) {
    m_dc.Ellipse(r->left, r->top, r->right, r->bottom);
}

void CGLViewSoftDrawEngine2D::DrawPolygon(const POINT* points, int count) {
    m_dc.Polygon(points, count);
}

void CGLViewSoftDrawEngine2D::SelectFont(const tagGLVIEW_FONT_INFO* font) {
    m_dc.SelectFont(font ? static_cast<IGlyphProvider*>(font->handle) : nullptr);
}

// The style must not be null. The old style is written out before the new one is read, so the two
// arguments must not be the same record.
void CGLViewSoftDrawEngine2D::SetTextStyle(const tagGLVIEW_TEXT_STYLE* style,
                                           tagGLVIEW_TEXT_STYLE* previous) {
    if (previous)
        *previous = m_style;
    m_style = *style;
    m_dc.SetTextColor(m_style.textColor);
    m_dc.SetBkColor(m_style.backColor);
    m_dc.SetBkMode(m_style.backMode);
    // Two sets of alignment flags are packed in the low two bytes and merged into one: 0x0802
    // gives 0x02 | 0x08 = 0x0A. Higher bits are dropped.
    m_dc.SetTextAlign((m_style.align & 0xFF) | ((m_style.align >> 8) & 0xFF));
}

void CGLViewSoftDrawEngine2D::DrawText(int x, int y, const char* text) {
    m_dc.TextOut(x, y, text);
}
