#pragma once
// Small helpers of the cutter tests: a set-up cutter, a limited section
// plane, facets and the pieces of a section.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "toolpath/ToolShape.h"

namespace tooltest {

// A cutter of the type with the given dimensions, Setup already run; the
// Setup result goes to *setupResult when asked for.
inline std::unique_ptr<CToolShape> MakeCutter(int type, double diameter, double allowance,
                                              double runout = 0.0, double tipRadius = 1.0,
                                              int* setupResult = nullptr) {
    std::unique_ptr<CToolShape> tool = CreateToolShape(type);
    if (!tool)
        return nullptr;
    tool->toolBlock.toolType = type;
    tool->toolBlock.diameter = diameter;
    tool->toolBlock.tipRadius = tipRadius;
    tool->allowance = allowance;
    tool->runoutOffset = runout;
    const int r = tool->Setup();
    if (setupResult)
        *setupResult = r;
    return tool;
}

// An axis plane {axis = value} limited to a generous box around the origin,
// as an envelope's plane is limited to its pattern segment.
inline std::unique_ptr<CGeoPlane> Plane(int kind, double value, double extent = 1000.0) {
    auto p = std::make_unique<CGeoPlane>();
    p->kind = kind;
    p->SetAxisValue(value);
    p->limits.min = CVector(-extent, -extent, -extent);
    p->limits.max = CVector(extent, extent, extent);
    p->limits.valid = 1;
    return p;
}

// A facet of up to four points with its box current.
inline std::unique_ptr<CGeoFacet> Facet(const std::vector<CVector>& points) {
    auto f = std::make_unique<CGeoFacet>();
    int i = 0;
    for (const CVector& p : points)
        f->vertex[i++] = p;
    f->count = i;
    f->UpdateBox();
    return f;
}

struct Piece {
    CVector start;
    CVector end;
};

inline std::vector<Piece> Pieces(const CGeoPolySeg& seg) {
    std::vector<Piece> out;
    for (int i = 0; i < seg.GetCount(); ++i)
        out.push_back({seg.GetLine(i)->start, seg.GetLine(i)->end});
    return out;
}

inline void ExpectNear(const CVector& expected, const CVector& actual, double tol = 1e-9) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// 1 when the piece runs from a to b in either direction (within tol).
inline bool SamePiece(const Piece& p, const CVector& a, const CVector& b, double tol = 1e-9) {
    auto near = [tol](const CVector& u, const CVector& v) { return (u - v).Length() <= tol; };
    return (near(p.start, a) && near(p.end, b)) || (near(p.start, b) && near(p.end, a));
}

}  // namespace tooltest
