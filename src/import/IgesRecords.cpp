/*
 * Turns the parameter data of IGES records into entities of the geometry kernel. NewIgesRecord
 * picks the record class from the type number, and ReadParams then takes the values from the
 * reader strictly in file order, so a skipped or swapped read shifts the values after it. ToGeo
 * works from the fields ReadParams filled and follows DE numbers to other records through
 * ConvertReferenced, which makes a conversion recursive. AddReferences and Dump walk the same DE
 * numbers without building geometry. Failure is 0 from ReadParams and null from ToGeo, and a
 * composite that loses a required part is dropped whole.
 */
#include "import/IgesRecords.h"

#include <cmath>
#include <new>

#include "geometry/GeoBoundCurve.h"
#include "geometry/GeoBoundSurf.h"
#include "geometry/GeoCompSurf.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoOfsSurf.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoRevSurf.h"
#include "geometry/GeoRuledSurf.h"
#include "geometry/GeoTrimSurf.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoCompCurve.h"
#include "geometry/GeoEllipse.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoNurbsCurve.h"
#include "geometry/GeoOfsCurve.h"
#include "geometry/GeoPSplineCurve.h"
#include "geometry/GeoPoint.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoProjectCurve.h"
#include "geometry/Tolerance.h"
#include "import/ImportReport.h"

namespace {

// A new kernel entity; an allocation failure is reported and gives null.
template <class T>
std::unique_ptr<T> NewGeo() {
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return nullptr;
    }
}

// The conversions of the records named by des appended to list in order;
// 0 when any of them converts to nothing (they are all required).
int ConvertAll(CIges& reader, const TArray<int, int>& des, CGeoEntArray& list) {
    // Members added before a failure stay in list. The callers here put up with that because they
    // discard the entity that owns the list. An empty des succeeds and leaves list as it was.
    for (int i = 0; i < des.GetSize(); ++i) {
        std::unique_ptr<CGeoEntity> member = CIgesEntity::ConvertReferenced(reader, des[i]);
        if (!member || !list.Add(std::move(member)))
            return 0;
    }
    return 1;
}

// A composite (curve or surface) of the conversions of a record's own parts
// (segments, members, patches), in order; null when any part converts to
// nothing.
template <class Composite = CGeoCompCurve, class T>
std::unique_ptr<Composite> ComposeParts(CIges& reader, const TPArray<T>& parts) {
    // Parts are owned by the record and have no DE number to look up, so they are converted by
    // calling MakeGeo on them directly instead of through ConvertReferenced. On a failure comp
    // goes out of scope and takes the parts already added with it. A record without parts gives an
    // empty composite, not null.
    auto comp = NewGeo<Composite>();
    if (!comp)
        return nullptr;
    for (int i = 0; i < parts.GetSize(); ++i) {
        std::unique_ptr<CGeoEntity> part = parts[i]->MakeGeo(reader);
        if (!part || !comp->members.Add(std::move(part)))
            return nullptr;
    }
    return comp;
}

// Reads count DE numbers (an empty value counts as 0) into des, checking
// the count against the file first; 0 when it cannot be held or read.
int ReadDEList(CIges& reader, int de, int count, TArray<int, int>& des) {
    // The count comes straight from the file, so it is tested against what the file may hold
    // before memory is sized by it. Swapping the two tests would let a corrupt count ask for a
    // huge array first.
    if (!reader.MayHoldParameters(count) || !des.SetSize(count))
        return 0;
    for (int i = 0; i < count; ++i)
        if (!reader.ParamIntOr0(de, des[i]))
            return 0;
    return 1;
}

// Adds to what des already holds and keeps duplicates, so a record can call it after pushing DE
// numbers of its own.
void AppendDEs(const TArray<int, int>& from, std::vector<int>& des) {
    for (int i = 0; i < from.GetSize(); ++i)
        des.push_back(from[i]);
}

// The && chain fixes the reading order x, y, z and stops at the first failure, which leaves the
// coordinates read so far in p.
int ReadPoint(CIges& reader, int de, CVector& p) {
    return reader.ParamDoubleOr0(de, p.x) && reader.ParamDoubleOr0(de, p.y) && reader.ParamDoubleOr0(de, p.z);
}

}  // namespace

// Tells whether a record type counts as a surface. The subfigure types 308 and 408 are included
// because their ToGeo builds a CGeoCompSurf. A new surface type has to be added both here and in
// NewIgesRecord.
bool IsIgesSurfaceType(int type) {
    switch (type) {
        case 108:
        case 114:
        case 118:
        case 120:
        case 122:
        case 128:
        case 140:
        case 143:
        case 144:
        case 308:
        case 408:
            return true;
        default:
            return false;
    }
}

// Makes an empty record of the class that handles the type; its fields get file values only when
// ReadParams runs. A type without a case gives null, so the caller must test the result. Unlike
// NewGeo, this does not catch std::bad_alloc, which passes on to the caller.
std::unique_ptr<CIgesEntity> NewIgesRecord(int type) {
    switch (type) {
        case 100:
            return std::make_unique<CIgesArc>();
        case 102:
            return std::make_unique<CIgesCompCurve>();
        case 104:
            return std::make_unique<CIgesConicCurve>();
        case 106:
            return std::make_unique<CIgesCopious>();
        case 110:
            return std::make_unique<CIgesLine>();
        case 112:
            return std::make_unique<CIgesPSplineCurve>();
        case 116:
            return std::make_unique<CIgesPoint>();
        // Matrix records are created here like the others, though what they supply is a matrix
        // through CopyMatrix and not a shape.
        case kIgesTransMatType:
            return std::make_unique<CIgesTransMat>();
        case 126:
            return std::make_unique<CIgesNurbsCurve>();
        case 130:
            return std::make_unique<CIgesOfsCurve>();
        case 141:
            return std::make_unique<CIgesBoundCurve>();
        case 142:
            return std::make_unique<CIgesCurveOnPSurf>();
        case 108:
            return std::make_unique<CIgesPlane>();
        case 114:
            return std::make_unique<CIgesPSplineSurf>();
        case 118:
            return std::make_unique<CIgesRuledSurf>();
        case 120:
            return std::make_unique<CIgesRevSurf>();
        case 122:
            return std::make_unique<CIgesCylSurf>();
        case 128:
            return std::make_unique<CIgesNurbsSurf>();
        case 140:
            return std::make_unique<CIgesOfsSurf>();
        case 143:
            return std::make_unique<CIgesBoundSurf>();
        case 144:
            return std::make_unique<CIgesTrimSurf>();
        case 308:
            return std::make_unique<CIgesSubFigDef>();
        case 408:
            return std::make_unique<CIgesSubFigIns>();
        default:
            return nullptr;
    }
}

