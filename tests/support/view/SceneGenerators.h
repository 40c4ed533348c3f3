#pragma once
// Generated scenes for the view's tests and benchmarks: meshes of known
// shape (grid, cube, UV sphere, 256-facet polyhedra) and a large triangle
// model made the real way, as a binary STL file imported and tessellated
// by the model import.

#include <memory>
#include <string>

#include "geometry/Vector.h"

class CGeoPolyMesh;
class CGeometry;

// A flat grid of nx x ny square cells of the given size in the plane z = 0
// from the origin, each cell one quad (or two triangles), counter-clockwise
// seen from +Z. Vertices row by row, (nx + 1) per row.
std::unique_ptr<CGeoPolyMesh> MakeGridMesh(int nx, int ny, double cell, bool triangles);

// An axis-aligned cube of the given edge about centre: 8 vertices, 6 quads
// facing outwards.
std::unique_ptr<CGeoPolyMesh> MakeCubeMesh(const CVector& centre, double edge);

// A UV sphere: segments around Z, stacks from pole to pole; triangles at the
// poles, quads (or two triangles each) between, facing outwards.
std::unique_ptr<CGeoPolyMesh> MakeUvSphereMesh(const CVector& centre, double radius, int segments, int stacks,
                                               bool triangles);

// A closed polyhedron of 256 triangles (a UV sphere of 16 segments and 9
// stacks).
std::unique_ptr<CGeoPolyMesh> MakePolyhedron256(const CVector& centre, double radius);

// Writes a binary STL of `triangles` triangles (a folded height field, two
// triangles per cell of a square-ish grid) into folder, imports it into
// geometry and tessellates it. 1 on success.
int LoadTriangleFixture(int triangles, const std::string& folder, CGeometry& geometry);
