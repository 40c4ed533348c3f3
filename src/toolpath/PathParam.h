#pragma once
// tagPATHPARAM: the parameter block that a cutting process fills for one
// tool-path run, and the two entry points that run a generator over it.
// tagDRILLHOLES: the holes of a drilling run.

#include "geometry/Box.h"
#include "geometry/Rect2D.h"
#include "geometry/TArray.h"
#include "geometry/Vector.h"

class CGeometry;
class CToolShape;
class IProgress;

// Process kinds, which choose the pass of a run.
enum : int {
    PASS_SURFACE = 1,
    PASS_ROUGH = 2,
    PASS_FINISH = 3,
    PASS_DRILL = 4,
};

// Path types, which choose the generator.
enum : int {
    PATH_SCAN_X = 1,
    PATH_SCAN_Y = 2,
    PATH_SCAN_XY = 3,
    PATH_ONEWAY_X_LEFT = 11,
    PATH_ONEWAY_X_RIGHT = 12,
    PATH_ONEWAY_Y_LOWER = 13,
    PATH_ONEWAY_Y_UPPER = 14,
    PATH_SPIRAL_UP = 21,
    PATH_SPIRAL_DOWN = 22,
    PATH_CONTOUR_UP = 31,
    PATH_CONTOUR_DOWN = 32,
};

// Start corners.
enum : int {
    CORNER_LOWER_LEFT = 1,
    CORNER_LOWER_RIGHT = 2,
    CORNER_UPPER_LEFT = 3,
    CORNER_UPPER_RIGHT = 4,
};

// How the area rectangle meets the tool radius.
enum : int {
    AREA_SHRINK_BY_RADIUS = 0,
    AREA_AS_GIVEN = 1,
    AREA_GROW_BY_RADIUS = 2,
};

struct tagDRILLHOLES {
    // Hole centres at the top of each hole.
    TVectorArray positions;
    // One depth per position, measured down from the position's z.
    TArray<double, double> depths;
    double peckStep = 1.0;
    double clearance = 1.0;
};

struct tagPATHPARAM {
    tagPATHPARAM();

    // Every field but the drill holes; the area is marked valid.
    void CopyParams(const tagPATHPARAM& src);
    // The four members of holes; 0 when an array cannot be copied.
    int SetDrillHoles(const tagDRILLHOLES& holes);

    // Runs the generator of the path type (or of the rotary axis) over this
    // block. out is reset first; 0 when out is null, the path type has no
    // generator or the run fails.
    int CreatePath(CGeometry* model, CGeometry* out, CToolShape* tool, IProgress* progress,
                   CGeometry* stock) const;
    // Runs the drilling generator over this block's drill holes.
    int CreateDrillPath(CGeometry* out, IProgress* progress) const;

    int rotaryPart = 0;
    int pathType = PATH_SCAN_X;
    int passKind = PASS_SURFACE;
    int startCorner = CORNER_LOWER_LEFT;
    int offsetMode = AREA_AS_GIVEN;
    double stepDown = 1.0;
    // Distance between pattern lines; also the tolerance of the envelopes.
    double pitch = 2.0;
    double allowance = 0.2;
    // Carried for the process; the cutter holds the copies that are used.
    double runoutOffset = 0.0;
    double ballRunoutOffset = 0.0;
    // Degrees; facets inclined at most this much count as flat.
    double flatSlopeLimit = 30.0;
    int slopeAdaptive = 1;
    int contoursOnly = 0;
    int bottomClearing = 1;
    // Plan rectangle and Z range (bottom min.z, top max.z).
    TBox<double> area;
    // The tool stays inside it; all four zero means no limit.
    tagRECT2D limitRect;
    int zmap = 0;
    CVector zmapReference;
    tagDRILLHOLES drillHoles;
};
