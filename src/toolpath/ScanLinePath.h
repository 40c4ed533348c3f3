#pragma once
// CScanLinePath: zig-zag scan lines (path types 1 X lines, 2 Y lines, 3 X
// lines then Y lines). Each family is one polyline that runs along a line,
// steps one pitch along the area's edge and runs back along the next.

#include "toolpath/ToolPath.h"

class CScanLinePath : public CToolPath {
public:
    int MakePattern() override;
    int MakeRoughPath() override;
    int MakeFinishPath() override;
    // An envelope for every segment, the links between lines included, so
    // that finishing drops the links onto the model too; a finishing
    // pattern without a line longer than the pitch gets none.
    int MakeEnvelopes() override;
    // The first envelope of each pattern polyline.
    int StartsOutputPolyline(int index) const override;

    // Envelopes made from the first pattern polyline (the X family of path
    // type 3), where the second output polyline begins.
    int firstPolylineEnvelopes = 0;

private:
    int AddFamily(int xLines);
};
