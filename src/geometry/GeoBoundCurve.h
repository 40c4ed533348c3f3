#pragma once
// CGeoBoundCurve: the parameter-space curves of one boundary component of a
// surface. The surfaces that use it tessellate the members one by one; its
// own polyline stays empty.
//
// Stored block: the base block only (the factory does not make this class
// from a file).

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"

class CGeoBoundCurve : public CGeoEntity {
public:
    CGeoBoundCurve() { CGeoBoundCurve::Init(); }
    ~CGeoBoundCurve() override;

    // Type 11; the members are kept.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another boundary curve, deep copies of the members.
    int CopyFrom(const CGeoEntity* src) override;
    // Deletes every member.
    void Clear() override;
    // An empty polyline (a loaded one keeps what was stored).
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CGeoEntArray members;
    // Not used by the kernel.
    void* reservedPointer = nullptr;
    int keepStoredApproximation = 0;
};
