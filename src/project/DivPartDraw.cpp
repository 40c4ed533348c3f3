// The drawing of a part: the part model (kept between draws, only placed
// again), the modeling form and the selected process's tool path.

#include <cmath>
#include <memory>
#include <new>

#include "geometry/GeoPolyline.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/ModelFrame.h"
#include "project/PartDrawing.h"
#include "view/3DViewMgr.h"
#include "view/IGLViewVertexBuffer.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

// Degrees to radians as the placement has always turned its buffers.
constexpr double kDegreesToRadians = 0.017453292;
// Shown points per millimetre of arc on a cylinder of radius 1.
constexpr double kCylPointsPerArc = 33.333333333333336;
// More shown points than this for one segment means a broken path.
constexpr double kMaxSegmentPoints = 1000000.0;

// Returns the vector that brings the middle of the model's box to zero. Codes 0 to 3 mean an
// origin at the corners of the top face, 4 at its middle, and 5 to 9 repeat this for the bottom
// face. With size (100, 60, 20) code 0 gives (-50, -30, 10), which centres a box spanning 0..100,
// 0..60 and -20..0. An unknown code moves nothing.
CVector OriginMove(const CVector& s, int originCode) {
    const double hx = s.x / 2.0, hy = s.y / 2.0, hz = s.z / 2.0;
    switch (originCode) {
        case 0:
            return CVector(-hx, -hy, hz);
        case 1:
            return CVector(hx, -hy, hz);
        case 2:
            return CVector(hx, hy, hz);
        case 3:
            return CVector(-hx, hy, hz);
        case 4:
            return CVector(0.0, 0.0, hz);
        case 5:
            return CVector(-hx, -hy, -hz);
        case 6:
            return CVector(hx, -hy, -hz);
        case 7:
            return CVector(hx, hy, -hz);
        case 8:
            return CVector(-hx, hy, -hz);
        case 9:
            return CVector(0.0, 0.0, -hz);
        default:
            return CVector();
    }
}

// The move back after turning the front or back side up: the model lies on
// its side, so its Y and Z extents trade places.
CVector SideMoveBack(const CVector& s, const CVector& t1, int originCode) {
    // PartPlacement subtracts this vector after the turn, so keeping t1.x cancels the move in X.
    // For size (100, 60, 20) and code 0 it is (-50, -10, 30): the box of side 4 then spans 0..100,
    // 0..20 and -60..0, with the origin again at its low top corner.
    const double hy = s.y / 2.0, hz = s.z / 2.0;
    switch (originCode) {
        case 0:
        case 1:
            return CVector(t1.x, -hz, hy);
        case 2:
        case 3:
            return CVector(t1.x, hz, hy);
        case 4:
            return CVector(t1.x, 0.0, hy);
        case 5:
        case 6:
            return CVector(t1.x, -hz, -hy);
        case 7:
        case 8:
            return CVector(t1.x, hz, -hy);
        case 9:
            return CVector(t1.x, 0.0, -hy);
        default:
            return CVector();
    }
}

// The turn about X, in degrees, that brings a side up. The angles of sides 1 to 4 have to agree
// with those in FillProcessOutputSettings, or the drawing would show another side than the one
// being cut.
double SideAngle(int side) {
    switch (side) {
        case 2:
            return 180.0;
        case 3:
            return 270.0;
        case 4:
            return 90.0;
        default:
            return 0.0;
    }
}

// The shown geometry of an entity when it is a polyline of points.
const CGeoPolyline* PathPolyline(const CGeoEntity* e) {
    if (!e)
        return nullptr;
    // The approximation is borrowed from the entity, and so is the result. Draw skips an entity
    // for which this returns null.
    const CGeoEntity* shown = e->GetApproximation();
    const auto* line = dynamic_cast<const CGeoPolyline*>(shown ? shown : e);
    return line && line->GetCount() >= 1 ? line : nullptr;
}

void AddPathGeometry(CGeometry& path, COLORREF colour, IGLViewVertexBufferCtrl* buffers) {
    path.colour1 = colour;
    path.alpha = 1.0f;
    path.SyncAttributes();
    C3DViewMgr().AddGeometry(&path, buffers);
}

}  // namespace

tagTMATRIX PartPlacement(const CVector& size, int originCode, int side, int rotary, double indexAngle) {
    CVector t1, t2;
    double degrees = 0.0;
    if (rotary) {
        degrees = indexAngle;
    } else {
        // T1 centres the model so that the turn goes about its middle, and T2 puts the origin
        // back. Sides 1 and 7 have no turn and equal moves, which cancel out. A rotary part skips
        // both moves and turns about the X axis as it lies.
        t1 = OriginMove(size, originCode);
        degrees = SideAngle(side);
        if (side == 1 || side == 2 || side == 7)
            t2 = t1;
        else if (side == 3 || side == 4)
            t2 = SideMoveBack(size, t1, originCode);
    }
    const double a = degrees * kDegreesToRadians;
    const double c = std::cos(a), s = std::sin(a);
    // M p = Rx (p + T1) - T2.
    tagTMATRIX m;
    m.At(1, 1) = static_cast<float>(c);
    m.At(1, 2) = static_cast<float>(-s);
    m.At(2, 1) = static_cast<float>(s);
    m.At(2, 2) = static_cast<float>(c);
    m.At(0, 3) = static_cast<float>(t1.x - t2.x);
    m.At(1, 3) = static_cast<float>(c * t1.y - s * t1.z - t2.y);
    m.At(2, 3) = static_cast<float>(s * t1.y + c * t1.z - t2.z);
    return m;
}

