/*
 * Edits point lists in place and carries lists of doubles through an archive. Simplify walks the
 * outline as a ring and deletes while it walks, so sizes and neighbours are fetched afresh at each
 * step.
 */
#include "geometry/TArray.h"

#include <cstdint>

namespace {

// An outline point closer than this to its predecessor is dropped by Simplify.
constexpr double kSimplifyMinDistance = 0.01;
// A turn smaller than this (degrees) counts as collinear for Simplify.
constexpr double kSimplifyMinAngle = 1.0;

}  // namespace

int TVArray::AddPoint(const CVector& p, int unique) {
    if (unique == 1) {
        const int n = GetSize();
        for (int i = 0; i < n; ++i)
            if (GetAt(i).IsEqual(p))
                return i;
    }
    if (!Add(p))
        return -1;
    return GetSize() - 1;
}

void TVArray::Scale(double s) {
    const int n = GetSize();
    for (int i = 0; i < n; ++i)
        ElementAt(i) *= s;
}

void TVArray::DropClosingPoint() {
    const int n = GetSize();
    if (n >= 3 && GetAt(n - 1).IsEqual(GetAt(0)))
        SetSize(n - 1);
}

void TVArray::Simplify() {
    int i = 0;
    while (GetSize() > 4 && i < GetSize()) {
        const CVector prev = GetPrev(i);
        const CVector cur = GetAt(i);
        const CVector back = cur - prev;
        if (cur.IsEqual(prev) || back.Length() < kSimplifyMinDistance) {
            // The index stays, because the following point has moved into this slot.
            RemoveAt(i);
            continue;
        }
        const CVector next = GetNext(i);
        // Steps (1, 0, 0) then (1, 0.01, 0) turn about 0.57 degrees, so cur goes; a reversal
        // measures 180 and stays. A successor exactly equal to cur gives angle 0, which also
        // removes cur.
        if (back.Angle(next - cur) >= kSimplifyMinAngle) {
            ++i;
        } else {
            RemoveAt(i);
            if (i > 0)
                --i;  // look at the previous point again with its new neighbour
        }
    }
}

CArchive& ReadDoubleArray(CArchive& ar, TArray<double, double>& a) {
    int32_t count = 0;
    ar >> count;
    ar.CheckCount(count, sizeof(double));
    // A count of 0 succeeds here and empties the array; on failure it keeps its former values.
    if (!a.SetSize(count)) {
        double skipped = 0.0;
        for (int32_t i = 0; i < count; ++i)
            ar >> skipped;
        return ar;
    }
    for (int32_t i = 0; i < count; ++i)
        ar >> a[i];
    return ar;
}

CArchive& WriteDoubleArray(CArchive& ar, const TArray<double, double>& a) {
    ar << static_cast<int32_t>(a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i)
        ar << a[i];
    return ar;
}
