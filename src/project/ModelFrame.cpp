#include "project/ModelFrame.h"

#include <cmath>
#include <new>

#include "core/AppContext.h"
#include "geometry/GeoCylFrame.h"
#include "geometry/GeoFrame.h"
#include "geometry/GeoMemory.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "platform/Archive.h"
#include "project/Project.h"

namespace {

// Outline of a sloped flat form at its base: the side angle is limited to
// 60 degrees, the steepest slope a form's footprint is drawn for.
constexpr double kMaxSlopeRectAngle = 1.0471975511666667;

// A usable depth of a cylindrical form never goes below this, mm.
constexpr double kMinCylDepth = 0.01;
// Clearance kept between the mandrel and the cut, mm.
constexpr double kMandrelClearance = 1.0;

CMachineInfo* MachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

// Half the mandrel diameter of the current rotary unit; 0 without a unit
// or without a mandrel.
double MandrelRadius() {
    CMachineInfo* info = MachineInfo();
    const tagROTARYSPEC* rotary = info ? info->GetCurrentRotary() : nullptr;
    if (!rotary || !IsGreaterTol(rotary->mandrelDiameter, 0.0))
        return 0.0;
    return rotary->mandrelDiameter / 2.0;
}

tagRECT2D& Grow(tagRECT2D& r, double by) {
    r.x0 -= by;
    r.y0 -= by;
    r.x1 += by;
    r.y1 += by;
    return r;
}

}  // namespace

CModelFrame::CModelFrame() : m_display(std::make_unique<CGeometry>()) {}

CModelFrame::~CModelFrame() = default;

int CModelFrame::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_type << m_origin.x << m_origin.y << m_origin.z << m_size.x << m_size.y << m_size.z
           << m_openTop << m_slope;
        return 1;
    }
    ar >> m_type >> m_origin.x >> m_origin.y >> m_origin.z >> m_size.x >> m_size.y >> m_size.z >> m_openTop >>
        m_slope;
    return BuildDisplayFrame(nullptr);
}

