#include "geometry/GeoPolyhedron.h"

#include "geometry/GeoFacet.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/PointIndex.h"
#include "platform/Archive.h"

bool CGeoPolyhedron::keepFacetApproximations = false;

CGeoPolyhedron::CGeoPolyhedron() {
    CGeoPolyhedron::Init();
}

CGeoPolyhedron::~CGeoPolyhedron() = default;

void CGeoPolyhedron::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_POLYHEDRON;
    flags = GEO_FLAG_SURFACE;
}

int CGeoPolyhedron::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CGeoEntity::Serialize(ar);
        members.Serialize(ar, nullptr);
        return 1;
    }
    if (!CGeoEntity::Serialize(ar))
        return 0;
    members.RemoveAll();
    members.Serialize(ar, nullptr);
    return 1;
}

int CGeoPolyhedron::Copy(const CGeoEntity* src) {
    return CopyFrom(src);
}

int CGeoPolyhedron::CopyFrom(const CGeoEntity* src) {
    const CGeoPolyhedron* poly = dynamic_cast<const CGeoPolyhedron*>(src);
    if (poly == nullptr)
        return 0;
    if (poly == this)
        return 1;
    if (!CGeoEntity::Copy(src))
        return 0;
    // A copy replaces the members; appending to the old ones would double
    // the solid when a polyhedron is copied onto one that has members.
    members.RemoveAll();
    return members.Append(poly->members);
}

void CGeoPolyhedron::Clear() {
    members.RemoveAll();
}

int CGeoPolyhedron::Tessellate(const CGeoEntity* surface, int mode) {
    const int n = members.GetSize();
    if (n == 0)
        return 1;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    CGeoPolyMesh* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr)
        return 0;
    // One index for the whole merge: re-indexing the growing mesh for every
    // facet would make a large model quadratic.
    CPointIndex index(mesh->vertices);
    // The facets defer their own meshes; each is built into this one in
    // turn and merged from there.
    CGeoPolyMesh scratch;
    for (int i = 0; i < n; ++i) {
        CGeoFacet* facet = dynamic_cast<CGeoFacet*>(members.GetAt(i));
        if (facet == nullptr)
            return 0;
        const CGeoPolyMesh* part = nullptr;
        if (keepFacetApproximations) {
            if (!facet->Tessellate(nullptr, 1))
                return 0;
            part = dynamic_cast<const CGeoPolyMesh*>(facet->GetApproximation());
        } else {
            part = facet->TessellateForMerge(scratch);
        }
        if (part == nullptr)
            return 0;
        mesh->Append(*part, index);
    }
    // The merge is done: the lists give back what their growth left unused.
    mesh->vertices.FreeExtra();
    mesh->faces.FreeExtra();
    return CGeoEntity::Tessellate(surface, mode);
}
