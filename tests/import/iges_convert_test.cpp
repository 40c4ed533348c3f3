// IGES conversion: which records reach the model, references, attached
// matrices, the curve records, reference cycles and damaged counts. Curves
// are checked against their defining equations and an evaluation of the
// B-spline written here from the Cox-de Boor recursion.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "IgesFiles.h"
#include "IgesSurfaceFiles.h"
#include "geometry/GeoBoundCurve.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoCompCurve.h"
#include "geometry/GeoEllipse.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoNurbsCurve.h"
#include "geometry/GeoOfsCurve.h"
#include "geometry/GeoPSplineCurve.h"
#include "geometry/GeoPoint.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "import/Iges.h"
#include "import/IgesRecords.h"
#include "platform/Trace.h"
#include "support/TempDir.h"

namespace iges_convert_test {

namespace {

// The tests address the 14 records of this file by their odd directory entry numbers: 1 matrix, 3
// arc, 5 ellipse, 7 and 9 B-splines, 11 parametric spline, 13 the curve that 25 takes, 15 point,
// 17 copious data, 19 composite, 21 offset, 23 boundary, 25 curve on a surface. Changing the order
// of the records breaks these numbers.
const std::string kCurvesFile = std::string(KV4_TEST_DATA_DIR) + "/import/curves.igs";

// A reader that has read path; result holds Read's answer.
struct Loaded {
    // The reader sits on the heap so that a Loaded can be returned by value while the records
    // inside stay where they are. It must outlive every Find pointer taken from it.
    std::unique_ptr<CIges> reader = std::make_unique<CIges>();
    int result = -1;
    CIgesEntity* Find(int de) const { return reader->GetEntities()->Find(de); }
    // Null means either that no such record exists or that the record converts to nothing, so a
    // mistyped number also satisfies a test that expects nullptr.
    std::unique_ptr<CGeoEntity> Geo(int de) const {
        CIgesEntity* record = Find(de);
        return record ? record->MakeGeo(*reader) : nullptr;
    }
};

Loaded ReadFile(const std::string& path) {
    Loaded l;
    // The file is closed before anything is converted; later conversions work from the records in
    // memory.
    l.reader->Open(path, 1);
    l.result = l.reader->Read();
    l.reader->Close();
    return l;
}

Loaded ReadText(const std::string& text) {
    // The directory lives only until this function returns, which is enough because ReadFile has
    // finished with the file by then.
    TempDir dir;
    return ReadFile(dir.Write("model.igs", text));
}

// The entity at index i gets directory entry number 2i + 1, so a list is addressed as 1, 3, 5 and
// so on, also in references between its records.
Loaded ReadEntities(const std::vector<IgesTestEntity>& entities) {
    IgesTestFile f;
    f.entities = entities;
    return ReadText(f.Text());
}

// The result is borrowed from e and is null for an empty e as well as for another type. Keep the
// unique_ptr in a named variable for as long as the pointer is used.
template <class T>
const T* As(const std::unique_ptr<CGeoEntity>& e) {
    return dynamic_cast<const T*>(e.get());
}

void ExpectNear(const CVector& got, const CVector& want, double tol, const std::string& where) {
    EXPECT_NEAR(got.x, want.x, tol) << where;
    EXPECT_NEAR(got.y, want.y, tol) << where;
    EXPECT_NEAR(got.z, want.z, tol) << where;
}

// The B-spline basis N(i, p) at u by the Cox-de Boor recursion (0/0 = 0),
// with the last span closed at its right end.
double Basis(const std::vector<double>& t, int i, int p, double u) {
    if (p == 0) {
        // Half-open spans alone would leave every function 0 at the last knot, and RationalBSpline
        // would divide 0 by 0 there. With t = {0, 0, 1, 1} and u = 1, only span 1 passes this
        // test; the empty spans fail t[i] < t[i + 1].
        const bool last = u == t.back() && t[i] < t[i + 1] && t[i + 1] == t.back();
        return (t[i] <= u && u < t[i + 1]) || last ? 1.0 : 0.0;
    }
    double left = 0.0;
    double right = 0.0;
    // Repeated knots make a denominator zero, and that term is left out. For t = {0, 0, 1, 1}, p =
    // 1, u = 0.25, function 0 has only its right term, (1 - 0.25) / 1 = 0.75, and function 1 only
    // its left term, 0.25.
    if (t[i + p] != t[i])
        left = (u - t[i]) / (t[i + p] - t[i]) * Basis(t, i, p - 1, u);
    if (t[i + p + 1] != t[i + 1])
        right = (t[i + p + 1] - u) / (t[i + p + 1] - t[i + 1]) * Basis(t, i + 1, p - 1, u);
    return left + right;
}

// Sums the points weighted by basis times weight and divides by the sum of those factors. It needs
// p.size() + degree + 1 knots, one weight for each point, and u inside the knot range, or the
// divisor may be 0.
CVector RationalBSpline(const std::vector<double>& t, const std::vector<double>& w,
                        const std::vector<CVector>& p, int degree, double u) {
    CVector sum;
    double wsum = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const double b = Basis(t, static_cast<int>(i), degree, u) * w[i];
        sum += p[i] * b;
        wsum += b;
    }
    return CVector(sum.x / wsum, sum.y / wsum, sum.z / wsum);
}

TEST(IgesConvert, CurvesFileReachesTheModelOnlyThroughTopLevelRecords) {
    Loaded l = ReadFile(kCurvesFile);
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.reader->GetEntities()->GetSize(), 14);
    CGeometry g;
    ASSERT_EQ(l.reader->Convert(&g), 1);
    // Only the two conic arcs are top-level records.
    ASSERT_EQ(g.GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(dynamic_cast<const CGeoEllipse*>(g.GetAt(i)), nullptr);
    EXPECT_EQ(g.GetAt(0)->GetMatrix(), nullptr);
    // The second conic carries the matrix record 1: rows R11 R12 R13 T1 ...
    const TMatrix<double>* m = g.GetAt(1)->GetMatrix();
    ASSERT_NE(m, nullptr);
    // The last row is fixed and does not come from the record. For the point (1, 0, 0) row 0 gives
    // 0 + 10 = 10, row 1 gives 1 + 20 = 21 and row 2 gives 0 + 30 = 30.
    const double rows[4][4] = {{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 1, 30}, {0, 0, 0, 1}};
    ASSERT_EQ(m->rows, 4);
    ASSERT_EQ(m->cols, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m->GetAt(r, c), rows[r][c]) << r << "," << c;
    // Attached, not multiplied in: the ellipse keeps the file's numbers and
    // the kernel maps its points, (1, 0, 0) to (10, 21, 30).
    const auto* e = static_cast<const CGeoEllipse*>(g.GetAt(1));
    EXPECT_EQ(e->centre.x, 0.0);
    ExpectNear(e->EvalCurve(e->startAngle), CVector(10, 21, 30), 1e-9, "mapped start");
}

TEST(IgesConvert, FileOfCurvesAndPointsOnlyGivesEmptyGeometry) {
    Loaded l = ReadEntities({{110, "110,0.,0.,0.,1.,0.,0.;"},
                             {100, "100,0.,0.,0.,1.,0.,1.,0.;"},
                             {116, "116,1.,2.,3.;"},
                             {102, "102,2,1,3;"},
                             {126, "126,1,1,0,0,0,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,1.;"}});
    ASSERT_EQ(l.result, 1);
    CGeometry g;
    // Finding nothing to convert is not a failure: the answer is still 1 and the geometry just
    // stays empty.
    EXPECT_EQ(l.reader->Convert(&g), 1);
    EXPECT_EQ(g.GetCount(), 0);
}

TEST(IgesConvert, StatusDecidesWhichTopLevelRecordsConvert) {
    // The numbers are A to F, the plane z, the start and the end: 4x² + y² - 4 = 0 at z = 0, from
    // (1, 0) to (0, 2). In the entities below, the form, the matrix reference and the status
    // follow the parameters. The status is read in pairs of digits: blanking, dependency, use,
    // hierarchy.
    const std::string conic = "104,4.,0.,1.,0.,0.,-4.,0.,1.,0.,0.,2.;";
    Loaded l = ReadEntities({{104, conic, 1, 0, "00000000"},    // converts
                             {104, conic, 1, 0, "01000000"},    // blanked
                             {104, conic, 1, 0, "00010000"},    // physically dependent
                             {104, conic, 1, 0, "00020000"},    // logically dependent: converts
                             {104, conic, 1, 0, "00000500"},    // parametric use
                             {104, conic, 2, 0, "00000000"}});  // not an ellipse
    ASSERT_EQ(l.result, 1);
    CGeometry g;
    ASSERT_EQ(l.reader->Convert(&g), 1);
    // The first and the fourth record are left. The last has a clean status and fails on its form
    // alone.
    EXPECT_EQ(g.GetCount(), 2);
}

TEST(IgesConvert, ArcPointsLieOnTheCircleFromStartToEnd) {
    Loaded l = ReadFile(kCurvesFile);
    ASSERT_EQ(l.result, 1);
    auto geo = l.Geo(3);
    const auto* arc = As<CGeoCircle>(geo);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetMatrix(), nullptr);
    const CVector centre(1, 2, 3);
    ExpectNear(arc->EvalCurve(arc->startAngle), CVector(6, 2, 3), 1e-9, "start");
    ExpectNear(arc->EvalCurve(arc->endAngle), CVector(1, 7, 3), 1e-9, "end");
    // The ten samples include both ends. The long way round from (6, 2) to (1, 7) would reach x =
    // 1 - 5 = -4 and y = 2 - 5 = -3, so the two lower bounds below also check the direction.
    for (int i = 0; i < 10; ++i) {
        const double t = arc->startAngle + (arc->endAngle - arc->startAngle) * i / 9.0;
        const CVector p = arc->EvalCurve(t);
        EXPECT_NEAR((p - centre).Length(), 5.0, 1e-9) << i;
        EXPECT_NEAR(p.z, 3.0, 1e-9) << i;
        // The quarter from (6, 2) counter-clockwise to (1, 7).
        EXPECT_GE(p.x, 1.0 - 1e-9) << i;
        EXPECT_GE(p.y, 2.0 - 1e-9) << i;
    }
}