// The conic (104) is the one type accepted here that IsIgesSurfaceType turns down: 104 and 128
// give true, while a line (110) gives false.
bool IsIgesTopLevelType(int type) {
    return type == 104 || IsIgesSurfaceType(type);
}

// ---------------------------------------------------------------- 100

int CIgesArc::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // The file gives a single z, ahead of the x, y pairs, because the arc lies in a plane parallel
    // to XY. It is read into a local and then spread over the three points.
    double zt = centre.z;
    if (!reader.ParamDoubleKeep(deNumber, zt) || !reader.ParamDoubleKeep(deNumber, centre.x) ||
        !reader.ParamDoubleKeep(deNumber, centre.y) || !reader.ParamDoubleKeep(deNumber, start.x) ||
        !reader.ParamDoubleKeep(deNumber, start.y) || !reader.ParamDoubleKeep(deNumber, end.x) ||
        !reader.ParamDoubleKeep(deNumber, end.y))
        return 0;
    centre.z = start.z = end.z = zt;
    return 1;
}

// The radius comes from the start point alone; the end point only sets the end angle. With centre
// (0, 0), start (2, 0) and end (0, 3) the result has radius 2 and runs from angle 0 to pi/2.
std::unique_ptr<CGeoEntity> CIgesArc::ToGeo(CIges& /*reader*/) {
    const double r = std::hypot(start.x - centre.x, start.y - centre.y);
    // A start point on the centre has no direction and no radius, so nothing is built.
    if (!IsGreaterTol(r, 0.0))
        return nullptr;
    auto circle = NewGeo<CGeoCircle>();
    if (!circle)
        return nullptr;
    circle->centre = centre;
    circle->radius = r;
    // atan2 gives angles from -pi to pi and they are stored as they come. An arc from (0, 1) to
    // (0, -1) about the origin therefore gets pi/2 and -pi/2, an end angle below its start angle.
    circle->startAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    circle->endAngle = std::atan2(end.y - centre.y, end.x - centre.x);
    return circle;
}

// ---------------------------------------------------------------- 102

int CIgesCompCurve::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int n = 0;
    // The member count comes first and the DE numbers follow it directly, so the && order is also
    // the file order.
    return reader.ParamIntOr0(deNumber, n) && ReadDEList(reader, deNumber, n, memberDEs);
}

// One member that does not convert loses the whole curve, since a chain with a gap would no longer
// be the curve the file describes.
std::unique_ptr<CGeoEntity> CIgesCompCurve::ToGeo(CIges& reader) {
    auto comp = NewGeo<CGeoCompCurve>();
    if (!comp || !ConvertAll(reader, memberDEs, comp->members))
        return nullptr;
    return comp;
}

void CIgesCompCurve::AddReferences(std::vector<int>& des) const {
    AppendDEs(memberDEs, des);
}

// Members are dumped one level deeper than the record itself, so the level follows the nesting of
// the references.
void CIgesCompCurve::Dump(CIges& reader, int level) {
    CIgesEntity::Dump(reader, level);
    for (int i = 0; i < memberDEs.GetSize(); ++i)
        DumpReferenced(reader, memberDEs[i], level + 1);
}

// ---------------------------------------------------------------- 104

int CIgesConicCurve::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    double zt = start.z;
    // The order of this list is the order of the file: six coefficients, the common z, then the
    // start and end points. Rearranging it assigns values to the wrong fields.
    for (double* v : {&a, &b, &c, &d, &e, &f, &zt, &start.x, &start.y, &end.x, &end.y})
        if (!reader.ParamDoubleKeep(deNumber, *v))
            return 0;
    start.z = end.z = zt;
    // The kind of conic is taken from the record's form number and not worked out from the
    // coefficients; ToGeo accepts form 1 alone.
    conicForm = form;
    return 1;
}

// Solves A x^2 + C y^2 + F = 0 for the squared semi-axes -F/A and -F/C. With A = 1, C = 4, F = -4
// these are 4 and 1, so the semi-axes are 2 along X and 1 along Y. The tests on A and C come first
// because both are divisors.
std::unique_ptr<CGeoEntity> CIgesConicCurve::ToGeo(CIges& /*reader*/) {
    // Only the ellipse converts, taken as centred at the origin with its axes
    // along X and Y (B, D and E are not used).
    if (conicForm != 1 || !IsGreaterTol(std::fabs(a), 0.0) || !IsGreaterTol(std::fabs(c), 0.0))
        return nullptr;
    const double aa = -f / a;
    const double cc = -f / c;
    // A negative or zero square means that no real ellipse satisfies the equation, for instance
    // when F has the same sign as A. It must be ruled out before the square roots.
    if (!IsGreaterTol(aa, 0.0) || !IsGreaterTol(cc, 0.0))
        return nullptr;
    auto ellipse = NewGeo<CGeoEllipse>();
    if (!ellipse)
        return nullptr;
    const double sa = std::sqrt(aa);
    const double sb = std::sqrt(cc);
    ellipse->centre = CVector(0.0, 0.0, start.z);
    ellipse->semiAxisA = sa;
    ellipse->semiAxisB = sb;
    // This is the ellipse parameter, not the polar angle: atan2(y / sb, x / sa) with both
    // arguments multiplied by sa * sb, which is positive and so changes nothing. With semi-axes 2
    // and 1 the point (1.414, 0.707) gives pi/4, although its polar angle is about 26.6 degrees.
    ellipse->startAngle = std::atan2(sa * start.y, sb * start.x);
    ellipse->endAngle = std::atan2(sa * end.y, sb * end.x);
    return ellipse;
}

// ---------------------------------------------------------------- 106

int CIgesCopious::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int ip = 0;
    int n = 0;
    if (!reader.ParamIntKeep(deNumber, ip) || !reader.ParamIntKeep(deNumber, n))
        return 0;
    copiousForm = form;
    // ip selects the layout of the tuples. Any value outside 1 to 3 leaves their length unknown,
    // so the record is refused before anything is sized.
    if (ip < 1 || ip > 3 || n < 1)
        return 0;
    // Layout 1 holds x, y pairs that share one z, layout 2 holds x, y, z, and layout 3 holds x, y,
    // z followed by a vector of three.
    const int perTuple = ip == 1 ? 2 : ip == 2 ? 3 : 6;
    // The shared z of layout 1 adds one value: 10 tuples need 21 parameters in layout 1 and 60 in
    // layout 3. The cast comes before the multiplication so that a large n cannot overflow int.
    if (!reader.MayHoldParameters(static_cast<long long>(n) * perTuple + (ip == 1 ? 1 : 0)))
        return 0;
    // vectors is sized for layout 3 only, and the read loop below touches it under the same
    // condition.
    if (!points.SetSize(n) || (ip == 3 && !vectors.SetSize(n)))
        return 0;
    double zt = 0.0;
    // The shared z stands before the first pair, so it has to be read ahead of the loop.
    if (ip == 1 && !reader.ParamDoubleOr0(deNumber, zt))
        return 0;
    for (int i = 0; i < n; ++i) {
        CVector& p = points[i];
        if (ip == 1) {
            if (!reader.ParamDoubleOr0(deNumber, p.x) || !reader.ParamDoubleOr0(deNumber, p.y))
                return 0;
            p.z = zt;
        } else if (!ReadPoint(reader, deNumber, p) || (ip == 3 && !ReadPoint(reader, deNumber, vectors[i]))) {
            return 0;
        }
    }
    return 1;
}

