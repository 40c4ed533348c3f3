/*
 * Merges the meshes of a list of member surfaces into one. Tessellate passes its resolution to the
 * members in list order, appends their meshes to its own and applies its matrix once at the end,
 * so the matrix must not be applied while members are still being added. Point evaluation asks the
 * member patches directly and needs no mesh.
 */
#include "geometry/GeoCompSurf.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"

CGeoCompSurf::~CGeoCompSurf() = default;

int CGeoCompSurf::IsFreeForm() const {
    return AnyMemberFreeForm(members);
}

void CGeoCompSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_COMPSURF;
    flags = GEO_FLAG_SURFACE;
}

int CGeoCompSurf::Serialize(CArchive& ar) {
    return SerializeWithMembers(*this, ar, members);
}

void CGeoCompSurf::Clear() {
    members.RemoveAll();
}

CVector CGeoCompSurf::EvalSurface(double u, double v) const {
    for (int i = 0; i < members.GetSize(); ++i) {
        const CGeoEntity* member = members.GetAt(i);
        if (member->GetType() != GEO_TYPE_PSPLINESURF)
            break;
        // The type code tested above is what makes this static cast valid. Where two patches hold
        // the same (u, v), the earlier one in the list answers.
        const auto* patch = static_cast<const CGeoPSplineSurf*>(member);
        if (patch->ContainsUV(u, v))
            return patch->EvalShifted(u, v);
    }
    return CVector();
}

int CGeoCompSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (members.GetSize() == 0)
        return 1;
    if (!IsGreaterTol(resolution, 0.0) || !PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr)
        return 0;
    for (int i = 0; i < members.GetSize(); ++i) {
        CGeoEntity* member = members.GetAt(i);
        member->resolution = resolution;
        // Failure here comes after the old mesh was given up, so the approximation can be left
        // holding the members merged so far.
        if (!member->Tessellate(surface, mode))
            return 0;
        const auto* part = dynamic_cast<const CGeoPolyMesh*>(member->GetApproximation());
        if (part == nullptr || !mesh->Append(*part))
            return 0;
    }
    // The members carry their own matrices; this one places the whole.
    if (GetMatrix() != nullptr && !mesh->Transform(GetMatrix()))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