TEST(IgesConvert, ArcCases) {
    Loaded l = ReadEntities({{100, "100,0.,1.,1.,1.,1.,2.,2.;"},  // start on the centre
                             {100, "100,0.,1.,1.,3.,1.,3.,1.;"},  // start = end
                             {100, "100;"}});                     // all defaults
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.Geo(1), nullptr);
    auto full = l.Geo(3);
    ASSERT_NE(As<CGeoCircle>(full), nullptr);
    // A start equal to the end is kept as two equal angles and not rejected as an empty arc. The
    // radius 2 is the distance from the centre (1, 1) to (3, 1).
    EXPECT_EQ(As<CGeoCircle>(full)->startAngle, As<CGeoCircle>(full)->endAngle);
    EXPECT_EQ(As<CGeoCircle>(full)->radius, 2.0);
    auto defaults = l.Geo(5);
    ASSERT_NE(As<CGeoCircle>(defaults), nullptr);
    // The defaults of an arc cannot all be zero: that would put the start on the centre, which
    // converts to nothing as in the first record.
    EXPECT_EQ(As<CGeoCircle>(defaults)->radius, 100.0);
}

TEST(IgesConvert, ConicOfForm1IsTheEllipseOfItsEquation) {
    Loaded l = ReadFile(kCurvesFile);
    ASSERT_EQ(l.result, 1);
    auto geo = l.Geo(5);
    const auto* e = As<CGeoEllipse>(geo);
    ASSERT_NE(e, nullptr);
    // Dividing 4x² + y² = 4 by 4 gives x²/1 + y²/4 = 1, so the semi-axes are 1 along x and 2 along
    // y. The end (0, 2) lies at a quarter turn, hence pi / 2.
    EXPECT_NEAR(e->semiAxisA, 1.0, 1e-12);
    EXPECT_NEAR(e->semiAxisB, 2.0, 1e-12);
    EXPECT_NEAR(e->startAngle, 0.0, 1e-12);
    EXPECT_NEAR(e->endAngle, std::acos(-1.0) / 2, 1e-12);
    ExpectNear(e->EvalCurve(e->startAngle), CVector(1, 0, 0.5), 1e-9, "start");
    ExpectNear(e->EvalCurve(e->endAngle), CVector(0, 2, 0.5), 1e-9, "end");
    for (int i = 0; i < 10; ++i) {
        const CVector p = e->EvalCurve(e->startAngle + (e->endAngle - e->startAngle) * i / 9.0);
        EXPECT_NEAR(4 * p.x * p.x + p.y * p.y - 4, 0.0, 1e-9) << i;
        EXPECT_NEAR(p.z, 0.5, 1e-9) << i;
    }
}

