#pragma once
// CUniDirPath: one-way lines (path types 11 and 12 along X, 13 and 14 along
// Y). Every line is its own two-point polyline and all run the same way,
// from the start corner's side to the other; the lines follow one another
// from the start corner towards the far edge. Only the start corner sets
// the direction, not which of the two type numbers was chosen.

#include "toolpath/ToolPath.h"

class CUniDirPath : public CToolPath {
public:
    int MakePattern() override;
    int MakeRoughPath() override;
    int MakeFinishPath() override;
    // One envelope per line.
    int MakeEnvelopes() override;
    // Every line is an output polyline of its own.
    int StartsOutputPolyline(int index) const override;
};
