#pragma once
// The two drawing interfaces of the view: the 3-D draw engine (the software
// and the OpenGL engine implement it) and the 2-D overlay drawer made over
// an engine for one overlay pass (decorations, vertex markers, selection).

#include <cstdint>
#include <vector>

#include "view/ViewTypes.h"

class IGLViewHost;
class IGLViewScreen;
class IGLViewScreenCtrl;
class IGLViewVertexBufferCtrl;
class CDrawThreadCtrl;
class C3DGLView;

// A font of the engines: what it was made from and the engine's handle.
struct tagGLVIEW_FONT_DESC {
    int pointSize = 100;  // tenths of a point
    int bold = 0;
    int italic = 0;
    unsigned char charSet = 0;
    char face[32] = "System";
};

// The list base of a font without OpenGL character lists.
constexpr int GLVIEW_NO_FONT_LISTS = 1281;

struct tagGLVIEW_FONT_INFO {
    tagGLVIEW_FONT_DESC desc;
    void* handle = nullptr;               // non-null while the engine holds the font
    int listBase = GLVIEW_NO_FONT_LISTS;  // the OpenGL engine's 128 character lists
};

// The 2-D drawer's text style.
struct tagGLVIEW_TEXT_STYLE {
    COLORREF textColor = 0;
    COLORREF backColor = 0xA0A0A0;
    int align = 0;
    int backMode = 1;  // 1 transparent, 2 opaque
};

// How selected vertices and the edges between them are drawn over the
// image.
struct tagGLVIEW_SELECT_STYLE {
    COLORREF color = 255;  // pure red
    int rasterMode = 2;    // copy
    int pointSize = 3;
    int lineWidth = 1;
};

// Pen and brush records of the 2-D drawer (the drawer's own objects).
struct tagGLVIEW_PEN {
    void* handle = nullptr;
};
struct tagGLVIEW_BRUSH {
    void* handle = nullptr;
    int solid = 0;
};

// Raster modes of the 2-D drawer (how a pen combines with the image).
enum : int {
    GLVIEW_ROP_BLACK = 0,
    GLVIEW_ROP_WHITE = 1,
    GLVIEW_ROP_COPY = 2,
    GLVIEW_ROP_NOT = 5,
    GLVIEW_ROP_XOR = 10,
};

class IGLViewDrawEngine {
public:
    virtual ~IGLViewDrawEngine() = default;
    virtual void Attach(IGLViewHost* target) = 0;
    virtual int GetAlphaBlend() const = 0;
    virtual void SetAlphaBlend(int on) = 0;
    virtual IGLViewHost* GetDC() = 0;
    virtual const RECT* GetViewportRect() const = 0;
    virtual void SetViewportRect(const RECT* rect) = 0;
    // Null removes the clip.
    virtual void SetClipRect(const RECT* rect) = 0;
    // The pixel of p taken through matrix (column-major, translation in 12
    // to 14) and the screen's camera.
    virtual void ProjectPoint(const tagTVECTOR<float>& p, const tagTMATRIX& matrix, IGLViewScreen* screen,
                              POINT* out) = 0;
    virtual void CompileBuffers(IGLViewVertexBufferCtrl* scene) = 0;
    virtual int Draw(CDrawThreadCtrl* request) = 0;
    virtual int Present(IGLViewHost* target, C3DGLView* view, IGLViewVertexBufferCtrl* scene,
                        IGLViewScreenCtrl* screens, const tagGLVIEW_LIGHT_INFO* lights, const RECT* rect) = 0;
    virtual int GetRasterMode() const = 0;
    // Returns the previous mode.
    virtual int SetRasterMode(int mode) = 0;
    // 1 when made; a null description means the default one.
    virtual int CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc,
                           tagGLVIEW_FONT_INFO* out) = 0;
    virtual void DeleteFont(tagGLVIEW_FONT_INFO* font) = 0;
    // A bitmap file image of the picture; its size in bytes.
    virtual int Capture(IGLViewHost* target, std::vector<uint8_t>* out) = 0;
};

class IGLViewDrawEngine2D {
public:
    virtual ~IGLViewDrawEngine2D() = default;
    virtual int GetRasterMode() const = 0;
    // Returns the previous mode.
    virtual int SetRasterMode(int mode) = 0;
    // Null removes the clip.
    virtual void SetClipRect(const RECT* rect) = 0;
    virtual void DrawPoint(const POINT* p, COLORREF color, int size) = 0;
    virtual void DrawPointXY(int x, int y, COLORREF color, int size) = 0;
    // Create* return 1 when the object was made.
    virtual int CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) = 0;
    virtual void DeletePen(tagGLVIEW_PEN* pen) = 0;
    // previous may be null.
    virtual void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) = 0;
    virtual int CreateBrush(int solid, COLORREF color, tagGLVIEW_BRUSH* out) = 0;
    virtual void DeleteBrush(tagGLVIEW_BRUSH* brush) = 0;
    virtual void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* previous) = 0;
    virtual void DrawLine(const POINT* from, const POINT* to) = 0;
    virtual void DrawLineXY(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRectangle(const RECT* rect) = 0;
    virtual void DrawEllipse(const RECT* rect) = 0;
    virtual void DrawPolygon(const POINT* points, int count) = 0;
    virtual int CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc,
                           tagGLVIEW_FONT_INFO* out) = 0;
    virtual void DeleteFont(tagGLVIEW_FONT_INFO* font) = 0;
    virtual void SelectFont(const tagGLVIEW_FONT_INFO* font) = 0;
    virtual void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) const = 0;
    virtual void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* previous) = 0;
    virtual void DrawText(int x, int y, const char* text) = 0;
};
