#pragma once
// CToolShape: the cutter as the path generators see it, made from one tool
// record for one tool-path run (or one outline). It answers:
// - its size: the nominal radius that clips the cutting area (GetRadius) and
//   the height of its reference point above the tip (GetCenterHeight);
// - for the drop-cutter passes: the offset primitive of one mesh facet, edge
//   or vertex (the positions of the reference point at which the enlarged
//   cutter touches that element from above) and the section of that
//   primitive by the vertical plane of a pattern segment;
// - for the simulator data: its outline in the XZ half-plane.
//
// The enlarged cutter is the cutter grown by the allowance and the runout
// offset; its radius is the effective radius.
//
// Use in a run: CreateToolShape(type), CopyToolBlock(record), set allowance
// and offsets, Setup (0 abandons the run). Per mesh element then: Prepare*,
// IsOutsideBox, Section* for every envelope it feeds. A primitive must be
// sectioned before the next one of any kind is prepared: the primitive box
// belongs to the primitive prepared last.
//
// Preparations change the cutter, so one cutter serves one pass at a time;
// Clone gives an independent copy (same set-up, same prepared primitive) for
// work that runs side by side.

#include <memory>

#include "geometry/Box.h"
#include "geometry/Vector.h"

class CGeoEntity;
class CGeoFacet;
class CGeoLine;
class CGeoPlane;
class CGeoPolySeg;
class CGeoPolyline;
class CGeometry;
class CToolLib;

// What a cutter can tell about the section of its primitive prepared last by
// a vertical plane, in the plane's coordinates (u along the plane, z up),
// without making it. Every section line lies within u = uLo..uHi and no
// higher than top; when round is set, every line also lies within the
// circle of the given centre and radius; no line is steeper than slope
// (|dz/du|). Rounding of the lines' computed ends is left to the reader.
struct TSectionBound {
    double uLo = 0.0;
    double uHi = 0.0;
    double top = 0.0;
    bool round = false;
    double centreU = 0.0;
    double centreZ = 0.0;
    double radius = 0.0;
    double slope = 0.0;
};

// The leading fields of a tool record, in the record's order and widths.
struct tagTOOLBLOCK {
    static constexpr int kNameSize = 32;

    int toolId = 4;
    char name[kNameSize] = {};
    int toolType = 1;
    int toolMaterial = 0;
    double diameter = 6.0;      // mm
    double tipRadius = 1.0;     // mm, the corner radius
    double tipDiameter = 0.32;  // mm, the flat tip of a conical cutter
    double tipAngle = 24.2;     // degrees, half angle of a conical cutter from the axis
};

class CToolShape {
public:
    CToolShape() = default;
    CToolShape(const CToolShape&) = delete;
    CToolShape& operator=(const CToolShape&) = delete;

    // Nominal radius (diameter / 2 after Setup).
    virtual double GetRadius() const;
    // Height of the reference point above the tip, after Setup.
    virtual double GetCenterHeight() const;
    // 1 when the primitive prepared last lies wholly beside box in X or Y, or
    // wholly below it; a primitive above the box is not rejected.
    virtual int IsOutsideBox(const TBox<double>& box) const;
    virtual ~CToolShape();
    // Radius, effective radius and the cutter's own dimensions and fixed
    // profiles; 0 when the dimensions are not usable or memory fails.
    virtual int Setup();
    // The offset primitive of one mesh element; 0 only when the kernel fails.
    virtual int PrepareFacet(const CGeoFacet& facet);
    virtual int PrepareEdge(const CGeoLine& edge);
    virtual int PrepareVertex(const CVector& vertex);
    // Appends to out the pieces in which the vertical plane cuts the
    // primitive prepared last, clipped to the plane's limits; 1 also when
    // the plane misses it, 0 when an append fails.
    virtual int SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out);
    virtual int SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out);
    virtual int SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out);
    // A bound of what SectionVertex would append for plane (an X or Y
    // plane); 0 when the cutter cannot tell (the default), and then nothing
    // may be concluded from it.
    virtual int GetVertexSectionBound(const CGeoPlane& plane, TSectionBound& bound) const;
    // Adds one polyline of the cutter's profile to out (which owns it).
    virtual int MakeOutline(CGeometry* out);
    // An independent copy of this cutter in its present state; null when
    // memory fails (reported).
    virtual std::unique_ptr<CToolShape> Clone() const = 0;

    // Copies the leading fields of the record into the tool block.
    void CopyToolBlock(const CToolLib& record);

    // Step in degrees of every arc tessellated at Setup: about the angle
    // step for a radius of 3 mm, up to three times coarser for small radii,
    // half as coarse from 3.75 mm on; always divides 90 exactly. 0 when the
    // angle step gives no usable step.
    double GetArcStep(double radius) const;

    tagTOOLBLOCK toolBlock;
    double allowance = 0.0;         // mm of stock left on the model
    double runoutOffset = 0.0;      // mm the spindle's runout widens the cut
    double ballRunoutOffset = 0.0;  // mm; read only by the generators' final shift
    double angleStep = 6.0;         // degrees, base step of every arc
    // Box of the primitive prepared last; the zero box (invalid) until then.
    TBox<double> primitiveBox;

protected:
    // The base state of src (tool block, allowance, offsets, angle step,
    // primitive box).
    void CopyBaseState(const CToolShape& src);
    // Adds line to out, which then owns it; 0 (line freed) when out is null
    // or the append fails.
    static int AddOutline(CGeometry* out, std::unique_ptr<CGeoPolyline> line);
    // The outline (across cos b, 0, up (1 + sin b)) for b = -90, -88, ..., 0
    // degrees: a quarter ellipse from the tip to (across, 0, up).
    static int MakeQuarterOutline(CGeometry* out, double across, double up);
    // The facet's unit normal, turned up when it points down beyond the
    // tolerance.
    static CVector UpwardNormal(const CGeoFacet& facet);
    // The primitive box := box when that is valid and not of zero size (it
    // stays as it is otherwise).
    void TakePrimitiveBox(const TBox<double>& box);
    // The section of a primitive that may lie wholly beside the plane: 1
    // when the plane misses the primitive box, else primitive's own
    // section (mode 0); 0 when an append fails or an argument is null.
    int SectionInBox(CGeoEntity& primitive, const CGeoPlane* plane, CGeoPolySeg* out) const;
    // primitive := facet with every vertex moved by offset; the primitive
    // box := its box when that is valid and not of zero size.
    void MoveFacet(const CGeoFacet& facet, const CVector& offset, CGeoFacet& primitive);
    // The angle in degrees between the edge vector d (pointing from the
    // higher end) and straight down: 0 for a vertical edge, 90 for a level
    // one, snapped to 0, 90 and 180 within the tolerance; 0 for an edge of
    // length within the tolerance.
    static double DownAngle(const CVector& d);
};

// A new cutter for the tool type (1 flat, 2 ball, 3 corner radius, 4 oval,
// 21 conical, 31 drill), freshly constructed; null for any other code and
// when memory fails (reported).
std::unique_ptr<CToolShape> CreateToolShape(int toolType);