TEST(IgesConvert, ConicCasesThatGiveNothing) {
    const char* params[] = {
        "104,4.,0.,1.,0.,0.,-4.,0.,1.,0.,0.,2.;",  // form 2 below
        "104,4.,0.,1.,0.,0.,-4.,0.,1.,0.,0.,2.;",  // form 0 below
        "104,0.,0.,1.,0.,0.,-4.,0.,1.,0.,0.,2.;",  // A = 0
        "104,4.,0.,1.,0.,0.,4.,0.,1.,0.,0.,2.;",   // no real points
    };
    // Paired with params by index. The first two records hold the same valid ellipse as the
    // converting test, so only their form can be the reason for the null. In the third, A = 0
    // leaves y² = 4, a pair of lines; the fourth, 4x² + y² = -4, has no solution.
    const int forms[] = {2, 0, 1, 1};
    std::vector<IgesTestEntity> entities;
    for (int i = 0; i < 4; ++i)
        entities.push_back({104, params[i], forms[i]});
    Loaded l = ReadEntities(entities);
    ASSERT_EQ(l.result, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l.Geo(IgesTestFile::DE(i)), nullptr) << i;
}

TEST(IgesConvert, RationalBSplinesFollowTheirDefinition) {
    Loaded l = ReadFile(kCurvesFile);
    ASSERT_EQ(l.result, 1);

    // A quarter of the unit circle as a rational quadratic.
    auto quarter = l.Geo(7);
    const auto* q = As<CGeoNurbsCurve>(quarter);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->degree, 2);
    EXPECT_EQ(q->t0, 0.0);
    EXPECT_EQ(q->t1, 1.0);
    // A quadratic without weights cannot stay on a circle, so weights that were lost or misapplied
    // show up here as a length other than 1.
    for (int i = 0; i < 10; ++i) {
        const CVector p = q->EvalCurve(i / 9.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9) << i;
        EXPECT_NEAR(p.z, 0.0, 1e-12) << i;
    }
    ExpectNear(q->EvalCurve(0.0), CVector(1, 0, 0), 1e-9, "quarter start");
    ExpectNear(q->EvalCurve(1.0), CVector(0, 1, 0), 1e-9, "quarter end");

    // A non-uniform rational cubic against the recursion.
    auto cubic = l.Geo(9);
    const auto* c = As<CGeoNurbsCurve>(cubic);
    ASSERT_NE(c, nullptr);
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots. The inner knot 0.4 makes two spans, and
    // the samples reach both: u = 3/9 lies before it and u = 4/9 after it. These lists have to
    // match record 9 of the data file.
    const std::vector<double> knots = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    const std::vector<double> weights = {1, 2, 0.5, 1, 1.5};
    const std::vector<CVector> points = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}};
    for (int i = 0; i < 10; ++i) {
        const double u = i / 9.0;
        ExpectNear(c->EvalCurve(u), RationalBSpline(knots, weights, points, 3, u), 1e-9,
                   "u " + std::to_string(u));
    }
}

