#pragma once
// The software engine's drawers: one per kind of buffer list (points,
// lines, polylines, wire-frame polygons, hidden-line polygons and the
// scan-line renderer of shaded polygons). Each draws a list of buffers into
// one pane of a Raster2D and asks the abort interface before every element,
// returning 0 as soon as the draw is called off.
//
// During an interactive redraw (the request's interactive word nonzero) a
// drawer draws about a hundred elements per buffer and projects only those.

#include <vector>

#include "view/GLViewVertexBufferCtrl.h"
#include "view/IDrawAbort.h"
#include "view/Raster2D.h"

class C3DTransform;
class CGLViewIndex;
class CGLViewVertex;

// The draw request as the drawers read it.
struct tagGLVIEW_SOFT_REQUEST {
    IDrawAbort* abort = nullptr;                     // null: never called off
    int interactive = 0;                             // the update hint's high word
    int alphaBlend = 1;                              // composite overlapping polygons by their alpha
    const tagGLVIEW_LIGHT_INFO* lighting = nullptr;  // null: flat material colours
    // Nonzero: an earlier pane of this draw already brought every polygon's
    // world normal up to date, so the renderer prepares only the pane's
    // bounds and rings.
    int normalsReady = 0;
};

// The pane a list is drawn into: its camera (whose rectangle is the pane,
// in surface pixels), which projection of a vertex belongs to it, and its
// draw style (0 points ... 4 rendering with back faces culled).
struct tagGLVIEW_SOFT_PANE {
    const C3DTransform* transform = nullptr;
    int viewType = 0;
    int drawStyle = 3;
};

// Runs draw with a solid pen and a solid brush of the colour selected, then
// selects the previous pen and brush again.
template <class Draw>
void DrawInColor(Raster2D& dc, COLORREF color, Draw draw) {
    tagRASTER_PEN pen;
    pen.color = color;
    tagRASTER_BRUSH brush;
    brush.solid = 1;
    brush.color = color;
    const tagRASTER_PEN oldPen = dc.SelectPen(pen);
    const tagRASTER_BRUSH oldBrush = dc.SelectBrush(brush);
    draw();
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// A point marker: one pixel for size 1 or less, else a disc of the colour
// over x - size/2 .. x + size/2 (one further right and down for odd sizes).
void DrawPointMarker(Raster2D& dc, int x, int y, COLORREF color, int size);

class IGLViewSoftDrawer {
public:
    virtual ~IGLViewSoftDrawer() = default;
    // 0 when the draw was called off.
    virtual int DrawBuffers(Raster2D& dc, CGLViewVertexBufferPtrArray& list, const tagGLVIEW_SOFT_PANE& pane,
                            COLORREF background) = 0;
};

class CGLViewBaseSoftDrawer : public IGLViewSoftDrawer {
public:
    // Loops over all polygons of a list ask for an abort at least this
    // often (a power of two).
    static constexpr int kAbortStride = 4096;

    CGLViewBaseSoftDrawer(const tagGLVIEW_SOFT_REQUEST& request, int hideLines)
        : m_request(request), m_hideLines(hideLines) {}
    // The buffers that are not highlighted, then the highlighted ones, so
    // those lie on top; stops at the first 0.
    int DrawBuffers(Raster2D& dc, CGLViewVertexBufferPtrArray& list, const tagGLVIEW_SOFT_PANE& pane,
                    COLORREF background) override;
    virtual int DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane,
                           COLORREF background) = 0;

protected:
    int IsAborted() const { return m_request.abort && m_request.abort->IsAborted(); }
    int IsInteractive() const { return m_request.interactive != 0; }
    // The interactive step over n elements: n / 100, at least 1.
    static int SampleStep(int n) { return n / 100 > 1 ? n / 100 : 1; }
    // The buffer's material colour laid over the background.
    static COLORREF BufferColor(const IGLViewVertexBuffer* buffer, COLORREF background);
    // The vertex's pixel in the pane; interactive draws project it first
    // through the buffer's matrix and the pane's camera.
    POINT PixelOf(CGLViewVertex* v, const IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane) const;
    // The vertex taken through the buffer's matrix and the pane's camera.
    static POINT ProjectedPixel(CGLViewVertex* v, const IGLViewVertexBuffer* buffer,
                                const tagGLVIEW_SOFT_PANE& pane);
    // A solid pen of the colour and the buffer's line width.
    static void SelectLinePen(Raster2D& dc, const IGLViewVertexBuffer* buffer, COLORREF color);

    tagGLVIEW_SOFT_REQUEST m_request;
    int m_hideLines;
};

class CGLViewSoftPGDrawer : public CGLViewBaseSoftDrawer {
public:
    explicit CGLViewSoftPGDrawer(const tagGLVIEW_SOFT_REQUEST& request) : CGLViewBaseSoftDrawer(request, 0) {}
    int DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane,
                   COLORREF background) override;
};

