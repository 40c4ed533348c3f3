/*
 * Stores an ordered point list and loads, copies, moves, measures, cuts and joins it. The points
 * are held unmapped; GetPoint applies the entity's matrix, and Tessellate reads through it, while
 * lengths, searches and cuts use the raw coordinates. CopyRange and Extract treat the list as a
 * ring that wraps from the last point to the first, whereas GetSegment and GetLength see an open
 * chain. Moves are passed on to the PointList functions.
 */
#include "geometry/GeoPolyline.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/PointList.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Trace.h"

namespace {

constexpr uint64_t kStoredPointBytes = 3 * sizeof(double);

}  // namespace

CGeoPolyline::CGeoPolyline(const CGeoEntity* src) {
    CGeoPolyline::Init();
    if (const auto* poly = dynamic_cast<const CGeoPolyline*>(src))
        CopyPolyline(*poly);
}

CGeoPolyline::~CGeoPolyline() {
    CGeoPolyline::Clear();
}

void CGeoPolyline::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_POLYLINE;
    flags = GEO_FLAG_CURVE;
    rectangle = 0;
    convex = 0;
}

int CGeoPolyline::Serialize(CArchive& ar) {
    // A base block that could not be read leaves the stream inside it.
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        const int n = points.GetSize();
        ar << static_cast<int32_t>(n);
        for (int i = 0; i < n; ++i)
            ar << points[i].x << points[i].y << points[i].z;
        ar << static_cast<int32_t>(rectangle) << static_cast<int32_t>(convex);
        return 1;
    }
    try {
        int32_t n = 0;
        ar >> n;
        // The count comes from the stream, so it is checked, at 24 bytes a point, before SetSize
        // allocates by it.
        ar.CheckCount(n, kStoredPointBytes);
        if (!points.SetSize(n))
            return 0;
        for (int32_t i = 0; i < n; ++i)
            ar >> points[i].x >> points[i].y >> points[i].z;
        // Both flags are read into locals first, so a stream that ends between them changes
        // neither member.
        int32_t rect = 0, conv = 0;
        ar >> rect >> conv;
        rectangle = rect;
        convex = conv;
    } catch (const CArchiveException&) {
        return 0;
    }
    return 1;
}

int CGeoPolyline::CopyFrom(const CGeoEntity* src) {
    const auto* poly = dynamic_cast<const CGeoPolyline*>(src);
    return poly ? CopyPolyline(*poly) : 0;
}

int CGeoPolyline::CopyPolyline(const CGeoPolyline& src) {
    if (&src == this)
        return 1;
    if (!CGeoEntity::Copy(&src))
        return 0;
    rectangle = src.rectangle;
    convex = src.convex;
    // The points come last: if this copy fails, the base data and both flags are already those of
    // src.
    return points.Copy(src.points);
}

int CGeoPolyline::Transform(const TMatrix<double>* m) {
    // Only the points are handed over, so the box is not brought up to date here.
    return PointListTransform(points, m);
}

void CGeoPolyline::Clear() {
    points.SetSize(0);
}

void CGeoPolyline::UpdateBox() {
    PointListUpdateBox(*this, points);
}

int CGeoPolyline::Translate(const CVector& d) {
    return PointListTranslate(*this, points, d);
}

int CGeoPolyline::Scale(const CVector& f) {
    return PointListScale(*this, points, f);
}

int CGeoPolyline::RotateX(double a) {
    return PointListRotateX(*this, points, a);
}

int CGeoPolyline::RotateY(double a) {
    return PointListRotateY(*this, points, a);
}

int CGeoPolyline::RotateZ(double a) {
    return PointListRotateZ(*this, points, a);
}

