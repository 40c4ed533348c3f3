#pragma once
// CGeoFacet: a planar polygon of up to four vertices, the unit of imported
// triangle and quadrilateral models and what the mesh section cuts.
//
// Stored form after the entity base block: int32 count, then all four
// vertices as 3 x float64 (96 bytes), in use or not.
//
// In memory a facet holds three corners in place; the fourth, which only a
// quadrilateral uses, is kept apart and made when first written (a million
// triangles do not carry a million unused corners).
//
// The approximation of a facet is the one-face mesh of its corners. The
// facets of a polyhedron do not keep it (a large model has a million of
// them): they defer it, and it is built only when something asks for it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "geometry/GeoEntity.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Vector.h"

class CArchive;
class CGeoLine;
class CGeoPlane;
class CGeoPolySeg;

// The four corners of a facet, indexed 0 to 3 like an array. The fourth is
// made on the first write through a non-const reference (also when several
// threads ask at once); until then it reads as the zero vector, and Set
// stores a zero fourth corner (all bits clear) without making it.
//
// A made fourth corner lives in a table shared by all facets; the facet
// keeps its 32-bit number there. The number comes first and the three
// corners after it, and the object is aligned to 4 bytes only, so that in a
// facet it fills the gap after the count (CGeoFacet places it 4 bytes past
// an 8-byte boundary, which leaves the corners 8-aligned).
class CFacetCorners {
public:
    CFacetCorners();
    CFacetCorners(const CFacetCorners&) = delete;
    CFacetCorners& operator=(const CFacetCorners&) = delete;
    ~CFacetCorners();

    CVector& operator[](int i) {
        if (i < 3)
            return Corner(i);
        const uint32_t fourth = m_fourth.load(std::memory_order_acquire);
        return fourth != 0 ? Fourth(fourth) : MakeFourth();
    }
    const CVector& operator[](int i) const {
        if (i < 3)
            return Corner(i);
        const uint32_t fourth = m_fourth.load(std::memory_order_acquire);
        return fourth != 0 ? Fourth(fourth) : kZero;
    }
    // Corner i := v, without making the fourth for a zero one.
    void Set(int i, const CVector& v);
    // All four corners := src's.
    void CopyFrom(const CFacetCorners& src);
    // 1 while the fourth corner is held apart.
    int HoldsFourth() const { return m_fourth.load(std::memory_order_acquire) != 0 ? 1 : 0; }

    // Bytes from the start of the object to the first corner.
    static constexpr size_t kCornerOffset = 4;

private:
    CVector& Corner(int i) { return *std::launder(reinterpret_cast<CVector*>(m_corner + i * sizeof(CVector))); }
    const CVector& Corner(int i) const {
        return *std::launder(reinterpret_cast<const CVector*>(m_corner + i * sizeof(CVector)));
    }
    CVector& MakeFourth();
    // The table's corner number n (not 0).
    static CVector& Fourth(uint32_t n);

    static const CVector kZero;
    std::atomic<uint32_t> m_fourth{0};  // 0: not made
    alignas(4) unsigned char m_corner[3 * sizeof(CVector)];
};

class CGeoFacet : public CGeoEntity {
public:
    CGeoFacet();

    // Facets on the heap come from large blocks of facet slots rather than
    // one heap block each; deleting one frees its slot.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    // Type 16, count 0; the vertices are left as they are.
    void Init() override;
    // A stored count outside 0 to 4 is a bad format.
    int Serialize(CArchive& ar) override;
    // Base copy plus count and vertices.
    int Copy(const CGeoEntity* src) override;
    int CopyFrom(const CGeoEntity* src) override;
    // Mode 1 cuts only facets facing up; any other mode cuts every facet.
    // Appends the section segment (unless the same segment in the same
    // direction is held); 0 only when appending fails.
    int Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) override;
    void UpdateBox() override;
    // The corners move; an approximation stays as it was.
    int Translate(const CVector& d) override;
    int RotateX(double a) override;
    // A one-face polygon mesh of the vertices mapped through the matrix.
    int Tessellate(const CGeoEntity* surface, int mode) override;
    void Dump(int indent) const override;

    // The one-face mesh of the corners mapped through the matrix: out's
    // vertices and faces are replaced. 0 for fewer than three corners and
    // when memory fails.
    int BuildMesh(CGeoPolyMesh& out) const;
    // Tessellate for a polyhedron's merge: the mesh to merge, null where
    // Tessellate fails. The mesh is built into scratch and the facet's
    // approximation deferred, with the box Tessellate gives; an approximation
    // held with fields of its own (a stored one) is rebuilt in place by
    // Tessellate and returned, as before.
    const CGeoPolyMesh* TessellateForMerge(CGeoPolyMesh& scratch);

    // Unit normal, right-handed with respect to the vertex order; the zero
    // vector for a degenerate facet (and for one without vertices).
    CVector& GetNormal(CVector& out) const;
    // 1 when the normal's z is zero within the tolerance.
    int IsVertical() const;
    // The segment in which the plane cuts the facet, clipped to the plane's
    // limits; 1 with start and end set, else 0. The box must be current.
    int SectionLine(const CGeoPlane* plane, CGeoLine& line) const;

    int count = 0;
    // Right after count: the entity base ends on an 8-byte boundary, so the
    // corners' number takes the 4 bytes after count and the corners start
    // 8-aligned.
    CFacetCorners vertex;

protected:
    std::unique_ptr<CGeoEntity> BuildDeferredApproximation() const override;
    int CopiesDeferredApproximation(const CGeoEntity& src) const override;

private:
    int UsedCount() const;
};
