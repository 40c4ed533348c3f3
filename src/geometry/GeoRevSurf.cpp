#include "geometry/GeoRevSurf.h"

#include <cmath>
#include <new>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoSampling.h"
#include "geometry/PointIndex.h"
#include "platform/Archive.h"

namespace {

// A full turn of a surface has at least four segments, so that even a
// profile close to the axis gives a closed body rather than a flat strip.
constexpr double kMinTurnSegments = 4.0;
constexpr double kFallbackAngleStep = 0.5235987755833333;

// The angle turned from start to end: the end raised by whole turns until
// it passes the start (equal angles make a full turn), and no more than one
// turn, since turning further lays the same faces over each other. Worked
// out on the difference, never by adding turns to the angles: from about
// 1e16 on a double holds no step finer than a radian or two, and such an
// angle plus a turn leaves three flat faces of a cylinder. 0 for angles
// that are not finite.
int TurnSpan(double start, double end, double& span) {
    if (!std::isfinite(start) || !std::isfinite(end))
        return 0;
    span = end - start;
    if (!std::isfinite(span) || span > GEO_TWO_PI)
        span = GEO_TWO_PI;
    else if (span <= 0.0)
        span = std::fmod(span, GEO_TWO_PI) + GEO_TWO_PI;
    return 1;
}

}  // namespace

CGeoRevSurf::~CGeoRevSurf() = default;

void CGeoRevSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_REVSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    axis.reset();
    profile.reset();
    startAngle = 0.0;
    endAngle = 0.0;
}

int CGeoRevSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (!SerializeMember(ar, axis) || !SerializeMember(ar, profile))
        return 0;
    if (ar.IsStoring())
        ar << startAngle << endAngle;
    else
        ar >> startAngle >> endAngle;
    return 1;
}

int CGeoRevSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* s = dynamic_cast<const CGeoRevSurf*>(src);
    if (s != nullptr && s != this) {
        startAngle = s->startAngle;
        endAngle = s->endAngle;
        return CopyMember(axis, s->axis.get()) && CopyMember(profile, s->profile.get()) ? 1 : 0;
    }
    return 1;
}

CVector CGeoRevSurf::EvalSurface(double t, double theta) const {
    const auto* line = dynamic_cast<const CGeoLine*>(axis.get());
    if (line == nullptr || !profile)
        return CVector();
    CVector s = line->end - line->start;
    const double len = s.Length();
    if (IsGreaterTol(len, 0.0))
        s = CVector(s.x / len, s.y / len, s.z / len);
    // Turn the axis into +Y, turn about Y, and turn back.
    const double alpha = -std::atan2(s.z, s.y);
    RotateAboutX(s, alpha);
    const double beta = std::atan2(s.x, s.y);
    CVector p = profile->EvalCurve(t) - line->start;
    RotateAboutX(p, alpha);
    RotateAboutZ(p, beta);
    RotateAboutY(p, theta);
    RotateAboutZ(p, -beta);
    RotateAboutX(p, -alpha);
    p += line->start;
    return TransformPoint(p, p);
}

double CGeoRevSurf::AngleStep() {
    const auto* line = dynamic_cast<const CGeoLine*>(axis.get());
    if (!IsGreaterTol(resolution, 0.0) || !profile || line == nullptr)
        return kFallbackAngleStep;
    profile->resolution = resolution;
    if (!profile->Tessellate(nullptr, 1))
        return kFallbackAngleStep;
    const auto* poly = dynamic_cast<const CGeoPolyline*>(profile->GetApproximation());
    if (poly == nullptr)
        return kFallbackAngleStep;
    double r = 0.0;
    for (int i = 0; i < poly->GetCount(); ++i) {
        const double d = line->DistanceToPoint(poly->points[i], 1);
        if (d > r)
            r = d;
    }
    return ArcAngleStep(resolution, r, kMinTurnSegments);
}

int CGeoRevSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    if (!(mode == 1 ? BuildModelMesh() : BuildParamMesh()))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoRevSurf::BuildModelMesh() {
    return BuildMesh(1);
}

int CGeoRevSurf::BuildParamMesh() {
    return BuildMesh(0);
}

int CGeoRevSurf::BuildMesh(int model) {
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr || dynamic_cast<const CGeoLine*>(axis.get()) == nullptr || !profile)
        return 0;
    double span = 0.0;
    if (!TurnSpan(startAngle, endAngle, span) || !IsGreaterTol(resolution, 0.0))
        return 0;
    // A turn is the same turn whole turns further on: the model's angles
    // start within one turn of zero, where steps of a fraction of a turn
    // stay exact. The parameter mesh keeps the file's angles, in which
    // trimming curves on the surface are given.
    const double a = model ? std::fmod(startAngle, GEO_TWO_PI) : startAngle;
    const double b = a + span;
    const double step = AngleStep();
    profile->resolution = resolution;
    if (!profile->Tessellate(nullptr, 0))
        return 0;
    const auto* poly = dynamic_cast<const CGeoPolyline*>(profile->GetApproximation());
    if (poly == nullptr)
        return 0;
    const int n = poly->GetCount();
    if (!CFaceBudget::Take(GridFaces(std::ceil((b - a) / step), n - 1)))
        return 0;
    try {
        TArray<int, int> prev, cur;
        if (!cur.SetSize(n))
            return 0;
        CPointIndex index(mesh->vertices);
        int ring = 0;
        return WalkParameters(a, b, step, [&](double theta) {
            if (ring > 0 && !prev.Copy(cur))
                return 0;
            for (int j = 0; j < n; ++j) {
                // The profile's parameter polyline holds t as x.
                const double t = poly->points[j].x;
                const int v = index.AddPoint(model ? EvalSurface(t, theta) : CVector(t, theta, 0.0));
                if (v < 0)
                    return 0;
                cur[j] = v;
            }
            if (ring > 0)
                for (int j = 0; j + 1 < n; ++j)
                    if (!mesh->faces.AddFace(CGeoIndexFace(4, prev[j], prev[j + 1], cur[j + 1], cur[j])))
                        return 0;
            ++ring;
            return 1;
        });
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}
