/*
 * Treats a set of polylines as one entity: moves, tessellation and storage walk the members and
 * hand the work to each, while the set gathers their boxes into its own. Clean-up is split into
 * separate passes: RemoveDuplicatePoints may shrink a member below two points, RemoveDegenerate
 * drops such members, and JoinPieces links what is left. These passes do not refresh the set's
 * box, so UpdateBox has to follow where the box matters.
 */
#include "geometry/GeoPolyPolyline.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "geometry/GeoFactory.h"
#include "platform/Archive.h"
#include "platform/Trace.h"

namespace {

// Smallest stored polyline: a base block without matrix and approximation,
// the point count and the two flags.
constexpr uint64_t kMinStoredPolylineBytes = 96 + 4 + 8;

}  // namespace

void CGeoPolyPolyline::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_POLYPOLYLINE;
    flags = GEO_FLAG_CURVE;
}

int CGeoPolyPolyline::Serialize(CArchive& ar) {
    // A base block that could not be read leaves the stream inside it.
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(members.GetSize());
        for (int i = 0; i < members.GetSize(); ++i)
            members.GetAt(i)->Serialize(ar);
        return 1;
    }
    int32_t n = 0;
    ar >> n;
    // The count is checked first because the next loop creates n polylines before any of them is
    // read.
    ar.CheckCount(n, kMinStoredPolylineBytes);
    members.RemoveAll();
    for (int32_t i = 0; i < n; ++i)
        if (members.AddNew() == nullptr)
            return 0;
    // A member that fails to read ends the load with all n members in the set, the later ones
    // still unread.
    for (int32_t i = 0; i < n; ++i)
        if (!members.GetAt(i)->Serialize(ar))
            return 0;
    return 1;
}

int CGeoPolyPolyline::CopyFrom(const CGeoEntity* src) {
    const auto* set = dynamic_cast<const CGeoPolyPolyline*>(src);
    if (set == nullptr)
        return 0;
    // A self-copy must stop here, as RemoveAll would delete the members about to be copied.
    if (set == this)
        return 1;
    if (!CGeoEntity::Copy(src))
        return 0;
    members.RemoveAll();
    return AddCopies(*set);
}

int CGeoPolyPolyline::Transform(const TMatrix<double>* m) {
    for (int i = 0; i < members.GetSize(); ++i)
        members.GetAt(i)->Transform(m);
    return 1;
}

void CGeoPolyPolyline::Clear() {
    members.RemoveAll();
}

void CGeoPolyPolyline::ExtendByMember(const CGeoPolyline& member) {
    CVector size;
    if (member.box.valid && !member.box.GetSize(size).IsZero()) {
        box.valid = 1;
        box.Extend(member.box.min);
        box.Extend(member.box.max);
    }
}

void CGeoPolyPolyline::UpdateBox() {
    if (members.GetSize() == 0)
        return;
    box.MakeEmpty();
    for (int i = 0; i < members.GetSize(); ++i) {
        CGeoPolyline* member = members.GetAt(i);
        member->UpdateBox();
        ExtendByMember(*member);
    }
}

void CGeoPolyPolyline::SyncApproximation() {
    for (int i = 0; i < members.GetSize(); ++i) {
        CGeoPolyline* member = members.GetAt(i);
        member->colour1 = colour1;
        member->colour2 = colour2;
        // The attributes are set before the member's own call, so that it works with the new
        // values.
        member->alpha = alpha;
        member->SyncApproximation();
    }
}

template <class Op>
int CGeoPolyPolyline::MoveMembers(Op op) {
    // An empty set ends with an empty box here, unlike in UpdateBox. Each member's box is read
    // straight after op, which therefore has to leave it current. When op fails, the members
    // before it stay moved and the box covers only those.
    box.MakeEmpty();
    for (int i = 0; i < members.GetSize(); ++i) {
        CGeoPolyline* member = members.GetAt(i);
        if (!op(*member))
            return 0;
        ExtendByMember(*member);
    }
    return 1;
}

int CGeoPolyPolyline::Translate(const CVector& d) {
    return MoveMembers([&](CGeoPolyline& m) { return m.Translate(d); });
}

int CGeoPolyPolyline::Scale(const CVector& f) {
    return MoveMembers([&](CGeoPolyline& m) { return m.Scale(f); });
}

