// Stored blocks of the curves and surfaces: layouts against hand-built byte
// fixtures, round trips, a golden file for a nested block, damaged blocks,
// and copies and reloads that must keep the shape rather than fall back to
// the defaults.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GeoBSplineCurve.h"
#include "geometry/GeoBezierCurve.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoCompCurve.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoEllipse.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoNurbsCurve.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPSplineCurve.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoProjectCurve.h"
#include "geometry/GeoRevSurf.h"
#include "geometry/GeoRidgeSurf.h"
#include "geometry/GeoRuledSurf.h"
#include "geometry/StoredBytes.h"
#include "platform/File.h"

namespace {

// Builds the stored block of a line as it appears inside other entities' blocks: base fields for
// type 2 with flags 9, the two end points, then one more vector that is zero for the lines used
// here. The type code a container writes before a member is not part of this block, so callers add
// it themselves with I32(2).
Bytes LineBlock(const CVector& a, const CVector& b) {
    Bytes bytes;
    bytes.DefaultBase(2, 9).Vec(a.x, a.y, a.z).Vec(b.x, b.y, b.z).Vec(0, 0, 0);
    return bytes;
}

// Fills in a rational quadratic with consistent counts: three points, three weights and 3 + 2 + 1
// = 6 knots. The points lie between 0.1 and 0.9 in x and y and the weights are positive, so the
// curve stays inside the [0, 1] square that SetNurbsSurf's knots span. NestedGoldenFile needs this
// because it uses the curve as a (u, v) curve on that surface.
void SetNurbsCurve(CGeoNurbsCurve& n) {
    n.degree = 2;
    n.controlPoints.Add(CVector(0.1, 0.1, 0));
    n.controlPoints.Add(CVector(0.5, 0.9, 0));
    n.controlPoints.Add(CVector(0.9, 0.2, 0));
    for (double w : {1.0, 2.0, 1.0})
        n.weights.Add(w);
    // The end knots are repeated degree + 1 times, so the curve starts at the first control point
    // and ends at the last.
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        n.knots.Add(k);
}

// Fills in a surface that is linear in u and quadratic in v, on a 2 x 3 net. The two directions
// differ in degree, net size and knot count (2 + 1 + 1 = 4 and 3 + 2 + 1 = 6), so code that swaps
// u and v changes the stored bytes instead of passing unnoticed.
void SetNurbsSurf(CGeoNurbsSurf& s) {
    s.degreeU = 1;
    s.degreeV = 2;
    s.controlPoints.SetDimension(2, 3);
    s.weights.SetDimension(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            // The middle control points are lifted to z = 4 and get weight 0.5, which makes the
            // surface both curved and truly rational. Dropping the weights would therefore move
            // its points.
            s.controlPoints.SetAt(i, j, CVector(i * 10.0, j * 5.0, j == 1 ? 4.0 : 0.0));
            s.weights.SetAt(i, j, j == 1 ? 0.5 : 1.0);
        }
    for (double k : {0.0, 0.0, 1.0, 1.0})
        s.knotsU.Add(k);
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        s.knotsV.Add(k);
}

// The bytes expected after the base block for the surface of SetNurbsSurf. The two functions
// describe the same values independently and must be changed together.
Bytes NurbsSurfFields() {
    Bytes b;
    b.I32(1).I32(2).I32(2).I32(3);
    // The second index runs fastest: (0,0,0), (0,5,4), (0,10,0), then the same three at x = 10.
    // The weights below follow the same order.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            b.Vec(i * 10.0, j * 5.0, j == 1 ? 4.0 : 0.0);
    // The weight matrix repeats its own dimensions rather than relying on those of the net. A
    // block can therefore hold two shapes that disagree, which DamagedBlocksAreBadFormat makes use
    // of.
    b.I32(2).I32(3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            b.F64(j == 1 ? 0.5 : 1.0);
    b.I32(4).F64(0).F64(0).F64(1).F64(1);
    b.I32(6).F64(0).F64(0).F64(0).F64(1).F64(1).F64(1);
    // SetNurbsSurf does not assign these four closing values, so the expected bytes also pin what
    // the entity holds for them when nobody sets them. They agree with the ends of the two knot
    // vectors.
    b.F64(0).F64(1).F64(0).F64(1);
    return b;
}

// One entity and its exact bytes, checked in both directions: storing the result of make must give
// expected, and loading expected into a new entity of type loadsAs and storing that must give
// expected again.
struct LayoutCase {
    const char* what;
    std::function<std::unique_ptr<CGeoEntity>()> make;
    Bytes expected;
    // Kept apart from make because the class that is stored and the class that is loaded can
    // differ, as they do for the ridge surface.
    int loadsAs;  // the type code the factory makes back
};

std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    {
        Bytes b;
        // The end angle lies below the start angle on purpose: the block has to carry both numbers
        // exactly as set, without reordering them or adding a turn.
        b.DefaultBase(5, 9).Vec(1, 2, 3).F64(4).F64(0.5).F64(-1);
        cases.push_back({"circle",
                         [] {
                             auto c = std::make_unique<CGeoCircle>();
                             c->centre = CVector(1, 2, 3);
                             c->radius = 4;
                             c->startAngle = 0.5;
                             c->endAngle = -1;
                             return std::unique_ptr<CGeoEntity>(std::move(c));
                         },
                         b, 5});
    }
    {
        Bytes b;
        // After the base come the degree, the number of coefficients, the coefficients and the two
        // ends of the parameter range. The count must be degree + 1, here 2 for degree 1; the
        // damaged cases include a segment with three coefficients for degree 1 that must be
        // refused. Only the upper end, 2.5, is set by the case.
        b.DefaultBase(9, 0x19).I32(1).I32(2).Vec(1, 2, 3).Vec(4, 5, 6).F64(0).F64(2.5);
        cases.push_back({"power-form segment",
                         [] {
                             auto c = std::make_unique<CGeoPSplineCurve>();
                             c->degree = 1;
                             c->coefficients.Add(CVector(1, 2, 3));
                             c->coefficients.Add(CVector(4, 5, 6));
                             c->t1 = 2.5;
                             return std::unique_ptr<CGeoEntity>(std::move(c));
                         },
                         b, 9});
    }
    {
        Bytes b;
        // Points, weights and knots are each preceded by their own count: 3, 3 and 6. The last two
        // doubles are not assigned by SetNurbsCurve, so they show what the curve holds without
        // being told.
        b.DefaultBase(10, 0x19).I32(2).I32(3).Vec(0.1, 0.1, 0).Vec(0.5, 0.9, 0).Vec(0.9, 0.2, 0);
        b.I32(3).F64(1).F64(2).F64(1).I32(6).F64(0).F64(0).F64(0).F64(1).F64(1).F64(1);
        b.F64(0).F64(1);
        cases.push_back({"NURBS curve",
                         [] {
                             auto c = std::make_unique<CGeoNurbsCurve>();
                             SetNurbsCurve(*c);
                             return std::unique_ptr<CGeoEntity>(std::move(c));
                         },
                         b, 10});
    }
    {
        Bytes b;
        b.DefaultBase(27, 0x1A).I32(1).I32(1).I32(2).I32(2);
        // The coefficients go out with the second index fastest, so the entry (0, 1) comes before
        // (1, 0). The four vectors differ, so a transposed net would fail the comparison.
        b.Vec(1, 0, 0).Vec(0, 1, 0).Vec(0, 0, 1).Vec(2, 2, 2);
        // The order is uMin, uMax, vMin, vMax, uOffset, vOffset. All six numbers are different, so
        // two fields exchanged in storing or loading cannot cancel out; uMin is the one left
        // unassigned.
        b.F64(0).F64(0.75).F64(0.25).F64(1.5).F64(3).F64(4);
        cases.push_back({"power-form patch keeps all six range values",
                         [] {
                             auto s = std::make_unique<CGeoPSplineSurf>();
                             s->degreeU = s->degreeV = 1;
                             s->coefficients.SetDimension(2, 2);
                             s->coefficients.SetAt(0, 0, CVector(1, 0, 0));
                             s->coefficients.SetAt(0, 1, CVector(0, 1, 0));
                             s->coefficients.SetAt(1, 0, CVector(0, 0, 1));
                             s->coefficients.SetAt(1, 1, CVector(2, 2, 2));
                             s->uMax = 0.75;
                             s->vMin = 0.25;
                             s->vMax = 1.5;
                             s->uOffset = 3;
                             s->vOffset = 4;
                             return std::unique_ptr<CGeoEntity>(std::move(s));
                         },
                         b, 27});
    }
    {
        Bytes b;
        b.DefaultBase(28, 0x1A).Append(NurbsSurfFields());
        cases.push_back({"NURBS surface",
                         [] {
                             auto s = std::make_unique<CGeoNurbsSurf>();
                             SetNurbsSurf(*s);
                             return std::unique_ptr<CGeoEntity>(std::move(s));
                         },
                         b, 28});
    }
    {
        Bytes b;
        // A member entity is written as a presence flag of 1, its type code and then its complete
        // block including its own base fields. The direction follows the member, so a loader has
        // to consume the member exactly to find it.
        b.DefaultBase(31, 0x0A).I32(1).I32(2).Append(LineBlock({0, 0, 0}, {1, 0, 0})).Vec(0, 2, 3);
        // Returns a factory for either class, so both cases can share one expected block. The
        // inner lambda captures ridge by value because it is called only after LayoutCases has
        // returned and the parameter is gone.
        auto make = [](bool ridge) {
            return [ridge] {
                std::unique_ptr<CGeoEntity> e;
                if (ridge) {
                    auto r = std::make_unique<CGeoRidgeSurf>();
                    r->curve = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0));
                    r->direction = CVector(0, 2, 3);
                    e = std::move(r);
                } else {
                    auto c = std::make_unique<CGeoCylSurf>();
                    c->curve = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0));
                    c->direction = CVector(0, 2, 3);
                    e = std::move(c);
                }
                return e;
            };
        };
        cases.push_back({"tabulated cylinder", make(false), b, 31});
        // The stored type code is 31, so a ridge surface comes back as a cylinder: the round trip
        // preserves the bytes, not the class.
        cases.push_back({"ridge surface stores as a cylinder", make(true), b, 31});
        Bytes empty;
        // With presence flag 0 neither a type code nor a member block follows, and the direction
        // comes straight after the flag. The case sets no field, so (0, 0, 10) is the direction a
        // new cylinder holds.
        empty.DefaultBase(31, 0x0A).I32(0).Vec(0, 0, 10);
        cases.push_back({"cylinder without a curve",
                         [] { return std::unique_ptr<CGeoEntity>(std::make_unique<CGeoCylSurf>()); }, empty,
                         31});
    }
    {
        Bytes b;
        // The axis and then the profile, each with its own presence flag and type code, followed
        // by the start and end angles. Both members are lines, but their end points differ, so
        // exchanging the two would show.
        b.DefaultBase(30, 0x1A).I32(1).I32(2).Append(LineBlock({0, 0, 0}, {0, 0, 1}));
        b.I32(1).I32(2).Append(LineBlock({5, 0, 0}, {5, 0, 10})).F64(0.25).F64(2);
        cases.push_back({"surface of revolution",
                         [] {
                             auto r = std::make_unique<CGeoRevSurf>();
                             r->axis = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(0, 0, 1));
                             r->profile = std::make_unique<CGeoLine>(CVector(5, 0, 0), CVector(5, 0, 10));
                             r->startAngle = 0.25;
                             r->endAngle = 2;
                             return std::unique_ptr<CGeoEntity>(std::move(r));
                         },
                         b, 30});
    }
    {
        Bytes b;
        // The first 2 is the number of members and the second is the type code of the first line.
        // Unlike the single members of the surfaces, members of this list carry no presence flag,
        // only a type code before each block.
        b.DefaultBase(14, 1).I32(2).I32(2).Append(LineBlock({0, 0, 0}, {1, 0, 0}));
        b.I32(2).Append(LineBlock({1, 0, 0}, {1, 1, 0}));
        cases.push_back({"composite curve",
                         [] {
                             auto c = std::make_unique<CGeoCompCurve>();
                             c->members.Add(std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0)));
                             c->members.Add(std::make_unique<CGeoLine>(CVector(1, 0, 0), CVector(1, 1, 0)));
                             return std::unique_ptr<CGeoEntity>(std::move(c));
                         },
                         b, 14});
    }
    {
        Bytes b;
        b.DefaultBase(13, 9).I32(1).I32(2).Append(LineBlock({0, 0, 0}, {1, 1, 0}));
        // The nested surface has its own full base block of type 28, not just its fields. This is
        // the deepest layout in the table and relies on the same surface bytes as the plain NURBS
        // surface case.
        b.I32(1).I32(28).Append(Bytes().DefaultBase(28, 0x1A)).Append(NurbsSurfFields());
        cases.push_back({"surface-bound curve",
                         [] {
                             auto p = std::make_unique<CGeoProjectCurve>();
                             p->curve = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 1, 0));
                             auto s = std::make_unique<CGeoNurbsSurf>();
                             SetNurbsSurf(*s);
                             p->surface = std::move(s);
                             return std::unique_ptr<CGeoEntity>(std::move(p));
                         },
                         b, 13});
    }
    {
        // Classes that store only the base block.
        for (int type : {6, 7, 8, 29}) {
            Bytes b;
            // The expected flags depend on the type: 9 for type 6, 0x0A for type 29 and 0x19 for
            // types 7 and 8. Nothing but the base block follows, so for these types a reload has
            // no fields of their own to rebuild a shape from.
            const int flags = type == 6 ? 9 : type == 29 ? 0x0A : 0x19;
            b.DefaultBase(type, flags);
            cases.push_back({"base block only",
                             [type] { return std::unique_ptr<CGeoEntity>(CreateGeoEntity(type)); }, b, type});
        }
    }
    return cases;
}