// The points become one polyline in file order, whatever the layout was. The vectors of layout 3
// play no part in it.
std::unique_ptr<CGeoEntity> CIgesCopious::ToGeo(CIges& /*reader*/) {
    auto polyline = NewGeo<CGeoPolyline>();
    if (!polyline || !polyline->points.Copy(points))
        return nullptr;
    return polyline;
}

// ---------------------------------------------------------------- 110

int CIgesLine::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // Start point first, then end point, each as x, y, z; the list order is the file order.
    for (double* v : {&start.x, &start.y, &start.z, &end.x, &end.y, &end.z})
        if (!reader.ParamDoubleKeep(deNumber, *v))
            return 0;
    return 1;
}

std::unique_ptr<CGeoEntity> CIgesLine::ToGeo(CIges& /*reader*/) {
    auto line = NewGeo<CGeoLine>();
    if (!line)
        return nullptr;
    line->start = start;
    line->end = end;
    return line;
}

// ---------------------------------------------------------------- 112

int CIgesPSplineCurve::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int ctype = 3;
    int n = 0;
    if (!reader.ParamIntKeep(deNumber, ctype) || !reader.ParamSkip(deNumber, 2) ||
        !reader.ParamIntKeep(deNumber, n))
        return 0;
    // Types 1 and 2 give degree 1 and 2, and anything from 3 up is treated as cubic. The file
    // holds four coefficients per axis in each case, so the degree does not change how much is
    // read.
    const int degree = ctype >= 3 ? 3 : ctype;
    // A negative count is taken as no segments, which still leaves one break point to read.
    if (n < 0)
        n = 0;
    // n + 1 break points and 12 coefficients per segment.
    if (!reader.MayHoldParameters(13LL * n + 1))
        return 0;
    // Neighbouring segments share a break point, so the breaks are read into a local array first
    // and then handed out in pairs: segment i gets breaks i and i + 1.
    TArray<double, double> breaks;
    if (!breaks.SetSize(n + 1))
        return 0;
    for (int i = 0; i <= n; ++i)
        if (!reader.ParamDoubleOr0(deNumber, breaks[i]))
            return 0;
    // Clears segments left from an earlier read, so reading again does not append to them.
    segments.RemoveAll();
    for (int i = 0; i < n; ++i) {
        CIgesAPSplineCurve* segment = segments.AddNew();
        if (!segment)
            return 0;
        segment->degree = degree;
        // The segments are converted one by one through their own MakeGeo, so each carries the DE
        // number of the record's matrix.
        segment->matrixDE = matrixDE;
        segment->t0 = breaks[i];
        segment->t1 = breaks[i + 1];
        // Coefficients are grouped by axis in the file: the four x values, then four y, then four
        // z. The axis loop must stay outside the coefficient loop, or x, y and z get mixed.
        for (int axis = 0; axis < 3; ++axis) {
            for (CVector& coef : segment->coef) {
                double& v = axis == 0 ? coef.x : axis == 1 ? coef.y : coef.z;
                if (!reader.ParamDoubleOr0(deNumber, v))
                    return 0;
            }
        }
    }
    return 1;
}

std::unique_ptr<CGeoEntity> CIgesPSplineCurve::ToGeo(CIges& reader) {
    auto comp = ComposeParts(reader, segments);
    if (!comp)
        return nullptr;
    comp->flags |= GEO_FLAG_PARAMETRIC;
    return comp;
}

// Counts the composite plus one entity for each segment: a spline of 3 segments counts as 4.
int64_t CIgesPSplineCurve::OwnEntityCount() const {
    return 1 + segments.GetSize();
}

std::unique_ptr<CGeoEntity> CIgesAPSplineCurve::ToGeo(CIges& /*reader*/) {
    auto spline = NewGeo<CGeoPSplineCurve>();
    if (!spline)
        return nullptr;
    spline->degree = degree;
    // Limits degree + 1 to the range 0 to 4, since degree can come from the file as zero or
    // negative and coef has four entries. Degree 2 copies 3 coefficients.
    const int count = degree + 1 < 4 ? (degree + 1 > 0 ? degree + 1 : 0) : 4;
    if (!spline->coefficients.SetSize(count))
        return nullptr;
    for (int i = 0; i < count; ++i)
        spline->coefficients[i] = coef[i];
    // The polynomial is written in the distance from the segment's own start, so its range begins
    // at 0. A segment between breaks 2 and 5 gets the range 0 to 3.
    spline->t0 = 0.0;
    spline->t1 = t1 - t0;
    return spline;
}

// ---------------------------------------------------------------- 116

int CIgesPoint::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // The DE number of the symbol comes after the coordinates and is read with them, but ToGeo
    // uses the position alone.
    return reader.ParamDoubleKeep(deNumber, position.x) && reader.ParamDoubleKeep(deNumber, position.y) &&
           reader.ParamDoubleKeep(deNumber, position.z) && reader.ParamIntKeep(deNumber, symbolDE);
}

std::unique_ptr<CGeoEntity> CIgesPoint::ToGeo(CIges& /*reader*/) {
    auto point = NewGeo<CGeoPoint>();
    if (!point)
        return nullptr;
    point->position = position;
    return point;
}

// ---------------------------------------------------------------- 124

int CIgesTransMat::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    if (!matrix.SetDimension(4, 4))
        return 0;
    // The matrix starts as identity. The file supplies twelve values for the first three rows, so
    // the last row keeps 0 0 0 1 from here.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix.SetAt(r, c, r == c ? 1.0 : 0.0);
    // Row i is Ri1 Ri2 Ri3 Ti, the translation in the fourth column.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // v is loaded with the identity value first, so a read that leaves v unchanged writes
            // that same value back.
            double v = matrix.GetAt(r, c);
            if (!reader.ParamDoubleKeep(deNumber, v))
                return 0;
            matrix.SetAt(r, c, v);
        }
    }
    return 1;
}

// Overrides the dump with nothing, so a matrix record adds no output where it is referenced.
void CIgesTransMat::Dump(CIges& /*reader*/, int /*level*/) {}

