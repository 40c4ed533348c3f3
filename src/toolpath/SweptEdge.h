#pragma once
// CSweptEdge: the edge primitive of a cutter, the solid its profile sweeps
// along one mesh edge, kept as the two rows of corner points (the profile
// at the edge's higher end and the same points moved by the edge vector)
// instead of a merged polygon mesh. Its sections are those of the mesh the
// sweep tessellates into (CGeoCylSurf with mode 1): the same quadrilaterals
// in the same order cut by the same facet code, so they agree bit for bit.
//
// That holds while no two corners merge within the tolerance, as the mesh
// would merge them; Build checks it and refuses otherwise, and the cutter
// then tessellates the sweep as before.

#include <vector>

#include "geometry/Box.h"
#include "geometry/GeoFacet.h"
#include "geometry/Vector.h"
#include "toolpath/UniqueLines.h"

class CGeoPlane;
class CGeoPolySeg;
class CGeoPolyline;

class CSweptEdge {
public:
    // How far apart (in mm) corners must stay for Build to vouch that the
    // merging of the tessellation leaves them alone: far beyond the
    // tolerance in any axis, and far below any profile step.
    static constexpr double kSafeGap = 1e-3;
    // Farther apart than this in x, two corners are never merged (equal
    // within the tolerance means within about 0.00002 in every axis).
    static constexpr double kMergeReach = 1e-4;

    // The smallest distance between any two points of profile (the
    // profile's points in any rigid placement stay that far apart).
    static double SmallestGap(const CGeoPolyline& profile);

    // Takes the placed profile (the directrix) and the edge vector. axis is
    // a direction along which the profile row and the moved row lie apart:
    // 1 when they do by more than kSafeGap and profileGap is above kSafeGap
    // (the primitive is then held here); 0 when corners could merge.
    int Build(const CGeoPolyline& directrix, const CVector& direction, const CVector& axis,
              double profileGap);
    // Build for the profile turned by angleY about y, then by angleZ about
    // z (radians), then moved by at, with direction as the edge vector and
    // the axis: the corners are those RotateY, RotateZ and Translate of a
    // copy of the profile would give, bit for bit (each point takes the same
    // steps with the same sine and cosine), made in one pass. 0, with
    // nothing held, when Build would refuse or the profile has a matrix; the
    // caller then places the profile itself.
    int BuildPlaced(const CGeoPolyline& profile, double angleY, double angleZ, const CVector& at,
                    const CVector& direction, double profileGap);
    // After BuildPlaced: the placed profile (the first row) into directrix,
    // a copy of the profile, with the box the moves would leave it.
    void PlaceRow(CGeoPolyline& directrix) const;
    // The same for a profile that no single axis parts from its moved copy
    // (a silhouette that reaches along a short edge): every pair of corners
    // is compared as the tessellation's merging would; 1 when no two are
    // equal within the tolerance (the primitive is then held here).
    int BuildApart(const CGeoPolyline& directrix, const CVector& direction);
    // Forgets the primitive (Build not vouched, or a new one tessellated).
    void Reset() { m_active = 0; }
    int IsActive() const { return m_active; }

    // The sweep's box as the tessellated surface gives it: the corners' box,
    // invalid when its size is zero within the tolerance.
    const TBox<double>& GetBox() const { return m_box; }

    // Appends the pieces in which plane cuts the sweep (see CGeoFacet::Section,
    // mode 0), quadrilateral by quadrilateral; 0 when an append fails.
    int Section(const CGeoPlane* plane, CGeoPolySeg* out);

    // Copies the primitive held by src.
    void CopyFrom(const CSweptEdge& src);

private:
    // The corners of the sweep in the tessellation's order.
    void SetCorners(const CGeoPolyline& directrix, const CVector& direction);
    // Whether the two rows lie more than kSafeGap apart along axis.
    bool RowsApart(const CVector& axis) const;
    // Boxes from the corners; the primitive is held from then on.
    void Activate();

    int m_active = 0;
    // P0, Q0, P1, Q1, ...: the order of the tessellation's vertices.
    std::vector<CVector> m_corners;
    // Scratch of BuildApart: the corners in x order.
    std::vector<size_t> m_order;
    // Box of face j: a_j, a_j+1, b_j+1, b_j.
    std::vector<TBox<double>> m_quadBoxes;
    // Per face, whether its box can reject a plane at all (valid, size not
    // zero within the tolerance): then CGeoPlane::MissesBox tests the
    // plane's value against the box first, which Section does itself.
    std::vector<char> m_quadSized;
    // Box of all corners (what the mesh rejects planes with).
    TBox<double> m_cornerBox;
    TBox<double> m_box;
    CGeoFacet m_facet;
    CUniqueLines m_unique;
};
