/*
 * Holds what all cutters share: inert defaults for the virtual methods, a factory that picks the
 * concrete class from the tool type, and helpers for outlines, moved facets and sections.
 * Preparing a mesh element leaves its box in primitiveBox, which IsOutsideBox and SectionInBox
 * then read to reject it cheaply, so each primitive must be tested and sectioned before the next
 * is prepared. Default steps report success and produce nothing, so a cutter that leaves one out
 * does not fail the run.
 */
#include "toolpath/ToolShape.h"

#include <cmath>
#include <cstring>
#include <new>

#include "geometry/GeoFacet.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "libraries/ToolLib.h"
#include "toolpath/BallEndMill.h"
#include "toolpath/ConicCutter.h"
#include "toolpath/Drill.h"
#include "toolpath/OvalEndMill.h"
#include "toolpath/RadEndMill.h"
#include "toolpath/StrEndMill.h"

CToolShape::~CToolShape() = default;

double CToolShape::GetRadius() const {
    return 0.0;
}

double CToolShape::GetCenterHeight() const {
    return 0.0;
}

int CToolShape::IsOutsideBox(const TBox<double>& box) const {
    const int lo = GetBoxOutcode(primitiveBox.min, box);
    const int hi = GetBoxOutcode(primitiveBox.max, box);
    // The top corner decides alone: when it is below the box, so is the rest.
    if (hi & 0x20)
        return 1;
    // A side bit shared by both corners puts the whole primitive beyond that side; one that
    // straddles the box shares none and is kept.
    return (lo & hi & 0x0F) ? 1 : 0;
}

int CToolShape::Setup() {
    return 1;
}

int CToolShape::PrepareFacet(const CGeoFacet&) {
    return 1;
}

int CToolShape::PrepareEdge(const CGeoLine&) {
    return 1;
}

int CToolShape::PrepareVertex(const CVector&) {
    return 1;
}

int CToolShape::SectionFacet(const CGeoPlane*, CGeoPolySeg*) {
    return 1;
}

int CToolShape::SectionEdge(const CGeoPlane*, CGeoPolySeg*) {
    return 1;
}

int CToolShape::SectionVertex(const CGeoPlane*, CGeoPolySeg*) {
    return 1;
}

// On 0, CTpEnvelope::AddVertex makes the real section. Returning 1 without filling the bound could
// make it drop lines that raise the profile.
int CToolShape::GetVertexSectionBound(const CGeoPlane&, TSectionBound&) const {
    return 0;
}

int CToolShape::MakeOutline(CGeometry*) {
    return 1;
}

void CToolShape::CopyToolBlock(const CToolLib& record) {
    toolBlock.toolId = record.m_toolId;
    // Equal sizes let the copy take the whole field without reading past the record's.
    static_assert(sizeof toolBlock.name == sizeof record.m_name, "the name field of the record");
    std::memcpy(toolBlock.name, record.m_name, sizeof toolBlock.name);
    toolBlock.toolType = record.m_type;
    toolBlock.toolMaterial = record.m_material;
    toolBlock.diameter = record.m_diameter;
    toolBlock.tipRadius = record.m_cornerRadius;
    toolBlock.tipDiameter = record.m_bladeWidth;
    toolBlock.tipAngle = record.m_bladeAngle;
}

double CToolShape::GetArcStep(double radius) const {
    double f = 3.0 - radius * 0.6666666666666666;
    if (f < 0.5)
        f = 0.5;
    // Rounding the count up keeps the step no coarser than asked. With angleStep 6, radius 3 gives
    // f = 1 and 15 steps of 6 degrees; radius 1 gives f = 2.33, 6.43 rounded up to 7, so about
    // 12.86 degrees.
    const double n = std::ceil(90.0 / (angleStep * f));
    // A zero, negative or non-finite angle step would give an arc that never
    // ends; the callers treat 0 as unusable dimensions.
    if (!(n >= 1.0) || !std::isfinite(n))
        return 0.0;
    return 90.0 / n;
}