// The caller owns the copy and may change it without touching the record, which other entities can
// refer to as well. Null means that memory ran out or the copy failed.
std::unique_ptr<TMatrix<double>> CIgesTransMat::CopyMatrix() const {
    try {
        auto copy = std::make_unique<TMatrix<double>>();
        if (!copy->Copy(matrix))
            return nullptr;
        return copy;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return nullptr;
    }
}

// ---------------------------------------------------------------- 126

int CIgesNurbsCurve::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int k = 0;
    if (!reader.ParamIntKeep(deNumber, k) || !reader.ParamIntKeep(deNumber, degree) ||
        !reader.ParamSkip(deNumber, 4))
        return 0;
    // k is the highest index of the control points, not their number. With k = 3 and degree 3
    // there are 4 points and 8 knots. The sums are done in long long so that a large k from the
    // file cannot overflow.
    const long long points = static_cast<long long>(k) + 1;
    const long long knotCount = points + degree + 1;
    // Each point takes a weight and three coordinates, and two values for the parameter range
    // close the list: 8 knots and 4 points need 8 + 16 + 2 = 26. Zero points is not refused at
    // this place; ToGeo requires at least one.
    if (points < 0 || knotCount < 0 || !reader.MayHoldParameters(knotCount + 4 * points + 2))
        return 0;
    if (!knots.SetSize(static_cast<int>(knotCount)))
        return 0;
    // Knots, weights, points and range follow each other in the file, so the blocks below must
    // keep this order.
    for (int i = 0; i < knots.GetSize(); ++i)
        if (!reader.ParamDoubleOr0(deNumber, knots[i]))
            return 0;
    if (!weights.SetSize(static_cast<int>(points)))
        return 0;
    for (int i = 0; i < weights.GetSize(); ++i)
        if (!reader.ParamDoubleOr0(deNumber, weights[i]))
            return 0;
    if (!controlPoints.SetSize(static_cast<int>(points)))
        return 0;
    for (int i = 0; i < controlPoints.GetSize(); ++i)
        if (!ReadPoint(reader, deNumber, controlPoints[i]))
            return 0;
    if (!reader.ParamDoubleOr0(deNumber, v0) || !reader.ParamDoubleOr0(deNumber, v1))
        return 0;
    // The range is put in ascending order, so v0 <= v1 holds for ToGeo.
    if (v0 > v1)
        std::swap(v0, v1);
    return 1;
}

// Checks again that the arrays fit together before copying them: one weight per point and points +
// degree + 1 knots. Degree 3 with 4 points passes only with 8 knots.
std::unique_ptr<CGeoEntity> CIgesNurbsCurve::ToGeo(CIges& /*reader*/) {
    const int n = controlPoints.GetSize();
    if (degree < 1 || n < 1 || weights.GetSize() != n || knots.GetSize() != n + degree + 1)
        return nullptr;
    auto curve = NewGeo<CGeoNurbsCurve>();
    if (!curve || !curve->controlPoints.Copy(controlPoints) || !curve->weights.Copy(weights) ||
        !curve->knots.Copy(knots))
        return nullptr;
    curve->degree = degree;
    curve->t0 = v0;
    curve->t1 = v1;
    return curve;
}

// ---------------------------------------------------------------- 130

int CIgesOfsCurve::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int tt = 0;
    if (!reader.ParamIntKeep(deNumber, baseCurveDE) || !reader.ParamSkip(deNumber) ||
        !reader.ParamIntKeep(deNumber, distanceFunctionDE) || !reader.ParamSkip(deNumber) ||
        !reader.ParamIntKeep(deNumber, tt))
        return 0;
    // Only the value 1 marks a tapered offset; any other counts as not tapered.
    tapered = tt == 1 ? 1 : 0;
    // The two distances alternate with their parameter values, and the normal comes last. The
    // order of the list must match the file.
    for (double* v : {&d1, &td1, &d2, &td2, &normal.x, &normal.y, &normal.z})
        if (!reader.ParamDoubleKeep(deNumber, *v))
            return 0;
    return reader.ParamSkip(deNumber, 2);
}

// The base curve is converted first, so a missing one ends the work before anything is allocated.
// The kernel curve receives the base and d1, a single distance for the whole length.
std::unique_ptr<CGeoEntity> CIgesOfsCurve::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> base = ConvertReferenced(reader, baseCurveDE);
    if (!base)
        return nullptr;
    auto offset = NewGeo<CGeoOfsCurve>();
    if (!offset)
        return nullptr;
    offset->baseCurve = std::move(base);
    offset->offsetDistance = d1;
    return offset;
}

// Names only the base curve, which is the one record ToGeo converts.
void CIgesOfsCurve::AddReferences(std::vector<int>& des) const {
    des.push_back(baseCurveDE);
}

void CIgesOfsCurve::Dump(CIges& reader, int level) {
    CIgesEntity::Dump(reader, level);
    DumpReferenced(reader, baseCurveDE, level + 1);
}

// ---------------------------------------------------------------- 141

int CIgesBoundCurve::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int n = 0;
    if (!reader.ParamSkip(deNumber, 2) || !reader.ParamIntKeep(deNumber, surfaceDE) ||
        !reader.ParamIntKeep(deNumber, n))
        return 0;
    // Each member takes at least its curve, sense and count.
    if (n < 1 || !reader.MayHoldParameters(3LL * n))
        return 0;
    // Starts from an empty list, so members of an earlier read are not kept.
    members.RemoveAll();
    for (int i = 0; i < n; ++i) {
        CIgesABoundCurve* member = members.AddNew();
        if (!member)
            return 0;
        int sense = 0;
        int k = 0;
        // Members vary in length: each states how many parameter curves it has, and their DE
        // numbers follow at once. The next member can be found only after this list has been read
        // in full.
        if (!reader.ParamIntKeep(deNumber, member->curveDE) || !reader.ParamIntKeep(deNumber, sense) ||
            !reader.ParamIntOr0(deNumber, k))
            return 0;
        // Sense 2 means that the curve runs against its own direction; any other value leaves it
        // as it is.
        member->reversed = sense == 2 ? 1 : 0;
        if (!ReadDEList(reader, deNumber, k, member->paramCurveDEs))
            return 0;
    }
    return 1;
}

// Gives a composite curve with one CGeoBoundCurve for each member, in file order.
std::unique_ptr<CGeoEntity> CIgesBoundCurve::ToGeo(CIges& reader) {
    return ComposeParts(reader, members);
}

// Lists the parameter curves, the records that converting the members needs. surfaceDE and the
// members' curveDE are not converted and are left out.
void CIgesBoundCurve::AddReferences(std::vector<int>& des) const {
    for (int i = 0; i < members.GetSize(); ++i)
        AppendDEs(members[i]->paramCurveDEs, des);
}