int CModelFrame::BuildDisplayFrame(CGeometry* model) {
    m_display->Reset();
    try {
        return m_rotary ? BuildCylinder(model) : BuildFlat();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

int CModelFrame::TessellateDisplay() {
    m_display->colour1 = static_cast<COLORREF>(m_color1);
    m_display->colour2 = static_cast<COLORREF>(m_color2);
    m_display->alpha = m_alpha;
    if (!m_display->Tessellate(0))
        return 0;
    // The container drops an entity that gives nothing to draw (a form
    // without height or width, or too steep): that is a failed build.
    return m_display->GetCount() > 0 ? 1 : 0;
}

int CModelFrame::BuildFlat() {
    auto frame = std::make_unique<CGeoFrame>();
    frame->origin = CVector(m_origin.x, m_origin.y, m_origin.z - m_size.z);
    frame->width = m_size.x;
    frame->depth = m_size.y;
    frame->height = m_size.z;
    frame->sideAngle = m_slope * GEO_DEG_TO_RAD;
    frame->rimHeight = m_openTop;
    if (!m_display->Add(frame.get()))
        return 0;
    frame.release();
    return TessellateDisplay();
}

int CModelFrame::BuildCylinder(CGeometry* model) {
    if (!model) {
        CModel* active = ActiveModel();
        model = active ? active->GetGeometry() : nullptr;
    }
    if (!model)
        return 0;

    auto frame = std::make_unique<CGeoCylFrame>();
    frame->origin = CVector(m_origin.x, m_origin.y, m_origin.z - m_size.z);
    frame->length = m_size.x;

    const double radius = MaxRadiusAboutX(*model);
    double outer = radius;
    double usable = radius;
    const double mandrel = MandrelRadius();
    if (mandrel > 0.0) {
        if (IsGreaterTol(mandrel + kMandrelClearance, radius)) {
            outer = mandrel + kMandrelClearance;
            usable = kMinCylDepth;
        } else {
            usable = radius - mandrel - kMandrelClearance;
        }
    }
    frame->inset = m_size.z;
    if (IsGreaterTol(m_size.z, usable) || IsEqualTol(m_size.z, usable))
        frame->inset = usable;

    CMachineInfo* info = MachineInfo();
    CVector extent;
    model->displayBox.GetSize(extent);
    if (info && info->IsCenteringWithoutMandrel() && IsEqualTol(m_size.x, extent.x)) {
        frame->margin = outer;
        frame->radius = 0.0;
    } else {
        frame->radius = outer;
        frame->margin = 0.0;
    }
    frame->endAngle = m_slope * GEO_DEG_TO_RAD;

    if (!m_display->Add(frame.get()))
        return 0;
    frame.release();
    return TessellateDisplay();
}

void CModelFrame::SetColor(int colour) {
    m_color1 = colour;
    m_color2 = colour;
    m_display->colour1 = static_cast<COLORREF>(colour);
    m_display->colour2 = static_cast<COLORREF>(colour);
    m_display->SyncAttributes();
}

int CModelFrame::SetDefaultCylDepth(CGeometry* partModel) {
    const double radius = partModel ? MaxRadiusAboutX(*partModel) : 0.0;
    double depth = radius;
    const double mandrel = MandrelRadius();
    if (mandrel > 0.0) {
        depth = radius - mandrel - kMandrelClearance;
        if (depth < kMinCylDepth || IsEqualTol(depth, kMinCylDepth))
            depth = kMinCylDepth;
    }
    m_size.z = depth > radius ? radius : depth;
    return 1;
}

tagRECT2D& CModelFrame::GetRect(tagRECT2D& out) const {
    const CGeoFrame* frame =
        m_display->GetCount() > 0 ? dynamic_cast<const CGeoFrame*>(m_display->GetAt(0)) : nullptr;
    if (frame)
        return frame->GetRect(out);
    // No display entity (never built): the same rectangle from the fields.
    out = tagRECT2D(m_origin.x, m_origin.y, m_origin.x + m_size.x, m_origin.y + m_size.y);
    return out;
}

tagRECT2D& CModelFrame::GetSlopeRect(tagRECT2D& out) const {
    const CGeoFrame* frame =
        m_display->GetCount() > 0 ? dynamic_cast<const CGeoFrame*>(m_display->GetAt(0)) : nullptr;
    double angle = frame ? frame->sideAngle : m_slope * GEO_DEG_TO_RAD;
    const double height = frame ? frame->height : m_size.z;
    if (IsGreaterTol(angle, kMaxSlopeRectAngle))
        angle = kMaxSlopeRectAngle;
    GetRect(out);
    return Grow(out, height * std::tan(angle));
}

tagRECT2D& CModelFrame::GetCylRect(tagRECT2D& out) const {
    out = tagRECT2D(m_origin.x, m_origin.y - m_size.y / 2.0, m_origin.x + m_size.x,
                    m_origin.y + m_size.y / 2.0);
    return out;
}

tagRECT2D& CModelFrame::GetCylSlopeRect(tagRECT2D& out) const {
    GetCylRect(out);
    return Grow(out, m_size.z * std::tan(m_slope * GEO_DEG_TO_RAD));
}

tagRECT2D& CModelFrame::GetCylRectAt(double z, tagRECT2D& out) const {
    double above = z - (m_origin.z - m_size.z);
    if (above < 0.0 || IsZeroTol(above))
        above = 0.0;
    else if (IsGreaterTol(above, m_origin.z) || IsEqualTol(above, m_origin.z))
        // Bounded by the top coordinate, not by the depth: the form of rotary
        // work has its top at the model's radius, so both agree there.
        above = m_origin.z;
    GetCylRect(out);
    return Grow(out, above * std::tan(m_slope * GEO_DEG_TO_RAD));
}