class CGLViewSoftLinesDrawer : public CGLViewBaseSoftDrawer {
public:
    explicit CGLViewSoftLinesDrawer(const tagGLVIEW_SOFT_REQUEST& request)
        : CGLViewBaseSoftDrawer(request, 0) {}
    int DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane,
                   COLORREF background) override;
    // The segment a-b with the selected pen; with project set both ends are
    // projected first. Ends on one pixel set that pixel.
    void DrawSegment(Raster2D& dc, CGLViewVertex* a, CGLViewVertex* b, const IGLViewVertexBuffer* buffer,
                     const tagGLVIEW_SOFT_PANE& pane, COLORREF color, int project) const;
};

class CGLViewSoftPolylinesDrawer : public CGLViewBaseSoftDrawer {
public:
    explicit CGLViewSoftPolylinesDrawer(const tagGLVIEW_SOFT_REQUEST& request)
        : CGLViewBaseSoftDrawer(request, 0) {}
    int DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane,
                   COLORREF background) override;

private:
    // One strip over count vertices from vertex(i); 0 when called off.
    template <class VertexAt>
    int DrawStrip(Raster2D& dc, int count, int closed, VertexAt vertex, const IGLViewVertexBuffer* buffer,
                  const tagGLVIEW_SOFT_PANE& pane);
};

class CGLViewSoftWirePolygonsDrawer : public CGLViewBaseSoftDrawer {
public:
    explicit CGLViewSoftWirePolygonsDrawer(const tagGLVIEW_SOFT_REQUEST& request, int hideLines = 0)
        : CGLViewBaseSoftDrawer(request, hideLines) {}
    int DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane,
                   COLORREF background) override;

private:
    std::vector<POINT> m_points;  // reused for every polygon
};

class CGLViewSoftHideLinePolygonsDrawer : public CGLViewSoftWirePolygonsDrawer {
public:
    explicit CGLViewSoftHideLinePolygonsDrawer(const tagGLVIEW_SOFT_REQUEST& request)
        : CGLViewSoftWirePolygonsDrawer(request, 1) {}
};

// One polygon's span in the row being scanned, in normalized device
// coordinates of the pane (left x <= right x).
struct CScanLine {
    int valid = 0;
    float xl = 0, yl = 0, zl = 0;
    float xr = 0, yr = 0, zr = 0;
    CGLViewIndex* polygon = nullptr;
};

// One depth entry of a pixel.
struct tagZVAL {
    float z = 0;
    COLORREF color = 0;
    float alpha = 1;
};

// The entries of one pixel column for the row being scanned; the entries
// stay allocated from row to row.
struct CZBuffer {
    uint32_t color = 0;  // the background word, then the resolved one
    std::vector<tagZVAL> entries;
    int used = 0;
    int x = 0;
    // The pixel's colour from its entries, far to near; GLVIEW_SHADE_CULLED
    // when the nearest opaque answer is a culled polygon.
    COLORREF Resolve(int blend);
};

class CGLViewSoftRenderPolygonsDrawer : public CGLViewBaseSoftDrawer {
public:
    explicit CGLViewSoftRenderPolygonsDrawer(const tagGLVIEW_SOFT_REQUEST& request)
        : CGLViewBaseSoftDrawer(request, 0) {}
    // Interactive: the wire-frame drawer (sampled, back faces left out).
    // Otherwise the scan-line renderer over all polygons of the list.
    int DrawBuffers(Raster2D& dc, CGLViewVertexBufferPtrArray& list, const tagGLVIEW_SOFT_PANE& pane,
                    COLORREF background) override;
    int DrawBuffer(Raster2D&, IGLViewVertexBuffer*, const tagGLVIEW_SOFT_PANE&, COLORREF) override {
        return 1;
    }
    // Scan lines the last draw made: one per polygon that reached the pane.
    int GetScanLinesMade() const { return m_scanLinesMade; }

private:
    int Render(Raster2D& dc, CGLViewVertexBufferPtrArray& list, const tagGLVIEW_SOFT_PANE& pane);

    int m_scanLinesMade = 0;
};

// A drawer list: buffers of one kind that draw themselves with a fresh
// drawer of that kind. The engine keeps its lists as CGLViewSoftDrawList.
class CGLViewSoftDrawList : public CGLViewVertexBufferPtrArray {
public:
    virtual int DrawBuffers(Raster2D& dc, const tagGLVIEW_SOFT_REQUEST& request,
                            const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
        (void)dc, (void)request, (void)pane, (void)background;
        return 1;
    }
};

template <class Drawer>
class TGLViewVtBufPtrArray : public CGLViewSoftDrawList {
public:
    int DrawBuffers(Raster2D& dc, const tagGLVIEW_SOFT_REQUEST& request, const tagGLVIEW_SOFT_PANE& pane,
                    COLORREF background) override {
        Drawer drawer(request);
        return drawer.DrawBuffers(dc, *this, pane, background);
    }
};