TEST(IgesConvert, BSplineRecordCases) {
    // The first count is the highest point index, so 1 means two points. After the degree 1 and
    // four flags come the knots 0, 0, 1, 1, the weights 1, 1, the points (0, 0, 0) and (1, 1, 1),
    // and then V0 = 1 and V1 = 0.
    Loaded l = ReadEntities({{126, "126,1,1,0,0,0,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,1.,1.,1.,0.;"}});
    ASSERT_EQ(l.result, 1);
    auto* record = dynamic_cast<CIgesNurbsCurve*>(l.Find(1));
    ASSERT_NE(record, nullptr);
    // V0 = 1 and V1 = 0 are swapped.
    EXPECT_EQ(record->v0, 0.0);
    EXPECT_EQ(record->v1, 1.0);
    auto line = l.Geo(1);
    ASSERT_NE(As<CGeoNurbsCurve>(line), nullptr);
    ExpectNear(line->EvalCurve(0.25), CVector(0.25, 0.25, 0.25), 1e-12, "linear B-spline");

    // Lists that do not fit their degree convert to nothing.
    record->knots.SetSize(3);
    EXPECT_EQ(l.Geo(1), nullptr) << "one knot short";
    record->knots.SetSize(4);
    record->weights.SetSize(1);
    EXPECT_EQ(l.Geo(1), nullptr) << "one weight short";
    record->weights.SetSize(2);
    // Degree 0 needs 2 + 0 + 1 = 3 knots. The list is shortened to match, so that the degree
    // itself is what gets refused and not the count.
    record->degree = 0;
    record->knots.SetSize(3);
    EXPECT_EQ(l.Geo(1), nullptr) << "degree 0";
}

