/*
 * Builds roughing and finishing paths level by level from two rasters of the model, one along X
 * and one along Y, taken once at a fine step. CutLevel has the level object turn the rasters into
 * linked runs and contours at one height. For clearing, BuildClearSegments takes the gaps between
 * those runs as segments, and OutputClearing joins them into zig-zags that follow the sides of the
 * runs. Segments and runs point at each other, so clearing must use the runs of the level
 * extracted last. The fine step has to be chosen before the rasters are made, and both before any
 * level is cut.
 */
#include "toolpath/ContourPath.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "platform/IProgress.h"
#include "toolpath/ToolShape.h"
#include "toolpath/UniDirPath.h"

namespace {

// The raster drops this far below the area at least, so that the bottom
// level is open where there is no model.
constexpr double kRasterDrop = 1.0;
// Pitches up to this are used undivided. The factor 10 in ChooseFineStep is its inverse, so the
// two must change together.
constexpr double kFinePitch = 0.1;

std::unique_ptr<CGeoPolyline> NewChain() {
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        return std::make_unique<CGeoPolyline>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

bool Eq(double a, double b) {
    return IsEqualTol(a, b);
}

}  // namespace

// The array owns the copy and the caller gets its address, or null when memory fails. Runs keep
// such addresses in leftSeg and rightSeg.
CCpSeg* CCpSegArray::AddCopy(const CCpSeg& seg) {
    std::unique_ptr<CCpSeg> copy;
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        copy = std::make_unique<CCpSeg>(seg);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
    CCpSeg* raw = copy.get();
    return Add(std::move(copy)) ? raw : nullptr;
}

CContourPath::CContourPath() = default;
CContourPath::~CContourPath() = default;

// Divides the pitch into a whole number of fine steps, so that each subCount-th raster line falls
// on the pitch. Rounding down keeps a divided step at 0.1 or more: pitch 0.25 gives subCount 2 and
// fineStep 0.125. The pitch must be positive, which both path makers check first.
void CContourPath::ChooseFineStep() {
    if (!IsGreaterTol(param.pitch, kFinePitch)) {
        subCount = 1;
        fineStep = param.pitch;
    } else {
        subCount = static_cast<int>(param.pitch * 10.0);
        fineStep = param.pitch / subCount;
    }
}

void CContourPath::AttachLevel() {
    level.pathType = param.pathType;
    level.SetRaster(&xRaster, &yRaster, clippedArea.min.x, clippedArea.min.y, clippedArea.max.x,
                    clippedArea.max.y, fineStep);
}

// The start corner is forced to the lower left whatever the user chose, because the clearing code
// takes line i to lie at min.y + i * fineStep. The chosen corner comes into play only in
// OutputClearing.
int CContourPath::MakeRaster() {
    tagPATHPARAM inner;
    inner.CopyParams(param);
    inner.pitch = fineStep;
    inner.startCorner = CORNER_LOWER_LEFT;
    inner.area.min.z -= std::max(kRasterDrop, param.allowance);
    {
        CUniDirPath pass;
        pass.param.CopyParams(inner);
        // Set after CopyParams, which would otherwise overwrite it.
        pass.param.pathType = PATH_ONEWAY_X_LEFT;
        xRaster.Reset();
        if (!pass.Execute(model, &xRaster, tool, progress, stock))
            return 0;
    }
    CUniDirPath pass;
    pass.param.CopyParams(inner);
    pass.param.pathType = PATH_ONEWAY_Y_LOWER;
    yRaster.Reset();
    const int result = pass.Execute(model, &yRaster, tool, progress, stock);
    AttachLevel();
    return result;
}

int CContourPath::StepLevel(int pos) {
    return StepProgress(pos);
}

// The order matters: runs must be extracted before they are linked and traced, and the clear
// segments are the gaps between them. When roughing, the clearing is output before the contours of
// the same level.
int CContourPath::CutLevel(double z, int roughing) {
    if (onLevel)
        onLevel(z);
    if (!level.ExtractRuns(z) || !level.LinkRuns() || !level.TraceContours(z))
        return 0;
    if (roughing && (!level.CloseAtBorder(z) || !BuildClearSegments() || !OutputClearing(z)))
        return 0;
    return level.OutputContours(z, out);
}

// Both ends of the level range are raised by the allowance: an area from Z 0 to 10 with allowance
// 0.5 is cut from 10.5 down to 0.5.
int CContourPath::MakeRoughPath() {
    const double top = clippedArea.max.z + param.allowance;
    const double bottom = clippedArea.min.z + param.allowance;
    if (IsGreaterTol(bottom, top) || !IsGreaterTol(param.pitch, 0.0) || !IsGreaterTol(param.stepDown, 0.0) ||
        IsLessTol(param.allowance, 0.0))
        return 0;
    ChooseFineStep();
    if (!MakeRaster())
        return 0;
    return CutFixedLevels(top, bottom, 1);
}

int CContourPath::MakeFinishPath() {
    // A step-down that is not positive would never reach the bottom.
    if (IsGreaterTol(clippedArea.min.z, clippedArea.max.z) || !IsGreaterTol(param.pitch, 0.0) ||
        !IsGreaterTol(param.stepDown, 0.0))
        return 0;
    ChooseFineStep();
    if (!MakeRaster())
        return 0;
    if (!(param.slopeAdaptive == 1 ? FinishSlopeLevels() : FinishFixedLevels()))
        return 0;
    // Uses the runs that the last CutLevel left in the level object, so no other level may be
    // extracted in between.
    if (param.bottomClearing == 1 && (!BuildClearSegments() || !OutputClearing(clippedArea.min.z)))
        return 0;
    if (param.contoursOnly == 0 && !FinishFlatAreas())
        return 0;
    return 1;
}

int CContourPath::FinishFixedLevels() {
    return CutFixedLevels(clippedArea.max.z, clippedArea.min.z, 0);
}

// The last level is set exactly to the bottom: from 10 to 0 by 3 the levels are 10, 7, 4, 1 and 0,
// a progress range of 5. Each height is computed from the top, so rounding does not add up. The
// step-down must be positive or the counting loop never ends.
int CContourPath::CutFixedLevels(double top, double bottom, int roughing) {
    int count = 0;
    while (IsGreaterTol(top - count * param.stepDown, bottom))
        ++count;
    SetProgressRange(count + 1);
    if (!StepLevel(1))
        return 0;
    for (int m = 0;; ++m) {
        double z = top - m * param.stepDown;
        const bool last = !IsGreaterTol(z, bottom);
        if (last)
            z = bottom;
        if (!CutLevel(z, roughing))
            return 0;
        if (last)
            return 1;
        if (!StepLevel(m + 2))
            return 0;
    }
}

int CContourPath::AnalyseSlopes() {
    std::vector<const CGeoPolyMesh*> meshes;
    try {
        for (int i = 0; i < GetMeshCount(); ++i)
            meshes.push_back(GetMesh(i));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    const double r = tool->GetRadius();
    double drop = 0.0;
    if (tool->toolBlock.toolType == 2)
        drop = tool->GetRadius();
    else if (tool->toolBlock.toolType == 3)
        drop = tool->GetCenterHeight();
    // The leading colons pick the free function; without them the name would find this method.
    return ::AnalyseSlopes(slopeEnv, meshes, clippedArea, r, drop);
}

int CContourPath::FinishSlopeLevels() {
    if (!AnalyseSlopes())
        return 0;
    std::vector<double> levels;
    if (!slopeEnv.MakeLevels(param.stepDown, clippedArea.max.z, levels))
        return 0;
    SetProgressRange(static_cast<int>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!StepLevel(static_cast<int>(i) + 1) || !CutLevel(levels[i], 0))
            return 0;
    }
    return 1;
}

// Turns the gaps between runs into segments, for the lines at the pitch and the last line. Runs
// must be sorted by X: in an area from 0 to 100, runs 20 to 30 and 60 to 80 leave 0 to 20, 30 to
// 60 and 80 to 100. A null leftRun or rightRun means the segment ends at the area's border.
int CContourPath::BuildClearSegments() {
    clearSegs.RemoveAll();
    const CCpPolyRunArray& xRuns = level.xRuns;
    const int count = xRuns.GetSize();
    if (count == 0)
        return 1;
    const int lastLine = count - 1;
    const double minX = clippedArea.min.x, maxX = clippedArea.max.x;
    for (int i = 0;; ++i) {
        const int lineIndex = RowLine(i);
        const bool lastRow = lineIndex == lastLine;
        double y = clippedArea.min.y + lineIndex * fineStep;
        if (!IsLessTol(y, clippedArea.max.y))
            y = clippedArea.max.y;
        CCpSegArray* row = clearSegs.AddNew();
        if (row == nullptr)
            return 0;
        CCpSeg seg;
        seg.y = y;
        seg.line = lineIndex;
        double start = minX;
        CCpRun* left = nullptr;
        const CCpRunArray& runs = *xRuns.GetAt(lineIndex);
        for (int k = 0; k < runs.GetSize(); ++k) {
            CCpRun* run = runs.GetAt(k);
            if (IsGreaterTol(run->x1, start)) {
                seg.x1 = start;
                seg.x2 = run->x1;
                seg.leftRun = left;
                seg.rightRun = run;
                if (!row->AddCopy(seg))
                    return 0;
            }
            start = run->x2;
            left = run;
        }
        if (IsGreaterTol(maxX, start)) {
            seg.x1 = start;
            seg.x2 = maxX;
            seg.leftRun = left;
            seg.rightRun = nullptr;
            if (!row->AddCopy(seg))
                return 0;
        }
        // The runs are linked to the stored copies, not to the local seg. ClearChain uses these
        // links to get from a run to the segment beside it.
        for (int k = 0; k < row->GetSize(); ++k) {
            CCpSeg* s = row->GetAt(k);
            if (s->leftRun != nullptr)
                s->leftRun->rightSeg = s;
            if (s->rightRun != nullptr)
                s->rightRun->leftSeg = s;
        }
        if (lastRow)
            return 1;
    }
}

// The start corner sets the row order and the direction of a chain's first segment. A chain marks
// the segments it takes as used, so this scan starts new chains only from those left over.
int CContourPath::OutputClearing(double z) {
    const int corner = param.startCorner;
    const bool upward = corner == CORNER_LOWER_LEFT || corner == CORNER_LOWER_RIGHT;
    const bool leftFirst = corner == CORNER_LOWER_LEFT || corner == CORNER_UPPER_LEFT;
    const int reverse = leftFirst ? 0 : 1;
    const int rows = clearSegs.GetSize();
    for (int n = 0; n < rows; ++n) {
        const int r = upward ? n : rows - 1 - n;
        CCpSegArray& row = *clearSegs.GetAt(r);
        for (int m = 0; m < row.GetSize(); ++m) {
            CCpSeg* seg = row.GetAt(leftFirst ? m : row.GetSize() - 1 - m);
            if (seg->used)
                continue;
            seg->used = 1;
            if (!(upward ? ClearChainUp(seg, r, reverse, z) : ClearChainDown(seg, r, reverse, z)))
                return 0;
        }
    }
    return 1;
}

int CContourPath::ClearChainUp(CCpSeg* seg, int row, int reverse, double z) {
    return ClearChain(seg, row, reverse, z, 1);
}

int CContourPath::ClearChainDown(CCpSeg* seg, int row, int reverse, double z) {
    return ClearChain(seg, row, reverse, z, 0);
}

// Returns 1 when the side was followed (ended set when it stopped on the
// first or last line), 0 when the pocket closes before the next row, -1
// when memory fails.
int CContourPath::FollowSide(const CCpSeg& seg, int toLine, int up, int reverse, CCpRun*& bound, double z,
                             CGeoPolyline& link, int& ended) {
    // Climbs or descends the pocket's side one fine line at a time, adding the crossings between
    // lines and then a point on the new line. bound is the run forming that side, or null while
    // the side is the area's border: the right one for reverse 0, the left one for reverse 1.
    const double minX = clippedArea.min.x, maxX = clippedArea.max.x;
    const double minY = clippedArea.min.y, maxY = clippedArea.max.y;
    const CCpPolyRunArray& xRuns = level.xRuns;
    CCpPolyRunYArray& yRuns = level.yRuns;
    const int count = xRuns.GetSize();
    ended = 0;
    CCpRun* r = bound;
    for (int line = up ? seg.line + 1 : seg.line - 1; up ? line <= toLine : line >= toLine;
         line += up ? 1 : -1) {
        if (line < 0 || line >= count)
            break;
        const CCpRunArray& runs = *xRuns.GetAt(line);
        if (r == nullptr) {
            // On the border: a run of the new line that reaches it takes over.
            CCpRun* next = runs.GetSize() == 0 ? nullptr : runs.GetAt(reverse == 0 ? runs.GetSize() - 1 : 0);
            if (next != nullptr && (reverse == 0 ? Eq(next->x2, maxX) : Eq(next->x1, minX))) {
                // A run that also continues behind closes the strip along the border, so there is
                // no way on.
                if (!(up ? next->lower : next->upper).empty())
                    return 0;
                const double from = reverse == 0 ? next->x2 : next->x1;
                const double to = reverse == 0 ? next->x1 : next->x2;
                const double y0 = up ? next->y - fineStep : next->y;
                const double y1 = up ? next->y : next->y + fineStep;
                if (!yRuns.AddCrossings(link, from, y0, to, y1, z, up ? 1 : 0))
                    return -1;
                r = next;
            }
        } else if ((up ? r->upper : r->lower).empty()) {
            if (Eq(r->y, up ? maxY : minY)) {
                ended = 1;
                break;
            }
            // The run ends inside the area, so the pocket opens out beyond it and this side cannot
            // be followed further.
            if (!(reverse == 0 ? Eq(r->x2, maxX) : Eq(r->x1, minX)))
                return 0;
            // The run ends at the border on the chain's side: round its
            // far side to the border.
            const double from = reverse == 0 ? r->x1 : r->x2;
            const double to = reverse == 0 ? r->x2 : r->x1;
            const double y0 = up ? r->y : r->y - fineStep;
            const double y1 = up ? r->y + fineStep : r->y;
            if (!yRuns.AddCrossings(link, from, y0, to, y1, z, up ? 0 : 1))
                return -1;
            r = nullptr;
        } else {
            const CCpRunRefList& ahead = up ? r->upper : r->lower;
            // The lists are ordered by X; the run nearest the pocket is the leftmost for reverse 0
            // and the rightmost for reverse 1.
            CCpRun* n = reverse == 0 ? ahead.front() : ahead.back();
            const CCpRunRefList& behind = up ? n->lower : n->upper;
            if (behind.size() > 1) {
                const CCpRun* beside = up ? (reverse == 0 ? n->LowerBefore(r) : n->LowerAfter(r))
                                          : (reverse == 0 ? n->UpperBefore(r) : n->UpperAfter(r));
                if (beside != nullptr)
                    return 0;  // the pocket splits or closes here
            }
            // Equal ends aside, kind is 1 when the run on the line of higher Y reaches further
            // into the pocket and 0 when the lower one does, whichever way the chain travels.
            // Going up with reverse 0, r->x1 40 and n->x1 35 give 1.
            int kind;
            if (up)
                kind = reverse == 0 ? (n->x1 < r->x1 ? 1 : 0) : (r->x2 <= n->x2 ? 1 : 0);
            else
                kind = reverse == 0 ? (r->x1 <= n->x1 ? 1 : 0) : (n->x2 < r->x2 ? 1 : 0);
            const double from = reverse == 0 ? r->x1 : r->x2;
            const double to = reverse == 0 ? n->x1 : n->x2;
            if (!yRuns.AddCrossings(link, from, r->y, to, n->y, z, kind))
                return -1;
            r = n;
        }
        const double x = r != nullptr ? (reverse == 0 ? r->x1 : r->x2) : (reverse == 0 ? maxX : minX);
        double y = minY + line * fineStep;
        if (up && y > maxY)
            y = maxY;
        if (!up && y < minY)
            y = minY;
        if (!link.AddPoint(CVector(x, y, z)))
            return -1;
    }
    bound = r;
    return 1;
}

// The last row is clamped to the last raster line, so the far border is cut even when the pitch
// does not divide the area: 11 lines with subCount 4 give rows at 0, 4, 8 and 10. The wide product
// keeps large rows from overflowing.
int CContourPath::RowLine(int row) const {
    const int last = level.xRuns.GetSize() - 1;
    const long long line = static_cast<long long>(row) * subCount;
    return line >= last ? last : static_cast<int>(line);
}

// Builds one zig-zag: cut a segment, follow the side at its end to the next row, cut the segment
// there the other way. The link is kept apart and appended only once an unused segment is found,
// so a side that leads nowhere leaves no trace in the path.
int CContourPath::ClearChain(CCpSeg* seg, int row, int reverse, double z, int up) {
    std::unique_ptr<CGeoPolyline> chain = NewChain();
    std::unique_ptr<CGeoPolyline> link = NewChain();
    if (!chain || !link)
        return 0;
    if (!AddPointSmoothed(*chain, CVector(reverse ? seg->x2 : seg->x1, seg->y, z)))
        return 0;
    const int rows = clearSegs.GetSize();
    for (;;) {
        link->Clear();
        const CVector end(reverse ? seg->x1 : seg->x2, seg->y, z);
        if (!AddPointSmoothed(*chain, end) || !AddPointSmoothed(*link, end))
            return 0;
        if (up ? !IsLessTol(seg->y, clippedArea.max.y) : !IsGreaterTol(seg->y, clippedArea.min.y))
            break;
        CCpRun* bound = reverse ? seg->leftRun : seg->rightRun;
        int ended = 0;
        const int nextRow = up ? row + 1 : row - 1;
        const int followed = FollowSide(*seg, RowLine(nextRow), up, reverse, bound, z, *link, ended);
        if (followed < 0)
            return 0;
        if (followed == 0)
            break;  // the link is dropped
        CCpSeg* next = nullptr;
        // With no run at the border, the next segment is the outermost of the next row on that
        // side; otherwise it is the one on the pocket's side of the run.
        if (bound == nullptr) {
            if (nextRow >= 0 && nextRow < rows) {
                CCpSegArray& segs = *clearSegs.GetAt(nextRow);
                if (segs.GetSize() > 0)
                    next = segs.GetAt(reverse == 0 ? segs.GetSize() - 1 : 0);
            }
        } else {
            next = reverse == 0 ? bound->leftSeg : bound->rightSeg;
        }
        if (next == nullptr || next->used)
            break;
        next->used = 1;
        if (!chain->AppendPoints(*link))
            return 0;
        // The chain arrives at the end where it left the last row, so the next segment is cut in
        // the opposite direction.
        reverse = 1 - reverse;
        seg = next;
        row = nextRow;
    }
    if (!out->Add(chain.get()))
        return 0;
    // Released only after Add has succeeded; until then the unique_ptr frees the chain on an error
    // return.
    chain.release();
    return 1;
}