// One for the composite and one for each member: a boundary of 4 members counts as 5. The
// referenced curves are not included.
int64_t CIgesBoundCurve::OwnEntityCount() const {
    return 1 + members.GetSize();
}

void CIgesBoundCurve::Dump(CIges& reader, int level) {
    CIgesEntity::Dump(reader, level);
    DumpReferenced(reader, surfaceDE, level + 1);
    for (int i = 0; i < members.GetSize(); ++i)
        for (int k = 0; k < members[i]->paramCurveDEs.GetSize(); ++k)
            DumpReferenced(reader, members[i]->paramCurveDEs[k], level + 1);
}

// Built from the member's parameter curves in order; a single one that does not convert makes the
// member, and with it the whole boundary, null.
std::unique_ptr<CGeoEntity> CIgesABoundCurve::ToGeo(CIges& reader) {
    auto bound = NewGeo<CGeoBoundCurve>();
    if (!bound || !ConvertAll(reader, paramCurveDEs, bound->members))
        return nullptr;
    return bound;
}

// ---------------------------------------------------------------- 142

int CIgesCurveOnPSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // -1 stands for no second curve given, which the fallback below tests for.
    int cptr = -1;
    if (!reader.ParamSkip(deNumber) || !reader.ParamIntKeep(deNumber, surfaceDE) ||
        !reader.ParamIntKeep(deNumber, curveDE) || !reader.ParamIntKeep(deNumber, cptr) ||
        !reader.ParamSkip(deNumber))
        return 0;
    // The first curve wins when it is given, and the second steps in otherwise: DE numbers 15 and
    // 17 give 15, while 0 and 17 give 17.
    if (curveDE <= 0 && cptr != -1)
        curveDE = cptr;
    return 1;
}

// Both the curve and the surface are required. They are held in local pointers until both have
// converted, so an early return frees what was already built.
std::unique_ptr<CGeoEntity> CIgesCurveOnPSurf::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> curve = ConvertReferenced(reader, curveDE);
    if (!curve)
        return nullptr;
    std::unique_ptr<CGeoEntity> surface = ConvertReferenced(reader, surfaceDE);
    if (!surface)
        return nullptr;
    auto projected = NewGeo<CGeoProjectCurve>();
    if (!projected)
        return nullptr;
    projected->curve = std::move(curve);
    projected->surface = std::move(surface);
    return projected;
}

void CIgesCurveOnPSurf::AddReferences(std::vector<int>& des) const {
    des.push_back(curveDE);
    des.push_back(surfaceDE);
}

void CIgesCurveOnPSurf::Dump(CIges& reader, int level) {
    CIgesEntity::Dump(reader, level);
    DumpReferenced(reader, surfaceDE, level + 1);
    DumpReferenced(reader, curveDE, level + 1);
}

// ---------------------------------------------------------------- 108

int CIgesPlane::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // Reads the four coefficients of the plane equation in the order A, B, C, D.
    for (double* v : {&a, &b, &c, &d})
        if (!reader.ParamDoubleKeep(deNumber, *v))
            return 0;
    return reader.ParamIntKeep(deNumber, boundaryDE) && reader.ParamSkip(deNumber, 4);
}

std::unique_ptr<CGeoEntity> CIgesPlane::ToGeo(CIges& reader) {
    auto plane = NewGeo<CGeoPlane>();
    if (!plane)
        return nullptr;
    // A x + B y + C z = D. A normal along an axis gives the axis plane of
    // that coordinate (value D / C); any other stays general: normal (A, B,
    // C) and offset -D, so that normal . p + offset = 0.
    const bool zeroA = IsZeroTol(a), zeroB = IsZeroTol(b), zeroC = IsZeroTol(c);
    // The general form is set first and the branches below replace it. It therefore also covers
    // the case where no coefficient, or more than one, is clearly different from zero. The normal
    // keeps the length it has in the file.
    plane->kind = GEO_PLANE_GENERAL;
    plane->normal = CVector(a, b, c);
    plane->offset = -d;
    if (!zeroA && zeroB && zeroC) {
        plane->kind = GEO_PLANE_X;
        plane->normal = CVector(1, 0, 0);
        // Dividing by the coefficient goes with the unit normal: 2x = 6 becomes normal (1, 0, 0)
        // with offset -3, that is x - 3 = 0. The branch condition ensures that a is not zero.
        plane->offset = -d / a;
    } else if (zeroA && !zeroB && zeroC) {
        plane->kind = GEO_PLANE_Y;
        plane->normal = CVector(0, 1, 0);
        plane->offset = -d / b;
    } else if (zeroA && zeroB && !zeroC) {
        plane->kind = GEO_PLANE_Z;
        plane->normal = CVector(0, 0, 1);
        plane->offset = -d / c;
    }
    // The boundary is optional: a null result is stored and the plane is still returned.
    plane->boundary = ConvertReferenced(reader, boundaryDE);
    return plane;
}

void CIgesPlane::AddReferences(std::vector<int>& des) const {
    des.push_back(boundaryDE);
}

// ---------------------------------------------------------------- 114

int CIgesPSplineSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int ctype = 3;
    int m = 0, n = 0;
    if (!reader.ParamIntKeep(deNumber, ctype) || !reader.ParamSkip(deNumber) ||
        !reader.ParamIntKeep(deNumber, m) || !reader.ParamIntKeep(deNumber, n))
        return 0;
    const int degree = ctype >= 3 ? 3 : ctype;
    m = std::max(m, 0);
    n = std::max(n, 0);
    // The file has one more block per row than there are v segments, hence n + 1. With m = 2 and n
    // = 3 this is 3 + 4 breaks and 2 * 4 blocks of 48 values, 391 in all.
    if (!reader.MayHoldParameters(static_cast<long long>(m) + n + 2 + 48LL * m * (n + 1)))
        return 0;
    TArray<double, double> tu, tv;
    if (!tu.SetSize(m + 1) || !tv.SetSize(n + 1))
        return 0;
    for (int i = 0; i <= m; ++i)
        if (!reader.ParamDoubleOr0(deNumber, tu[i]))
            return 0;
    for (int j = 0; j <= n; ++j)
        if (!reader.ParamDoubleOr0(deNumber, tv[j]))
            return 0;
    patches.RemoveAll();
    // Creates the whole grid before reading, because the loop below addresses patches by index.
    // They are stored row by row along v: with n = 3 the patch i = 1, j = 2 is number 5.
    for (int k = 0; k < m * n; ++k)
        if (!patches.AddNew())
            return 0;
    rows = m;
    columns = n;
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j <= n; ++j) {
            // The block after the last v segment is read and dropped.
            CIgesAPSplineSurf dropped;
            // Index i * n + j with j = n would already be the first patch of the next row, so the
            // extra block goes to a local. It must still be read, or the next row would start 48
            // values too early.
            CIgesAPSplineSurf* patch = j < n ? patches[i * n + j] : &dropped;
            for (int axis = 0; axis < 3; ++axis) {
                // As with the spline curve, the values are grouped by axis: sixteen x, sixteen y,
                // sixteen z.
                for (CVector& coef : patch->coef) {
                    double& v = axis == 0 ? coef.x : axis == 1 ? coef.y : coef.z;
                    if (!reader.ParamDoubleOr0(deNumber, v))
                        return 0;
                }
            }
            // tv has n + 1 entries, so tv[j + 1] exists only while j < n.
            if (j < n) {
                patch->degree = degree;
                patch->u0 = tu[i];
                patch->u1 = tu[i + 1];
                patch->v0 = tv[j];
                patch->v1 = tv[j + 1];
                patch->matrixDE = matrixDE;
            }
        }
    }
    return 1;
}

