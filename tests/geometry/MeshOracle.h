#pragma once
// Independent checks of closed meshes for the solid tests: every edge shared
// by exactly two faces running it in opposite directions, and the enclosed
// volume by the divergence theorem, and surface areas.

#include <gtest/gtest.h>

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
