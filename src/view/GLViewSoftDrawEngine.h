#pragma once
// The software draw engine: renders the scene into every visible pane of an
// off-screen image with the software drawers, on the draw worker when the
// request allows it, and presents the last completed image with the
// selection and the overlays drawn fresh over a copy.
//
// Three images, each with one owner at a time:
// - the render image belongs to the draw while it runs (the worker writes
//   it);
// - the last image is the last completed rendering; the user-interface
//   thread adopts the render image as the last image when a draw completes
//   (the two swap);
// - the present image is the user-interface thread's: Present copies the
//   last image into it, draws selection and overlays, and copies it to the
//   window. A print draw has none: its overlays go on the last image.
// So a repaint during a draw shows the previous image and never reads
// pixels the worker writes.

#include <functional>
#include <memory>

#include "view/GLViewBaseDrawEngine.h"
#include "view/Raster2D.h"

class IDrawAbort;
class IGLViewScreen;
struct tagGLVIEW_DRAW_INFO;
struct tagGLVIEW_SOFT_REQUEST;

// Makes the glyphs of a font description for a screen or printer of the
// given pixels per inch; null when the font cannot be made.
using GLVIEW_FONT_SOURCE =
    std::function<std::unique_ptr<IGlyphProvider>(const tagGLVIEW_FONT_DESC& desc, int pixelsPerInch)>;

class CGLViewSoftDrawEngine : public CGLViewBaseDrawEngine {
public:
    CGLViewSoftDrawEngine();
    ~CGLViewSoftDrawEngine() override;
    CGLViewSoftDrawEngine(const CGLViewSoftDrawEngine&) = delete;
    CGLViewSoftDrawEngine& operator=(const CGLViewSoftDrawEngine&) = delete;

    // Where fonts come from, for every software engine of the program (set
    // once at start-up; by default the built-in bitmap font).
    static void SetFontSource(GLVIEW_FONT_SOURCE source);

    // The software engine clips the image of each pass itself (render,
    // present, the 2-D drawers); there is no image between passes to clip.
    void SetClipRect(const RECT*) override {}
    void CompileBuffers(IGLViewVertexBufferCtrl*) override {}
    // Prepares the render image for the request (remade only when the
    // viewport's size or the printing kind changed) and starts the draw.
    int Draw(CDrawThreadCtrl* ctrl) override;
    int Present(IGLViewHost* target, C3DGLView* view, IGLViewVertexBufferCtrl* scene,
                IGLViewScreenCtrl* screens, const tagGLVIEW_LIGHT_INFO* lights, const RECT* rect) override;
    int CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc, tagGLVIEW_FONT_INFO* out) override;
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override;
    // A 24-bit bitmap file image of the present image, right - left wide
    // and bottom - top high; its size, or 0 before the first image.
    int Capture(IGLViewHost* target, std::vector<uint8_t>* out) override;

    // On the draw's thread: the background, then every visible screen in
    // controller order; 1 when called off.
    int Render(CDrawThreadCtrl* ctrl) override;
    // Render of the request into the render image, polling abort (null:
    // never called off).
    int RenderRequest(const tagGLVIEW_DRAW_INFO& request, IDrawAbort* abort);
    // The gradient from top to bottom colour over r (right and bottom
    // inclusive): one band per row, or one flat fill for equal colours.
    static void DrawBackground(Raster2D& dc, const RECT* r, COLORREF top, COLORREF bottom);
    // One pane; 0 when called off. The clip is removed on every exit.
    int RenderScreen(Raster2D& dc, IGLViewScreen* screen, const tagGLVIEW_DRAW_INFO& request,
                     const tagGLVIEW_SOFT_REQUEST& soft);
    // The render image becomes the last image (on the user-interface thread
    // when a draw completed).
    void AdoptRendering();

    // Inspection.
    const RasterSurface* GetRenderImage() const { return m_render.get(); }
    const RasterSurface* GetLastImage() const { return m_hasImage ? m_last.get() : nullptr; }
    const RasterSurface* GetPresentImage() const { return m_present.get(); }
    // How often the images were made (not reused) since construction.
    int GetImagesMade() const { return m_imagesMade; }

private:
    int PrepareImages(int printing);

    std::unique_ptr<RasterSurface> m_render;
    std::unique_ptr<RasterSurface> m_last;
    std::unique_ptr<RasterSurface> m_present;
    int m_hasImage = 0;
    int m_imagesMade = 0;
};

// The 2-D overlay drawer over a software engine and one image: made on the
// stack for one pass.
class CGLViewSoftDrawEngine2D : public CGLViewBaseDrawEngine2D {
public:
    CGLViewSoftDrawEngine2D(IGLViewDrawEngine* engine, Raster2D& dc);
    ~CGLViewSoftDrawEngine2D() override;
    CGLViewSoftDrawEngine2D(const CGLViewSoftDrawEngine2D&) = delete;
    CGLViewSoftDrawEngine2D& operator=(const CGLViewSoftDrawEngine2D&) = delete;

    // The engine's mode, and the image's raster mode by the table 0 black,
    // 1 white, 2 copy, 3 not copy, 4 nop, 5 not, 6 mask, 7 not mask, 8
    // merge, 9 not merge, 10 xor, 11 not xor, 12 mask pen-not, 13 mask
    // not-pen, 14 merge pen-not, 15 merge not-pen; any other copy.
    int SetRasterMode(int mode) override;
    static int RasterModeToRop2(int mode);
    void SetClipRect(const RECT* rect) override { m_dc.SetClipRect(rect); }
    // One pixel for size 1 or less, else a disc of the colour.
    void DrawPointXY(int x, int y, COLORREF color, int size) override;
    int CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) override;
    void DeletePen(tagGLVIEW_PEN* pen) override;
    void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) override;
    int CreateBrush(int solid, COLORREF color, tagGLVIEW_BRUSH* out) override;
    void DeleteBrush(tagGLVIEW_BRUSH* brush) override;
    void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* previous) override;
    void DrawLineXY(int x1, int y1, int x2, int y2) override;
    void DrawRectangle(const RECT* rect) override;
    void DrawEllipse(const RECT* rect) override;
    void DrawPolygon(const POINT* points, int count) override;
    void SelectFont(const tagGLVIEW_FONT_INFO* font) override;
    // Stores the style and applies colours, background mode and the
    // alignment with its high byte folded into the low one.
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* previous) override;
    void DrawText(int x, int y, const char* text) override;

    Raster2D& GetRaster() { return m_dc; }

private:
    Raster2D& m_dc;
    // What the image had selected when the drawer was made; restored at the
    // end, and what Select* report as the previous object at first.
    tagRASTER_PEN m_stockPen;
    tagRASTER_BRUSH m_stockBrush;
    const tagRASTER_PEN* m_pen = &m_stockPen;
    const tagRASTER_BRUSH* m_brush = &m_stockBrush;
    int m_savedRop2;
};
