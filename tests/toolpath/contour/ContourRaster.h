#pragma once
// Rasters for the contour level work, made without a mesh or a cutter: a
// height function (or a table of heights) sampled on a square grid, as the
// two one-way passes of the contour-line path lay it out. X line j lies at
// minY + j x step and holds the samples of that row in increasing X; Y line
// i lies at minX + i x step and holds the samples of that column in
// increasing Y; every point's z is the sampled height.

#include <memory>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"

struct CContourTestRaster {
    CGeometry xLines;
    CGeometry yLines;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double step = 0.1;
};

// columns x rows samples; height(i, j) of column i and row j. With compact,
// interior points whose height equals both neighbours' are left out (the
// lines stay the same piecewise-linear functions, in far fewer points).
template <class Height>
void BuildContourRaster(CContourTestRaster& raster, double minX, double minY, int columns, int rows,
                        double step, Height height, bool compact = false) {
    raster.xLines.RemoveAll();
    raster.yLines.RemoveAll();
    raster.minX = minX;
    raster.minY = minY;
    raster.step = step;
    raster.maxX = minX + (columns - 1) * step;
    raster.maxY = minY + (rows - 1) * step;
    auto addLine = [&](CGeometry& g, int count, auto pointAt) {
        auto line = std::make_unique<CGeoPolyline>();
        line->points.SetSize(0);
        for (int k = 0; k < count; ++k) {
            const CVector p = pointAt(k);
            if (compact && k > 0 && k + 1 < count) {
                const CVector before = pointAt(k - 1);
                const CVector after = pointAt(k + 1);
                if (before.z == p.z && after.z == p.z)
                    continue;
            }
            line->points.Add(p);
        }
        g.Add(line.release());
    };
    for (int j = 0; j < rows; ++j)
        addLine(raster.xLines, columns,
                [&](int i) { return CVector(minX + i * step, minY + j * step, height(i, j)); });
    for (int i = 0; i < columns; ++i)
        addLine(raster.yLines, rows,
                [&](int j) { return CVector(minX + i * step, minY + j * step, height(i, j)); });
}

// The same from a table: heights[j][i] is row j (Y), column i (X).
inline void BuildContourRaster(CContourTestRaster& raster, double minX, double minY, double step,
                               const std::vector<std::vector<double>>& heights) {
    const int rows = static_cast<int>(heights.size());
    const int columns = rows > 0 ? static_cast<int>(heights[0].size()) : 0;
    BuildContourRaster(raster, minX, minY, columns, rows, step, [&](int i, int j) { return heights[j][i]; });
}