// Reads the file in binary mode so that no byte is translated on the way. A file that cannot be
// opened gives an empty vector, which the caller must check for.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points of a polyline or vertices of a mesh approximation.
std::vector<CVector> ApproxPoints(const CGeoEntity& e) {
    // An entity without an approximation gives a null pointer here. Both dynamic casts then yield
    // null as well, so the result is an empty list rather than a crash. Two empty lists compare
    // equal, so a test that relies on this should first make sure that the expected points are not
    // empty.
    const CGeoEntity* a = e.GetApproximation();
    const TVArray* list = nullptr;
    if (const auto* p = dynamic_cast<const CGeoPolyline*>(a))
        list = &p->points;
    if (const auto* m = dynamic_cast<const CGeoPolyMesh*>(a))
        list = &m->vertices;
    if (list == nullptr)
        return {};
    // The points are copied out, so the result stays valid after the approximation is deleted or
    // the entity destroyed. The copy tests depend on that.
    return std::vector<CVector>(list->GetData(), list->GetData() + list->GetSize());
}

// A fatal assertion leaves only this function, not the test that called it. Its purpose is to stop
// the loop from reading past the shorter list; the calling test carries on with its next step.
// Coordinates are compared within a few units in the last place, not bit for bit.
void ExpectSamePoints(const std::vector<CVector>& a, const std::vector<CVector>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_DOUBLE_EQ(a[i].x, b[i].x) << what << " " << i;
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y) << what << " " << i;
        EXPECT_DOUBLE_EQ(a[i].z, b[i].z) << what << " " << i;
    }
}

