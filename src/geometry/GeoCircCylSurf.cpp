/*
 * Meshes a cylinder by revolving a half outline about the Z axis and then placing the vertices.
 * Tessellate works out the height for the kind, builds the outline at the origin, revolves it, and
 * moves each vertex by a shear, a rotation or a plain shift. The base class runs last, on the
 * final positions. EvalSurface is separate from this path and uses base, radius and height alone.
 */
#include "geometry/GeoCircCylSurf.h"

#include <cmath>
#include <utility>

#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/SurfaceSteps.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kDefaultSize = 10.0;

}  // namespace

void CGeoCircCylSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_CIRCCYLSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    kind = 1;
    base = CVector(0, 0, 0);
    top = CVector(0, 0, kDefaultSize);
    radius = kDefaultSize;
    height = kDefaultSize;
    bottomOpen = 0;
    topOpen = 0;
}

int CGeoCircCylSurf::CopyFrom(const CGeoEntity* src) {
    const auto* cyl = dynamic_cast<const CGeoCircCylSurf*>(src);
    if (cyl == nullptr || !CGeoEntity::Copy(src))
        return 0;
    kind = cyl->kind;
    base = cyl->base;
    top = cyl->top;
    radius = cyl->radius;
    height = cyl->height;
    bottomOpen = cyl->bottomOpen;
    topOpen = cyl->topOpen;
    return 1;
}

CVector CGeoCircCylSurf::EvalSurface(double u, double v) const {
    if (!IsGreaterTol(radius, 0.0) || IsLessTol(height, 0.0))
        return CVector();
    if (v < 0.0)
        v = 0.0;
    if (v > 1.0)
        v = 1.0;
    CVector p = base + CVector(radius * std::cos(u), radius * std::sin(u), v * height);
    return TransformPoint(p, p);
}

double CGeoCircCylSurf::AngleStep() const {
    return RevolveAngleStep(resolution, radius);
}

int CGeoCircCylSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(radius, 0.0))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    CVector p1 = base, p2 = top;
    // After the swap p1 is the lower point, so bottomOpen refers to the lower end whichever of
    // base and top that is.
    if ((kind == 2 || kind == 3) && IsGreaterTol(p1.z, p2.z))
        std::swap(p1, p2);
    const CVector d = p2 - p1;
    double h = height;
    if (kind == 3)
        h = std::fabs(d.z);
    else if (kind == 2)
        h = d.Length();
    const bool tall = IsGreaterTol(h, 0.0);

    // The outline in x (distance from the axis) and z. Radius 5 and height 20 with closed ends
    // give (0, 0), (5, 0), (5, 20), (0, 20). The points on the axis make the caps, so an open end
    // leaves its point out. At zero height the points that would coincide are skipped, and a
    // closed top leaves a single flat disc.
    TVArray profile;
    if (tall && bottomOpen == 0 && !profile.Add(CVector(0, 0, 0)))
        return 0;
    if (!profile.Add(CVector(radius, 0, 0)))
        return 0;
    if (tall && !profile.Add(CVector(radius, 0, h)))
        return 0;
    if (topOpen == 0 && !profile.Add(CVector(0, 0, h)))
        return 0;
    if (!BuildRevolveMesh(profile, CVector(0, 0, 0), AngleStep()))
        return 0;

    // The cast relies on PrepareApproximation having been asked for a polymesh above.
    TVArray& vertices = static_cast<CGeoPolyMesh*>(approximation.get())->vertices;
    const int n = vertices.GetSize();
    if (kind == 3) {
        for (int i = 0; i < n; ++i) {
            CVector& p = vertices[i];
            // The outline has points at z = 0 and z = h alone, so this picks the top ring and cap
            // centre. From (0, 0, 0) to (3, 0, 10), h is 10, not the slanted length, and the top
            // circle ends up centred on (3, 0, 10).
            if (IsEqualTol(p.z, h)) {
                p.x += d.x;
                p.y += d.y;
            }
            p += p1;
        }
    } else if (kind == 2) {
        // Local +Z turned onto d: about X by -beta (the tilt), then about Z
        // by -alpha (the azimuth, measured from +Y).
        const double alpha = std::atan2(d.x, d.y);
        const double rho = std::sqrt(d.x * d.x + d.y * d.y);
        const double beta = std::atan2(rho, d.z);
        const double ca = std::cos(alpha), sa = std::sin(alpha);
        const double cb = std::cos(beta), sb = std::sin(beta);
        // For d = (3, 4, 0), h is 5 and beta 90 degrees: the top centre (0, 0, 5) first becomes y1
        // = 5, z1 = 0, then x2 = 5 * 0.6 = 3 and y2 = 5 * 0.8 = 4, which is d. p is replaced after
        // all four values are computed, because they read its old coordinates.
        for (int i = 0; i < n; ++i) {
            CVector& p = vertices[i];
            const double y1 = p.y * cb + p.z * sb;
            const double z1 = -p.y * sb + p.z * cb;
            const double x2 = p.x * ca + y1 * sa;
            const double y2 = -p.x * sa + y1 * ca;
            p = CVector(x2, y2, z1) + p1;
        }
    } else {
        for (int i = 0; i < n; ++i)
            vertices[i] += p1;
    }
    return CGeoEntity::Tessellate(surface, mode);
}
