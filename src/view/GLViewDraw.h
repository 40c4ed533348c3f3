#pragma once
// What a vertex marker and a primitive draw through: the 3-D engine's point
// projection and the 2-D overlay drawer. The engines implement these; only
// the operations the scene objects call are declared here.

#include "view/ViewTypes.h"

class IGLViewScreen;
struct tagGLVIEW_FONT_INFO;

// The 2-D drawer's text style.
struct tagGLVIEW_TEXT_STYLE {
    COLORREF textColor = 0;
    COLORREF backColor = 0xA0A0A0;
    int align = 0;
    int backMode = 1;  // 1 transparent, 2 opaque
};

// Pen and brush records of the 2-D drawer (the drawer's own objects).
struct tagGLVIEW_PEN {
    void* handle = nullptr;
};
struct tagGLVIEW_BRUSH {
    void* handle = nullptr;
    int solid = 0;
};

class IGLViewDrawEngine {
public:
    virtual ~IGLViewDrawEngine() = default;
    // The pixel of p taken through matrix (column-major, translation in 12
    // to 14) and the screen's camera.
    virtual void ProjectPoint(const tagTVECTOR<float>& p, const tagTMATRIX& matrix, IGLViewScreen* screen,
                              POINT* out) = 0;
};

class IGLViewDrawEngine2D {
public:
    virtual ~IGLViewDrawEngine2D() = default;
    // Create* return 1 when the object was made.
    virtual int CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) = 0;
    virtual void DeletePen(tagGLVIEW_PEN* pen) = 0;
    virtual void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) = 0;
    virtual int CreateBrush(int solid, COLORREF color, tagGLVIEW_BRUSH* out) = 0;
    virtual void DeleteBrush(tagGLVIEW_BRUSH* brush) = 0;
    virtual void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* previous) = 0;
    virtual void DrawLineXY(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRectangle(const RECT* rect) = 0;
    virtual void DrawPolygon(const POINT* points, int count) = 0;
    virtual void SelectFont(const tagGLVIEW_FONT_INFO* font) = 0;
    virtual void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* previous) = 0;
    virtual void DrawText(int x, int y, const char* text) = 0;
};
