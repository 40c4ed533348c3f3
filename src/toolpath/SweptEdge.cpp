#include "toolpath/SweptEdge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"

double CSweptEdge::SmallestGap(const CGeoPolyline& profile) {
    const int n = profile.points.GetSize();
    double gap = DBL_MAX;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            gap = std::min(gap, (profile.points[i] - profile.points[j]).Length());
    return gap;
}

int CSweptEdge::Build(const CGeoPolyline& directrix, const CVector& direction, const CVector& axis,
                      double profileGap) {
    m_active = 0;
    const int n = directrix.points.GetSize();
    if (n < 2 || !(profileGap > kSafeGap))
        return 0;
    const double along = axis.Length();
    if (!(along > 0.0))
        return 0;
    SetCorners(directrix, direction);
    if (!RowsApart(axis))
        return 0;
    Activate();
    return 1;
}

int CSweptEdge::BuildPlaced(const CGeoPolyline& profile, double angleY, double angleZ,
                            const CVector& at, const CVector& direction, double profileGap) {
    m_active = 0;
    const int n = profile.points.GetSize();
    if (n < 2 || !(profileGap > kSafeGap) || profile.GetMatrix() != nullptr)
        return 0;
    if (!(direction.Length() > 0.0))
        return 0;
    // RotateAboutY and RotateAboutZ per point, with their sine and cosine
    // taken once.
    const double cy = std::cos(angleY), sy = std::sin(angleY);
    const double cz = std::cos(angleZ), sz = std::sin(angleZ);
    m_corners.resize(2 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const CVector& r = profile.points[k];
        const double x1 = r.x * cy + r.z * sy;
        const double z1 = r.z * cy - r.x * sy;
        const double x2 = x1 * cz - r.y * sz;
        const double y2 = x1 * sz + r.y * cz;
        CVector p(x2, y2, z1);
        p += at;
        m_corners[2 * static_cast<size_t>(k)] = p;
        m_corners[2 * static_cast<size_t>(k) + 1] = p + direction;
    }
    if (!RowsApart(direction))
        return 0;
    Activate();
    return 1;
}

void CSweptEdge::PlaceRow(CGeoPolyline& directrix) const {
    directrix.box.MakeEmpty();
    const int n = std::min(directrix.points.GetSize(), static_cast<int>(m_corners.size() / 2));
    for (int k = 0; k < n; ++k) {
        directrix.points[k] = m_corners[2 * static_cast<size_t>(k)];
        directrix.box.Extend(directrix.points[k]);
    }
}

bool CSweptEdge::RowsApart(const CVector& axis) const {
    const size_t n = m_corners.size() / 2;
    const CVector u = axis * (1.0 / axis.Length());
    double pLo = DBL_MAX, pHi = -DBL_MAX, qLo = DBL_MAX, qHi = -DBL_MAX;
    for (size_t k = 0; k < n; ++k) {
        const CVector& p = m_corners[2 * k];
        const CVector& q = m_corners[2 * k + 1];
        const double sp = p.x * u.x + p.y * u.y + p.z * u.z;
        const double sq = q.x * u.x + q.y * u.y + q.z * u.z;
        pLo = std::min(pLo, sp);
        pHi = std::max(pHi, sp);
        qLo = std::min(qLo, sq);
        qHi = std::max(qHi, sq);
    }
    // Two corners the tessellation merges lie within twice the tolerance in
    // every axis, so within 0.00004 sqrt(3) along u; rows further apart than
    // kSafeGap along u, and profile points further apart than kSafeGap
    // (rigid moves keep that up to rounding), leave every corner its own.
    return qLo - pHi > kSafeGap || pLo - qHi > kSafeGap;
}

int CSweptEdge::BuildApart(const CGeoPolyline& directrix, const CVector& direction) {
    m_active = 0;
    const int n = directrix.points.GetSize();
    if (n < 2)
        return 0;
    SetCorners(directrix, direction);
    // Equal corners lie within twice the tolerance in x: in x order only
    // neighbours that close need the full comparison.
    const size_t count = m_corners.size();
    m_order.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!(m_corners[i].x == m_corners[i].x))
            return 0;  // no order to trust
        m_order[i] = i;
    }
    std::sort(m_order.begin(), m_order.end(),
              [this](size_t a, size_t b) { return m_corners[a].x < m_corners[b].x; });
    for (size_t i = 0; i < count; ++i) {
        const CVector& a = m_corners[m_order[i]];
        for (size_t j = i + 1; j < count; ++j) {
            const CVector& b = m_corners[m_order[j]];
            if (b.x - a.x > kMergeReach)
                break;
            if (a.IsEqual(b))
                return 0;
        }
    }
    Activate();
    return 1;
}

