#pragma once
// CGeoCompCurve: a chain of member curves (the segments of an imported
// spline, the boundaries of a trimmed surface). Its polyline is built from
// the members' polylines: in model space appended as they are (the shared
// joint point occurs twice), in parameter space joined at the crossings of
// their end segments.
//
// Stored block: the base block, then the member list (int32 count, per
// member its int32 type code and block).

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"

class CGeoCompCurve : public CGeoEntity {
public:
    CGeoCompCurve() { CGeoCompCurve::Init(); }
    ~CGeoCompCurve() override;

    // 1 when any member is free-form.
    int IsFreeForm() const override;
    // Type 14; the members are kept.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another composite, deep copies of the members.
    int CopyFrom(const CGeoEntity* src) override;
    // Deletes every member.
    void Clear() override;
    // Without members 1 at once, the approximation left as it was. Members
    // that fail to tessellate are skipped.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // Appends member index's polyline to this polyline, trimming the joint
    // at the crossing of the end segments (the last member also closes the
    // loop at the crossing of its last and the first segment).
    int JoinMember(int index);

    CGeoEntArray members;
};