std::unique_ptr<CGeoEntity> CIgesPSplineSurf::ToGeo(CIges& reader) {
    auto comp = ComposeParts<CGeoCompSurf>(reader, patches);
    if (!comp)
        return nullptr;
    comp->flags |= GEO_FLAG_PARAMETRIC;
    return comp;
}

// The composite surface plus one for each patch; a grid of 2 by 3 counts as 7.
int64_t CIgesPSplineSurf::OwnEntityCount() const {
    return 1 + patches.GetSize();
}

std::unique_ptr<CGeoEntity> CIgesAPSplineSurf::ToGeo(CIges& /*reader*/) {
    // The degree is derived from the type number in the file, so a type of 0 or below ends here.
    // This also keeps the index into coef within its sixteen entries.
    if (degree < 1 || degree > 3)
        return nullptr;
    auto patch = NewGeo<CGeoPSplineSurf>();
    if (!patch || !patch->coefficients.SetDimension(degree + 1, degree + 1))
        return nullptr;
    patch->degreeU = patch->degreeV = degree;
    // coef always has rows of four, whatever the degree, and r varies fastest in it. Degree 2
    // therefore picks entries 0, 1, 2, 4, 5, 6, 8, 9 and 10 and passes over the rest.
    for (int r = 0; r <= degree; ++r)
        for (int c = 0; c <= degree; ++c)
            patch->coefficients.SetAt(r, c, coef[4 * c + r]);
    // The polynomial counts from the patch's own corner, so both ranges start at 0 and the
    // original start is kept as an offset. A patch from u = 1 to u = 3 gets the range 0 to 2 and
    // uOffset 1.
    patch->uMin = 0.0;
    patch->uMax = u1 - u0;
    patch->vMin = 0.0;
    patch->vMax = v1 - v0;
    patch->uOffset = u0;
    patch->vOffset = v0;
    return patch;
}

// ---------------------------------------------------------------- 118

int CIgesRuledSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int dirflg = 0;
    if (!reader.ParamIntKeep(deNumber, curve1DE) || !reader.ParamIntKeep(deNumber, curve2DE) ||
        !reader.ParamIntKeep(deNumber, dirflg) || !reader.ParamSkip(deNumber))
        return 0;
    // Any nonzero flag counts as reversed, which makes the field a plain 0 or 1.
    reversed = dirflg != 0 ? 1 : 0;
    // This setting comes from the form number, not from the parameters: form 0 means equal arc
    // length.
    equalArcLength = form == 0 ? 1 : 0;
    return 1;
}

// Both curves are required and keep their order, since reversed describes how the second is
// matched to the first.
std::unique_ptr<CGeoEntity> CIgesRuledSurf::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> first = ConvertReferenced(reader, curve1DE);
    if (!first)
        return nullptr;
    std::unique_ptr<CGeoEntity> second = ConvertReferenced(reader, curve2DE);
    if (!second)
        return nullptr;
    auto ruled = NewGeo<CGeoRuledSurf>();
    if (!ruled)
        return nullptr;
    ruled->curve1 = std::move(first);
    ruled->curve2 = std::move(second);
    ruled->reversed = reversed;
    ruled->equalArcLength = equalArcLength;
    return ruled;
}

void CIgesRuledSurf::AddReferences(std::vector<int>& des) const {
    des.push_back(curve1DE);
    des.push_back(curve2DE);
}

// ---------------------------------------------------------------- 120

int CIgesRevSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // The axis comes before the generatrix in the file; both are DE numbers, so swapping them
    // would go unnoticed here.
    return reader.ParamIntKeep(deNumber, axisDE) && reader.ParamIntKeep(deNumber, generatrixDE) &&
           reader.ParamDoubleKeep(deNumber, startAngle) && reader.ParamDoubleKeep(deNumber, endAngle);
}

// Axis and profile must both convert. The two angles are passed on as they were read, without
// reordering or normalising.
std::unique_ptr<CGeoEntity> CIgesRevSurf::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> axis = ConvertReferenced(reader, axisDE);
    if (!axis)
        return nullptr;
    std::unique_ptr<CGeoEntity> profile = ConvertReferenced(reader, generatrixDE);
    if (!profile)
        return nullptr;
    auto rev = NewGeo<CGeoRevSurf>();
    if (!rev)
        return nullptr;
    rev->axis = std::move(axis);
    rev->profile = std::move(profile);
    rev->startAngle = startAngle;
    rev->endAngle = endAngle;
    return rev;
}

void CIgesRevSurf::AddReferences(std::vector<int>& des) const {
    des.push_back(axisDE);
    des.push_back(generatrixDE);
}

// ---------------------------------------------------------------- 122

int CIgesCylSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    return reader.ParamIntKeep(deNumber, directrixDE) && reader.ParamDoubleKeep(deNumber, lineEnd.x) &&
           reader.ParamDoubleKeep(deNumber, lineEnd.y) && reader.ParamDoubleKeep(deNumber, lineEnd.z);
}

std::unique_ptr<CGeoEntity> CIgesCylSurf::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> directrix = ConvertReferenced(reader, directrixDE);
    if (!directrix)
        return nullptr;
    // The file gives the end of the generatrix line that starts at the
    // directrix's start point; the kernel adds a direction to every point.
    CVector start;
    // Tessellating the directrix is a way to get its start point whatever kind of curve it is. The
    // resolution is set first because the tessellation depends on it.
    directrix->resolution = GEO_DEFAULT_RESOLUTION;
    if (directrix->Tessellate(nullptr, 1)) {
        // The cast gives null for a missing approximation or one of another kind, and the count
        // guards the access to the first point. In those cases start keeps its default-constructed
        // value.
        const auto* poly = dynamic_cast<const CGeoPolyline*>(directrix->GetApproximation());
        if (poly != nullptr && poly->GetCount() > 0)
            start = poly->points[0];
    }
    auto cyl = NewGeo<CGeoCylSurf>();
    if (!cyl)
        return nullptr;
    // The directrix is handed over only now, as the start point above is read through this
    // pointer.
    cyl->curve = std::move(directrix);
    // With the directrix starting at (1, 0, 0) and the line ending at (1, 0, 5) the direction is
    // (0, 0, 5), which holds both the way and the length of the sweep.
    cyl->direction = lineEnd - start;
    return cyl;
}

