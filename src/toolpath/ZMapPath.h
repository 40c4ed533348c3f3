#pragma once
// CZMapPath: the generator of processes cut around the rotary axis (the
// model's X axis). The model is turned about X in a regular series of
// angles; at each angle its facets are rasterised into a narrow band of
// height cells under the cutter's axis, the band is dilated by the cutter's
// stamp (the reference-point offset over its footprint) and the middle row
// is kept as one row of the height table. The table is then written as
// zig-zag (types 1-3) or one-way (types 11-14) passes, along X at one angle
// or around the axis at one X. Output y values are angles in degrees.

#include "geometry/Box.h"
#include "geometry/TArray.h"
#include "geometry/Vector.h"
#include "toolpath/ToolPath.h"

class CGeoFacet;
class CGeoPolyline;

// A two-dimensional array of doubles, row-major.
struct CZMapGrid {
    int rows = 0;
    int cols = 0;
    TArray<double, double> cells;

    // 0 when the size overflows or memory fails.
    int SetSize(int r, int c);
    void Fill(double v);
    double& At(int r, int c) { return cells.ElementAt(r * cols + c); }
    double At(int r, int c) const { return cells.GetAt(r * cols + c); }
};

class CZMapPath : public CToolPath {
public:
    CZMapPath() = default;

    // How the table is computed; either way gives the same table bit for
    // bit. The plain way turns every facet at every angle on the calling
    // thread. The accelerated way (the default) drops facets beside the band
    // in X once, skips facets whose turned position cannot reach the band by
    // their angular sector about X, dilates row by row with a straight inner
    // loop and computes bands of angles on worker threads, each with its own
    // grids; the calling thread alone reports progress and answers cancel.
    int accelerated = 1;
    // Worker threads of the accelerated way; 0 takes one per core.
    int threads = 0;

    int MakePattern() override;
    int MakeRoughPath() override;
    // Roughing and finishing compute the same table.
    int MakeFinishPath() override;

    // Steps of the run, public for tests.
    int InitHeightGrid();
    void ResetHeightGrid();
    void InitDilatedGrid();
    void ResetDilatedGrid();
    // Writes the facet's highest point over each cell it covers in the band.
    int RasterizeFacet(const CGeoFacet& facet);
    // 0 for a cutter without a stamp (oval cutter, drill).
    int BuildToolStamp();
    // Dilated middle row := max over the footprint of height + stamp.
    void DilateMiddleRow();

    int MakeZigZagPath();
    int MakeOneWayPath();
    // Appends p, merging it into the last point when the turn there is below
    // a degree and the point lies within 0.002 of the merged segment; with
    // limitAngle 1 a merged segment spans less than 2 degrees of angle.
    static int AppendPoint(CGeoPolyline* line, const CVector& p, int limitAngle);

    CZMapGrid heightGrid;
    CZMapGrid dilatedGrid;
    CZMapGrid toolStamp;
    CZMapGrid heightTable;
    TBox<double> heightBox;
    TBox<double> dilatedBox;
    double cellX = 0.1;
    double cellY = 0.1;
    int margin = 1;
    int angleCount = 1;
    double angleStep = 360.0;
    int firstColumn = 0;
    int lastColumn = 0;

private:
    // The rotation of table row i in degrees.
    double AngleOf(int i) const;
    int RasterizeInto(CZMapGrid& grid, const CGeoFacet& facet) const;
    // The plain dilation and the row-by-row one; equal results.
    void DilateInto(const CZMapGrid& height, CZMapGrid& dilated) const;
    void DilateRows(const CZMapGrid& height, CZMapGrid& dilated) const;
    // 1 when the turned facet meets the height grid's box.
    int MeetsBand(const CGeoFacet& facet) const;
    int ComputeTablePlain(int facets);
    int ComputeTableAccelerated();
    // The output point of table row i counted from the start side.
    CVector TablePoint(int i, int column, int angleForward) const;
};
