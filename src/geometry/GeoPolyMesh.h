#pragma once
// The indexed polygon mesh: the approximation of every surface and solid,
// what the view draws and what the tool paths cut, and an entity of its own
// when a model arrives as a mesh. It keeps a vertex list, faces of three or
// four vertex indices, and ridges (edges, each undirected pair once).
//
// Stored form after the entity base block (int32 / float64 little-endian):
//   int32 V, V x (x, y, z); int32 F, F x (int32 n, n x int32 index);
//   int32 E, E x (int32 a, int32 b).

#include "geometry/BlockArray.h"
#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"
#include "geometry/Vector.h"

class CArchive;
class CGeoFacet;
class CGeoLine;
class CGeoPlane;
class CGeoPolySeg;
class CPointIndex;

// Largest number of vertices of a face (and of a facet).
constexpr int GEO_MAX_FACE_VERTICES = 4;

class CGeoIndexFace {
public:
    // Count 0; the indices are zero and meaningless.
    CGeoIndexFace() = default;
    // count and the first count indices (count must be 0 to 4).
    CGeoIndexFace(int count, const int* indices);
    CGeoIndexFace(int count, int a, int b, int c, int d);

    // 0 (nothing changed) when src.count is outside 0 to 4; else count and
    // the first count indices copied, 1.
    int Copy(const CGeoIndexFace& src);
    // Keeps the distinct indices in order of first occurrence; 0 and the
    // face unchanged when fewer than 3 remain, else 1.
    int RemoveDuplicates();

    int count = 0;
    int index[GEO_MAX_FACE_VERTICES] = {0, 0, 0, 0};
};

class CGeoIndexRidge {
public:
    CGeoIndexRidge() = default;
    CGeoIndexRidge(int ra, int rb) : a(ra), b(rb) {}

    // The same undirected edge.
    int IsSame(const CGeoIndexRidge& r) const {
        return (a == r.a && b == r.b) || (a == r.b && b == r.a) ? 1 : 0;
    }
    int Copy(const CGeoIndexRidge& src) {
        a = src.a;
        b = src.b;
        return 1;
    }

    int a = 0;
    int b = 0;
};

class CGeoIndexFaceArray : public TBlockArray<CGeoIndexFace> {
public:
    // A copy of face without duplicate indices is appended; a face left with
    // fewer than 3 indices is dropped (1). 0 when memory fails or the face's
    // count is outside 0 to 4.
    int AddFace(const CGeoIndexFace& face);
    // Appends a face of count 0; null on failure.
    CGeoIndexFace* AddEmpty();
    // CGeoIndexFace::Copy into face i; 0 when that slot is null.
    int SetFace(int i, const CGeoIndexFace& face);
    // this := copies of src's faces; 0 at the first failure.
    int CopyFrom(const CGeoIndexFaceArray& src);
    // Every face deleted, then n empty faces appended; 0 when one fails.
    int ResetEmpty(int n);
};

class CGeoIndexRidgeArray : public TBlockArray<CGeoIndexRidge> {
public:
    // With unique = 1 nothing is added when the same undirected ridge is
    // held (result 1). 0 when memory fails.
    int AddRidge(const CGeoIndexRidge& r, int unique);
    int AddRidge(int a, int b, int unique) { return AddRidge(CGeoIndexRidge(a, b), unique); }
    // Appends a ridge (0, 0); null on failure.
    CGeoIndexRidge* AddEmpty();
    // Copy into ridge i; 0 when that slot is null.
    int SetRidge(int i, const CGeoIndexRidge& r);
    int CopyFrom(const CGeoIndexRidgeArray& src);
};

class CGeoPolyMesh : public CGeoEntity {
public:
    CGeoPolyMesh();
    ~CGeoPolyMesh() override;

    void Init() override;
    // Loading validates every count and index: a damaged stream gives 0
    // (reported), never a face or ridge that points outside the vertices.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override;
    int CopyFrom(const CGeoEntity* src) override;
    // One segment per face crossed, in face order (see CGeoFacet::Section).
    int Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) override;
    int Transform(const TMatrix<double>* m) override;
    void Clear() override;
    void UpdateBox() override;
    int Translate(const CVector& d) override;
    int Scale(const CVector& f) override;
    int RotateX(double a) override;
    int RotateY(double a) override;
    int RotateZ(double a) override;
    // The approximation becomes a cleaned copy of the mesh (coincident
    // vertices merged, degenerate faces dropped, ridges built), mapped
    // through the matrix.
    int Tessellate(const CGeoEntity* surface, int mode) override;
    // The same approximation without its ridge list, for what only draws
    // the mesh (the ridges serve the cutter).
    int TessellateWithoutRidges();
    void Dump(int indent) const override;

    // Empties the three lists.
    void RemoveAll();
    // The face as a facet (count and vertices; its box is not updated); 0
    // when the slot is null or an index is outside the vertices.
    int GetFacet(int face, CGeoFacet& out) const;
    // The ridge as a segment; 0 when the slot is null or an index is outside.
    int GetRidge(int ridge, CGeoLine& out) const;
    // The same for a ridge of another list over this mesh's vertices (one
    // that MakeRidges filled).
    int GetRidge(const CGeoIndexRidgeArray& list, int ridge, CGeoLine& out) const;
    // src's vertices merged into this mesh (the first vertex equal within
    // the tolerance, else appended) and its faces appended re-indexed;
    // faces that collapse are dropped, ridges are not taken over.
    int Append(const CGeoPolyMesh& src);
    // The same with a caller's index over this mesh's vertices, so that
    // appending many small meshes costs no re-indexing per call.
    int Append(const CGeoPolyMesh& src, CPointIndex& index);
    // Ridges rebuilt from the faces: each undirected edge once, in order of
    // first appearance.
    int BuildRidges();
    // The ridges BuildRidges would make, into out (emptied first); the
    // mesh's own list is left as it is.
    int MakeRidges(CGeoIndexRidgeArray& out) const;
    int Copy(const CGeoPolyMesh& src);

    TVArray vertices;
    CGeoIndexFaceArray faces;
    CGeoIndexRidgeArray ridges;

private:
    // The vertices merged into the approximation, the ridges when asked,
    // then placed by the matrix.
    int Approximate(const CGeoEntity* surface, int mode, int withRidges);
};
