#pragma once
// Meshes and a painted image for the preview tests.

#include <algorithm>
#include <memory>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "view/Raster2D.h"
#include "view/RasterSurface.h"
#include "view/preview/ViewScreen.h"

// A geometry of one mesh: the quad (x0, y0)-(x1, y1) at height z, wound
// counter-clockwise seen from +Z unless clockwise is set.
inline std::unique_ptr<CGeometry> MakeQuad(double x0, double y0, double x1, double y1, double z = 0.0,
                                           bool clockwise = false) {
    auto g = std::make_unique<CGeometry>();
    auto m = std::make_unique<CGeoPolyMesh>();
    m->vertices.Add(CVector(x0, y0, z));
    m->vertices.Add(CVector(x1, y0, z));
    m->vertices.Add(CVector(x1, y1, z));
    m->vertices.Add(CVector(x0, y1, z));
    m->faces.AddFace(clockwise ? CGeoIndexFace(4, 0, 3, 2, 1) : CGeoIndexFace(4, 0, 1, 2, 3));
    g->Add(m.release());
    g->geometryBox.min = CVector(x0, y0, z);
    g->geometryBox.max = CVector(x1, y1, z);
    g->geometryBox.valid = 1;
    return g;
}

// Counts pixels of colour inside the box around (x, y) of the given radius.
inline int CountColour(const RasterSurface& s, int x, int y, int radius, COLORREF colour) {
    int n = 0;
    for (int j = y - radius; j <= y + radius; ++j)
        for (int i = x - radius; i <= x + radius; ++i)
            if (i >= 0 && j >= 0 && i < s.GetWidth() && j < s.GetHeight() && s.GetPixel(i, j) == colour)
                ++n;
    return n;
}

// The pixel box of every pixel that is not white (the frame's border left out).
inline RECT InkBox(const RasterSurface& s) {
    RECT r{s.GetWidth(), s.GetHeight(), -1, -1};
    for (int y = 1; y < s.GetHeight() - 1; ++y)
        for (int x = 1; x < s.GetWidth() - 1; ++x)
            if (s.GetPixel(x, y) != 0xFFFFFF) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x);
                r.bottom = std::max(r.bottom, y);
            }
    return r;
}
