#include "geometry/GeoRuledSurf.h"

#include <new>
#include <utility>

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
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
        TArray<int, int> ia, ib;
        if (!ia.SetSize(n) || !ib.SetSize(n))
            return 0;
        CPointIndex index(mesh->vertices);
        for (int k = 0; k < n; ++k) {
            const CVector pa = mode == 1 ? a[k] : CVector(at[k], 0.0, 0.0);
            const CVector pb = mode == 1 ? b[k] : CVector(at[k], 1.0, 0.0);
            ia[k] = index.AddPoint(pa);
            ib[k] = index.AddPoint(pb);
            if (ia[k] < 0 || ib[k] < 0)
                return 0;
        }
        for (int k = 0; k + 1 < n; ++k)
            if (!mesh->faces.AddFace(CGeoIndexFace(4, ia[k], ia[k + 1], ib[k + 1], ib[k])))
                return 0;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}