TEST(IgesConvert, ParametricSplineSegmentsAndDegreeCap) {
    Loaded file = ReadFile(kCurvesFile);
    ASSERT_EQ(file.result, 1);
    auto geo = file.Geo(11);
    const auto* comp = As<CGeoCompCurve>(geo);
    ASSERT_NE(comp, nullptr);
    EXPECT_NE(comp->flags & GEO_FLAG_PARAMETRIC, 0);
    ASSERT_EQ(comp->members.GetSize(), 2);
    // Break points 0, 1, 3; segment i is A + B s + C s^2 + D s^3 in s = u - T(i).
    const double coef[2][3][4] = {{{1, 2, -1, 0.5}, {0, 1, 0, 0.25}, {2, 0, 3, -1}},
                                  {{2.5, 1, 0, 0}, {1, 1, 1, 1}, {2, -0.5, 0, 0}}};
    // The lengths are the differences of the break points, 1 - 0 and 3 - 1. Each segment runs over
    // its own parameter from 0 to its length, not over the u of the whole spline.
    const double length[2] = {1.0, 2.0};
    for (int k = 0; k < 2; ++k) {
        const auto* seg = dynamic_cast<const CGeoPSplineCurve*>(comp->members.GetAt(k));
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->degree, 3);
        EXPECT_EQ(seg->t0, 0.0);
        EXPECT_EQ(seg->t1, length[k]);
        for (int i = 0; i < 10; ++i) {
            const double s = length[k] * i / 9.0;
            // The nested form evaluates the cubic for each axis. For x of segment 0 at s = 1 it
            // gives 1 + 1 * (2 + 1 * (-1 + 1 * 0.5)) = 2.5.
            double v[3];
            for (int a = 0; a < 3; ++a)
                v[a] = coef[k][a][0] + s * (coef[k][a][1] + s * (coef[k][a][2] + s * coef[k][a][3]));
            ExpectNear(seg->EvalCurve(s), CVector(v[0], v[1], v[2]), 1e-9, "segment " + std::to_string(k));
        }
    }

    // CTYPE above 3 is cubic; CTYPE 2 keeps three coefficient vectors.
    const std::string coefs = "1.,2.,3.,4.,5.,6.,7.,8.,9.,10.,11.,12.;";
    // The first parameter is CTYPE. Both records have one segment, from 0 to 2, and the same
    // twelve coefficients, so only CTYPE can cause a difference.
    Loaded l = ReadEntities({{112, "112,6,1,3,1,0.,2.," + coefs}, {112, "112,2,1,3,1,0.,2.," + coefs}});
    ASSERT_EQ(l.result, 1);
    const int degrees[2] = {3, 2};
    for (int k = 0; k < 2; ++k) {
        auto spline = l.Geo(IgesTestFile::DE(k));
        ASSERT_NE(As<CGeoCompCurve>(spline), nullptr);
        const auto* seg = dynamic_cast<const CGeoPSplineCurve*>(As<CGeoCompCurve>(spline)->members.GetAt(0));
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->degree, degrees[k]);
        ASSERT_EQ(seg->coefficients.GetSize(), degrees[k] + 1);
        // The file stores four numbers per axis, x then y then z, whatever the degree. Vector i is
        // therefore (1 + i, 5 + i, 9 + i), and degree 2 must skip 4, 8 and 12 instead of reading
        // nine numbers in a row.
        for (int i = 0; i <= degrees[k]; ++i)
            ExpectNear(seg->coefficients[i], CVector(1 + i, 5 + i, 9 + i), 0.0,
                       "coefficient " + std::to_string(i));
    }
}

