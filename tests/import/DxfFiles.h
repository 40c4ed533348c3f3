#pragma once
// Writers of small hand-made drawing-exchange files for the reader tests:
// groups of a code and a value, written from the file layout, independent
// of the reader.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Vector.h"

using DxfGroups = std::vector<std::pair<int, std::string>>;

inline std::string DxfText(const DxfGroups& groups) {
    std::string out;
    for (const auto& g : groups)
        out += std::to_string(g.first) + "\n" + g.second + "\n";
    return out;
}

inline DxfGroups DxfJoin(std::initializer_list<DxfGroups> parts) {
    DxfGroups out;
    for (const DxfGroups& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline DxfGroups DxfSection(const char* name, const DxfGroups& content) {
    return DxfJoin({{{0, "SECTION"}, {2, name}}, content, {{0, "ENDSEC"}}});
}

// A drawing of one ENTITIES section (after a BLOCKS section when there are
// blocks).
inline std::string DxfDrawing(const DxfGroups& entities, const DxfGroups& blocks = {}) {
    DxfGroups all;
    if (!blocks.empty())
        all = DxfSection("BLOCKS", blocks);
    all = DxfJoin({all, DxfSection("ENTITIES", entities), {{0, "EOF"}}});
    return DxfText(all);
}

inline std::string DxfNum(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// A 3DFACE or SOLID with the corners given (groups 10.. 13, 20.. 23, 30.. 33).
inline DxfGroups DxfFace(const char* name, const std::vector<CVector>& corners, const char* layer = "0") {
    DxfGroups g = {{0, name}, {8, layer}};
    for (size_t k = 0; k < corners.size(); ++k) {
        const int code = static_cast<int>(10 + k);
        g.insert(g.end(), {{code, DxfNum(corners[k].x)},
                           {code + 10, DxfNum(corners[k].y)},
                           {code + 20, DxfNum(corners[k].z)}});
    }
    return g;
}

inline DxfGroups DxfVertex(const CVector& p, int flags = -1) {
    DxfGroups g = {{0, "VERTEX"}, {8, "0"}, {10, DxfNum(p.x)}, {20, DxfNum(p.y)}, {30, DxfNum(p.z)}};
    if (flags >= 0)
        g.push_back({70, std::to_string(flags)});
    return g;
}

// A polyface face record of 1-based vertex numbers.
inline DxfGroups DxfFaceRecord(const std::vector<int>& indices) {
    DxfGroups g = {{0, "VERTEX"}, {8, "0"}, {70, "128"}};
    for (size_t k = 0; k < indices.size(); ++k)
        g.push_back({static_cast<int>(71 + k), std::to_string(indices[k])});
    return g;
}

// A polyface mesh of the points and faces given.
inline DxfGroups DxfPolyface(const std::vector<CVector>& points, const std::vector<std::vector<int>>& faces) {
    DxfGroups g = {{0, "POLYLINE"},
                   {8, "0"},
                   {66, "1"},
                   {70, "64"},
                   {71, std::to_string(points.size())},
                   {72, std::to_string(faces.size())}};
    for (const CVector& p : points)
        g = DxfJoin({g, DxfVertex(p, 192)});
    for (const auto& f : faces)
        g = DxfJoin({g, DxfFaceRecord(f)});
    g.insert(g.end(), {{0, "SEQEND"}, {8, "0"}});
    return g;
}

// A polygon mesh of M x N vertices given M-row by M-row.
inline DxfGroups DxfPolygonMesh(int flags, int m, int n, const std::vector<CVector>& vertices) {
    DxfGroups g = {
        {0, "POLYLINE"},        {8, "0"}, {66, "1"}, {70, std::to_string(flags)}, {71, std::to_string(m)},
        {72, std::to_string(n)}};
    for (const CVector& p : vertices)
        g = DxfJoin({g, DxfVertex(p, 64)});
    g.insert(g.end(), {{0, "SEQEND"}, {8, "0"}});
    return g;
}

inline DxfGroups DxfBlock(const char* name, const DxfGroups& records, const CVector& base = CVector()) {
    return DxfJoin({{{0, "BLOCK"},
                     {8, "0"},
                     {2, name},
                     {70, "0"},
                     {10, DxfNum(base.x)},
                     {20, DxfNum(base.y)},
                     {30, DxfNum(base.z)},
                     {3, name}},
                    records,
                    {{0, "ENDBLK"}, {8, "0"}}});
}

// An INSERT of the block at the point; further groups (scale 41-43,
// rotation 50, columns and rows 70/71, spacing 44/45) as given.
inline DxfGroups DxfInsert(const char* block, const CVector& at, const DxfGroups& more = {}) {
    return DxfJoin(
        {{{0, "INSERT"}, {8, "0"}, {2, block}, {10, DxfNum(at.x)}, {20, DxfNum(at.y)}, {30, DxfNum(at.z)}},
         more});
}

// Points far out on every axis, 1000 mm and more from the origin.
inline std::vector<CVector> DxfFarPoints(int count) {
    std::vector<CVector> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(1000.0 + i, -1000.0 - i, 5000.0 + i);
    return out;
}

// A block of one polyface of `points` points (at least three): with a
// face, the first three make a triangle of a unit of extent on every axis
// and the rest lie far out, used by no face; without, no point is used.
inline DxfGroups DxfFarPointsBlock(const char* name, int points, bool withFace) {
    std::vector<CVector> p = DxfFarPoints(points);
    p[0] = CVector(0, 0, 0);
    p[1] = CVector(1, 0, 0.5);
    p[2] = CVector(0, 1, 1);
    return DxfBlock(name, DxfPolyface(p, withFace ? std::vector<std::vector<int>>{{1, 2, 3}}
                                                  : std::vector<std::vector<int>>{}));
}

// The four 3DFACEs of the unit tetrahedron.
inline DxfGroups DxfTetrahedron() {
    const CVector o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    return DxfJoin({DxfFace("3DFACE", {o, y, x}), DxfFace("3DFACE", {o, x, z}), DxfFace("3DFACE", {o, z, y}),
                    DxfFace("3DFACE", {x, y, z})});
}