void CIgesCylSurf::AddReferences(std::vector<int>& des) const {
    des.push_back(directrixDE);
}

// ---------------------------------------------------------------- 128

int CIgesNurbsSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int k1 = 0, k2 = 0;
    if (!reader.ParamIntKeep(deNumber, k1) || !reader.ParamIntKeep(deNumber, k2) ||
        !reader.ParamIntKeep(deNumber, degreeU) || !reader.ParamIntKeep(deNumber, degreeV) ||
        !reader.ParamSkip(deNumber, 5))
        return 0;
    // k1 and k2 are highest indices, so each direction has one point more. With k1 = 3, k2 = 1 and
    // degrees 3 and 1 there are 4 by 2 points, 8 knots in u and 4 in v.
    const long long nu = static_cast<long long>(k1) + 1, nv = static_cast<long long>(k2) + 1;
    const long long knotsUCount = nu + degreeU + 1, knotsVCount = nv + degreeV + 1;
    // The counts are tested one by one because the product of two negative counts would look
    // valid. The example above needs 8 + 4 + 4 * 8 + 4 = 48 parameters: knots, weights with
    // points, and the two ranges.
    if (nu < 0 || nv < 0 || knotsUCount < 0 || knotsVCount < 0 ||
        !reader.MayHoldParameters(knotsUCount + knotsVCount + 4 * nu * nv + 4))
        return 0;
    if (!knotsU.SetSize(static_cast<int>(knotsUCount)) || !knotsV.SetSize(static_cast<int>(knotsVCount)))
        return 0;
    for (int i = 0; i < knotsU.GetSize(); ++i)
        if (!reader.ParamDoubleOr0(deNumber, knotsU[i]))
            return 0;
    for (int i = 0; i < knotsV.GetSize(); ++i)
        if (!reader.ParamDoubleOr0(deNumber, knotsV[i]))
            return 0;
    const int rowsU = static_cast<int>(nu), colsV = static_cast<int>(nv);
    if (!weights.SetDimension(rowsU, colsV))
        return 0;
    // The u index varies fastest in the file, so i is the inner loop. Exchanging the loops would
    // transpose the net.
    for (int j = 0; j < colsV; ++j)
        for (int i = 0; i < rowsU; ++i) {
            double w = 0.0;
            if (!reader.ParamDoubleOr0(deNumber, w))
                return 0;
            weights.SetAt(i, j, w);
        }
    if (!controlPoints.SetDimension(rowsU, colsV))
        return 0;
    // The points follow the same order as the weights, which keeps weight (i, j) with point (i,
    // j).
    for (int j = 0; j < colsV; ++j)
        for (int i = 0; i < rowsU; ++i) {
            CVector p;
            if (!ReadPoint(reader, deNumber, p))
                return 0;
            controlPoints.SetAt(i, j, p);
        }
    for (double* v : {&u0, &u1, &v0, &v1})
        if (!reader.ParamDoubleOr0(deNumber, *v))
            return 0;
    // Both ranges are put in ascending order, so that the differences tested in ToGeo are not
    // negative.
    if (u0 > u1)
        std::swap(u0, u1);
    if (v0 > v1)
        std::swap(v0, v1);
    return 1;
}

std::unique_ptr<CGeoEntity> CIgesNurbsSurf::ToGeo(CIges& /*reader*/) {
    // The size of the point net is the reference: the weights must have the same rows and columns,
    // and each knot vector must have points + degree + 1 entries. A parameter range no wider than
    // the tolerance is refused too, as the surface would have no extent in that direction.
    const int rowsU = controlPoints.rows, colsV = controlPoints.cols;
    if (degreeU < 1 || degreeV < 1 || rowsU < 1 || colsV < 1 || weights.rows != rowsU ||
        weights.cols != colsV || knotsU.GetSize() != rowsU + degreeU + 1 ||
        knotsV.GetSize() != colsV + degreeV + 1 || !IsGreaterTol(u1 - u0, 0.0) || !IsGreaterTol(v1 - v0, 0.0))
        return nullptr;
    auto surf = NewGeo<CGeoNurbsSurf>();
    if (!surf || !surf->controlPoints.Copy(controlPoints) || !surf->weights.Copy(weights) ||
        !surf->knotsU.Copy(knotsU) || !surf->knotsV.Copy(knotsV))
        return nullptr;
    surf->degreeU = degreeU;
    surf->degreeV = degreeV;
    surf->uMin = u0;
    surf->uMax = u1;
    surf->vMin = v0;
    surf->vMax = v1;
    return surf;
}

// ---------------------------------------------------------------- 140

int CIgesOfsSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    // The direction comes first, then the distance and the base surface. ToGeo uses the latter
    // two.
    return reader.ParamDoubleKeep(deNumber, normal.x) && reader.ParamDoubleKeep(deNumber, normal.y) &&
           reader.ParamDoubleKeep(deNumber, normal.z) && reader.ParamDoubleKeep(deNumber, distance) &&
           reader.ParamIntKeep(deNumber, surfaceDE);
}

std::unique_ptr<CGeoEntity> CIgesOfsSurf::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> base = ConvertReferenced(reader, surfaceDE);
    if (!base)
        return nullptr;
    auto offset = NewGeo<CGeoOfsSurf>();
    if (!offset)
        return nullptr;
    offset->baseSurface = std::move(base);
    offset->offsetDistance = distance;
    return offset;
}

void CIgesOfsSurf::AddReferences(std::vector<int>& des) const {
    des.push_back(surfaceDE);
}

// ---------------------------------------------------------------- 143

int CIgesBoundSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int n = 0;
    if (!reader.ParamSkip(deNumber) || !reader.ParamIntKeep(deNumber, surfaceDE) ||
        !reader.ParamIntKeep(deNumber, n))
        return 0;
    // At least one boundary is required, and ToGeo tests for the same condition.
    return n >= 1 && ReadDEList(reader, deNumber, n, boundaryDEs) ? 1 : 0;
}

