#pragma once
// What the finishing-pass benchmarks share: scan lines along X over a
// 100 x 100 mm square and a 6 mm ball end mill.

#include <memory>

#include "libraries/ToolLib.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"

namespace benchpass {

// Finishing scan lines along X at pitch over x, y in 0..side, heights
// zMin..zMax.
inline tagPATHPARAM ScanXFinish(double side, double pitch, double zMin, double zMax) {
    tagPATHPARAM p;
    p.pathType = PATH_SCAN_X;
    p.passKind = PASS_FINISH;
    p.offsetMode = AREA_AS_GIVEN;
    p.pitch = pitch;
    p.area.min = CVector(0.0, 0.0, zMin);
    p.area.max = CVector(side, side, zMax);
    p.area.valid = 1;
    return p;
}

// A ball end mill of 6 mm at an angle step of 5 degrees, set up; null when
// the set-up fails.
// A cutter of the type, 6 mm across, at an angle step of 5 degrees, set up
// with the default tip (corner radius 1; tip diameter 0.32 at 24.2
// degrees); null when the set-up fails.
inline std::unique_ptr<CToolShape> CutterD6(int type) {
    std::unique_ptr<CToolShape> cutter = CreateToolShape(type);
    if (!cutter)
        return nullptr;
    cutter->toolBlock.toolType = type;
    cutter->toolBlock.diameter = 6.0;
    cutter->angleStep = 5.0;
    if (!cutter->Setup())
        return nullptr;
    return cutter;
}

inline std::unique_ptr<CToolShape> BallD6() {
    return CutterD6(TOOL_BALL);
}

}  // namespace benchpass