int CGeoPolyPolyline::RotateX(double a) {
    return MoveMembers([&](CGeoPolyline& m) { return m.RotateX(a); });
}

int CGeoPolyPolyline::RotateY(double a) {
    return MoveMembers([&](CGeoPolyline& m) { return m.RotateY(a); });
}

int CGeoPolyPolyline::RotateZ(double a) {
    return MoveMembers([&](CGeoPolyline& m) { return m.RotateZ(a); });
}

int CGeoPolyPolyline::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // The first failure stops the walk; members before it keep their new approximations.
    for (int i = 0; i < members.GetSize(); ++i)
        if (!members.GetAt(i)->Tessellate(surface, mode))
            return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

void CGeoPolyPolyline::Dump(int indent) const {
    const std::string tabs(static_cast<size_t>(std::max(indent, 0)), '\t');
    for (int j = 0; j < members.GetSize(); ++j) {
        TraceDebugF("%sP%d:\n", tabs.c_str(), j);
        members.GetAt(j)->Dump(indent + 1);
    }
}

int CGeoPolyPolyline::AddCopy(const CGeoPolyline& p) {
    CGeoPolyline* member = members.AddNew();
    if (member == nullptr)
        return 0;
    return member->CopyPolyline(p);
}

int CGeoPolyPolyline::AddCopies(const CGeoPolyPolyline& src) {
    // Taken once, because a set of 3 added to itself grows to 6 during the loop and a live count
    // would never be reached.
    const int count = src.members.GetSize();  // src may be this set
    for (int i = 0; i < count; ++i) {
        CGeoPolyline* member = members.AddNew();
        if (member == nullptr)
            return 0;
        member->CopyPolyline(*src.members.GetAt(i));
    }
    return 1;
}

void CGeoPolyPolyline::ReverseAll() {
    for (int i = 0; i < members.GetSize(); ++i) {
        // Points turn round in place within each member; the order of the members stays.
        TVArray& pts = members.GetAt(i)->points;
        std::reverse(pts.GetData(), pts.GetData() + pts.GetSize());
    }
}

int CGeoPolyPolyline::RemoveDuplicatePoints() {
    for (int m = 0; m < members.GetSize(); ++m) {
        CGeoPolyline* member = members.GetAt(m);
        TVArray& pts = member->points;
        // Asked before the removals, which take away the repeated end point.
        const int closed = member->IsClosed();
        int k = 0;
        // k stays put after a removal, since the next point has moved into its place. A member
        // whose points all coincide ends up empty, because the last one left is its own
        // predecessor.
        while (k < pts.GetSize()) {
            // For point 0 the predecessor is the last point, so a closed
            // member loses its first point and turns by one position.
            if (pts[k].IsEqual(pts.GetPrev(k)))
                pts.RemoveAt(k);
            else
                ++k;
        }
        const int n = pts.GetSize();
        // Closes the member again: A, B, C, A was cut to B, C, A above, and adding B gives B, C,
        // A, B. With two points or fewer no loop is left to close.
        if (closed && n > 2 && !pts[n - 1].IsEqual(pts[0])) {
            // Copied out first, because Add may move the storage that pts[0] refers to.
            const CVector first = pts[0];
            if (!pts.Add(first))
                return 0;
        }
    }
    return 1;
}

int CGeoPolyPolyline::RemoveDegenerate() {
    for (int i = 0; i < members.GetSize();) {
        if (members.GetAt(i)->points.GetSize() < 2)
            members.RemoveAt(i);
        else
            ++i;
    }
    return 1;
}

int CGeoPolyPolyline::JoinPieces() {
    for (int i = 0; i < members.GetSize(); ++i) {
        bool joined = true;
        // Member i grows with each join, so pieces refused earlier are tried again until a whole
        // pass joins nothing. With pieces 1-2, 3-4 and 2-3 meeting at their ends, the first pass
        // skips 3-4 and takes 2-3; the second takes 3-4.
        while (joined) {
            joined = false;
            for (int j = i + 1; j < members.GetSize();) {
                if (members.GetAt(i)->Join(*members.GetAt(j))) {
                    members.RemoveAt(j);
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
    return 1;
}
