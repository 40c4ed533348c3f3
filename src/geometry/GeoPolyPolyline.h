#pragma once
// CGeoPolyPolyline: an owning list of polylines ("members"): the
// approximation of a segment list and the result of clipping and trimming.
//
// Stored block: the base block, then int32 n and n complete polyline blocks
// (no type codes: the members are always polylines).

#include "geometry/GeoEntity.h"
#include "geometry/GeoPolyline.h"
#include "geometry/TArray.h"

class CGeoPolyPolyline : public CGeoEntity {
public:
    CGeoPolyPolyline() { CGeoPolyPolyline::Init(); }

    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 when src is not a poly-polyline; the members become copies of src's.
    int CopyFrom(const CGeoEntity* src) override;
    // Each member transformed once; the set's box is not rebuilt.
    int Transform(const TMatrix<double>* m) override;
    // Every member deleted.
    void Clear() override;
    // From the members' boxes; with no members the box stays as it was.
    void UpdateBox() override;
    // Display attributes handed to every member.
    void SyncApproximation() override;
    int Translate(const CVector& d) override;
    int Scale(const CVector& f) override;
    int RotateX(double a) override;
    int RotateY(double a) override;
    int RotateZ(double a) override;
    // Each member gets its own approximation; the set gets none.
    int Tessellate(const CGeoEntity* surface, int mode) override;
    void Dump(int indent) const override;

    int AddCopy(const CGeoPolyline& p);
    int AddCopies(const CGeoPolyPolyline& src);
    void ReverseAll();
    int RemoveDuplicatePoints();
    int RemoveDegenerate();
    int JoinPieces();
    // The runs of the members' segments that do not lie on region's edges,
    // appended to out as new polylines (GeoPolylineDecompose.cpp).
    int RemoveOnBoundary(const CGeoPolyline& region, CGeoPolyPolyline& out) const;

    int GetCount() const { return members.GetSize(); }
    CGeoPolyline* GetMember(int i) const { return members.GetAt(i); }

    TPArray<CGeoPolyline> members;

private:
    // Box rule shared by UpdateBox and the member-wise moves: a member box
    // that is valid and not a single point extends the set's box.
    void ExtendByMember(const CGeoPolyline& member);
    template <class Op>
    int MoveMembers(Op op);
};