// The copy constructor is deleted, so a field added to the base must be added here too, or the
// copy keeps its default.
void CToolShape::CopyBaseState(const CToolShape& src) {
    toolBlock = src.toolBlock;
    allowance = src.allowance;
    runoutOffset = src.runoutOffset;
    ballRunoutOffset = src.ballRunoutOffset;
    angleStep = src.angleStep;
    primitiveBox = src.primitiveBox;
}

std::unique_ptr<CToolShape> CreateToolShape(int toolType) {
    try {
        switch (toolType) {
            case TOOL_SQUARE:
                return std::make_unique<CStrEndMill>();
            case TOOL_BALL:
                return std::make_unique<CBallEndMill>();
            case TOOL_RADIUS:
                return std::make_unique<CRadEndMill>();
            case TOOL_OVAL:
                return std::make_unique<COvalEndMill>();
            case TOOL_CONICAL:
                return std::make_unique<CConicCutter>();
            case TOOL_DRILL:
                return std::make_unique<CDrill>();
            default:
                return nullptr;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

int CToolShape::AddOutline(CGeometry* out, std::unique_ptr<CGeoPolyline> line) {
    if (out == nullptr || !line)
        return 0;
    // Ownership passes only after a successful Add; until then line still frees the polyline on
    // return.
    if (!out->Add(line.get()))
        return 0;
    line.release();  // out owns it now
    return 1;
}

int CToolShape::MakeQuarterOutline(CGeometry* out, double across, double up) {
    try {
        auto line = std::make_unique<CGeoPolyline>();
        for (int k = 0;; ++k) {
            double b = -90.0 + 2.0 * k;
            const bool last = IsGreaterTol(b, 0.0) || IsZeroTol(b);
            // The last point, k = 45, is set to exactly 0 degrees so that the outline ends at
            // (across, 0, up).
            if (last)
                b = 0.0;
            const double a = b * GEO_DEG_TO_RAD;
            if (!line->AddPoint(CVector(across * std::cos(a), 0.0, up * (1.0 + std::sin(a)))))
                return 0;
            if (last)
                break;
        }
        return AddOutline(out, std::move(line));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

CVector CToolShape::UpwardNormal(const CGeoFacet& facet) {
    CVector n;
    facet.GetNormal(n);
    if (IsGreaterTol(-n.z, 0.0))
        n = n * -1.0;
    return n;
}

void CToolShape::MoveFacet(const CGeoFacet& facet, const CVector& offset, CGeoFacet& primitive) {
    primitive.count = facet.count;
    // Moves every slot, even those past count.
    for (int i = 0; i < GEO_MAX_FACE_VERTICES; ++i)
        primitive.vertex[i] = facet.vertex[i] + offset;
    // The box must be recomputed from the moved vertices before it is taken over.
    primitive.UpdateBox();
    TakePrimitiveBox(primitive.box);
}

void CToolShape::TakePrimitiveBox(const TBox<double>& box) {
    if (box.valid && !(box.max - box.min).IsZero())
        primitiveBox = box;
}

int CToolShape::SectionInBox(CGeoEntity& primitive, const CGeoPlane* plane, CGeoPolySeg* out) const {
    if (plane == nullptr || out == nullptr)
        return 0;
    if (plane->MissesBox(primitiveBox))
        return 1;
    return primitive.Section(plane, out, 0) ? 1 : 0;
}

double CToolShape::DownAngle(const CVector& d) {
    const double L = d.Length();
    // c is the cosine of the angle to straight down: d = (3, 0, -3) gives 0.707, hence 45 degrees.
    // The snaps below also keep acos from a cosine that rounding pushed past 1 or -1.
    const double c = IsZeroTol(L) ? 1.0 : -d.z / L;
    if (IsGreaterTol(c, 1.0) || IsEqualTol(c, 1.0))
        return 0.0;
    if (IsZeroTol(c))
        return 90.0;
    if (IsLessTol(c, -1.0) || IsEqualTol(c, -1.0))
        return 180.0;
    return std::acos(c) * GEO_RAD_TO_DEG;
}