std::unique_ptr<CGeoEntity> CIgesBoundSurf::ToGeo(CIges& reader) {
    // The bounded surface carries only its boundaries.
    if (boundaryDEs.GetSize() < 1)
        return nullptr;
    auto bound = NewGeo<CGeoBoundSurf>();
    if (!bound || !ConvertAll(reader, boundaryDEs, bound->members))
        return nullptr;
    return bound;
}

// surfaceDE is not listed, since ToGeo converts the boundaries alone.
void CIgesBoundSurf::AddReferences(std::vector<int>& des) const {
    AppendDEs(boundaryDEs, des);
}

// ---------------------------------------------------------------- 144

int CIgesTrimSurf::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int n1 = 0, n2 = 0, pto = -1;
    // pto is read even if it ends up unused, because the DE numbers of the inner boundaries come
    // right after it.
    if (!reader.ParamIntKeep(deNumber, surfaceDE) || !reader.ParamIntOr0(deNumber, n1) ||
        !reader.ParamIntOr0(deNumber, n2) || !reader.ParamIntKeep(deNumber, pto))
        return 0;
    if (n1 > 0)
        outerDE = pto;  // N1 = 0: the surface's own boundary
    // No inner boundaries is a valid case and leaves innerDEs as it was.
    return n2 > 0 ? ReadDEList(reader, deNumber, n2, innerDEs) : 1;
}

std::unique_ptr<CGeoEntity> CIgesTrimSurf::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> base = ConvertReferenced(reader, surfaceDE);
    if (!base)
        return nullptr;
    auto trim = NewGeo<CGeoTrimSurf>();
    if (!trim)
        return nullptr;
    trim->base = std::move(base);
    // An outer boundary that is named must convert, or the trimmed surface would cover too much.
    // Without one, outer is left unset and the surface is still built.
    if (outerDE > 0 && !(trim->outer = ConvertReferenced(reader, outerDE)))
        return nullptr;
    if (!ConvertAll(reader, innerDEs, trim->inner))
        return nullptr;
    return trim;
}

void CIgesTrimSurf::AddReferences(std::vector<int>& des) const {
    des.push_back(surfaceDE);
    // The same test as in ToGeo, so an outer boundary that is absent does not appear as a
    // reference.
    if (outerDE > 0)
        des.push_back(outerDE);
    AppendDEs(innerDEs, des);
}

void CIgesTrimSurf::Dump(CIges& reader, int level) {
    CIgesEntity::Dump(reader, level);
    DumpReferenced(reader, surfaceDE, level + 1);
    DumpReferenced(reader, outerDE, level + 1);
    for (int i = 0; i < innerDEs.GetSize(); ++i)
        DumpReferenced(reader, innerDEs[i], level + 1);
}

// ---------------------------------------------------------------- 308

int CIgesSubFigDef::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    int n = 0;
    if (!reader.ParamSkip(deNumber, 2) || !reader.ParamIntOr0(deNumber, n))
        return 0;
    // A definition without members is accepted; ToGeo then gives an empty composite.
    return n > 0 ? ReadDEList(reader, deNumber, n, memberDEs) : 1;
}

// The members are gathered in the definition's own coordinates. An instance places them later
// through its own matrix.
std::unique_ptr<CGeoEntity> CIgesSubFigDef::ToGeo(CIges& reader) {
    auto comp = NewGeo<CGeoCompSurf>();
    if (!comp || !ConvertAll(reader, memberDEs, comp->members))
        return nullptr;
    return comp;
}

void CIgesSubFigDef::AddReferences(std::vector<int>& des) const {
    AppendDEs(memberDEs, des);
}

// ---------------------------------------------------------------- 408

int CIgesSubFigIns::ReadParams(CIges& reader) {
    if (!CIgesEntity::ReadParams(reader))
        return 0;
    return reader.ParamIntKeep(deNumber, definitionDE) && reader.ParamDoubleKeep(deNumber, translation.x) &&
           reader.ParamDoubleKeep(deNumber, translation.y) &&
           reader.ParamDoubleKeep(deNumber, translation.z) && reader.ParamDoubleKeep(deNumber, scale);
}

// Wraps the converted definition in a composite of one member. Translation and scale are not
// applied here: MakeMatrix works them into the instance's matrix.
std::unique_ptr<CGeoEntity> CIgesSubFigIns::ToGeo(CIges& reader) {
    std::unique_ptr<CGeoEntity> definition = ConvertReferenced(reader, definitionDE);
    if (!definition)
        return nullptr;
    auto comp = NewGeo<CGeoCompSurf>();
    if (!comp || !comp->members.Add(std::move(definition)))
        return nullptr;
    return comp;
}

void CIgesSubFigIns::AddReferences(std::vector<int>& des) const {
    des.push_back(definitionDE);
}

// Gives the instance's full placement: a point is scaled, then translated, and then mapped by the
// matrix the record refers to, if there is one. Null stands for no transformation, and the caller
// owns the result.
std::unique_ptr<TMatrix<double>> CIgesSubFigIns::MakeMatrix(CIges& reader) {
    std::unique_ptr<TMatrix<double>> own = CopyMatrixOf(reader, matrixDE);
    // The comparison is exact on purpose of being a no-op test: just the neutral values 0, 0, 0
    // and 1 let the record's matrix pass unchanged, and even a tiny shift is still applied.
    const bool plain = translation.x == 0.0 && translation.y == 0.0 && translation.z == 0.0 && scale == 1.0;
    // The product below reads four entries from each of four rows, so a matrix of another size is
    // returned as it is.
    if (plain || (own && (own->rows != 4 || own->cols != 4)))
        return own;
    try {
        auto placed = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
        if (placed->rows != 4 || placed->cols != 4)
            return own;
        // Row r of own x (T x S): the scale multiplies the rotation part,
        // the translation is mapped by it and added to own's.
        for (int r = 0; r < 4; ++r) {
            // Row r of the record's matrix, or of the identity when there is none.
            const double m[4] = {
                own ? own->GetAt(r, 0) : (r == 0 ? 1.0 : 0.0), own ? own->GetAt(r, 1) : (r == 1 ? 1.0 : 0.0),
                own ? own->GetAt(r, 2) : (r == 2 ? 1.0 : 0.0), own ? own->GetAt(r, 3) : (r == 3 ? 1.0 : 0.0)};
            for (int c = 0; c < 3; ++c)
                placed->SetAt(r, c, m[c] * scale);
            // Without a matrix, scale 2 and translation (5, 0, 0) give the first row 2 0 0 5, so x
            // = 1 goes to 7: the translation itself is not scaled. For the last row 0 0 0 1 the
            // same formulas give 0 0 0 1 again.
            placed->SetAt(r, 3, m[0] * translation.x + m[1] * translation.y + m[2] * translation.z + m[3]);
        }
        return placed;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return own;
    }
}
