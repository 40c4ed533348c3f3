#pragma once
// CGeoMesh: a grid of points (rows x cols) that tessellates into the
// quadrilaterals between neighbouring grid points. Only the entity base
// block is stored; the grid lives in memory.

#include "geometry/GeoEntity.h"
#include "geometry/TMatrix.h"
#include "geometry/Vector.h"

class CGeoMesh : public CGeoEntity {
public:
    CGeoMesh();
    ~CGeoMesh() override;

    // Type 18 and a 10 x 10 grid of zero points (rows and cols stay as they
    // were when the grid cannot be sized).
    void Init() override;
    // Base copy plus the grid.
    int Copy(const CGeoEntity* src) override;
    int CopyFrom(const CGeoEntity* src) override;
    // Grid sized 0, rows 0, cols 0.
    void Clear() override;
    // An empty grid makes nothing (1); a grid of one row or column cannot
    // make faces (0).
    int Tessellate(const CGeoEntity* surface, int mode) override;

    TMatrix<CVector> grid;
};
