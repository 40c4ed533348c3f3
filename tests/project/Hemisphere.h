#pragma once
// The hemisphere the finishing runs and the wizard's end-to-end runs import,
// and the ASCII STL text of a facet list.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/Vector.h"

// A closed hemisphere of radius r on the plane z = 0 around (0, 0): vertices
// on the sphere every stepDegrees of latitude and longitude, a flat bottom.
inline std::vector<std::vector<CVector>> HemisphereFacets(double r, double stepDegrees) {
    const int rings = static_cast<int>(std::lround(90.0 / stepDegrees));
    const int around = static_cast<int>(std::lround(360.0 / stepDegrees));
    auto at = [&](int ring, int i) {
        const double lat = ring * stepDegrees * M_PI / 180.0;
        const double lon = (i % around) * stepDegrees * M_PI / 180.0;
        return CVector(r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon),
                       r * std::sin(lat));
    };
    const CVector pole(0, 0, r);
    const CVector centre(0, 0, 0);
    std::vector<std::vector<CVector>> facets;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < around; ++i) {
            if (j + 1 < rings) {
                facets.push_back({at(j, i), at(j, i + 1), at(j + 1, i + 1)});
                facets.push_back({at(j, i), at(j + 1, i + 1), at(j + 1, i)});
            } else {
                facets.push_back({at(j, i), at(j, i + 1), pole});
            }
        }
    for (int i = 0; i < around; ++i)
        facets.push_back({centre, at(0, i + 1), at(0, i)});
    return facets;
}

// The facets as an ASCII STL (normals left to the reader).
inline std::string StlText(const std::vector<std::vector<CVector>>& facets) {
    std::ostringstream out;
    out.precision(17);
    out << "solid part\n";
    for (const auto& f : facets) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (const CVector& v : f)
            out << "   vertex " << v.x << ' ' << v.y << ' ' << v.z << '\n';
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid part\n";
    return out.str();
}
