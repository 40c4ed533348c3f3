/*
 * Builds one polyline out of a chain of member curves. Tessellate gives its resolution to a
 * member, tessellates it against the same surface, then appends its points (mode 1) or lets
 * JoinMember trim the joint (other modes). JoinMember extends the polyline held as this entity's
 * approximation, so it needs PrepareApproximation first and the members in index order.
 */
#include "geometry/GeoCompCurve.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoPolyline.h"
#include "platform/Archive.h"

namespace {

// Joint points closer than this are one point (a plain distance: the
// parameter-space ends of consecutive boundary curves).
constexpr double kJointDistance = 1e-8;

}  // namespace

CGeoCompCurve::~CGeoCompCurve() = default;

int CGeoCompCurve::IsFreeForm() const {
    return AnyMemberFreeForm(members);
}

void CGeoCompCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_COMPCURVE;
    flags = GEO_FLAG_CURVE;
}

int CGeoCompCurve::Serialize(CArchive& ar) {
    return SerializeWithMembers(*this, ar, members);
}

int CGeoCompCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* c = dynamic_cast<const CGeoCompCurve*>(src);
    // A source of another kind that the base copy accepts still counts as success and leaves the
    // members as they are.
    if (c != nullptr && c != this)
        return CopyMemberList(members, c->members);
    return 1;
}

void CGeoCompCurve::Clear() {
    members.RemoveAll();
}

int CGeoCompCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // Tested before the resolution, so an empty chain succeeds even with a resolution of zero.
    if (members.GetSize() == 0)
        return 1;
    if (!IsGreaterTol(resolution, 0.0))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    auto* poly = dynamic_cast<CGeoPolyline*>(GetApproximation());
    if (poly == nullptr)
        return 0;
    for (int i = 0; i < members.GetSize(); ++i) {
        CGeoEntity* member = members.GetAt(i);
        member->resolution = resolution;
        if (!member->Tessellate(surface, mode))
            continue;
        if (mode == 1) {
            const auto* part = dynamic_cast<const CGeoPolyline*>(member->GetApproximation());
            if (part == nullptr || !poly->AppendPoints(*part))
                return 0;
        } else if (!JoinMember(i)) {
            return 0;
        }
    }
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoCompCurve::JoinMember(int index) {
    if (index < 0 || index >= members.GetSize())
        return 0;
    auto* a = dynamic_cast<CGeoPolyline*>(GetApproximation());
    auto* m = dynamic_cast<CGeoPolyline*>(members.GetAt(index)->GetApproximation());
    if (a == nullptr || m == nullptr)
        return 0;
    if (m->GetCount() == 0)
        return 1;
    // The first member that brings points is taken whole, as there is no earlier segment to cut it
    // against.
    if (a->GetCount() == 0)
        return a->AppendPoints(*m);

    // The member's points are trimmed on a copy: its own polyline stays.
    CGeoPolyline rest;
    if (!rest.points.Copy(m->points))
        return 0;
    CGeoLine first, last;
    CVector x;
    if (index == members.GetSize() - 1 && a->GetSegment(0, first) &&
        rest.GetSegment(rest.GetCount() - 2, last) && first.Intersect2D(last, x)) {
        // The closing point is kept once, at the end, and the chain then starts at its old second
        // point. Four sides of a unit square, with every crossing found, give (1,0), (1,1), (0,1),
        // (0,0): four corners, none repeated.
        rest.points[rest.GetCount() - 1] = x;
        a->points.RemoveAt(0);
    }
    CGeoLine tail, head;
    // Read after the closing step, which has moved the last point of rest and may have shortened
    // the chain by one.
    if (a->GetSegment(a->GetCount() - 2, tail) && rest.GetSegment(0, head) && tail.Intersect2D(head, x)) {
        a->points[a->GetCount() - 1] = x;
        rest.points.RemoveAt(0);
    } else if (a->GetCount() > 0 && rest.GetCount() > 0 &&
               (a->points[a->GetCount() - 1] - rest.points[0]).Length() < kJointDistance) {
        // No crossing was found, but the ends meet: one copy of the joint goes. With a wider gap
        // both points stay and a straight segment bridges them.
        rest.points.RemoveAt(0);
    }
    return a->AppendPoints(rest);
}