TEST(IgesConvert, ReferencesConvertAtEachUseWithTheirOwnMatrix) {
    Loaded l = ReadFile(kCurvesFile);
    ASSERT_EQ(l.result, 1);

    // The composite names the line twice: two independent lines.
    auto geo = l.Geo(19);
    const auto* comp = As<CGeoCompCurve>(geo);
    ASSERT_NE(comp, nullptr);
    ASSERT_EQ(comp->members.GetSize(), 3);
    const auto* first = dynamic_cast<const CGeoLine*>(comp->members.GetAt(0));
    const auto* last = dynamic_cast<const CGeoLine*>(comp->members.GetAt(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // Each use builds a new line with a matrix of its own, so two members never share an object
    // that both would own.
    EXPECT_NE(first, last);
    ExpectNear(first->start, CVector(1, 2, 3), 0.0, "line start");
    ExpectNear(last->end, CVector(4, 6, 8), 0.0, "line end");
    ASSERT_NE(first->GetMatrix(), nullptr);
    ASSERT_NE(last->GetMatrix(), nullptr);
    EXPECT_NE(first->GetMatrix(), last->GetMatrix());
    EXPECT_NE(dynamic_cast<const CGeoCircle*>(comp->members.GetAt(1)), nullptr);

    // Offset curve of that composite.
    auto ofs = l.Geo(21);
    ASSERT_NE(As<CGeoOfsCurve>(ofs), nullptr);
    EXPECT_EQ(As<CGeoOfsCurve>(ofs)->offsetDistance, 2.5);
    // The base curve is converted through the same path as a top-level request, so the offset
    // holds a whole composite.
    EXPECT_NE(dynamic_cast<const CGeoCompCurve*>(As<CGeoOfsCurve>(ofs)->baseCurve.get()), nullptr);

    // Boundary: its member becomes its parameter-space curves, no matrix.
    auto bound = l.Geo(23);
    ASSERT_NE(As<CGeoCompCurve>(bound), nullptr);
    ASSERT_EQ(As<CGeoCompCurve>(bound)->members.GetSize(), 1);
    const auto* member = dynamic_cast<const CGeoBoundCurve*>(As<CGeoCompCurve>(bound)->members.GetAt(0));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetMatrix(), nullptr);
    // The boundary has one member, and that member holds two parameter-space curves; they are
    // nested one level deeper than the members of a plain composite.
    ASSERT_EQ(member->members.GetSize(), 2);
    EXPECT_NE(dynamic_cast<const CGeoLine*>(member->members.GetAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<const CGeoCircle*>(member->members.GetAt(1)), nullptr);

    // Curve on a surface: BPTR 0 takes CPTR.
    auto* onSurface = dynamic_cast<CIgesCurveOnPSurf*>(l.Find(25));
    ASSERT_NE(onSurface, nullptr);
    // Taking over CPTR happens while reading, so the record already holds the final reference
    // before any conversion.
    EXPECT_EQ(onSurface->curveDE, 13);

    auto point = l.Geo(15);
    ASSERT_NE(As<CGeoPoint>(point), nullptr);
    ExpectNear(As<CGeoPoint>(point)->position, CVector(-1, 5, 2.5), 0.0, "point");

    // Copious data keeps repeated points.
    auto copious = l.Geo(17);
    ASSERT_NE(As<CGeoPolyline>(copious), nullptr);
    ASSERT_EQ(As<CGeoPolyline>(copious)->points.GetSize(), 3);
    ExpectNear(As<CGeoPolyline>(copious)->points[2], CVector(1, 0, 0), 0.0, "copious");
}

TEST(IgesConvert, ReferenceCasesAndMatrices) {
    Loaded l = ReadEntities({
        {102, "102,2,3,9;"},               // 1: member 9 is of an unsupported type
        {110, "110,0.,0.,0.,1.,0.,0.;"},   // 3
        {130, "130,1,0,0,0,0,1.;"},        // 5: requires the composite
        {142, "142,1,0,-1,-1,0;"},         // 7: no curve at all
        {212, "212;"},                     // 9: unsupported
        {124, "124;"},                     // 11: all defaults
        {110, "110;", 0, 11},              // 13: matrix 11
        {110, "110;"},                     // 15: no matrix
        {106, "106,1,2,5.,1.,2.,3.,4.;"},  // 17: IP 1 with z from ZT
    });
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.Geo(1), nullptr);
    EXPECT_EQ(l.Geo(5), nullptr);
    EXPECT_EQ(dynamic_cast<CIgesCurveOnPSurf*>(l.Find(7))->curveDE, -1);
    EXPECT_EQ(l.Geo(7), nullptr);
    EXPECT_EQ(l.Geo(11), nullptr) << "a matrix converts to nothing by itself";

    auto identity = l.Geo(13);
    ASSERT_NE(identity, nullptr);
    // A matrix record without parameters has to default to the identity; zeros would map every
    // point to the origin.
    const TMatrix<double>* m = identity->GetMatrix();
    ASSERT_NE(m, nullptr);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m->GetAt(r, c), r == c ? 1.0 : 0.0);

    auto noMatrix = l.Geo(15);
    ASSERT_NE(noMatrix, nullptr);
    // No reference gives a null matrix and not an identity one, so code that uses GetMatrix must
    // check for null.
    EXPECT_EQ(noMatrix->GetMatrix(), nullptr);

    auto copious = l.Geo(17);
    ASSERT_NE(As<CGeoPolyline>(copious), nullptr);
    // With IP 1 the record holds ZT = 5 once and then x, y pairs, so the second pair (3, 4)
    // becomes (3, 4, 5).
    ExpectNear(As<CGeoPolyline>(copious)->points[1], CVector(3, 4, 5), 0.0, "IP 1");
}

