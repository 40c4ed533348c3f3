#pragma once
// CGeoCompSurf: a list of member surfaces treated as one (an imported
// parametric spline surface, a subfigure). Its mesh is the members' meshes
// merged, then mapped by its own matrix.
//
// Stored block: the base block, then the member list (int32 count, per
// member its int32 type code and block).

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"

class CGeoCompSurf : public CGeoEntity {
public:
    CGeoCompSurf() { CGeoCompSurf::Init(); }
    ~CGeoCompSurf() override;

    // 1 when any member is free-form.
    int IsFreeForm() const override;
    // Type 38, surface; the members are kept.
    void Init() override;
    int Serialize(CArchive& ar) override;
    // Deletes every member.
    void Clear() override;
    // The first leading spline patch that holds (u, v) answers; the walk
    // stops at the first member of another kind (zero vector then).
    CVector EvalSurface(double u, double v) const override;
    // Without members 1 and no mesh; a member that fails fails the whole.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CGeoEntArray members;
};
