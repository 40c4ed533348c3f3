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
inline std::unique_ptr<CToolShape> BallD6() {
    std::unique_ptr<CToolShape> ball = CreateToolShape(TOOL_BALL);
    if (!ball)
        return nullptr;
    ball->toolBlock.toolType = TOOL_BALL;
    ball->toolBlock.diameter = 6.0;
    ball->angleStep = 5.0;
    if (!ball->Setup())
        return nullptr;
    return ball;
}

}  // namespace benchpass
