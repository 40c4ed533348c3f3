#pragma once
// Independent checks of closed meshes for the solid tests: every edge shared
// by exactly two faces running it in opposite directions, and the enclosed
// volume by the divergence theorem, surface areas, and the distance of a
// point from a mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "geometry/GeoEntity.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"

inline const CGeoPolyMesh* MeshOf(const CGeoEntity& e) {
    return dynamic_cast<const CGeoPolyMesh*>(e.GetApproximation());
}

// 1 when each directed edge appears once and its reverse once: a closed,
// consistently oriented surface.
inline testing::AssertionResult IsClosedSurface(const CGeoPolyMesh& m) {
    std::map<std::pair<int, int>, int> directed;
    for (int f = 0; f < m.faces.GetSize(); ++f) {
        const CGeoIndexFace* face = m.faces.GetAt(f);
        for (int k = 0; k < face->count; ++k)
            ++directed[{face->index[k], face->index[(k + 1) % face->count]}];
    }
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " is not shared once each way";
    }
    return testing::AssertionSuccess();
}

// Signed volume: the sum of the tetrahedra from the origin over each face's
// fan; positive when the faces face outwards.
inline double MeshVolume(const CGeoPolyMesh& m) {
    double v = 0.0;
    for (int f = 0; f < m.faces.GetSize(); ++f) {
        const CGeoIndexFace* face = m.faces.GetAt(f);
        const CVector& a = m.vertices[face->index[0]];
        for (int k = 1; k + 1 < face->count; ++k) {
            const CVector& b = m.vertices[face->index[k]];
            const CVector& c = m.vertices[face->index[k + 1]];
            v += a.Dot(b.Cross(c)) / 6.0;
        }
    }
    return v;
}

// Surface area: the sum of each face's fan triangles.
inline double MeshArea(const CGeoPolyMesh& m) {
    double area = 0.0;
    for (int f = 0; f < m.faces.GetSize(); ++f) {
        const CGeoIndexFace* face = m.faces.GetAt(f);
        const CVector& a = m.vertices[face->index[0]];
        for (int k = 1; k + 1 < face->count; ++k)
            area += 0.5 * (m.vertices[face->index[k]] - a).Cross(m.vertices[face->index[k + 1]] - a).Length();
    }
    return area;
}

// Area of the regular n-gon of radius r with the system's full turn.
inline double PolygonArea(double r, int n) {
    return n / 2.0 * r * r * std::sin(GEO_TWO_PI / n);
}

// Distance from p to the triangle (a, b, c), by the closest-point regions.
inline double TriangleDistance(const CVector& p, const CVector& a, const CVector& b, const CVector& c) {
    const CVector ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return ap.Length();
    const CVector bp = p - b;
    const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return bp.Length();
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return (p - (a + ab * (d1 / (d1 - d3)))).Length();
    const CVector cp = p - c;
    const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return cp.Length();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return (p - (a + ac * (d2 / (d2 - d6)))).Length();
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).Length();
    const double denom = 1.0 / (va + vb + vc);
    return (p - (a + ab * (vb * denom) + ac * (vc * denom))).Length();
}

// Distance from p to the mesh, each quadrilateral taken as the worse of its
// two splits into triangles (whoever cuts the mesh may choose either).
inline double MeshDistance(const CGeoPolyMesh& m, const CVector& p) {
    double splitA = 1e300, splitB = 1e300;
    for (int f = 0; f < m.faces.GetSize(); ++f) {
        const CGeoIndexFace* face = m.faces.GetAt(f);
        const CVector& a = m.vertices[face->index[0]];
        const CVector& b = m.vertices[face->index[1]];
        const CVector& c = m.vertices[face->index[2]];
        if (face->count == 3) {
            const double d = TriangleDistance(p, a, b, c);
            splitA = std::min(splitA, d);
            splitB = std::min(splitB, d);
            continue;
        }
        const CVector& d = m.vertices[face->index[3]];
        splitA = std::min(splitA, std::min(TriangleDistance(p, a, b, c), TriangleDistance(p, a, c, d)));
        splitB = std::min(splitB, std::min(TriangleDistance(p, a, b, d), TriangleDistance(p, b, c, d)));
    }
    return std::max(splitA, splitB);
}
