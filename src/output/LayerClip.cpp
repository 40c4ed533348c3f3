// Clipping of tool paths against horizontal planes while they are written:
// the slab of one roughing layer, or the cutting box top for finishing.

#include <cmath>

#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "output/CutData.h"

namespace {

// A horizontal plane at height h, bounded by the cutting box.
class CHeightPlane {
public:
    CHeightPlane(double h, const TBox<double>& cutBox) : m_height(h) {
        m_plane.kind = GEO_PLANE_Z;
        m_plane.SetAxisValue(h);
        m_plane.limits = cutBox;
    }

    double Height() const { return m_height; }
    int IsAbove(const CVector& p) const { return IsGreaterTol(p.z, m_height) ? 1 : 0; }
    int IsBelow(const CVector& p) const { return IsLessTol(p.z, m_height) ? 1 : 0; }

    // Where the segment a..b crosses the plane. The callers only ask for a
    // segment whose ends lie on either side; when the ends are so close in
    // height that the intersection finds no single crossing, the end nearer
    // the plane, put onto it, stands in for it.
    CVector Crossing(const CVector& a, const CVector& b) const {
        CVector out;
        if (CGeoLine(a, b).IntersectPlane(m_plane, out))
            return out;
        out = std::fabs(a.z - m_height) < std::fabs(b.z - m_height) ? a : b;
        out.z = m_height;
        return out;
    }

private:
    double m_height;
    CGeoPlane m_plane;
};

}  // namespace

int CCutData::IsCorner(const CGeoPolyline& polyline, int index) {
    const int count = polyline.GetCount();
    if (index <= 0 || index >= count - 1)
        return 1;
    const CVector p = polyline.GetPoint(index);
    const auto differs = [&p](const CVector& q) { return !IsEqualTol(q.x, p.x) || !IsEqualTol(q.y, p.y); };

    // The neighbours are the nearest points that lie elsewhere in XY, so a
    // plunge or a rise on the spot does not hide the turn around it.
    CVector previous = polyline.GetPoint(0);
    for (int i = index - 1; i >= 0; --i) {
        const CVector q = polyline.GetPoint(i);
        if (differs(q)) {
            previous = q;
            break;
        }
    }
    CVector next = polyline.GetPoint(count - 1);
    for (int i = index + 1; i < count; ++i) {
        const CVector q = polyline.GetPoint(i);
        if (differs(q)) {
            next = q;
            break;
        }
    }

    CVector u = p - previous;
    CVector v = next - p;
    u.z = 0.0;
    v.z = 0.0;
    u.Normalize();
    v.Normalize();
    return IsGreaterTol(u.Angle(v), 89.0) ? 1 : 0;
}

int CCutData::OutputLayerPath(double upper, double lower) {
    const int count = m_toolPath ? m_toolPath->GetCount() : 0;
    if (count <= 0)
        return 1;
    const CHeightPlane top(upper, m_settings.cutBox);
    const CHeightPlane bottom(lower, m_settings.cutBox);

    for (int e = 0; e < count; ++e) {
        const auto* poly = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(e));
        if (!poly)
            return 0;
        const int points = poly->GetCount();
        if (points <= 0)
            continue;

        CVector first = poly->GetPoint(0);
        if (!top.IsAbove(first)) {
            if (!(first.z > lower))
                first.z = lower;
            if (!MoveTo(Placed(first)))
                return 0;
        }

        for (int i = 1; i < points; ++i) {
            const CVector a = poly->GetPoint(i - 1);
            const CVector original = poly->GetPoint(i);
            CVector b = original;
            int revisit = 0;  // the end was cut short below a corner

            if (top.IsAbove(a)) {
                if (top.IsAbove(b))
                    continue;  // wholly above this layer
                const CVector entry = top.Crossing(a, b);
                if (bottom.IsBelow(b)) {
                    b = bottom.Crossing(a, b);
                    revisit = IsCorner(*poly, i);
                }
                if (!MoveTo(Placed(entry)))
                    return 0;
            } else if (bottom.IsBelow(a)) {
                if (!top.IsAbove(b) && bottom.IsBelow(b)) {
                    // Wholly below: only the corners are visited, on the
                    // lower plane.
                    if (!IsCorner(*poly, i))
                        continue;
                    b.z = lower;
                } else {
                    const CVector rise = bottom.Crossing(a, b);
                    if (top.IsAbove(b))
                        b = top.Crossing(a, b);
                    if (!CutTo(Placed(rise)))
                        return 0;
                }
            } else {
                if (top.IsAbove(b)) {
                    b = top.Crossing(a, b);
                } else if (bottom.IsBelow(b)) {
                    b = bottom.Crossing(a, b);
                    revisit = IsCorner(*poly, i);
                }
            }

            if (!CutTo(Placed(b)))
                return 0;
            if (revisit && !CutTo(Placed(CVector(original.x, original.y, lower))))
                return 0;
        }
    }
    return 1;
}

int CCutData::OutputClippedAtTop(double top) {
    const int count = m_toolPath ? m_toolPath->GetCount() : 0;
    if (count <= 0)
        return 1;
    const CHeightPlane plane(top, m_settings.cutBox);
    SetProgressRange(count);
    for (int e = 0; e < count; ++e) {
        if (!ReportProgress(e + 1))
            return 0;
        const auto* poly = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(e));
        if (!poly)
            return 0;
        const int points = poly->GetCount();
        if (points <= 0)
            continue;

        const CVector first = poly->GetPoint(0);
        if (!plane.IsAbove(first) && !MoveTo(Placed(first)))
            return 0;
        for (int i = 1; i < points; ++i) {
            const CVector a = poly->GetPoint(i - 1);
            const CVector b = poly->GetPoint(i);
            if (plane.IsAbove(a)) {
                if (plane.IsAbove(b))
                    continue;
                if (!MoveTo(Placed(plane.Crossing(a, b))) || !CutTo(Placed(b)))
                    return 0;
            } else if (!CutTo(Placed(plane.IsAbove(b) ? plane.Crossing(a, b) : b))) {
                return 0;
            }
        }
    }
    return 1;
}