void CSweptEdge::SetCorners(const CGeoPolyline& directrix, const CVector& direction) {
    // The corners in the order the tessellation adds them; the directrix
    // has no matrix of its own here, but GetPoint is what it would use.
    const int n = directrix.points.GetSize();
    m_corners.resize(2 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const CVector p = directrix.GetPoint(k);
        m_corners[2 * static_cast<size_t>(k)] = p;
        m_corners[2 * static_cast<size_t>(k) + 1] = p + direction;
    }
}

void CSweptEdge::Activate() {
    m_cornerBox.MakeEmpty();
    for (const CVector& c : m_corners)
        m_cornerBox.Extend(c);
    // The quadrilaterals' boxes once per edge, not once per plane: each is
    // what the facet's own UpdateBox gives for the same corners.
    const size_t n = m_corners.size() / 2;
    m_quadBoxes.resize(n > 0 ? n - 1 : 0);
    m_quadSized.resize(m_quadBoxes.size());
    for (size_t j = 0; j + 1 < n; ++j) {
        TBox<double>& b = m_quadBoxes[j];
        b.MakeEmpty();
        b.Extend(m_corners[2 * j]);
        b.Extend(m_corners[2 * j + 2]);
        b.Extend(m_corners[2 * j + 3]);
        b.Extend(m_corners[2 * j + 1]);
        m_quadSized[j] = b.valid && !(b.max - b.min).IsZero() ? 1 : 0;
    }
    m_box.MakeEmpty();
    CVector size;
    if (m_cornerBox.valid && !m_cornerBox.GetSize(size).IsZero()) {
        m_box.valid = 1;
        m_box.Extend(m_cornerBox.min);
        m_box.Extend(m_cornerBox.max);
    }
    m_active = 1;
}

int CSweptEdge::Section(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (!m_active || plane == nullptr)
        return 1;
    if (plane->MissesBox(m_cornerBox))
        return 1;
    const size_t n = m_corners.size() / 2;
    m_unique.Begin(*out);
    // The first test of MissesBox for planes x = v and y = v, made here
    // without the call: most faces lie wholly to one side of the plane.
    const int kind = plane->kind;
    const bool axial = kind == GEO_PLANE_X || kind == GEO_PLANE_Y;
    const double v = plane->GetValue();
    for (size_t j = 0; j + 1 < n; ++j) {
        const TBox<double>& b = m_quadBoxes[j];
        if (axial && m_quadSized[j]) {
            const double lo = kind == GEO_PLANE_X ? b.min.x : b.min.y;
            const double hi = kind == GEO_PLANE_X ? b.max.x : b.max.y;
            if (IsGreaterTol(lo, v) || IsGreaterTol(v, hi))
                continue;
        }
        // A face whose box the plane misses gives nothing (the facet's
        // section starts with the same test).
        if (plane->MissesBox(b))
            continue;
        // Face j of the tessellation: a_j, a_j+1, b_j+1, b_j.
        m_facet.count = 4;
        m_facet.vertex[0] = m_corners[2 * j];
        m_facet.vertex[1] = m_corners[2 * j + 2];
        m_facet.vertex[2] = m_corners[2 * j + 3];
        m_facet.vertex[3] = m_corners[2 * j + 1];
        m_facet.box = m_quadBoxes[j];
        // CGeoFacet::Section (mode 0), with the duplicate test kept here.
        CGeoLine line;
        if (m_facet.SectionLine(plane, line) && !m_unique.Add(line, out))
            return 0;
    }
    return 1;
}

void CSweptEdge::CopyFrom(const CSweptEdge& src) {
    m_active = src.m_active;
    m_corners = src.m_corners;
    m_quadBoxes = src.m_quadBoxes;
    m_quadSized = src.m_quadSized;
    m_cornerBox = src.m_cornerBox;
    m_box = src.m_box;
}
