#pragma once
// CContourPath: contour-line paths (types 31 up cut, 32 down cut). The model
// is sampled once, by two inner one-way passes (along X and along Y) whose
// lines lie fineStep apart: the rasters. Every level after that is plane
// work on the rasters' runs (CCpContourLevel): the region above the level is
// traced into contours; roughing also clears the pockets between the
// contours and the area's border in zig-zag chains, level by level from the
// top; finishing spaces its levels evenly or by the model's slopes, and can
// clear the bottom level.
//
// The raster heights are those of the tool tip with the allowance kept;
// Execute shifts contour paths no further.

#include <functional>
#include <memory>

#include "geometry/Geometry.h"
#include "toolpath/CpContourLevel.h"
#include "toolpath/CpSeg.h"
#include "toolpath/CpSlopeEnv.h"
#include "toolpath/ToolPath.h"

class CGeoPolyline;

// The flat zones of flat-area finishing, as boxes.
class CCpFlatZoneArray : public TPArray<TBox<double>> {
public:
    // Extends the first zone that box overlaps or touches (on X it must
    // reach into the zone) by box, or appends a copy of box. A box that is
    // not valid or has no size changes nothing when it meets a zone. 0 when
    // a zone cannot be made.
    int AddOrMerge(const TBox<double>& box);
    // Zones whose gaps on all three axes are at most 0.1 merged.
    int MergeNear();
    // A new zone appended, all zero and not valid; null on failure.
    TBox<double>* NewZone();
};

// One set of flat pieces per X raster line.
class CCpPolyPathArray : public TPArray<CGeoPolyPolyline> {
public:
    CGeoPolyPolyline* AddNew() { return TPArray<CGeoPolyPolyline>::AddNew(); }
};

class CContourPath : public CToolPath {
public:
    CContourPath();
    ~CContourPath() override;

    int MakeRoughPath() override;
    int MakeFinishPath() override;

    // fineStep and subCount for the pitch: one raster line per pitch up to
    // 0.1, else pitch x 10 lines (truncated) per pitch.
    void ChooseFineStep();
    // The two inner passes into xRaster and yRaster.
    int MakeRaster();
    int FinishFixedLevels();
    int FinishSlopeLevels();
    // slopeEnv from the meshes of the run and the cutter.
    int AnalyseSlopes();

    // Clearing of the pockets of the current level (pocket clearing).
    int BuildClearSegments();
    int OutputClearing(double z);
    int ClearChainUp(CCpSeg* seg, int row, int reverse, double z);
    int ClearChainDown(CCpSeg* seg, int row, int reverse, double z);

    // Flat-area finishing: zig-zags over the model's flat facets, along the
    // X raster's own points.
    int FinishFlatAreas();
    int FindFlatZones();
    int CollectFlatPieces(int zone);
    int OutputFlatZone();
    int JoinNearPieces(CGeoPolyPolyline& pieces);
    int LinkFlatPieces(int line, CGeoPolyline* first);
    int AddFlatPiece(int line, std::unique_ptr<CGeoPolyline> piece);

    // Sets the level work on the rasters and the clipped area.
    void AttachLevel();

    CCpSlopeEnv slopeEnv;
    // The runs, links and traced contours of the current level.
    CCpContourLevel level;
    CCpPolySegArray clearSegs;
    CCpFlatZoneArray flatZones;
    CCpPolyPathArray flatPieces;
    CGeometry xRaster;
    CGeometry yRaster;
    double fineStep = 0.1;
    int subCount = 10;

    // Test hook: called with every level's height before the level is cut.
    std::function<void(double)> onLevel;

private:
    // The work of one level; roughing also closes at the border and clears.
    int CutLevel(double z, int roughing);
    // Levels from top down by the step-down, the last one at bottom, each
    // cut as CutLevel does, with one progress step a level.
    int CutFixedLevels(double top, double bottom, int roughing);
    // 0 when the user cancelled.
    int StepLevel(int pos);
    // The X line of clearing row row: every subCount-th line, the last line
    // closing the series.
    int RowLine(int row) const;
    // Follows the side of a pocket from seg's end through the lines up to
    // toLine, the next row's line (up 1, down 0), into link; bound is the
    // run bounding the pocket there on return (null on the border). 1 when
    // followed, 0 when the pocket closes on the way, -1 when memory fails.
    int FollowSide(const CCpSeg& seg, int toLine, int up, int reverse, CCpRun*& bound, double z,
                   CGeoPolyline& link, int& ended);
    int ClearChain(CCpSeg* seg, int row, int reverse, double z, int up);
};
