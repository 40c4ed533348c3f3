/*
 * Lets drawing code run with no graphics behind it. The null engine keeps the raster mode, text
 * style and viewport it is given, and passes the POINT forms of point and line drawing on to the
 * XY forms, so overriding the XY form catches both. The recorder appends to calls and reads the
 * kept raster mode and text style when it formats a line or a text, so a setting shows in what is
 * drawn after it. The fake window counts mouse captures, releases and repaint requests.
 */
#pragma once
// Draw engines for tests. CNullDrawEngine does nothing (subclasses record
// what they care about); CRecordingDrawEngine writes every 2-D call as one
// line of text, so a test compares what was drawn as a list.

#include <cstdio>
#include <string>
#include <vector>

#include "view/GLViewDraw.h"
#include "view/GLViewHost.h"

class CNullDrawEngine : public IGLViewDrawEngine, public IGLViewDrawEngine2D {
public:
    // 3-D engine.
    void Attach(IGLViewHost*) override {}
    int GetAlphaBlend() const override { return 1; }
    void SetAlphaBlend(int) override {}
    IGLViewHost* GetDC() override { return nullptr; }
    const RECT* GetViewportRect() const override { return &viewport; }
    void SetViewportRect(const RECT* r) override { viewport = *r; }
    void ProjectPoint(const tagTVECTOR<float>&, const tagTMATRIX&, IGLViewScreen*, POINT* out) override {
        *out = POINT{};
    }
    void CompileBuffers(IGLViewVertexBufferCtrl*) override {}
    int Draw(CDrawThreadCtrl*) override { return 1; }
    int Present(IGLViewHost*, C3DGLView*, IGLViewVertexBufferCtrl*, IGLViewScreenCtrl*,
                const tagGLVIEW_LIGHT_INFO*, const RECT*) override {
        return 1;
    }
    int Capture(IGLViewHost*, std::vector<uint8_t>*) override { return 0; }

    // Both.
    int GetRasterMode() const override { return rasterMode; }
    int SetRasterMode(int mode) override {
        const int old = rasterMode;
        rasterMode = mode;
        return old;
    }
    void SetClipRect(const RECT*) override {}
    // The handle is merely a non-null mark that owns nothing; desc is copied so that a later
    // SelectFont can read the face name.
    int CreateFont(IGLViewHost*, const tagGLVIEW_FONT_DESC* desc, tagGLVIEW_FONT_INFO* out) override {
        if (desc)
            out->desc = *desc;
        out->handle = this;
        return 1;
    }
    void DeleteFont(tagGLVIEW_FONT_INFO* f) override { f->handle = nullptr; }

    // 2-D drawer.
    void DrawPoint(const POINT* p, COLORREF color, int size) override {
        DrawPointXY(p->x, p->y, color, size);
    }
    void DrawPointXY(int, int, COLORREF, int) override {}
    int CreatePen(int, COLORREF, tagGLVIEW_PEN*) override { return 1; }
    void DeletePen(tagGLVIEW_PEN*) override {}
    void SelectPen(const tagGLVIEW_PEN*, tagGLVIEW_PEN*) override {}
    int CreateBrush(int, COLORREF, tagGLVIEW_BRUSH*) override { return 1; }
    void DeleteBrush(tagGLVIEW_BRUSH*) override {}
    void SelectBrush(const tagGLVIEW_BRUSH*, tagGLVIEW_BRUSH*) override {}
    void DrawLine(const POINT* a, const POINT* b) override { DrawLineXY(a->x, a->y, b->x, b->y); }
    void DrawLineXY(int, int, int, int) override {}
    void DrawRectangle(const RECT*) override {}
    void DrawEllipse(const RECT*) override {}
    void DrawPolygon(const POINT*, int) override {}
    void SelectFont(const tagGLVIEW_FONT_INFO*) override {}
    void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) const override { *out = textStyle; }
    // previous is filled before the new style is stored, so style and previous must be different
    // objects: with one object for both, the old style would overwrite the new one.
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* previous) override {
        if (previous)
            *previous = textStyle;
        textStyle = *style;
    }
    void DrawText(int, int, const char*) override {}

    RECT viewport;
    int rasterMode = GLVIEW_ROP_COPY;
    tagGLVIEW_TEXT_STYLE textStyle;
};

// Brush, rectangle, ellipse, polygon and point calls keep the empty base versions and add no
// entry.
class CRecordingDrawEngine : public CNullDrawEngine {
public:
    std::vector<std::string> calls;

    // The base call stores the mode, which DrawLineXY prints at the end of its entry.
    int SetRasterMode(int mode) override {
        calls.push_back("rop " + std::to_string(mode));
        return CNullDrawEngine::SetRasterMode(mode);
    }
    void SetClipRect(const RECT* r) override {
        calls.push_back(r ? "clip " + Rect(*r) : std::string("clip off"));
    }
    // Unlike the base version it fills the handle, because SelectPen tells a live pen from an
    // empty one by it.
    int CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) override {
        calls.push_back("pen " + std::to_string(width) + " " + Hex(color));
        out->handle = this;
        return 1;
    }
    void DeletePen(tagGLVIEW_PEN*) override { calls.push_back("delete pen"); }
    // A null pen or an empty handle counts as a deselect. previous comes back empty, so a caller
    // that restores it adds a "deselect pen" entry.
    void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) override {
        calls.push_back(pen && pen->handle ? "select pen" : "deselect pen");
        if (previous)
            *previous = tagGLVIEW_PEN();
    }
    void DrawLineXY(int x1, int y1, int x2, int y2) override {
        calls.push_back("line " + Point(x1, y1) + " " + Point(x2, y2) + " rop " + std::to_string(rasterMode));
    }
    void SelectFont(const tagGLVIEW_FONT_INFO* f) override {
        calls.push_back("font " + std::string(f->desc.face));
    }
    // A text at 5, 7 starts with "text 5,7" and the quoted string, then the text and back colours
    // held in textStyle at that moment; backMode 1 is written as clear, other values as opaque.
    void DrawText(int x, int y, const char* text) override {
        calls.push_back("text " + Point(x, y) + " \"" + text + "\" " + Hex(textStyle.textColor) + " on " +
                        Hex(textStyle.backColor) + (textStyle.backMode == 1 ? " clear" : " opaque"));
    }

    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string Rect(const RECT& r) { return Point(r.left, r.top) + "-" + Point(r.right, r.bottom); }
    // A COLORREF keeps red in its low byte, so the six digits read blue, green, red: pure red is
    // 0000FF.
    static std::string Hex(COLORREF c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
        return buf;
    }
};

// A view window for tests: 96 pixels per inch unless told otherwise.
class CFakeViewHost : public IGLViewHost {
public:
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { ++releases; }
    void SetStockCursor(int c) override { cursor = c; }
    void RequestRepaint() override { ++repaints; }
    int GetPixelsPerInch() const override { return ppi; }

    int ppi = 96;
    int captures = 0;
    int releases = 0;
    int cursor = 0;
    int repaints = 0;
};
