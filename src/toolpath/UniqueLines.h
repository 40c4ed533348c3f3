#pragma once
// CUniqueLines: appends the pieces of a section to a segment list as
// CGeoPolySeg::AddLine with the unique flag does (a piece whose two ends
// equal those of a piece already held, within the tolerance, is left out),
// but compares against a compact copy of the ends instead of walking the
// list's lines one allocation at a time. A cutter's solid cut by a plane
// gives dozens of pieces, and each was compared with every one before it.

#include <vector>

#include "geometry/Vector.h"

class CGeoLine;
class CGeoPolySeg;

class CUniqueLines {
public:
    // Takes the ends of the pieces out holds before a section adds its own.
    void Begin(const CGeoPolySeg& out);
    // Appends line to out unless an equal piece is held; 0 when the append
    // fails.
    int Add(const CGeoLine& line, CGeoPolySeg* out);

private:
    struct Ends {
        CVector start;
        CVector end;
    };
    std::vector<Ends> m_held;
};
