#pragma once
// CGeoPolySeg: an owning, ordered list of line segments. Plane sections
// append to it and the tool-path envelope keeps and edits it. Its stored
// block is the base block alone: the segments are not stored.

#include <memory>
#include <vector>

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
    // Removes the segment; the list keeps the line object for a later add
    // (the pointer is no longer the list's segment either way).
    void RemoveLine(int index);
    // Removes every segment the same way: a list filled and emptied over and
    // over (the section lines of one primitive after another) then allocates
    // nothing once it has held its most.
    void RecycleLines();

    int GetCount() const { return segments.GetSize(); }
    CGeoLine* GetLine(int i) const { return segments.GetAt(i); }

    TPArray<CGeoLine> segments;
    // 1: a segment added takes only the ends of its source line; the rest of
    // the held line is not the source's. For lists whose readers look at the
    // ends alone (the section lines of one primitive), where copying the
    // whole entity per segment costs more than the rest of the add.
    int copyEndsOnly = 0;

private:
    // A line object for a new segment: a kept one, else a new one; null when
    // memory fails (reported). Each segment is a full copy of its source
    // (CopyLine), so a kept object leaves no trace.
    std::unique_ptr<CGeoLine> TakeLine();
    void KeepLine(std::unique_ptr<CGeoLine> line);

    std::vector<std::unique_ptr<CGeoLine>> m_spare;
};