// One configured entity of each class whose shape lives in its own fields.
std::vector<std::pair<const char*, std::function<std::unique_ptr<CGeoEntity>()>>> Shapes() {
    using Make = std::function<std::unique_ptr<CGeoEntity>()>;
    // The entries are factories rather than entities, so each test builds its own fresh objects
    // and cannot be affected by what another test has tessellated or copied.
    std::vector<std::pair<const char*, Make>> shapes;
    shapes.push_back({"circle", [] {
                          auto c = std::make_unique<CGeoCircle>();
                          c->centre = CVector(3, 4, 5);
                          c->radius = 25;
                          c->endAngle = 1;
                          return std::unique_ptr<CGeoEntity>(std::move(c));
                      }});
    shapes.push_back({"ellipse", [] {
                          auto e = std::make_unique<CGeoEllipse>();
                          e->centre = CVector(3, 4, 5);
                          e->semiAxisA = 30;
                          e->semiAxisB = 6;
                          return std::unique_ptr<CGeoEntity>(std::move(e));
                      }});
    // Degree 2 with three control points. The B-spline below uses the same points with the knots 0
    // 0 0 1 1 1, for which it is mathematically the same curve, held by another class with an
    // additional knot array to copy.
    shapes.push_back({"Bezier", [] {
                          auto b = std::make_unique<CGeoBezierCurve>();
                          b->degree = 2;
                          for (const CVector& p : {CVector(0, 0, 0), CVector(5, 9, 0), CVector(9, 0, 1)})
                              b->controlPoints.Add(p);
                          return std::unique_ptr<CGeoEntity>(std::move(b));
                      }});
    shapes.push_back({"B-spline", [] {
                          auto b = std::make_unique<CGeoBSplineCurve>();
                          b->degree = 2;
                          for (const CVector& p : {CVector(0, 0, 0), CVector(5, 9, 0), CVector(9, 0, 1)})
                              b->controlPoints.Add(p);
                          for (double k : {0, 0, 0, 1, 1, 1})
                              b->knots.Add(k);
                          return std::unique_ptr<CGeoEntity>(std::move(b));
                      }});
    shapes.push_back({"NURBS curve", [] {
                          auto n = std::make_unique<CGeoNurbsCurve>();
                          SetNurbsCurve(*n);
                          return std::unique_ptr<CGeoEntity>(std::move(n));
                      }});
    shapes.push_back({"NURBS surface", [] {
                          auto s = std::make_unique<CGeoNurbsSurf>();
                          SetNurbsSurf(*s);
                          return std::unique_ptr<CGeoEntity>(std::move(s));
                      }});
    // The profile runs from radius 4 at y = 0 to radius 2 at y = 6 around the Y axis, a cone
    // frustum. Since its radius varies, losing or exchanging the axis and the profile changes the
    // points.
    shapes.push_back({"surface of revolution", [] {
                          auto r = std::make_unique<CGeoRevSurf>();
                          r->axis = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(0, 1, 0));
                          r->profile = std::make_unique<CGeoLine>(CVector(4, 0, 0), CVector(2, 6, 0));
                          return std::unique_ptr<CGeoEntity>(std::move(r));
                      }});
    // The two boundary curves are of different classes, a circle and a line, so a copy has to
    // reproduce each member with its own type and keep them in their places.
    shapes.push_back({"ruled surface", [] {
                          auto r = std::make_unique<CGeoRuledSurf>();
                          auto c = std::make_unique<CGeoCircle>();
                          c->radius = 7;
                          r->curve1 = std::move(c);
                          r->curve2 = std::make_unique<CGeoLine>(CVector(-7, 0, 9), CVector(7, 0, 9));
                          return std::unique_ptr<CGeoEntity>(std::move(r));
                      }});
    // The shape sits one level down, in the coefficients of the only member, so a copy that
    // brought the list but not the contents of its members would be noticed.
    shapes.push_back({"composite of segments", [] {
                          auto c = std::make_unique<CGeoCompCurve>();
                          auto seg = std::make_unique<CGeoPSplineCurve>();
                          seg->degree = 2;
                          for (const CVector& p : {CVector(1, 1, 0), CVector(3, 0, 0), CVector(0, 2, 0)})
                              seg->coefficients.Add(p);
                          c->members.Add(std::move(seg));
                          return std::unique_ptr<CGeoEntity>(std::move(c));
                      }});
    shapes.push_back({"tabulated cylinder", [] {
                          auto c = std::make_unique<CGeoCylSurf>();
                          auto circle = std::make_unique<CGeoCircle>();
                          circle->radius = 3;
                          c->curve = std::move(circle);
                          c->direction = CVector(1, 1, 4);
                          return std::unique_ptr<CGeoEntity>(std::move(c));
                      }});
    return shapes;
}

}  // namespace