// A cylindrical point holds the place along the axis in x, the turn in degrees in y and the
// distance from the axis in z. So (10, 90, 5) becomes (10, 5, 0).
CVector CylindricalToSpace(const CVector& p) {
    const double a = p.y * kDegreesToRadians;
    return CVector(p.x, p.z * std::sin(a), p.z * std::cos(a));
}

void AddCylindricalPoints(const CGeoPolyline& path, int surfacing, CGeoPolyline& out) {
    const int count = path.GetCount();
    if (!surfacing) {
        for (int i = 0; i < count; ++i)
            out.points.Add(CylindricalToSpace(path.points[i]));
        return;
    }
    for (int i = 0; i + 1 < count; ++i) {
        const CVector& p = path.points[i];
        const CVector& q = path.points[i + 1];
        const double radius = (p.z + q.z) / 2.0;
        // A move of 40 degrees at radius 10 gives 40 / 10 * 33.33, cut to 133 steps and so 134
        // points.
        const double steps = (q - p).Length() / radius * kCylPointsPerArc;
        // A mean radius of zero makes steps infinite or NaN, and a negative one can make it
        // negative. The cast to int is undefined for values out of range, so these become 0 and
        // take the branch that does not divide by n.
        const int n =
            std::isfinite(steps) && steps >= 0.0 && steps <= kMaxSegmentPoints ? static_cast<int>(steps) : 0;
        if (n == 0) {
            out.points.Add(CylindricalToSpace(p));
            continue;
        }
        // Points are interpolated before the conversion, so a turning move follows the arc and not
        // its chord. k = 0 gives p and k = n gives q.
        for (int k = 0; k <= n; ++k)
            out.points.Add(CylindricalToSpace((q * k + p * (n - k)) * (1.0 / n)));
    }
}

// The model's buffers have to come first in the list, because the clean-up keeps the first
// m_modelBufferCount of them and deletes the rest. Unless rebuildModel is 1, those of an earlier
// call are reused and just get a new matrix.
void CDivPart::Draw(IGLViewVertexBufferCtrl* buffers, int rebuildModel) {
    if (!buffers)
        return;
    CCutProc* proc = GetCurrentProcess();
    const int side = proc ? proc->m_cutSide : (m_currentSide == 7 ? 1 : m_currentSide);
    CGeometry* partModel = GetPartModelGeometry();

    if (rebuildModel == 1) {
        // Cleared first, so that a model that cannot be made leaves no buffers counted as its own
        // and the clean-up below empties the list.
        m_modelBufferCount = 0;
        CGeometry local;
        const int made = m_rotaryMode ? (partModel ? local.Copy(partModel) : 0) : GetShownSideGeometry(1, local);
        if (made) {
            local.colour1 = m_modelColor1;
            local.colour2 = m_modelColor2;
            local.SyncAttributes();
            C3DViewMgr mgr;
            mgr.AddGeometry(&local, buffers);
            m_modelBufferCount = mgr.GetBufferCount();
        }
    }

    CVector size;
    if (partModel && partModel->displayBox.valid)
        size = partModel->displayBox.max - partModel->displayBox.min;
    // A cylindrical path carries its turn in its own points, so the model is turned for an indexed
    // process only.
    const double indexAngle = proc && !proc->m_cylindrical ? proc->m_indexAngle : 0.0;
    const tagTMATRIX placement = PartPlacement(size, m_originCode, side, m_rotaryMode, indexAngle);
    // Everything after the model's buffers is made anew. Deleting from the
    // end keeps the positions of the buffers still to be visited.
    const int keep = m_modelBufferCount < buffers->GetCount() ? m_modelBufferCount : buffers->GetCount();
    for (int i = buffers->GetCount() - 1; i >= keep; --i)
        buffers->DeleteBuffer(buffers->GetBuffers()[i]);
    for (int i = 0; i < keep; ++i)
        buffers->GetBuffers()[i]->SetMatrix(placement);

    if (!proc)
        return;
    CModelFrame* frame = m_rotaryMode ? GetCylFrame() : GetFrame(side);
    if (frame && frame->GetDisplayGeometry())
        C3DViewMgr().AddGeometry(frame->GetDisplayGeometry(), buffers);

    CGeometry* path = proc->GetToolPath();
    if (!path || path->IsEmpty())
        return;
    const COLORREF colour = static_cast<COLORREF>(proc->m_pathColor);
    if (m_rotaryMode && proc->m_cylindrical) {
        CGeometry shown;
        for (int i = 0; i < path->GetCount(); ++i) {
            const CGeoPolyline* line = PathPolyline(path->GetAt(i));
            if (!line)
                continue;
            try {
                auto out = std::make_unique<CGeoPolyline>();
                AddCylindricalPoints(*line, proc->m_kind == PROC_SURFACING, *out);
                out->UpdateBox();
                // The geometry owns the polyline once Add succeeds. Until then out does, and frees
                // it when Add refuses it or an exception is thrown.
                if (shown.Add(out.get()))
                    out.release();
            } catch (const std::bad_alloc&) {
                // That polyline is not shown; the others are.
            }
        }
        AddPathGeometry(shown, colour, buffers);
    } else if (!m_rotaryMode && proc->m_kind == PROC_SURFACING) {
        CGeometry raised;
        // A copy is raised, so the stored tool path keeps its own coordinates. With corner1.z = -3
        // and corner2.z = 0 it is shown 3 higher.
        raised.Copy(path);
        if (proc->m_areaSet == 1)
            raised.Translate(CVector(0.0, 0.0, proc->m_corner2.z - proc->m_corner1.z));
        AddPathGeometry(raised, colour, buffers);
    } else {
        // The path itself keeps the colour it is shown in.
        AddPathGeometry(*path, colour, buffers);
    }
}
