#pragma once
// CGeoPolyhedron: an owning list of facets treated as one entity; its
// approximation is the merged polygon mesh of its facets.
//
// Stored form after the entity base block: the member list (int32 count,
// per member int32 type code and the member's block).

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"

class CArchive;

class CGeoPolyhedron : public CGeoEntity {
public:
    CGeoPolyhedron();
    ~CGeoPolyhedron() override;

    void Init() override;
    // Loading replaces the members.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override;
    // 0 unless src is a polyhedron; the members become deep copies of src's.
    int CopyFrom(const CGeoEntity* src) override;
    // Deletes every member.
    void Clear() override;
    // Merges the facets' meshes; each facet's own is deferred (see CGeoFacet).
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CGeoEntArray members;

    // For the tests that compare: true makes Tessellate keep every facet's
    // mesh built, as facets tessellated one by one do. Set it only while no
    // polyhedron is being tessellated.
    static bool keepFacetApproximations;
};
