#pragma once
// CGeoBoundSurf: a bounded surface that carries only its boundaries (the
// member curves). It makes no approximation of its own.
//
// Stored block: the base block only (the factory does not make this class
// from a file).

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"

class CGeoBoundSurf : public CGeoEntity {
public:
    CGeoBoundSurf() { CGeoBoundSurf::Init(); }
    ~CGeoBoundSurf() override;

    // Type 32; the members are kept.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another bounded surface, deep copies of the
    // members.
    int CopyFrom(const CGeoEntity* src) override;
    // The base behaviour: box and attributes of whatever approximation is set.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CGeoEntArray members;
};