TEST(IgesConvert, ReferenceCyclesConvertToNothingAndTheRestConverts) {
    Loaded l = ReadEntities({
        {102, "102,1,1;"},                                   // 1: itself
        {102, "102,1,5;"},                                   // 3 -> 5
        {102, "102,1,3;"},                                   // 5 -> 3
        {130, "130,7,0,0,0,0,1.;"},                          // 7: offset of itself
        {102, "102,1,3;"},                                   // 9: into the cycle
        {104, "104,4.,0.,1.,0.,0.,-4.,0.,1.,0.,0.,2.;", 1},  // 11: top level
        {102, "102,2,13,13;"},                               // 13: itself twice
    });
    ASSERT_EQ(l.result, 1);
    // Record 9 is not part of a cycle itself but leads into the one between 3 and 5, and must give
    // null as well. Record 13 names itself twice, so the second use is tried after the first has
    // already been refused.
    for (int de : {1, 3, 5, 7, 9, 13})
        EXPECT_EQ(l.Geo(de), nullptr) << de;
    // The guard is released after each conversion: the conic still converts
    // and a record may be converted again.
    CGeometry g;
    ASSERT_EQ(l.reader->Convert(&g), 1);
    // Only the conic in record 11 is counted. The cyclic records do not make Convert fail.
    EXPECT_EQ(g.GetCount(), 1);
    EXPECT_EQ(l.Geo(3), nullptr);
    // Dumping a cycle ends too; the lines go to the trace sink.
    struct Lines : ITraceSink {
        void Write(const char* text) override { lines.push_back(text); }
        std::vector<std::string> lines;
    } sink;
    // The sink is a local object, so the previous one has to be put back before this function
    // ends; otherwise later trace output would go to a dead object.
    ITraceSink* previous = SetTraceSink(&sink);
    l.Find(1)->Dump(*l.reader, 0);
    l.Find(9)->Dump(*l.reader, 0);
    SetTraceSink(previous);
    // A record shows once more as its own member, then the cycle stops.
    const std::vector<std::string> expected = {"[102] D:1 F:0 T:0\n", "  [102] D:1 F:0 T:0\n",
                                               "[102] D:9 F:0 T:0\n", "  [102] D:3 F:0 T:0\n",
                                               "    [102] D:5 F:0 T:0\n"};
    // Indentation grows by two spaces per level: 9 names 3, and 3 names 5. The reference from 5
    // back to 3 adds no further line.
    EXPECT_EQ(sink.lines, expected);
}

