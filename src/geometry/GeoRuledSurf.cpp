#include "geometry/GeoRuledSurf.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoSampling.h"
#include "geometry/PointIndex.h"
#include "platform/Archive.h"

namespace {

// Relative arc length of each point: cumulative length / total length, or
// evenly spaced when the polyline has no length.
int ArcFractions(const TVArray& pts, TArray<double, double>& out) {
    const int n = pts.GetSize();
    if (!out.SetSize(n))
        return 0;
    if (n == 0)
        return 1;
    double total = 0.0;
    out[0] = 0.0;
    for (int i = 1; i < n; ++i) {
        total += (pts[i] - pts[i - 1]).Length();
        out[i] = total;
    }
    for (int i = 0; i < n; ++i) {
        if (IsZeroTol(total))
            out[i] = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        else
            out[i] /= total;
    }
    out[n - 1] = 1.0;
    return 1;
}

// pts resampled at the given relative arc lengths (ascending).
int Resample(const TVArray& pts, const TArray<double, double>& at, TVArray& out) {
    TArray<double, double> own;
    if (!ArcFractions(pts, own) || !out.SetSize(at.GetSize()))
        return 0;
    const int n = pts.GetSize();
    int k = 0;
    for (int i = 0; i < at.GetSize(); ++i) {
        const double f = at[i];
        while (k + 2 < n && own[k + 1] < f)
            ++k;
        if (n == 1) {
            out[i] = pts[0];
            continue;
        }
        const double span = own[k + 1] - own[k];
        double s = span > 0.0 ? (f - own[k]) / span : 0.0;
        if (s < 0.0)
            s = 0.0;
        if (s > 1.0)
            s = 1.0;
        out[i] = pts[k] + (pts[k + 1] - pts[k]) * s;
    }
    return 1;
}

}  // namespace

CGeoRuledSurf::~CGeoRuledSurf() = default;

void CGeoRuledSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_RULEDSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    curve1.reset();
    curve2.reset();
    reversed = 0;
    equalArcLength = 0;
    keepStoredApproximation = 0;
}

int CGeoRuledSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsLoading())
        keepStoredApproximation = GetApproximation() != nullptr ? 1 : 0;
    return 1;
}

int CGeoRuledSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* s = dynamic_cast<const CGeoRuledSurf*>(src);
    if (s != nullptr && s != this) {
        reversed = s->reversed;
        equalArcLength = s->equalArcLength;
        keepStoredApproximation = s->keepStoredApproximation;
        return CopyMember(curve1, s->curve1.get()) && CopyMember(curve2, s->curve2.get()) ? 1 : 0;
    }
    return 1;
}

int CGeoRuledSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (keepStoredApproximation && GetApproximation() != nullptr)
        return CGeoEntity::Tessellate(surface, mode);
    if (!curve1 || !curve2)
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    if (!curve1->Tessellate(nullptr, 1) || !curve2->Tessellate(nullptr, 1))
        return 0;
    if (!BuildMesh(mode))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoRuledSurf::BuildMesh(int mode) {
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    const auto* line1 = dynamic_cast<const CGeoPolyline*>(curve1->GetApproximation());
    const auto* line2 = dynamic_cast<const CGeoPolyline*>(curve2->GetApproximation());
    if (mesh == nullptr || line1 == nullptr || line2 == nullptr)
        return 0;
    try {
        TVArray a, b;
        if (!a.Copy(line1->points) || !b.Copy(line2->points))
            return 0;
        if (reversed == 1)
            for (int i = 0, j = b.GetSize() - 1; i < j; ++i, --j)
                std::swap(b[i], b[j]);
        if (a.GetSize() == 0 || b.GetSize() == 0)
            return 1;

        // The polyline with more points sets where both are sampled.
        TArray<double, double> at;
        if (a.GetSize() >= b.GetSize()) {
            if (!ArcFractions(a, at))
                return 0;
            if (b.GetSize() != a.GetSize()) {
                TVArray r;
                if (!Resample(b, at, r))
                    return 0;
                b.Swap(r);
            }
        } else {
            if (!ArcFractions(b, at))
                return 0;
            TVArray r;
            if (!Resample(a, at, r))
                return 0;
            a.Swap(r);
        }

        const int n = a.GetSize();
        // Between two samples of each curve the surface is a bilinear
        // strip; a strip between lines that are not parallel is twisted,
        // and its quadrilateral then leaves the surface at its middle. The
        // strip is cut into enough cells that the cells' facets keep within
        // the chord bound: the twist of a cell falls with its two sides'
        // product, so the rows across (one count for all strips, so that
        // neighbours share their points) and each strip's columns together
        // divide its twist down to the bound.
        // The cells' own planes lean a little from the strip's, so the
        // count aims a tenth below the bound.
        const double bound = SurfaceChordBound(resolution);
        std::vector<double> need(static_cast<size_t>(n > 0 ? n - 1 : 0), 0.0);
        double rows = 1.0;
        for (int k = 0; k + 1 < n; ++k) {
            const CFacetPlane plane(a[k], a[k + 1], b[k + 1], b[k]);
            if (bound > 0.0 && plane.CornerDistance() > bound)
                need[k] = plane.CornerDistance() * 1.1 / bound;
            if (need[k] > 1.0)
                rows = std::max(rows, std::ceil(std::sqrt(need[k])));
        }
        rows = std::min(rows, GEO_MAX_BOUND_SEGMENTS);
        const int m = static_cast<int>(rows);
        double columns = 0.0;
        for (int k = 0; k + 1 < n; ++k)
            columns += need[k] > 1.0 ? std::min(GEO_MAX_BOUND_SEGMENTS, std::ceil(need[k] / m)) : 1.0;
        if (!CFaceBudget::Take(GridFaces(columns, m)))
            return 0;
        CPointIndex index(mesh->vertices);
        std::vector<int> prev, next;
        // The points of the generator at relative arc length `at` between
        // the rail points (pa, pb), row j of m.
        auto addColumn = [&](const CVector& pa, const CVector& pb, double s, std::vector<int>& out) {
            out.assign(static_cast<size_t>(m) + 1, -1);
            for (int j = 0; j <= m; ++j) {
                const double t = static_cast<double>(j) / m;
                CVector p;
                if (mode == 1)
                    p = j == 0 ? pa : j == m ? pb : pa + (pb - pa) * t;
                else
                    p = CVector(s, t, 0.0);
                out[j] = index.AddPoint(p);
                if (out[j] < 0)
                    return false;
            }
            return true;
        };
        if (!addColumn(a[0], b[0], at[0], prev))
            return 0;
        for (int k = 0; k + 1 < n; ++k) {
            double cols = 1.0;
            if (need[k] > 1.0)
                cols = std::min(GEO_MAX_BOUND_SEGMENTS, std::ceil(need[k] / m));
            const int c = static_cast<int>(cols);
            for (int i = 1; i <= c; ++i) {
                const double f = static_cast<double>(i) / c;
                const bool last = i == c;
                const CVector pa = last ? a[k + 1] : a[k] + (a[k + 1] - a[k]) * f;
                const CVector pb = last ? b[k + 1] : b[k] + (b[k + 1] - b[k]) * f;
                const double s = last ? at[k + 1] : at[k] + (at[k + 1] - at[k]) * f;
                if (!addColumn(pa, pb, s, next))
                    return 0;
                for (int j = 0; j < m; ++j)
                    if (!mesh->faces.AddFace(CGeoIndexFace(4, prev[j], next[j], next[j + 1], prev[j + 1])))
                        return 0;
                prev.swap(next);
            }
        }
        // The curves placed their points through their own matrices; this
        // one places the surface.
        if (mode == 1 && GetMatrix() != nullptr && !mesh->Transform(GetMatrix()))
            return 0;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}
