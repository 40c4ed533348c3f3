/*
 * Filters repeated pieces against a copy of the ends already in the list; Begin must run before a
 * section's Add calls, so that the copy matches the list they extend.
 */
#include "toolpath/UniqueLines.h"

#include "geometry/GeoLine.h"
#include "geometry/GeoPolySeg.h"

void CUniqueLines::Begin(const CGeoPolySeg& out) {
    m_held.clear();
    for (int i = 0; i < out.GetCount(); ++i) {
        const CGeoLine* line = out.GetLine(i);
        m_held.push_back({line->start, line->end});
    }
}

int CUniqueLines::Add(const CGeoLine& line, CGeoPolySeg* out) {
    // CGeoLine::IsEqual: both ends equal, in order.
    for (const Ends& held : m_held)
        if (held.start.IsEqual(line.start) && held.end.IsEqual(line.end))
            return 1;
    if (!out->AddLine(&line, 0))
        return 0;
    m_held.push_back({line.start, line.end});
    return 1;
}
