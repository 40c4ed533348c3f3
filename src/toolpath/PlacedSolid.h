#pragma once
// CPlacedSolid: the vertex primitive of a cutter that keeps one tessellated
// solid for all vertices (the corner-radius and the conical cutter). The
// solid is tessellated once about the origin; placing it on a vertex moves
// every mesh point by the vertex, and its sections are those of the moved
// mesh (CGeoPolyMesh::Section), face by face in the same order through the
// same facet code, so they agree bit for bit.
//
// Each placement starts from the mesh about the origin rather than from
// the previous placement: moving the moved mesh again would pile up the
// rounding of every earlier vertex, and the result would depend on which
// vertices a cutter had prepared before (and so on the number of workers).
//
// The mesh is not moved point by point: a face's box follows from its box
// about the origin (adding the same number keeps the order of the sums), so
// a face that lies well clear of a section plane is passed over without
// being built; the faces near the plane are built and cut as the mesh's
// would be.

#include <vector>

#include "geometry/Box.h"
#include "geometry/GeoFacet.h"
#include "geometry/Vector.h"
#include "toolpath/UniqueLines.h"

class CGeoEntity;
class CGeoPlane;
class CGeoPolySeg;

class CPlacedSolid {
public:
    // Takes the mesh that solid was tessellated into (about the origin);
    // 0 when it has none or memory fails.
    int Take(const CGeoEntity& solid);
    // Stands the mesh on at.
    void Place(const CVector& at);
    const CVector& GetPlace() const { return m_at; }
    // The placed mesh's box as the mesh computes it from its points.
    const TBox<double>& GetBox() const { return m_box; }
    // Appends the pieces in which plane cuts the placed mesh (mode 0); 0
    // when an append fails.
    int Section(const CGeoPlane* plane, CGeoPolySeg* out);
    // The mesh and the placement of src; may throw std::bad_alloc.
    void CopyFrom(const CPlacedSolid& src);

private:
    struct Face {
        int count = 0;
        int index[GEO_MAX_FACE_VERTICES] = {};
        // The face's extent in x and y about the origin.
        double lo[2] = {};
        double hi[2] = {};
        // The face is large enough that no placement can make its box one
        // of zero size, which a plane never misses.
        bool sized = false;
    };

    std::vector<CVector> m_points;
    std::vector<Face> m_faces;
    TBox<double> m_origin;  // box of the mesh about the origin
    CVector m_at;
    TBox<double> m_box;
    CGeoFacet m_facet;
    CUniqueLines m_unique;
};
