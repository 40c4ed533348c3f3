#pragma once
// CSpiralPath: a rectangular spiral (path types 21 counterclockwise, 22
// clockwise) that starts at the start corner on the edge of the clipped area
// and winds inwards with one pitch between neighbouring turns. The pattern
// is one polyline; the drop-cutter passes give each of its segments an
// envelope and write the whole spiral as one output polyline.

#include "toolpath/ToolPath.h"

class CSpiralPath : public CToolPath {
public:
    int MakePattern() override;
    int MakeRoughPath() override;
    int MakeFinishPath() override;

protected:
    int MakeEnvelopes() override;
};