int CGeoPolyline::Tessellate(const CGeoEntity* surface, int mode) {
    // The surface is tested first, so a refused one leaves the present approximation alone.
    if (!IsParametricSurface(surface) || !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    auto* poly = static_cast<CGeoPolyline*>(approximation.get());
    const int n = points.GetSize();
    if (!poly->points.SetSize(n))
        return 0;
    for (int i = 0; i < n; ++i) {
        // Mode 1 gives model space: the mapped vertex is taken as (u, v) and evaluated on the
        // surface, or used as it is without one. Only vertices are evaluated, so the segments
        // between them stay straight.
        if (mode == 1) {
            CVector p = GetPoint(i);
            poly->points[i] = surface ? surface->EvalUV(p) : p;
        } else {
            // Parameter space: the polyline lies in the surface's (u, v)
            // space, or without a surface the vertex index is the parameter.
            poly->points[i] = surface ? GetPoint(i) : CVector(i, 0, 0);
        }
    }
    return CGeoEntity::Tessellate(surface, mode);
}

void CGeoPolyline::Dump(int indent) const {
    // A negative indent would turn into a huge size_t, hence the clamp to 0.
    const std::string tabs(static_cast<size_t>(std::max(indent, 0)), '\t');
    for (int i = 0; i < points.GetSize(); ++i)
        TraceDebugF("%sV%d:(%.10f,%.10f,%.10f)\n", tabs.c_str(), i, points[i].x, points[i].y, points[i].z);
}

int CGeoPolyline::AddPoint(const CVector& p) {
    const int n = points.GetSize();
    // Only the last point is compared, so A, B, A keeps all three and a list can be closed this
    // way.
    if (n > 0 && points[n - 1].IsEqual(p))
        return 1;
    return points.Add(p);
}

int CGeoPolyline::AppendPoints(const CGeoPolyline& other) {
    return points.Append(other.points) >= 0 ? 1 : 0;
}

int CGeoPolyline::InsertPoints(int index, const CGeoPolyline& other) {
    return points.InsertAt(index, &other.points);
}

CVector CGeoPolyline::GetPoint(int i) const {
    CVector out;
    return TransformPoint(out, points[i]);
}

int CGeoPolyline::GetSegment(int i, CGeoLine& out) const {
    // The closing edge is not a segment: 4 points give segments 0 to 2, and an empty list gives
    // none.
    if (i < 0 || i >= points.GetSize() - 1)
        return 0;
    out.start = points[i];
    out.end = points[i + 1];
    return 1;
}

int CGeoPolyline::SetFromMeshFace(const CGeoPolyMesh& mesh, int face) {
    if (face < 0 || face >= mesh.faces.GetSize())
        return 0;
    const CGeoIndexFace* f = mesh.faces.GetAt(face);
    if (f == nullptr)
        return 0;
    const int count = std::min(std::max(f->count, 0), 4);
    const int vertexCount = mesh.vertices.GetSize();
    // Every index is checked before SetSize, so a bad face leaves the points as they were.
    for (int k = 0; k < count; ++k)
        if (f->index[k] < 0 || f->index[k] >= vertexCount)
            return 0;
    if (!points.SetSize(count))
        return 0;
    for (int k = 0; k < count; ++k)
        points[k] = mesh.vertices[f->index[k]];
    return 1;
}

int CGeoPolyline::IsClosed() const {
    const int n = points.GetSize();
    return n > 1 && points[0].IsEqual(points[n - 1]) ? 1 : 0;
}

double CGeoPolyline::GetLength() const {
    double length = 0.0;
    // The closing edge counts only when the first point is repeated: a unit square gives 3 with 4
    // points and 4 with 5.
    for (int i = 0; i + 1 < points.GetSize(); ++i)
        length += (points[i + 1] - points[i]).Length();
    return length;
}

int CGeoPolyline::HasVertex(const CVector& p) const {
    return FindVertex(p) >= 0 ? 1 : 0;
}

int CGeoPolyline::FindVertex(const CVector& p) const {
    // The first match wins, so the joint of a closed list is found at 0, not at its last index.
    for (int i = 0; i < points.GetSize(); ++i)
        if (points[i].IsEqual(p))
            return i;
    return -1;
}

int CGeoPolyline::CopyRange(int start, int count, CGeoPolyline* out) const {
    const int n = points.GetSize();
    if (count > 0 && n == 0)
        return 0;
    if (!out->points.SetSize(count))
        return 0;
    if (count == 0)
        return 1;
    // Brings any start into 0 to n - 1, as % keeps the sign: with n = 5, start -1 gives -1, then
    // 4. A count above n goes round again and repeats points.
    int a = ((start % n) + n) % n;
    for (int i = 0; i < count; ++i) {
        out->points[i] = points[a];
        a = a + 1 >= n ? 0 : a + 1;
    }
    return 1;
}

int CGeoPolyline::Extract(int start, int count, CGeoPolyline* out) {
    const int n = points.GetSize();
    // A chain as long as the polygon takes it whole, flags and base data included, and leaves this
    // list empty. FanSplit relies on that to end its loop. start is not looked at here.
    if (count >= n) {
        if (!out->CopyPolyline(*this))
            return 0;
        points.SetSize(0);
        return 1;
    }
    if (start < 0 || start >= n)
        return 0;
    if (!out->points.SetSize(count))
        return 0;
    int a = start;
    // With points P0 to P5, start 4 and count 4, out gets P4, P5, P0, P1. P5 and P0 are removed,
    // so P1, P2, P3, P4 remain and the edge P4 to P1 is the chord.
    for (int i = 0; i < count; ++i) {
        out->points[i] = points[a];
        if (i == 0 || i == count - 1) {
            a = a + 1 >= points.GetSize() ? 0 : a + 1;
        } else {
            // Inner chain points leave this polygon; the chain's ends stay
            // and become joined by a chord.
            points.RemoveAt(a);
            // RemoveAt has moved the next point into place a, so a does not advance; it only wraps
            // when the last point was removed.
            if (a >= points.GetSize())
                a = 0;
        }
    }
    return 1;
}

int CGeoPolyline::Join(const CGeoPolyline& other) {
    if (other.points.GetSize() == 0)
        return 1;
    if (points.GetSize() == 0)
        return CopyPolyline(other);
    // A closed list has no free end to join at.
    if (IsClosed() || other.IsClosed())
        return 0;
    // A, B joined with B, C becomes A, B, B, C; joined with Z, A it becomes Z, A, A, B by the
    // insert below. Two starts or two ends that meet give 0.
    if (points[points.GetSize() - 1].IsEqual(other.points[0]))
        return AppendPoints(other);
    if (other.points[other.points.GetSize() - 1].IsEqual(points[0]))
        return InsertPoints(0, other);
    return 0;
}
