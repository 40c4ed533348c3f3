/*
 * Runs one tool path generation from the parameters to the finished output. Execute stores the
 * geometry, cutter and progress pointers, works out the area to cut, calls the virtual method for
 * the pass kind and then corrects heights and the output's box. Derived generators override those
 * methods and build on the helpers here: the pattern helpers need the clipped area from Execute
 * and a work geometry that is set for the length of a pass, while the mesh helpers present stock
 * and model as one numbered series.
 */
#include "toolpath/ToolPath.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Tolerance.h"
#include "platform/IProgress.h"
#include "toolpath/ToolShape.h"

namespace {

// Angle steps of the cutter's arc tessellation: coarser for roughing, finer
// for finishing (degrees).
constexpr double ROUGH_ANGLE_STEP = 10.0;
constexpr double FINISH_ANGLE_STEP = 5.0;

// The path types whose passes run over a raster of pattern lines.
int IsRasterType(int pathType) {
    // The range tests rely on the path type values between the named ends being consecutive, so a
    // value inserted between them becomes a raster type too. Raster types get the raised top in
    // Execute.
    return (pathType >= PATH_SCAN_X && pathType <= PATH_SCAN_XY) ||
                   (pathType >= PATH_ONEWAY_X_LEFT && pathType <= PATH_ONEWAY_Y_UPPER) ||
                   pathType == PATH_SPIRAL_UP || pathType == PATH_SPIRAL_DOWN
               ? 1
               : 0;
}

int IsContourType(int pathType) {
    return pathType == PATH_CONTOUR_UP || pathType == PATH_CONTOUR_DOWN ? 1 : 0;
}

// Four zeros mean that no limit was given; one coordinate off zero is enough to make the rectangle
// count.
int IsLimitSet(const tagRECT2D& r) {
    return IsZeroTol(r.x0) && IsZeroTol(r.y0) && IsZeroTol(r.x1) && IsZeroTol(r.y1) ? 0 : 1;
}

// Points a generator field at a local for the length of one pass.
template <class T>
class ScopedPointer {
public:
    // The destructor sets the field to null on each way out, exceptions included, so it never
    // points at a dead local. It does not restore an earlier value, so two scopes on the same
    // field must not be nested.
    ScopedPointer(T*& field, T* value) : m_field(field) { m_field = value; }
    ~ScopedPointer() { m_field = nullptr; }
    ScopedPointer(const ScopedPointer&) = delete;
    ScopedPointer& operator=(const ScopedPointer&) = delete;

private:
    T*& m_field;
};

// An approximation that is a mesh wins over the entity itself. The result is null when neither is
// one.
CGeoPolyMesh* MeshOf(CGeoEntity* entity) {
    if (entity == nullptr)
        return nullptr;
    if (auto* mesh = dynamic_cast<CGeoPolyMesh*>(entity->GetApproximation()))
        return mesh;
    return dynamic_cast<CGeoPolyMesh*>(entity);
}

}  // namespace

CToolPath::CToolPath() = default;

CToolPath::~CToolPath() = default;

// The defaults of the pass methods succeed without output, so a generator overrides just the ones
// it supports.
int CToolPath::MakePattern() {
    return 1;
}

int CToolPath::MakeRoughPath() {
    return 1;
}

int CToolPath::MakeFinishPath() {
    return 1;
}

int CToolPath::MakeDrillPath() {
    return 1;
}

// Writes the pattern itself as the path, raised to the bottom of the area, without looking at the
// model. The pattern is a local that ends with this call, so the output gets copies.
int CToolPath::MakeSurfacePath() {
    CGeometry pattern;
    ScopedPointer<CGeometry> scope(work, &pattern);
    if (!MakePattern())
        return 0;

    const CVector lift(0.0, 0.0, param.area.min.z);
    for (int i = 0; i < pattern.GetCount(); ++i) {
        std::unique_ptr<CGeoPolyline> line(new CGeoPolyline());
        if (!line->CopyFrom(pattern.GetAt(i)))
            return 0;
        line->Translate(lift);
        // On failure the output does not take the polyline and it is freed here.
        if (!out->Add(line.get()))
            return 0;
        line.release();
    }
    StepProgress(100);
    return 1;
}