TEST(IgesConvert, ReaderFailuresEndTheWholeRead) {
    // Billions and negative numbers stand where the reader expects a count. A count has to be
    // checked before a list is sized by it, and the product must not overflow either: 2000000000
    // points with 3 coordinates each is 6000000000, beyond a 32-bit int.
    const std::vector<std::pair<const char*, IgesTestEntity>> cases = {
        {"copious IP 4", {106, "106,4,2,0.,0.,0.,1.,1.,1.;"}},
        {"copious N 0", {106, "106,2,0;"}},
        {"boundary N 0", {141, "141,0,0,0,0;"}},
        {"first parameter not the type", {110, "116,1.,2.,3.;"}},
        {"composite of -1 members", {102, "102,-1;"}},
        {"composite of a billion members", {102, "102,1000000000,1;"}},
        {"B-spline of two billion points", {126, "126,2000000000,3,0,0,0,0,0.;"}},
        {"B-spline of negative count", {126, "126,-5,3,0,0,0,0,0.;"}},
        {"B-spline of huge degree", {126, "126,1,2147483000,0,0,0,0,0.;"}},
        {"copious of a billion points", {106, "106,3,1000000000,0.;"}},
        {"spline of a billion segments", {112, "112,3,1,3,1000000000,0.;"}},
        {"boundary of a billion members", {141, "141,0,0,0,1000000000,1;"}},
        {"boundary member of a billion curves", {141, "141,0,0,0,1,3,1,1000000000,1;"}},
    };
    for (const auto& c : cases) {
        // The bad record sits between two valid ones, so result 0 shows that a record which cannot
        // be read ends the read instead of being skipped.
        Loaded l = ReadEntities({{110, "110;"}, c.second, {116, "116;"}});
        EXPECT_EQ(l.result, 0) << c.first;
    }
}

// Random damage to a valid file must never crash the reader or the
// conversion; in the sanitizer build this also catches bad reads.
void DamageAndRead(const std::string& original);

TEST(IgesConvert, DamagedFilesNeverCrash) {
    // Curves, and trimmed surfaces whose conversion is also tessellated.
    for (const std::string& original : {TempDir::Read(kCurvesFile), TrimmedPlatesFile(2)})
        DamageAndRead(original);
}

void DamageAndRead(const std::string& original) {
    // An empty original, for example from a data file that was not found, would lead to a
    // remainder by zero below.
    ASSERT_FALSE(original.empty());
    // The fixed seed makes each run repeat the same damage. The standard defines the output of
    // mt19937 exactly, and plain remainders are used because the library distributions may differ
    // between platforms.
    std::mt19937 random(20261217u);
    // These characters have a meaning in the format: digits, separators, signs, exponents, the H
    // of counted strings and line ends. Damage made of them gets further into the parser than
    // arbitrary bytes would.
    const std::string alphabet = "0123456789,;.-+HhDdE \r\n";
    TempDir dir;
    int read = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            const char c = alphabet[random() % alphabet.size()];
            // Replacing keeps the fixed columns of the line in place, while inserting or erasing
            // shifts the rest of it, so both wrong values and wrong columns are tried.
            switch (random() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<long>(at), c);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        CIges reader;
        reader.Open(dir.Write("fuzz.igs", text), 1);
        const int result = reader.Read();
        reader.Close();
        // Damaged input may be refused with 0 or accepted with 1, and no other answer is allowed.
        // An exception leaving Read would fail the test too.
        ASSERT_TRUE(result == 0 || result == 1);
        if (result == 1) {
            ++read;
            CGeometry g;
            // Once a file has been read, Convert must succeed whatever the records contain; a
            // record that makes no sense has to convert to nothing.
            EXPECT_EQ(reader.Convert(&g), 1);
            EXPECT_EQ(g.Tessellate(0), 1);
            // Convert starts from top-level records only, so each record is also converted
            // directly to reach those that nothing refers to. The results are dropped at once, as
            // only the absence of a crash matters.
            for (int i = 0; i < reader.GetEntities()->GetSize(); ++i)
                reader.GetEntities()->GetAt(i)->MakeGeo(reader);
        }
    }
    // Without this check the test would also pass if every damaged file were refused and no
    // conversion ever ran.
    EXPECT_GT(read, 0);  // some damage (inside numbers) leaves a readable file
}

}  // namespace

}  // namespace iges_convert_test