TEST(GeoCurveSurfaceStorage, LayoutsAndRoundTrips) {
    for (const LayoutCase& c : LayoutCases()) {
        std::unique_ptr<CGeoEntity> e = c.make();
        // This compares against bytes written by hand, so an error made symmetrically in storing
        // and loading is still found; a round trip alone would hide it.
        EXPECT_TRUE(SameBytes(StoreEntity(*e), c.expected.data)) << c.what;
        std::unique_ptr<CGeoEntity> back(CreateGeoEntity(c.loadsAs));
        ASSERT_NE(back, nullptr) << c.what;
        // Starts at 1 so that the check for 0 below also fails if the load does not report a
        // count. Zero bytes left means that the loader consumed the whole block, including the
        // last field.
        uint64_t left = 1;
        ASSERT_EQ(LoadEntity(*back, c.expected.data, &left), 1) << c.what;
        EXPECT_EQ(left, 0u) << c.what;
        // Storing once more shows that the loaded values ended up in the right fields, since a
        // value that was read but dropped would be missing from these bytes.
        EXPECT_TRUE(SameBytes(StoreEntity(*back), c.expected.data)) << c.what;
    }
}

TEST(GeoCurveSurfaceStorage, NestedGoldenFile) {
    // A rational curve in the (u, v) plane of a NURBS surface, tessellated
    // onto it: the stored block carries the mapped polyline, the curve with
    // its own polyline and the surface.
    CGeoProjectCurve pc;
    auto curve = std::make_unique<CGeoNurbsCurve>();
    SetNurbsCurve(*curve);
    auto surface = std::make_unique<CGeoNurbsSurf>();
    SetNurbsSurf(*surface);
    pc.curve = std::move(curve);
    pc.surface = std::move(surface);
    // Tessellating has to come before storing: the golden block is meant to include the
    // approximations, and an entity that was not tessellated would have none to write.
    ASSERT_EQ(pc.Tessellate(nullptr, 1), 1);
    const std::vector<uint8_t> stored = StoreEntity(pc);

    const std::string path = std::string(KV4_TEST_DATA_DIR) + "/geometry/project_curve.bin";
    // Regenerating is a deliberate act: run with KV4_UPDATE_GOLDEN=1 and review the diff.
    if (const char* update = std::getenv("KV4_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // The stream is closed at the end of this block, before the file is read below, so the new
        // contents are complete by then. An update run compares the bytes with themselves, but the
        // reload checks further down still test them.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    }
    const std::vector<uint8_t> golden = ReadFile(path);
    // Guards against a missing file, and also against an update run that could not create one,
    // since the write itself is not checked.
    ASSERT_FALSE(golden.empty()) << "missing " << path << " (KV4_UPDATE_GOLDEN=1 creates it)";
    EXPECT_TRUE(SameBytes(stored, golden));

    CGeoProjectCurve back;
    uint64_t left = 1;
    // Loads the bytes from the file rather than those just produced, so the test shows that blocks
    // already on disk stay readable.
    ASSERT_EQ(LoadEntity(back, golden, &left), 1);
    EXPECT_EQ(left, 0u);
    ASSERT_NE(back.curve, nullptr);
    ASSERT_NE(back.surface, nullptr);
    ASSERT_EQ(back.Tessellate(nullptr, 1), 1);
    ExpectSamePoints(ApproxPoints(back), ApproxPoints(pc), "reloaded and re-tessellated");
    // Stored after tessellating again, so the result must match the file to the last bit. This is
    // stricter than the point comparison above, which allows a tiny difference, and it covers the
    // polyline of the inner curve as well.
    EXPECT_TRUE(SameBytes(StoreEntity(back), golden));
}

TEST(GeoCurveSurfaceStorage, DamagedBlocksAreBadFormat) {
    struct Case {
        const char* what;
        int type;
        // Only the part after the base block; the loop below puts a matching base in front, so the
        // damage described is the sole reason for a refusal.
        Bytes fields;
        int cause;  // 0: the load returns 0 without an exception
    };
    const int bad = CArchiveException::badFormat;
    // Most cases break a rule between counts. A curve of degree 2 with three points needs 6 knots,
    // and one case offers 4; a patch of degree (1, 1) needs a 2 x 2 net, and one offers 3 x 1.
    // Others announce more data than the block holds: 0x10000 x 0x10000 entries are 2^32, a
    // product that becomes 0 in 32 bits, so the size must be checked without wrapping. An unknown
    // member type makes the load return 0, while a known type that contradicts its block is bad
    // format.
    std::vector<Case> cases = {
        {"NURBS curve: two weights for three points", 10,
         Bytes()
             .I32(2)
             .I32(3)
             .Vec(0, 0, 0)
             .Vec(1, 0, 0)
             .Vec(2, 0, 0)
             .I32(2)
             .F64(1)
             .F64(1)
             .I32(6)
             .F64(0)
             .F64(0)
             .F64(0)
             .F64(1)
             .F64(1)
             .F64(1)
             .F64(0)
             .F64(1),
         bad},
        {"NURBS curve: knots do not match degree and points", 10,
         Bytes()
             .I32(2)
             .I32(3)
             .Vec(0, 0, 0)
             .Vec(1, 0, 0)
             .Vec(2, 0, 0)
             .I32(3)
             .F64(1)
             .F64(1)
             .F64(1)
             .I32(4)
             .F64(0)
             .F64(0)
             .F64(1)
             .F64(1)
             .F64(0)
             .F64(1),
         bad},
        {"NURBS curve: degree 0 with points", 10,
         Bytes().I32(0).I32(1).Vec(0, 0, 0).I32(1).F64(1).I32(2).F64(0).F64(1).F64(0).F64(1), bad},
        {"NURBS curve: point count past the end", 10, Bytes().I32(3).I32(0x7fffffff).Vec(0, 0, 0), bad},
        {"NURBS curve: negative point count", 10, Bytes().I32(3).I32(-1), bad},
        {"power-form segment: three coefficients for degree 1", 9,
         Bytes().I32(1).I32(3).Vec(0, 0, 0).Vec(1, 0, 0).Vec(2, 0, 0).F64(0).F64(1), bad},
        {"power-form segment: cut short", 9, Bytes().I32(1).I32(2).Vec(0, 0, 0).Vec(1, 0, 0).F64(0),
         CArchiveException::endOfFile},
        {"power-form patch: net of the wrong shape", 27,
         Bytes()
             .I32(1)
             .I32(1)
             .I32(3)
             .I32(1)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .F64(0)
             .F64(1)
             .F64(0)
             .F64(1)
             .F64(0)
             .F64(0),
         bad},
        {"NURBS surface: weights of another shape", 28,
         Bytes()
             .I32(1)
             .I32(1)
             .I32(2)
             .I32(2)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .I32(2)
             .I32(1)
             .F64(1)
             .F64(1)
             .I32(4)
             .F64(0)
             .F64(0)
             .F64(1)
             .F64(1)
             .I32(4)
             .F64(0)
             .F64(0)
             .F64(1)
             .F64(1)
             .F64(0)
             .F64(1)
             .F64(0)
             .F64(1),
         bad},
        {"NURBS surface: v knots missing", 28,
         Bytes()
             .I32(1)
             .I32(1)
             .I32(2)
             .I32(2)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .Vec(0, 0, 0)
             .I32(2)
             .I32(2)
             .F64(1)
             .F64(1)
             .F64(1)
             .F64(1)
             .I32(4)
             .F64(0)
             .F64(0)
             .F64(1)
             .F64(1)
             .I32(0)
             .F64(0)
             .F64(1)
             .F64(0)
             .F64(1),
         bad},
        {"NURBS surface: huge net", 28, Bytes().I32(1).I32(1).I32(0x10000).I32(0x10000), bad},
        {"surface of revolution: presence flag 2", 30, Bytes().I32(2), bad},
        {"surface of revolution: unknown axis type", 30, Bytes().I32(1).I32(23), 0},
        {"cylinder: member of another type than stored", 31,
         Bytes().I32(1).I32(5).Append(LineBlock({0, 0, 0}, {1, 0, 0})), bad},
        {"surface-bound curve: unknown surface type", 13,
         Bytes().I32(1).I32(2).Append(LineBlock({0, 0, 0}, {1, 0, 0})).I32(1).I32(25), 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGeoEntity> e(CreateGeoEntity(c.type));
        ASSERT_NE(e, nullptr) << c.what;
        Bytes block;
        // The flags are taken from the new entity itself, so the base block agrees with the class
        // without a table of flags here.
        block.DefaultBase(c.type, e->flags).Append(c.fields);
        if (c.cause == 0) {
            // An exception here would leave the test body and fail the test, so this also checks
            // that the refusal is reported by the return value alone.
            EXPECT_EQ(LoadEntity(*e, block.data), 0) << c.what;
            continue;
        }
        try {
            LoadEntity(*e, block.data);
            // Reached whenever the load returns normally, even with 0: these cases must be refused
            // by an exception. The failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CArchiveException& ex) {
            // Only archive exceptions are caught. An allocation failure from a huge count would
            // escape and fail the test, so the loader has to reject such counts before it reserves
            // memory for them.
            EXPECT_EQ(ex.m_cause, c.cause) << c.what;
        }
    }
}

TEST(GeoCurveSurfaceStorage, CopiesKeepTheirShape) {
    for (const auto& shape : Shapes()) {
        std::unique_ptr<CGeoEntity> original = shape.second();
        ASSERT_EQ(original->Tessellate(nullptr, 1), 1) << shape.first;
        const std::vector<CVector> expected = ApproxPoints(*original);
        // Rules out a comparison of empty lists or bare two-point segments, which could agree even
        // if the definition had been lost.
        ASSERT_GT(expected.size(), 2u) << shape.first;

        // A copy made the way lists copy (factory by type, then CopyFrom),
        // tessellated again from its own definition.
        std::unique_ptr<CGeoEntity> copy(CreateGeoEntity(original->GetType()));
        ASSERT_NE(copy, nullptr) << shape.first;
        ASSERT_EQ(copy->CopyFrom(original.get()), 1) << shape.first;
        // Without this step the points compared below could be ones carried over by the copy, and
        // the test would say nothing about the copied definition.
        copy->DeleteApproximation();
        ASSERT_EQ(copy->Tessellate(nullptr, 1), 1) << shape.first;
        ExpectSamePoints(ApproxPoints(*copy), expected, shape.first);

        // The copy owns its members: the original can go.
        std::unique_ptr<CGeoEntity> second = CloneGeoEntity(copy.get());
        // The source of the second copy is destroyed before that copy is tessellated. If the two
        // shared a member curve or surface, the next call would work on freed memory.
        copy.reset();
        ASSERT_NE(second, nullptr) << shape.first;
        ASSERT_EQ(second->Tessellate(nullptr, 1), 1) << shape.first;
        ExpectSamePoints(ApproxPoints(*second), expected, shape.first);
    }
}

TEST(GeoCurveSurfaceStorage, ReloadedShapesWithoutStoredDefinitionKeepTheirApproximation) {
    for (const auto& shape : Shapes()) {
        std::unique_ptr<CGeoEntity> original = shape.second();
        ASSERT_EQ(original->Tessellate(nullptr, 1), 1) << shape.first;
        const std::vector<CVector> expected = ApproxPoints(*original);
        std::unique_ptr<CGeoEntity> back(CreateGeoEntity(original->GetType()));
        // The original is stored with its approximation in place. For classes that write only the
        // base block, this is the only form in which the shape reaches the new entity.
        ASSERT_EQ(LoadEntity(*back, StoreEntity(*original)), 1) << shape.first;
        // Whether the definition was stored or not, the reloaded entity
        // tessellates to the shape that was saved, never to the defaults.
        ASSERT_EQ(back->Tessellate(nullptr, 1), 1) << shape.first;
        // There is no DeleteApproximation before this comparison, unlike in the copy test: an
        // entity whose fields were not stored has nothing else to give its shape, and dropping the
        // approximation would lose it.
        ExpectSamePoints(ApproxPoints(*back), expected, shape.first);
        // And a copy of the reloaded entity as well.
        std::unique_ptr<CGeoEntity> copy = CloneGeoEntity(back.get());
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->Tessellate(nullptr, 1), 1) << shape.first;
        ExpectSamePoints(ApproxPoints(*copy), expected, shape.first);
    }
}