// The early returns happen before the output is touched. Once a pass has run, clearing and
// shifting apply to the whole output, so entities that were in it beforehand would be removed or
// moved as well.
int CToolPath::Execute(CGeometry* modelGeometry, CGeometry* outGeometry, CToolShape* cutter,
                       IProgress* progressObject, CGeometry* stockGeometry) {
    if (outGeometry == nullptr || cutter == nullptr)
        return 0;
    model = modelGeometry;
    out = outGeometry;
    tool = cutter;
    stock = stockGeometry;

    const int raster = IsRasterType(param.pathType);

    // With r = 3, an area from 0 to 100 becomes 3 to 97 when shrunk and -3 to 103 when grown;
    // other modes leave it as given.
    const double r = tool->GetRadius();
    tagRECT2D a(param.area.min.x, param.area.min.y, param.area.max.x, param.area.max.y);
    if (param.offsetMode == AREA_SHRINK_BY_RADIUS)
        a = tagRECT2D(a.x0 + r, a.y0 + r, a.x1 - r, a.y1 - r);
    else if (param.offsetMode == AREA_GROW_BY_RADIUS)
        a = tagRECT2D(a.x0 - r, a.y0 - r, a.x1 + r, a.y1 + r);

    if (IsLimitSet(param.limitRect)) {
        const tagRECT2D& given = param.limitRect;
        // The limit bounds the cutter's rim, not its centre, hence the inset by the radius: a
        // limit from 0 to 50 with r = 3 lets the centre run from 3 to 47. The intersection then
        // takes the larger lower and the smaller upper bounds.
        const tagRECT2D limit(given.x0 + r, given.y0 + r, given.x1 - r, given.y1 - r);
        // Without two proper rectangles the intersection means nothing; the
        // run has no area to cut.
        if (!a.IsValid() || !limit.IsValid())
            return 0;
        a.x0 = IsGreaterTol(limit.x0, a.x0) ? limit.x0 : a.x0;
        a.y0 = IsGreaterTol(limit.y0, a.y0) ? limit.y0 : a.y0;
        a.x1 = IsGreaterTol(limit.x1, a.x1) ? a.x1 : limit.x1;
        a.y1 = IsGreaterTol(limit.y1, a.y1) ? a.y1 : limit.y1;
    }

    // A zero-width range is a single line, not an error.
    if (IsGreaterTol(a.x0, a.x1))
        return 0;
    // The area's own bounds go in first, so that Y on the rotary axis and the lower Z keep them
    // when nothing below replaces them.
    clippedArea.min = param.area.min;
    clippedArea.max = param.area.max;
    clippedArea.valid = 1;
    clippedArea.min.x = a.x0;
    clippedArea.max.x = a.x1;
    // On the rotary axis Y holds rotation angles, which the radius does not clip.
    if (param.zmap == 0) {
        if (IsGreaterTol(a.y0, a.y1))
            return 0;
        clippedArea.min.y = a.y0;
        clippedArea.max.y = a.y1;
    }

    if (raster) {
        // The top can only rise: an area up to 20 over a model up to 25 gives 25.
        double top = param.area.max.z;
        if (model != nullptr)
            top = std::max(model->displayBox.max.z, top);
        // The stock surrounds the model on a rotary part; its top must not
        // lower the limit below the model's or the area's.
        if (param.rotaryPart == 1 && stock != nullptr)
            top = std::max(stock->displayBox.max.z, top);
        clippedArea.max.z = top;
    }

    progress = progressObject;
    if (progress != nullptr) {
        progress->SetRange(0, 100);
        progress->SetPos(0);
    }

    int result = 1;
    try {
        // The angle step is written into the caller's cutter and stays there after the run, so
        // both cutting passes set their own before they start. An unknown pass kind writes nothing
        // and counts as success.
        switch (param.passKind) {
            case PASS_SURFACE:
                result = MakeSurfacePath();
                break;
            case PASS_ROUGH:
                tool->angleStep = ROUGH_ANGLE_STEP;
                result = MakeRoughPath();
                break;
            case PASS_FINISH:
                tool->angleStep = FINISH_ANGLE_STEP;
                result = MakeFinishPath();
                break;
            case PASS_DRILL:
                result = MakeDrillPath();
                break;
            default:
                break;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        result = 0;
    }

    // A failed run leaves no partial path; a cancelled one keeps what it wrote.
    const int cancelled = progress != nullptr && progress->WasCancelled() != 0;
    if (result == 0 && !cancelled)
        out->RemoveAll();

    // The surfacing pattern lies at the tip height already and contour
    // lines compute tip heights themselves.
    if (param.passKind != PASS_SURFACE && !IsContourType(param.pathType))
        ApplyZOffset();

    // Comes last because the shift and the clearing both change the extents.
    out->UpdateBox();
    return result;
}

// Drilling without Execute: no area is clipped and no height offset applied, so the heights
// written by MakeDrillPath are final.
int CToolPath::ExecuteDrill(CGeometry* outGeometry, IProgress* progressObject) {
    if (outGeometry == nullptr)
        return 0;
    out = outGeometry;
    progress = progressObject;
    if (progress != nullptr) {
        progress->SetRange(0, 100);
        progress->SetPos(0);
    }

    int result = 0;
    try {
        result = MakeDrillPath();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        result = 0;
    }
    const int cancelled = progress != nullptr && progress->WasCancelled() != 0;
    if (result == 0 && !cancelled)
        out->RemoveAll();
    out->UpdateBox();
    return result;
}

// A failure on the depths leaves the new positions in place beside the old depths, so after a 0
// the holes must be set again before drilling. The lengths of the two arrays are not compared
// here.
int CToolPath::SetDrillHoles(const TVectorArray& positions, const TArray<double, double>& depths,
                             double peckStep, double clearance) {
    if (!param.drillHoles.positions.Copy(positions))
        return 0;
    if (!param.drillHoles.depths.Copy(depths))
        return 0;
    param.drillHoles.peckStep = peckStep;
    param.drillHoles.clearance = clearance;
    return 1;
}

// GetMeshCount and GetMesh both ask this, which keeps the count and the numbering in step.
int CToolPath::UsesStockMeshes() const {
    return param.rotaryPart == 1 && stock != nullptr && stock->HasApproximation() == 1 ? 1 : 0;
}

int CToolPath::GetMeshCount() const {
    int count = model != nullptr ? model->GetCount() : 0;
    if (UsesStockMeshes())
        count += stock->GetCount();
    return count;
}

// Stock meshes come first: with 2 stock and 3 model entities, indices 0 and 1 are stock and index
// 2 is the model's entity 0. An index within the count can still give null when its entity has no
// mesh, so callers have to test.
CGeoPolyMesh* CToolPath::GetMesh(int index) const {
    if (index < 0)
        return nullptr;
    if (UsesStockMeshes()) {
        const int stockCount = stock->GetCount();
        if (index < stockCount)
            return MeshOf(stock->GetAt(index));
        index -= stockCount;
    }
    if (model == nullptr || index >= model->GetCount())
        return nullptr;
    return MeshOf(model->GetAt(index));
}

// Ridges made separately are looked up under the same combined index as the meshes. A missing or
// null entry falls back to the mesh's own ridges, so null comes back only when there is no mesh.
const CGeoIndexRidgeArray* CToolPath::GetRidges(int index) const {
    const CGeoPolyMesh* mesh = GetMesh(index);
    if (mesh == nullptr)
        return nullptr;
    if (madeRidges != nullptr && index < static_cast<int>(madeRidges->size())) {
        const CGeoIndexRidgeArray* made = (*madeRidges)[static_cast<size_t>(index)].get();
        if (made != nullptr)
            return made;
    }
    return &mesh->ridges;
}

int CToolPath::GetPrimitiveCount() const {
    int total = 0;
    const int count = GetMeshCount();
    for (int i = 0; i < count; ++i) {
        const CGeoPolyMesh* mesh = GetMesh(i);
        if (mesh == nullptr)
            continue;
        // A mesh with 8 vertices, 12 faces and 18 ridges adds 38. GetRidges cannot give null here,
        // as the mesh was found just above.
        total += mesh->vertices.GetSize() + mesh->faces.GetSize() + GetRidges(i)->GetSize();
    }
    return total;
}

void CToolPath::SetProgressRange(int upper) {
    if (progress != nullptr)
        progress->SetRange(0, upper);
}

// A result of 0 tells the caller that the user wants to stop. Without a progress object the run
// cannot be cancelled and the answer is 1.
int CToolPath::StepProgress(int pos) {
    if (progress == nullptr)
        return 1;
    progress->SetPos(pos);
    return progress->IsCancelled() ? 0 : 1;
}

int CToolPath::ApplyZOffset() {
    if (out == nullptr || tool == nullptr)
        return 0;
    // Takes the path from the reference point down to the tip, leaving the allowance in. An
    // allowance of 0.5, a centre height of 5.5 and no ball runout give -5; a cutter whose centre
    // height equals its allowance is not moved.
    const double d = tool->allowance - tool->ballRunoutOffset - tool->GetCenterHeight();
    const CVector shift(0.0, 0.0, d);
    int result = 1;
    for (int i = 0; i < out->GetCount(); ++i) {
        CGeoEntity* entity = out->GetAt(i);
        if (entity != nullptr && !entity->Translate(shift))
            result = 0;
    }
    return result;
}

// Guards the loops that step by the pitch until they pass the far edge: a pitch of zero or less
// would keep them running forever.
int CToolPath::CanMakePattern() const {
    if (work == nullptr)
        return 0;
    if (IsLessTol(param.pitch, 0.0) || IsZeroTol(param.pitch))
        return 0;
    // A line series over an unbounded range would never reach its far edge.
    const double bounds[4] = {clippedArea.min.x, clippedArea.max.x, clippedArea.min.y, clippedArea.max.y};
    for (double v : bounds)
        if (!std::isfinite(v))
            return 0;
    // An infinite pitch gets past the tests above, but zero times infinity would make the first
    // line position not a number.
    return std::isfinite(param.pitch) ? 1 : 0;
}

int CToolPath::StartsLeft() const {
    return param.startCorner == CORNER_LOWER_LEFT || param.startCorner == CORNER_UPPER_LEFT ? 1 : 0;
}

int CToolPath::StartsLow() const {
    return param.startCorner == CORNER_LOWER_LEFT || param.startCorner == CORNER_LOWER_RIGHT ? 1 : 0;
}

// Gives the y values of X lines or the x values of Y lines, in cutting order from the start
// corner's side. From 0 to 10 with pitch 4 this is 0, 4, 8, 10 from the low side and 10, 6, 2, 0
// from the high side, so the last gap may be narrower than the pitch. A range of zero width gives
// one position. CanMakePattern must have passed, or the loop may not end.
void CToolPath::GetLinePositions(int xLines, std::vector<double>& positions) const {
    positions.clear();
    const double lo = xLines ? clippedArea.min.y : clippedArea.min.x;
    const double hi = xLines ? clippedArea.max.y : clippedArea.max.x;
    const int fromLow = xLines ? StartsLow() : StartsLeft();
    const double p = param.pitch;
    // Each position is computed from the start edge, not accumulated, so
    // that long series do not drift.
    for (long long k = 0;; ++k) {
        const double step = static_cast<double>(k) * p;
        if (fromLow) {
            const double v = lo + step;
            // A value within the tolerance of the far edge is replaced by the edge, which avoids
            // two lines almost on top of each other.
            if (IsGreaterTol(v, hi) || IsEqualTol(v, hi)) {
                positions.push_back(hi);
                return;
            }
            positions.push_back(v);
        } else {
            const double v = hi - step;
            if (IsLessTol(v, lo) || IsEqualTol(v, lo)) {
                positions.push_back(lo);
                return;
            }
            positions.push_back(v);
        }
    }
}

// The work geometry owns the line once Add succeeds, so it is released only then; otherwise it is
// freed on return.
int CToolPath::AddToWork(std::unique_ptr<CGeoPolyline> line) {
    if (work == nullptr || !work->Add(line.get()))
        return 0;
    line.release();
    return 1;
}

// Reports a failed allocation and returns null instead of throwing, so callers must test the
// result.
std::unique_ptr<CGeoPolyline> CToolPath::NewPatternLine() {
    try {
        return std::unique_ptr<CGeoPolyline>(new CGeoPolyline());
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
