#include "view/GLViewShapes.h"

#include <cmath>
#include <cstring>

#include "geometry/Tolerance.h"
#include "view/3DTransform.h"  // GLVIEW_DEG_TO_RAD

namespace {

tagTVECTOR<float> Minus(const tagTVECTOR<float>& a, const tagTVECTOR<float>& b) {
    return tagTVECTOR<float>(a.x - b.x, a.y - b.y, a.z - b.z);
}

// p turned by m about c.
tagTVECTOR<float> TurnAbout(const tagTMATRIX& m, const tagTVECTOR<float>& c, const tagTVECTOR<float>& p) {
    tagTVECTOR<float> r;
    m.TransformPoint(r, Minus(p, c));
    r += c;
    return r;
}

// The rotation about axis (normalised, left as it is when of no length) by
// the angle between a and b.
tagTMATRIX RotationBetween(tagTVECTOR<float> axis, const tagTVECTOR<float>& a, const tagTVECTOR<float>& b) {
    axis.Normalize();
    tagTMATRIX m;
    m.SetRotationAxis(axis, a.AngleTo(b) * GLVIEW_DEG_TO_RAD);
    return m;
}

}  // namespace

std::vector<tagGLVIEW_SEGMENT> ReadSegments(const tagGLVIEW_SEGMENTS* block) {
    std::vector<tagGLVIEW_SEGMENT> out;
    if (!block || block->size < 4)
        return out;
    const int n = (block->size - 4) / static_cast<int>(sizeof(tagGLVIEW_SEGMENT));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(block) + sizeof(int);
    out.resize(n);
    for (int i = 0; i < n; ++i)
        std::memcpy(&out[i], bytes + i * sizeof(tagGLVIEW_SEGMENT), sizeof(tagGLVIEW_SEGMENT));
    return out;
}

tagTMATRIX RotationFromZ(const tagTVECTOR<float>& dirIn, bool zeroAxisIsIdentity) {
    tagTVECTOR<float> dir = dirIn;
    dir.Normalize();
    tagTVECTOR<float> axis(-dir.y, dir.x, 0.0f);
    axis.Normalize();
    if (zeroAxisIsIdentity && IsZeroTol(axis.Length()))
        return tagTMATRIX();
    return RotationBetween(axis, tagTVECTOR<float>(0, 0, 1), dir);
}

int BuildArcPoints(const tagGLVIEW_ARC& arc, std::vector<tagTVECTOR<float>>& points) {
    points.clear();
    const float sweep = std::fabs(arc.sweep) * GLVIEW_DEG_TO_RAD;
    const float step = std::fabs(arc.step) * GLVIEW_DEG_TO_RAD;
    // A step of zero (or one lost below the sweep's precision) would never
    // reach the end of the sweep.
    if (!std::isfinite(sweep) || !std::isfinite(step) || !(step > 0.0f) ||
        sweep / step > static_cast<float>(GLVIEW_MAX_SHAPE_POINTS))
        return 0;
    const tagTVECTOR<float>& c = arc.center;
    const float r = Minus(c, arc.start).Length();
    for (float theta = 0.0f; !(theta > sweep); theta += step)
        points.emplace_back(c.x + r * std::cos(theta), c.y + r * std::sin(theta), c.z);
    if (std::fmod(sweep, step) != 0.0f)
        points.emplace_back(c.x + r * std::cos(sweep), c.y + r * std::sin(sweep), c.z);

    // The plane's +Z onto the normal (along -Z a half turn in the plane).
    const tagTMATRIX toNormal = RotationFromZ(arc.normal, false);
    for (auto& p : points)
        p = TurnAbout(toNormal, c, p);
    // Then the first point onto the start point, about their common normal.
    const tagTVECTOR<float> u = Minus(points[0], c), v = Minus(arc.start, c);
    tagTVECTOR<float> axis;
    u.CrossTo(v, axis);
    const tagTMATRIX toStart = RotationBetween(axis, u, v);
    for (auto& p : points)
        p = TurnAbout(toStart, c, p);
    return 1;
}

tagTVECTOR<float> MakeArrowWing(const tagTVECTOR<float>& p, const tagTVECTOR<float>& q,
                                const tagTVECTOR<float>& axis, float angle, float length) {
    if (p.Equals(q))
        return q;
    tagTMATRIX m;
    m.SetRotationAxis(axis, angle * GLVIEW_DEG_TO_RAD);
    tagTVECTOR<float> d;
    m.TransformPoint(d, Minus(q, p));
    d.Normalize();
    return tagTVECTOR<float>(p.x + d.x * length, p.y + d.y * length, p.z + d.z * length);
}
