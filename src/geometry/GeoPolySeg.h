#pragma once
// CGeoPolySeg: an owning, ordered list of line segments. Plane sections
// append to it and the tool-path envelope keeps and edits it. Its stored
// block is the base block alone: the segments are not stored.

#include "geometry/GeoEntity.h"
#include "geometry/GeoLine.h"
#include "geometry/TArray.h"

class CGeoPolySeg : public CGeoEntity {
public:
    CGeoPolySeg() { CGeoPolySeg::Init(); }

    void Init() override;
    // The base copy, plus copies of the segments when src is a segment list.
    int CopyFrom(const CGeoEntity* src) override;
    void UpdateBox() override;
    // The approximation is a poly-polyline with one two-point member per
    // segment; the arguments are ignored.
    int Tessellate(const CGeoEntity* surface, int mode) override;
    void Dump(int indent) const override;

    // With unique = 1 a segment equal to one held (same direction) is not
    // added again; 1 then too.
    int AddLine(const CGeoLine* line, int unique);
    // A copy of line at index (appended for index < 0).
    int InsertLineAt(const CGeoLine* line, int index);
    // A copy of line before before (appended when before is null or absent).
    int InsertLine(const CGeoLine* line, const CGeoLine* before);
    int IndexOfLine(const CGeoLine* line) const;
    CGeoLine* GetNextLine(int index) const;
    void RemoveLine(int index);

    int GetCount() const { return segments.GetSize(); }
    CGeoLine* GetLine(int i) const { return segments.GetAt(i); }

    TPArray<CGeoLine> segments;
};
