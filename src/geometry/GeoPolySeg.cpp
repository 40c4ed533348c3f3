/*
 * Keeps an ordered list of line segments, each the list's own copy of the line it was given. Adds
 * through AddLine, InsertLine and CopyFrom all end in InsertLineAt, which fills a line object from
 * TakeLine and passes its ownership to segments. RemoveLine and RecycleLines send detached objects
 * through KeepLine to m_spare, and TakeLine hands those out again before it allocates. The box and
 * the approximation are built on request; an edit does not update them.
 */
#include "geometry/GeoPolySeg.h"

#include <memory>
#include <new>

#include "geometry/GeoFactory.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"

void CGeoPolySeg::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_POLYSEG;
    flags = GEO_FLAG_CURVE;
}

int CGeoPolySeg::CopyFrom(const CGeoEntity* src) {
    // Without this test RemoveAll below would empty the very list being copied.
    if (src == this)
        return 1;
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* seg = dynamic_cast<const CGeoPolySeg*>(src);
    // Another kind of entity still counts as copied: the base data is taken and the segments held
    // here stay.
    if (seg == nullptr)
        return 1;
    segments.RemoveAll();
    for (int i = 0; i < seg->segments.GetSize(); ++i)
        if (!AddLine(seg->segments.GetAt(i), 0))
            return 0;
    return 1;
}

void CGeoPolySeg::UpdateBox() {
    if (GetApproximation() != nullptr) {
        CGeoEntity::UpdateBox();
        return;
    }
    box.MakeEmpty();
    for (int i = 0; i < segments.GetSize(); ++i) {
        CGeoLine* line = segments.GetAt(i);
        line->UpdateBox();
        CVector size;
        // A segment whose box has no size, such as one with equal ends, adds nothing, so a list of
        // such segments keeps an empty box.
        if (line->box.valid && !line->box.GetSize(size).IsZero()) {
            box.valid = 1;
            box.Extend(line->box.min);
            box.Extend(line->box.max);
        }
    }
}

int CGeoPolySeg::Tessellate(const CGeoEntity* surface, int mode) {
    if (!PrepareApproximation(GEO_TYPE_POLYPOLYLINE))
        return 0;
    auto* set = static_cast<CGeoPolyPolyline*>(approximation.get());
    set->members.RemoveAll();
    for (int j = 0; j < segments.GetSize(); ++j) {
        CGeoPolyline* member = set->members.AddNew();
        if (member == nullptr || !member->points.SetSize(2))
            return 0;
        member->points[0] = segments.GetAt(j)->start;
        member->points[1] = segments.GetAt(j)->end;
    }
    return CGeoEntity::Tessellate(surface, mode);
}

void CGeoPolySeg::Dump(int indent) const {
    for (int i = 0; i < segments.GetSize(); ++i)
        segments.GetAt(i)->Dump(indent);
}

std::unique_ptr<CGeoLine> CGeoPolySeg::TakeLine() {
    if (!m_spare.empty()) {
        std::unique_ptr<CGeoLine> line = std::move(m_spare.back());
        m_spare.pop_back();
        return line;
    }
    try {
        return std::make_unique<CGeoLine>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

void CGeoPolySeg::KeepLine(std::unique_ptr<CGeoLine> line) {
    if (!line)
        return;
    // CopyLine sets every field of the base but the version.
    line->version = GEO_ENTITY_VERSION;
    try {
        m_spare.push_back(std::move(line));
    } catch (const std::bad_alloc&) {
        // Not kept: the line is freed.
    }
}

int CGeoPolySeg::AddLine(const CGeoLine* line, int unique) {
    if (unique == 1)
        for (int i = 0; i < segments.GetSize(); ++i)
            if (segments.GetAt(i)->IsEqual(*line))
                return 1;
    return InsertLineAt(line, -1);
}

int CGeoPolySeg::InsertLineAt(const CGeoLine* line, int index) {
    std::unique_ptr<CGeoLine> copy = TakeLine();
    if (!copy)
        return 0;
    if (copyEndsOnly) {
        copy->start = line->start;
        copy->end = line->end;
    } else if (!copy->CopyLine(*line)) {
        KeepLine(std::move(copy));
        return 0;
    }
    // An index outside the list appends: with 3 segments, -1, 3 and 7 all put the copy at index 3.
    if (index < 0 || index >= segments.GetSize()) {
        // The list gets the bare pointer while copy still owns the line, so after a failed add the
        // line can go back to the spares. release() waits for success; without it the line would
        // be deleted twice.
        if (!segments.Add(copy.get())) {
            KeepLine(std::move(copy));
            return 0;
        }
    } else if (!segments.InsertAt(index, copy.get())) {
        KeepLine(std::move(copy));
        return 0;
    }
    copy.release();
    return 1;
}

int CGeoPolySeg::InsertLine(const CGeoLine* line, const CGeoLine* before) {
    return InsertLineAt(line, before ? IndexOfLine(before) : -1);
}

int CGeoPolySeg::IndexOfLine(const CGeoLine* line) const {
    return segments.Find(line);
}

CGeoLine* CGeoPolySeg::GetNextLine(int index) const {
    if (index < 0 || index + 1 >= segments.GetSize())
        return nullptr;
    return segments.GetAt(index + 1);
}

void CGeoPolySeg::RemoveLine(int index) {
    KeepLine(segments.Detach(index));
}

void CGeoPolySeg::RecycleLines() {
    // Going from the last index down keeps i in range while the list shrinks.
    for (int i = segments.GetSize() - 1; i >= 0; --i)
        KeepLine(segments.Detach(i));
}
