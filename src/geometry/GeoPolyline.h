#pragma once
// CGeoPolyline: an ordered list of 3-D points joined by straight segments:
// the approximation of every curve, the working polygon of the planar
// algorithms and the form of tool paths and stock outlines. Closed means the
// first and last points are equal within the tolerance; most polygon work
// treats the list as implicitly closed.
//
// Stored block: the base block, then int32 n, n points (3 doubles each),
// int32 rectangle flag, int32 convex flag.

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CGeoLine;
class CGeoPolyMesh;
class CGeoPolyPolyline;

class CGeoPolyline : public CGeoEntity {
public:
    CGeoPolyline() { CGeoPolyline::Init(); }
    // A copy of src when it is a polyline, else an empty polyline.
    explicit CGeoPolyline(const CGeoEntity* src);
    ~CGeoPolyline() override;

    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 when src is not a polyline.
    int CopyFrom(const CGeoEntity* src) override;
    int CopyPolyline(const CGeoPolyline& src);
    int Transform(const TMatrix<double>* m) override;
    // Empties the list and frees its storage.
    void Clear() override;
    void UpdateBox() override;
    int Translate(const CVector& d) override;
    int Scale(const CVector& f) override;
    int RotateX(double a) override;
    int RotateY(double a) override;
    int RotateZ(double a) override;
    int Tessellate(const CGeoEntity* surface, int mode) override;
    void Dump(int indent) const override;

    // Appends p unless it equals the last point within the tolerance (1 then too).
    int AddPoint(const CVector& p);
    // other's points appended as they are (a shared joint appears twice).
    int AppendPoints(const CGeoPolyline& other);
    // other's points inserted before index.
    int InsertPoints(int index, const CGeoPolyline& other);
    // Point i mapped through the matrix.
    CVector GetPoint(int i) const;
    // Segment i (points i and i + 1, unmapped); out's box is not updated.
    int GetSegment(int i, CGeoLine& out) const;
    // The points of one mesh face, in order, not closed.
    int SetFromMeshFace(const CGeoPolyMesh& mesh, int face);
    int IsClosed() const;
    double GetLength() const;
    int HasVertex(const CVector& p) const;
    int FindVertex(const CVector& p) const;
    // out := count points taken cyclically from start; this list unchanged.
    int CopyRange(int start, int count, CGeoPolyline* out) const;
    // Cuts the chain of count points from start into out; this polygon keeps
    // the chain's first and last points joined by a chord.
    int Extract(int start, int count, CGeoPolyline* out);
    // Joins other on at either end when the ends meet (never reversed).
    int Join(const CGeoPolyline& other);

    // Planar polygon work (GeoPolylinePolygon.cpp, GeoPolylineDecompose.cpp):
    // the points taken in XY as an implicitly closed polygon; angles in
    // degrees, positive counter-clockwise.
    double TurnAngle(int i) const;
    int IsConvexVertex(int i) const;
    int IsConvex() const;
    int IsCounterClockwise() const;
    void StartAtLowest();
    void RemoveSpikes();
    int OnBoundary(const CVector& p) const;
    // Inside or on the boundary; the box must be current.
    int PointInPolygon(const CVector& p) const;
    int NoPointInside(const CGeoPolyline& piece, const TArray<int, int>& indices) const;
    int CutTriangle(int start, CGeoPolyPolyline& pieces);
    int CutAtSharpVertex(int s, const TArray<int, int>& reflex, CGeoPolyPolyline& pieces);
    int CutFanForward(int k, const TArray<int, int>& reflex, CGeoPolyPolyline& pieces);
    int CutFanBackward(int k, const TArray<int, int>& reflex, CGeoPolyPolyline& pieces);
    int ConvexDecompose(CGeoPolyPolyline& pieces);
    int FanSplit(CGeoPolyPolyline& out, int mode);
    int Triangulate(CGeoPolyPolyline& out, int mode) const;
    int ClipToPolygon(const CGeoPolyline& region, CGeoPolyPolyline& out, int mode) const;

    int GetCount() const { return points.GetSize(); }

    TVArray points;
    // 1: an axis-aligned rectangle filling its box.
    int rectangle = 0;
    // 1: convex with counter-clockwise vertices.
    int convex = 0;
};
