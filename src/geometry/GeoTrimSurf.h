#pragma once
// CGeoTrimSurf: a parametric surface cut down to the region inside a closed
// outer boundary and outside any number of holes, all curves in the base's
// parameter plane. Its tessellation walks the base's parameter mesh cell by
// cell: cells wholly inside become quads, cells the boundaries cross are
// traced into closed loops, split into triangles and quads and mapped back
// onto the surface.
//
// While trimming, parameter coordinates are multiplied by kTrimScale so that
// the kernel's absolute tolerance (1e-5) is fine enough for parameter ranges
// of order 1; they are scaled back just before a surface point is evaluated.
//
// Stored block: the base block; int32 has-base, [type code, block];
// int32 has-outer, [type code, block]; the hole list (int32 count, per hole
// type code and block).

#include <memory>

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CPointIndex;

class CGeoPolyline;
class CGeoPolyPolyline;
class CGeoPolyMesh;
class CGeoTrimCurve;
class CGeoTrimSide;

// One end of a clipped boundary piece that lies on a side of the cell.
class CGeoTrimEdge {
public:
    CGeoTrimEdge() { CGeoTrimEdge::Init(); }
    virtual ~CGeoTrimEdge() = default;
    virtual void Init();

    CVector point;
    CGeoTrimCurve* curve = nullptr;
    CGeoTrimSide* side = nullptr;
};

// One clipped boundary piece (not owned) with its two ends.
class CGeoTrimCurve {
public:
    CGeoTrimCurve() { CGeoTrimCurve::Init(); }
    virtual ~CGeoTrimCurve() = default;
    virtual void Init();

    CGeoPolyline* piece = nullptr;
    CGeoTrimEdge* startEdge = nullptr;
    CGeoTrimEdge* endEdge = nullptr;
    int visited = 0;
};

// One side of the cell rectangle, from corner k to corner k + 1, with the
// piece ends lying on it sorted by their distance from its start.
class CGeoTrimSide {
public:
    CGeoTrimSide() { CGeoTrimSide::Init(); }
    virtual ~CGeoTrimSide() = default;
    virtual void Init();

    int CollectEdges(const TPArray<CGeoTrimCurve>& curves);
    int AddEdge(CGeoTrimCurve* curve, int index);
    // The position of edge in edges; -1 when absent.
    int FindEdge(const CGeoTrimEdge* edge) const;

    TPArray<CGeoTrimEdge> edges;
    CVector start;
    CVector end;
};

class CGeoTrimSideArray : public TPArray<CGeoTrimSide> {};

class CGeoTrimSurf : public CGeoEntity {
public:
    CGeoTrimSurf() { CGeoTrimSurf::Init(); }
    ~CGeoTrimSurf() override;

    // 0 without a base; 1 when the base or any boundary is free-form.
    int IsFreeForm() const override;
    // Type 37, surface and parametric; base and outer dropped, holes kept.
    void Init() override;
    // Loading fails (0) when a stored base or outer boundary has a type
    // that cannot be made.
    int Serialize(CArchive& ar) override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // The steps of the trimming, public for tests.
    int BuildTrimmedMesh();
    int MakeParamBoundaries(std::unique_ptr<CGeoPolyline>& outerLoop,
                            std::unique_ptr<CGeoPolyPolyline>& holeLoops) const;
    static int SplitValues(const CGeoPolyline& cell, TArray<double, double>& us, TArray<double, double>& vs,
                           const CGeoPolyline* outerLoop, const CGeoPolyPolyline* holeLoops);
    static int BoxInside(const TBox<double>& a, const TBox<double>& b);
    static int InsertSplitValue(TArray<double, double>& list, double x);
    static int MakeRect(double uLow, double uHigh, double vLow, double vHigh, CGeoPolyline& out);
    int ProcessCell(const CGeoPolyline& rect, CGeoPolyPolyline& loops, const CGeoPolyline* outerLoop,
                    const CGeoPolyPolyline* holeLoops);
    static int ClipLoops(const CGeoPolyline& rect, CGeoPolyPolyline& pieces, const CGeoPolyline* outerLoop,
                         const CGeoPolyPolyline* holeLoops);
    static int CellInside(const CGeoPolyline& rect, const CGeoPolyline* outerLoop,
                          const CGeoPolyPolyline* holeLoops);
    int AddCellQuad(const CGeoPolyline& rect);
    static int BuildSides(const CGeoPolyline& rect, const CGeoPolyPolyline& pieces, CGeoTrimSideArray& sides,
                          TPArray<CGeoTrimCurve>& curves);
    static int TraceLoops(TPArray<CGeoTrimCurve>& curves, CGeoTrimSideArray& sides, CGeoPolyPolyline& out);
    static int TraceLoop(CGeoTrimCurve* curve, CGeoTrimSideArray& sides, CGeoPolyPolyline& out);
    int AddLoopFaces(const CGeoPolyPolyline& loops);

    std::unique_ptr<CGeoEntity> base;
    std::unique_ptr<CGeoEntity> outer;
    CGeoEntArray inner;

private:
    // The mesh vertex for a scaled parameter point, reused when one equal
    // within the tolerance exists; -1 when it cannot be added.
    int MapVertex(CGeoPolyMesh& target, const CVector& scaled);

    // The look-up of the mesh's vertices while BuildTrimmedMesh runs (a
    // search of the whole list per vertex would grow with the square of a
    // fine mesh); null otherwise.
    CPointIndex* m_vertexIndex = nullptr;
};

// Parameter coordinates are multiplied by this while trimming.
constexpr double GEO_TRIM_SCALE = 1000.0;
