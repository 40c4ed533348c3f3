/*
 * Stores, copies, evaluates and meshes a surface given by a weighted control net and two knot
 * vectors. Loading and copying fill the same degrees, nets, knots and rectangle that EvalSurface
 * reads, so these have to agree with each other. UStep and VStep sample EvalSurface to choose the
 * grid spacing. Tessellate then bounds those steps, claims the faces from the budget, walks the
 * rectangle row by row and builds the mesh before it hands over to the base class.
 */
#include "geometry/GeoNurbsSurf.h"

#include <cstdint>

#include "geometry/FaceBudget.h"
#include "geometry/BSplineBasis.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

CGeoNurbsSurf::~CGeoNurbsSurf() = default;

void CGeoNurbsSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_NURBSSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    degreeU = 3;
    degreeV = 3;
    uMin = 0.0;
    uMax = 1.0;
    vMin = 0.0;
    vMax = 1.0;
}

int CGeoNurbsSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(degreeU) << static_cast<int32_t>(degreeV);
        WriteMatrix(ar, controlPoints);
        WriteMatrix(ar, weights);
        WriteDoubleArray(ar, knotsU);
        WriteDoubleArray(ar, knotsV);
        ar << uMin << uMax << vMin << vMax;
        return 1;
    }
    int32_t du = 0, dv = 0;
    ar >> du >> dv;
    if (du < 0 || dv < 0)
        ar.ThrowBadFormat();
    // Read into locals, so that a block refused by the checks below leaves this surface's own
    // degrees, nets and knots as they were.
    TMatrix<CVector> net;
    TMatrix<double> w;
    TArray<double, double> ku, kv;
    if (!ReadMatrix(ar, net) || !ReadMatrix(ar, w))
        return 0;
    ReadDoubleArray(ar, ku);
    ReadDoubleArray(ar, kv);
    if (w.rows != net.rows || w.cols != net.cols)
        ar.ThrowBadFormat();
    if (net.rows > 0 && net.cols > 0) {
        if (du < 1 || dv < 1)
            ar.ThrowBadFormat();
        // Summed in 64 bits, since a stored degree near the int32 limit would overflow. With 4
        // rows and degree 3 there must be 4 + 3 + 1 = 8 knots in u.
        if (static_cast<int64_t>(ku.GetSize()) != static_cast<int64_t>(net.rows) + du + 1 ||
            static_cast<int64_t>(kv.GetSize()) != static_cast<int64_t>(net.cols) + dv + 1)
            ar.ThrowBadFormat();
    }
    degreeU = du;
    degreeV = dv;
    // Only the element lists are swapped, so rows and cols must be set along with them:
    // EvalSurface refuses a net whose element count is not rows * cols.
    controlPoints.elements.Swap(net.elements);
    controlPoints.rows = net.rows;
    controlPoints.cols = net.cols;
    weights.elements.Swap(w.elements);
    weights.rows = w.rows;
    weights.cols = w.cols;
    knotsU.Swap(ku);
    knotsV.Swap(kv);
    ar >> uMin >> uMax >> vMin >> vMax;
    return 1;
}

// The copy takes the nets with it, or it would tessellate as nothing.
int CGeoNurbsSurf::CopyFrom(const CGeoEntity* src) {
    // The base version has to be named here: this class's own Copy forwards to CopyFrom and would
    // recurse without end.
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* s = dynamic_cast<const CGeoNurbsSurf*>(src);
    if (s != nullptr && s != this) {
        degreeU = s->degreeU;
        degreeV = s->degreeV;
        uMin = s->uMin;
        uMax = s->uMax;
        vMin = s->vMin;
        vMax = s->vMax;
        if (!controlPoints.Copy(s->controlPoints) || !weights.Copy(s->weights) || !knotsU.Copy(s->knotsU) ||
            !knotsV.Copy(s->knotsV))
            return 0;
    }
    return 1;
}

CVector CGeoNurbsSurf::EvalSurface(double u, double v) const {
    const int rows = controlPoints.rows, cols = controlPoints.cols;
    if (degreeU < 1 || degreeV < 1 || rows < 2 || cols < 2 || weights.rows != rows || weights.cols != cols ||
        knotsU.GetSize() < 1 || controlPoints.elements.GetSize() != rows * cols ||
        weights.elements.GetSize() != rows * cols)
        return CVector();
    if (u < uMin)
        u = uMin;
    if (u > uMax)
        u = uMax;
    if (v < vMin)
        v = vMin;
    if (v > vMax)
        v = vMax;
    TArray<double, double> nu, nv;
    if (!EvalBasisFunctions(knotsU, degreeU + 1, rows, u, nu) ||
        !EvalBasisFunctions(knotsV, degreeV + 1, cols, v, nv) || nu.GetSize() < rows || nv.GetSize() < cols)
        return CVector();
    // w sums the weights times both basis values, s the points times the same factors. Two points
    // with a basis product of 0.5 and weights 1 and 3 add 0.5 and 1.5: w is 2, and the second
    // point counts for 75 %.
    double w = 0.0;
    CVector s;
    for (int i = 0; i < rows; ++i) {
        if (nu[i] == 0.0)
            continue;  // adds exact zeros only
        for (int j = 0; j < cols; ++j) {
            const double wn = weights.GetAt(i, j) * nu[i] * nv[j];
            w += wn;
            s += controlPoints.GetAt(i, j) * wn;
        }
    }
    if (IsZeroTol(w))
        return s;
    CVector p(s.x / w, s.y / w, s.z / w);
    return TransformPoint(p, p);
}

double CGeoNurbsSurf::UStep() const {
    return SurfaceParamStep(resolution, uMin, uMax, vMin, vMax,
                            [this](double u, double v) { return EvalSurface(u, v); });
}

double CGeoNurbsSurf::VStep() const {
    // The direction being stepped leads in both the ranges and the callback, so the lambda takes v
    // first and puts the pair back in order.
    return SurfaceParamStep(resolution, vMin, vMax, uMin, uMax,
                            [this](double v, double u) { return EvalSurface(u, v); });
}

int CGeoNurbsSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(uMax, uMin) || !IsGreaterTol(vMax, vMin))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    double du = UStep(), dv = VStep();
    // The turning of the iso-lines misses a surface that bends without
    // turning them (a twisted patch): the facets' distance bounds the steps.
    BoundSurfaceSteps(resolution, uMin, uMax, vMin, vMax, du, dv,
                      [this](double u, double v) { return EvalSurface(u, v); });
    // Claimed before the grid is walked, so a refused surface costs no row storage. A 1 x 1
    // rectangle with steps 0.1 and 0.25 asks for 10 by 4 cells.
    if (!CFaceBudget::Take(GridFaces((uMax - uMin) / du, (vMax - vMin) / dv)))
        return 0;
    TPArray<TVArray> rows;
    const int built = WalkParameters(vMin, vMax, dv, [&](double v) {
        TVArray* row = rows.AddNew();
        if (row == nullptr)
            return 0;
        return WalkParameters(uMin, uMax, du, [&](double u) {
            // Both modes walk the same grid, since the steps do not depend on mode; only the point
            // stored for each (u, v) differs.
            return row->Add(mode == 1 ? EvalSurface(u, v) : CVector(u, v, 0.0));
        });
    });
    if (!built || !BuildRowsMesh(rows))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
