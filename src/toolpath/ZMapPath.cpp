/*
 * Computes tool paths for a model turned about the X axis, where a point's y is an angle in
 * degrees and its z a height above that axis. MakeRoughPath drives the work: it builds the tool
 * stamp, picks the angle step and has heightTable filled with one row per angle and one column per
 * x position. For each angle, ComputeTablePlain turns the facets, rasterizes them into a narrow
 * height grid and dilates its middle row by the stamp. The zigzag and one-way makers then only
 * read the table through TablePoint, so stamp, grids and table must be ready in that order.
 */
#include "toolpath/ZMapPath.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "geometry/GeoFacet.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "toolpath/ToolShape.h"

namespace {

// Tolerance for a row crossing a vertex or running along an edge.
constexpr double kRowSnap = 0.001;
// A merged point may lie this far off the merged segment.
constexpr double kMergeDistance = 0.002;
// Degrees of angle one merged segment may span at most.
constexpr double kMergeAngleSpan = 2.0;
// The finest arc length the fine-sampled types step the angle by.
constexpr double kFineArc = 0.05;

// Zero within the tolerance counts as not positive, so a vanishing pitch or radius is refused
// before anything is divided by it.
bool IsPositiveTol(double v) {
    return !(IsLessTol(v, 0.0) || IsZeroTol(v));
}

// Rounding at a rim can push a difference of squares just below zero, which would give NaN; it is
// taken as 0.
double SqrtClamped(double w) {
    return std::sqrt(w < 0.0 ? 0.0 : w);
}

// These types move along the angle, either in whole passes or in the links between X passes, so
// their rows are spaced by kFineArc. The one-way X types use each row as a pass and step by the
// pitch itself.
bool IsFineSampled(int pathType) {
    return pathType == PATH_SCAN_X || pathType == PATH_SCAN_Y || pathType == PATH_SCAN_XY ||
           pathType == PATH_ONEWAY_Y_LOWER || pathType == PATH_ONEWAY_Y_UPPER;
}

// Turns a failed allocation into a report and a null result, which the callers answer by returning
// 0.
std::unique_ptr<CGeoPolyline> NewOutputLine() {
    try {
        return std::make_unique<CGeoPolyline>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

// Ownership passes to the geometry only once Add has succeeded. Until release runs, the unique_ptr
// still deletes the line, which covers a null target and a failed Add.
int AddToGeometry(CGeometry* g, std::unique_ptr<CGeoPolyline> line) {
    if (g == nullptr || !g->Add(line.get()))
        return 0;
    line.release();
    return 1;
}

}  // namespace

// Dividing INT_MAX by c tests the product without overflowing it. rows and cols change only after
// the cells have been resized, so a refused size leaves them as they were.
int CZMapGrid::SetSize(int r, int c) {
    if (r < 0 || c < 0 || (c > 0 && r > INT_MAX / c))
        return 0;
    if (!cells.SetSize(r * c))
        return 0;
    rows = r;
    cols = c;
    return 1;
}

void CZMapGrid::Fill(double v) {
    const int n = cells.GetSize();
    for (int i = 0; i < n; ++i)
        cells.SetAt(i, v);
}

int CZMapPath::MakeFinishPath() {
    return MakeRoughPath();
}

// The grid covers just a band around yc as wide as the tool, since only its middle row is wanted
// in the end. The row count is odd so that one row lies exactly on yc: radius 1.01 with cells of
// 0.05 gives ceil(20.2) = 21, hence 43 rows with the middle at index 21. The margin columns on
// both sides take in material beyond the ends of the area.
int CZMapPath::InitHeightGrid() {
    const int rows = 2 * static_cast<int>(std::ceil(tool->GetRadius() / cellY)) + 1;
    const int cols =
        static_cast<int>(std::ceil((clippedArea.max.x - clippedArea.min.x) / cellX)) + 2 * margin + 1;
    if (!heightGrid.SetSize(rows, cols))
        return 0;
    double yc = param.zmapReference.y;
    if (model != nullptr)
        yc = (model->displayBox.min.y + model->displayBox.max.y) / 2.0 + param.zmapReference.y;
    const int h = (rows - 1) / 2;
    heightBox.min = CVector(clippedArea.min.x - margin * cellX, yc - h * cellY, 0.0);
    // DBL_MAX leaves the band open upwards, while the floor of 0 lets MeetsBand drop facets that
    // lie wholly below the axis.
    heightBox.max = CVector(clippedArea.min.x + (cols - 1 - margin) * cellX, yc + h * cellY, DBL_MAX);
    heightBox.valid = 1;
    ResetHeightGrid();
    return 1;
}

// Starting at the area's floor gives a height even to cells that no facet covers, and facets below
// the floor cannot lower it.
void CZMapPath::ResetHeightGrid() {
    heightGrid.Fill(param.area.min.z);
}

// Reports a failed allocation by throwing, unlike InitHeightGrid, so there is no result to test.
// It copies heightBox, which must therefore be set up first.
void CZMapPath::InitDilatedGrid() {
    if (!dilatedGrid.SetSize(heightGrid.rows, heightGrid.cols))
        throw std::bad_alloc();
    dilatedBox = heightBox;
    ResetDilatedGrid();
}

void CZMapPath::ResetDilatedGrid() {
    dilatedGrid.Fill(param.area.min.z);
}

int CZMapPath::RasterizeFacet(const CGeoFacet& facet) {
    return RasterizeInto(heightGrid, facet);
}

// Writes the top of one turned facet into grid. For each row it finds where the facet's outline
// crosses the row's y, which gives a span in x with a z at both ends, and interpolates z over the
// columns inside that span. A cell already higher, beyond the tolerance, keeps its value.
// Positions come from heightBox and the cell sizes, so grid must have the shape of heightGrid.
int CZMapPath::RasterizeInto(CZMapGrid& grid, const CGeoFacet& facet) const {
    CVector normal;
    facet.GetNormal(normal);
    // A wall of the turned model has no top to write.
    if (IsZeroTol(normal.z))
        return 1;
    // The clamp keeps the loops inside the facet's vertex array; a count of 0 finds no crossing
    // and writes nothing.
    const int count = std::min(std::max(facet.count, 0), GEO_MAX_FACE_VERTICES);
    const double yc = (heightBox.min.y + heightBox.max.y) / 2.0;
    const double x0 = heightBox.min.x;
    const double x1 = heightBox.max.x;
    const int rows = grid.rows;
    const int h = (rows - 1) / 2;
    // The half-cell slack can take in a row just outside the facet; the test on ry inside the loop
    // removes it.
    const int first = std::max(static_cast<int>((facet.box.min.y - yc) / cellY - 0.5) + h, 0);
    const int last = std::min(static_cast<int>((facet.box.max.y - yc) / cellY + 0.5) + h, rows - 1);
    for (int r = first; r <= last; ++r) {
        const double ry = (r - h) * cellY + yc;
        if (!(facet.box.min.y <= ry && ry <= facet.box.max.y))
            continue;
        // The span's low and high ends as (x, z).
        double loX = -DBL_MAX, loZ = -DBL_MAX, hiX = -DBL_MAX, hiZ = -DBL_MAX;
        bool crossed = false;
        for (int k = 0; k < count; ++k) {
            const CVector& P = facet.vertex[k];
            const CVector& Q = facet.vertex[(k + 1) % count];
            if ((P.y > ry && Q.y > ry) || (P.y < ry && Q.y < ry))
                continue;
            // An edge lying along the row is the whole span by itself, so its ends are taken in x
            // order and the search stops.
            if (std::fabs(P.y - Q.y) < kRowSnap && std::fabs(P.y - ry) < kRowSnap) {
                const CVector& a = P.x <= Q.x ? P : Q;
                const CVector& b = P.x <= Q.x ? Q : P;
                loX = a.x, loZ = a.z, hiX = b.x, hiZ = b.z;
                crossed = true;
                break;
            }
            double x, z;
            // A row within kRowSnap of a vertex uses that vertex as it stands. The division below
            // is then left with edges whose ends are both clear of the row, so its divisor is
            // never tiny.
            if (std::fabs(P.y - ry) < kRowSnap) {
                x = P.x, z = P.z;
            } else if (std::fabs(Q.y - ry) < kRowSnap) {
                x = Q.x, z = Q.z;
            } else {
                // t is the share of the edge covered from P: with P.y = 0, Q.y = 4 and ry = 1 it
                // is 0.25.
                const double t = (ry - P.y) / (Q.y - P.y);
                if (IsLessTol(t, 0.0) || IsGreaterTol(t, 1.0))
                    continue;
                x = P.x + t * (Q.x - P.x);
                z = P.z + t * (Q.z - P.z);
            }
            // The first crossing sets both ends. A vertex on the row belongs to two edges and
            // yields the same x twice, which changes nothing, so the search goes on until a
            // different x supplies the other end.
            if (!crossed) {
                loX = hiX = x;
                loZ = hiZ = z;
                crossed = true;
            } else if (IsLessTol(x, loX)) {
                loX = x, loZ = z;
                break;
            } else if (IsGreaterTol(x, hiX)) {
                hiX = x, hiZ = z;
                break;
            }
        }
        if (!crossed)
            continue;
        const double lo = loX > x0 ? loX : x0;
        const double hi = hiX < x1 ? hiX : x1;
        // Only columns inside the span are written: with x0 = 0, cells of 0.05 and a span from
        // 0.12 to 0.23, c0 is 3 and c1 is 4. A span that falls between two columns gives c0 > c1
        // and writes nothing.
        const int c0 = std::max(static_cast<int>(std::ceil((lo - x0) / cellX)), 0);
        const int c1 = std::min(static_cast<int>(std::floor((hi - x0) / cellX)), grid.cols - 1);
        for (int j = c0; j <= c1; ++j) {
            const double x = j * cellX + x0;
            double z;
            // A span without width would divide by zero, so its two heights are averaged.
            if (!IsZeroTol(hiX - loX))
                z = loZ + (x - loX) / (hiX - loX) * (hiZ - loZ);
            else
                z = loZ + (hiZ - loZ) * 0.5;
            double& cell = grid.At(r, j);
            if (IsGreaterTol(z, cell) || IsEqualTol(z, cell))
                cell = z;
        }
    }
    return 1;
}

// Stores, for each cell of the tool's footprint, the height from the cutter's surface up to the
// level the path refers to; -1 marks cells outside, which DilateInto skips. The allowance widens
// the radius. Only the quarter from the centre cell (l, m) outwards is worked out, and the rest is
// mirrored from it. Tool types other than 1, 2, 3 and 21 return 0.
int CZMapPath::BuildToolStamp() {
    const double R = tool->GetRadius() + param.allowance;
    const int rows = 1 + static_cast<int>(std::floor(2.0 * R / cellY));
    const int cols = 1 + static_cast<int>(std::floor(2.0 * R / cellX));
    if (!toolStamp.SetSize(rows, cols))
        return 0;
    toolStamp.Fill(-1.0);
    const int l = rows / 2;
    const int m = cols / 2;
    const tagTOOLBLOCK& block = tool->toolBlock;
    const int type = block.toolType;
    if (type != 1 && type != 2 && type != 3 && type != 21)
        return 0;

    for (int u = 0; l + u < rows; ++u) {
        const double dy = u * cellY;
        const double w = R * R - dy * dy;
        if (type == 3) {
            const double r = block.tipRadius + param.allowance;
            for (int v = 0; m + v < cols; ++v) {
                const double dx = v * cellX;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (IsGreaterTol(d, R))
                    continue;
                // D is how far the cell lies beyond the flat centre of radius R - r. With R = 5
                // and r = 1 the value is 1 up to d = 4, and at d = 4.6 it falls to sqrt(1 - 0.36)
                // = 0.8.
                const double D = d - (R - r);
                toolStamp.At(l + u, m + v) = IsGreaterTol(D, 0.0) ? SqrtClamped(r * r - D * D) : r;
            }
            continue;
        }
        if (IsLessTol(w, 0.0))
            continue;
        const double reach = SqrtClamped(w);
        double V = 0.0, M = 0.0;
        // V is the height of the full cone and M the level at which its flat tip cuts it off. With
        // R = 3, an angle of 45 degrees, a tip diameter of 2 and no allowance, V is 3 and M is 2:
        // the centre gets 2 instead of 3, and d = 2 gets 1.
        if (type == 21) {
            const double t = std::tan(block.tipAngle * GEO_DEG_TO_RAD);
            V = R / t;
            M = V - (param.allowance + block.tipDiameter * 0.5) / t;
        }
        for (int v = 0; m + v < cols; ++v) {
            const double dx = v * cellX;
            if (IsGreaterTol(dx, reach))
                break;
            double& cell = toolStamp.At(l + u, m + v);
            if (type == 1) {
                cell = 0.0;
            } else if (type == 2) {
                // reach squared is R squared less dy squared, so this is the height of a sphere of
                // radius R over the point (dx, dy).
                const double q = reach * reach - dx * dx;
                if (IsLessTol(q, 0.0))
                    continue;
                cell = SqrtClamped(q);
            } else {
                const double d = std::sqrt(dx * dx + dy * dy);
                double F = V - (V / R) * d;
                if (IsGreaterTol(F, M))
                    F = M;
                cell = F;
            }
        }
    }

    // Close the staircase along the footprint's rim: a cell whose three
    // inner neighbours are inside counts as inside at the rim level.
    for (int i = rows - 1; i >= l; --i) {
        // Going from the outer corner inwards reads neighbours that have not been changed yet, so
        // at most one layer of cells is added. In the other direction each filled cell could cause
        // the next one to be filled.
        for (int j = cols - 1; j >= m; --j) {
            if (i < 1 || j < 1)
                continue;
            const bool inside = !IsLessTol(toolStamp.At(i - 1, j - 1), 0.0) &&
                                !IsLessTol(toolStamp.At(i, j - 1), 0.0) &&
                                !IsLessTol(toolStamp.At(i - 1, j), 0.0);
            if (inside && IsLessTol(toolStamp.At(i, j), 0.0))
                toolStamp.At(i, j) = 0.0;
        }
    }
    // With an even count, row or column 0 has no partner and stays at -1. For R = 0.08 and cells
    // of 0.05 there are 4 columns with the centre at 2, so column 0 is 0.1 away and outside the
    // tool.
    for (int i = l; i < rows; ++i)
        for (int s = 0; s <= cols - 1 - m; ++s)
            toolStamp.At(i, m - s) = toolStamp.At(i, m + s);
    // Copies whole rows, so the columns must have been mirrored before.
    for (int j = 0; j < cols; ++j)
        for (int s = 0; s <= rows - 1 - l; ++s)
            toolStamp.At(l - s, j) = toolStamp.At(l + s, j);
    return 1;
}

void CZMapPath::DilateMiddleRow() {
    DilateInto(heightGrid, dilatedGrid);
}

// Finds how high the tool must stay at each column of the middle row: the maximum, over the
// footprint, of surface height plus stamp value. The parameters hide the members of the same
// names, so a caller can pass other grids of the same shape, while toolStamp is still the member.
void CZMapPath::DilateInto(const CZMapGrid& heightGrid, CZMapGrid& dilatedGrid) const {
    const int mid = heightGrid.rows / 2;
    const int sr = toolStamp.rows / 2;
    const int sc = toolStamp.cols / 2;
    const int cols = heightGrid.cols;
    for (int l = 0; l < heightGrid.rows; ++l) {
        // Only the stamp row that lands on the middle row forms candidates.
        const int s = mid - l + sr;
        // With mid = 20 and a stamp of 21 rows (sr = 10), row 25 uses stamp row 5, while row 31
        // gives -1 and is out of the tool's reach.
        if (s < 0 || s >= toolStamp.rows)
            continue;
        for (int j = 0; j < cols; ++j) {
            const double height = heightGrid.At(l, j);
            for (int k = 0; k < toolStamp.cols; ++k) {
                const int t = j + k - sc;
                if (t < 0 || t >= cols)
                    continue;
                const double v = toolStamp.At(s, k);
                if (v < 0.0)
                    continue;
                const double w = v + height;
                double& target = dilatedGrid.At(mid, t);
                if (w > target)
                    target = w;
            }
        }
    }
}

// Checks and table come first, so a failure there returns 0 before a line is added to out. A path
// type unknown to the switch succeeds without output.
int CZMapPath::MakeRoughPath() {
    if (IsGreaterTol(clippedArea.min.z, clippedArea.max.z))
        return 0;
    if (!IsPositiveTol(param.stepDown) || !IsPositiveTol(param.pitch))
        return 0;
    // The angle step divides by the top's radius; a top at or below the axis
    // would make it infinite or negative and the angles would never end.
    if (!IsPositiveTol(clippedArea.max.z))
        return 0;
    // Cells are at most 0.05 wide, and a finer pitch shrinks them to itself, so dividing the pitch
    // by the cell size later rounds to at least one cell per pass.
    cellX = cellY = param.pitch < 0.05 ? param.pitch : 0.05;
    if (!BuildToolStamp())
        return 0;

    int facets = 0;
    const int meshCount = GetMeshCount();
    for (int i = 0; i < meshCount; ++i) {
        const CGeoPolyMesh* mesh = GetMesh(i);
        if (mesh != nullptr)
            facets += mesh->faces.GetSize();
    }

    const double arc = IsFineSampled(param.pathType) ? kFineArc : param.pitch;
    // Converts an arc length at the top's radius into degrees: an arc of 0.05 at radius 10 gives
    // about 0.2865 degrees.
    angleStep = arc / (clippedArea.max.z * GEO_DEG_TO_RAD);
    const double span = param.area.max.y - param.area.min.y;
    const double steps = span / angleStep;
    // The negated comparison also refuses NaN, and the limit leaves room for angleCount + 1 to fit
    // an int.
    if (!(steps < INT_MAX - 2))
        return 0;
    angleCount = static_cast<int>(steps);
    // A remainder adds one shorter step, so that the far edge gets a row of its own. A span of 360
    // at 0.2865 degrees is about 1256.6 steps, hence 1257 steps and 1258 table rows.
    if (IsGreaterTol(span - angleCount * angleStep, 0.0))
        ++angleCount;
    if (angleCount < 0)
        return 0;
    const int n = angleCount;

    if (!InitHeightGrid())
        return 0;
    if (!heightTable.SetSize(n + 1, heightGrid.cols))
        return 0;

    InitDilatedGrid();
    // Margin columns are computed but not output. They supply the stamp with heights beyond the
    // area's ends, and firstColumn falls exactly on clippedArea.min.x.
    firstColumn = margin;
    lastColumn = heightGrid.cols - margin - 1;
    if (!(accelerated ? ComputeTableAccelerated() : ComputeTablePlain(facets)))
        return 0;

    switch (param.pathType) {
        case PATH_SCAN_X:
        case PATH_SCAN_Y:
        case PATH_SCAN_XY:
            return MakeZigZagPath();
        case PATH_ONEWAY_X_LEFT:
        case PATH_ONEWAY_X_RIGHT:
        case PATH_ONEWAY_Y_LOWER:
        case PATH_ONEWAY_Y_UPPER:
            return MakeOneWayPath();
        default:
            return 1;
    }
}

// Rows are spaced from the start side, so the shorter step ends up at the opposite edge. For a
// range from 0 to 10 and a step of 3, n is 4: a low start gives 0, 3, 6, 9, 10 and a high start
// gives 0, 1, 4, 7, 10 for rows 0 to 4.
double CZMapPath::AngleOf(int i) const {
    const int n = angleCount;
    if (StartsLow())
        return i < n ? param.area.min.y + i * angleStep : param.area.max.y;
    return i > 0 ? param.area.max.y - (n - i) * angleStep : param.area.min.y;
}

// A box test that spares most of the rasterizing work. A facet that merely touches the low x side
// is dropped, while contact within the tolerance counts on the other sides.
int CZMapPath::MeetsBand(const CGeoFacet& facet) const {
    const TBox<double>& b = facet.box;
    const TBox<double>& g = heightBox;
    return b.max.x > g.min.x && !IsEqualTol(b.max.x, g.min.x) && !IsGreaterTol(b.min.x, g.max.x) &&
                   !IsLessTol(b.max.y, g.min.y) && !IsGreaterTol(b.min.y, g.max.y) &&
                   !IsLessTol(b.max.z, g.min.z) && !IsGreaterTol(b.min.z, g.max.z)
               ? 1
               : 0;
}

// Fills heightTable one angle at a time and returns 0 as soon as StepProgress does. The two grids
// are reused, so both must be reset for each angle; otherwise heights from an earlier angle would
// survive, because later writes only raise cells.
int CZMapPath::ComputeTablePlain(int facets) {
    const int n = angleCount;
    int per = 0;
    const long long total = facets <= 100 ? static_cast<long long>(n + 1) * facets : (n + 1) * 100LL;
    // Up to 100 facets, each one is a progress step. With 250 facets per is 2, so every third
    // facet steps, about 83 times per angle, which stays within the 100 planned.
    if (facets > 100)
        per = facets / 100;
    SetProgressRange(static_cast<int>(std::min<long long>(total, INT_MAX)));

    const int meshCount = GetMeshCount();
    const int mid = heightGrid.rows / 2;
    int sinceStep = 0;
    int position = 0;
    CGeoFacet facet;
    for (int i = 0; i <= n; ++i) {
        const double theta = AngleOf(i);
        ResetHeightGrid();
        for (int mi = 0; mi < meshCount; ++mi) {
            const CGeoPolyMesh* mesh = GetMesh(mi);
            if (mesh == nullptr)
                continue;
            const int faceCount = mesh->faces.GetSize();
            for (int f = 0; f < faceCount; ++f) {
                if (++sinceStep > per) {
                    sinceStep = 0;
                    if (!StepProgress(++position))
                        return 0;
                }
                // A face that cannot be fetched has no box to meet the band.
                if (!mesh->GetFacet(f, facet) || facet.count <= 0)
                    continue;
                // The facet is fetched afresh and turned by the full angle each time, so rounding
                // does not build up from row to row.
                facet.RotateX(theta * GEO_DEG_TO_RAD);
                if (MeetsBand(facet))
                    RasterizeFacet(facet);
            }
        }
        ResetDilatedGrid();
        DilateMiddleRow();
        for (int c = 0; c < heightGrid.cols; ++c)
            heightTable.At(i, c) = dilatedGrid.At(mid, c);
    }
    return 1;
}

// i counts from the beginning of the pass, not from row 0. With a range from 0 to 10, a step of 3
// and n = 4, index 1 going backward gives angle 7 and reads row 3. At i = n the exact edge is used
// in place of a multiple of the step.
CVector CZMapPath::TablePoint(int i, int column, int angleForward) const {
    const int n = angleCount;
    double y;
    int row;
    if (angleForward) {
        y = i < n ? param.area.min.y + i * angleStep : param.area.max.y;
        row = i;
    } else {
        y = i < n ? param.area.max.y - i * angleStep : param.area.min.y;
        row = n - i;
    }
    return CVector(column * cellX + dilatedBox.min.x, y, heightTable.At(row, column));
}

// Adds p, or moves the last point P to p when the line through Q, P and p is nearly straight: a
// turn under 1 degree and P within kMergeDistance of the segment from Q to p. With limitAngle 1, a
// merge must also keep the segment under kMergeAngleSpan in y. The first two points are added
// without a test.
int CZMapPath::AppendPoint(CGeoPolyline* line, const CVector& p, int limitAngle) {
    const int count = line->points.GetSize();
    if (count < 2)
        return line->AddPoint(p);
    const CVector Q = line->points.GetAt(count - 2);
    const CVector P = line->points.GetAt(count - 1);
    const CVector u = P - Q;
    const CVector w = p - P;
    const double lengths = u.Length() * w.Length();
    // A repeated point has no direction, so it counts as running straight on, and this avoids
    // dividing by zero.
    const double c = IsZeroTol(lengths) ? 1.0 : u.Dot(w) / lengths;
    bool small = IsGreaterTol(c, 1.0) || IsEqualTol(c, 1.0);
    // acos is only reached with a cosine inside its domain. A full reversal leaves small false, so
    // the turning point is kept.
    if (!small && IsGreaterTol(std::fabs(c), 0.0) && !IsLessTol(c, -1.0) && !IsEqualTol(c, -1.0))
        small = std::acos(c) * GEO_RAD_TO_DEG < 1.0;
    if (small && CGeoLine(Q, p).DistanceToPoint(P, 0) < kMergeDistance &&
        (limitAngle != 1 || std::fabs(p.y - Q.y) < kMergeAngleSpan)) {
        line->points.SetAt(count - 1, p);
        return 1;
    }
    return line->AddPoint(p);
}

// Joins the passes of one direction into a single polyline, turning round after each pass and
// linking the ends along the surface heights in the table. PATH_SCAN_XY outputs two polylines,
// first the passes along X and then those along the angle.
int CZMapPath::MakeZigZagPath() {
    const int n = angleCount;
    const int angleForward = StartsLow();
    const int xForward = StartsLeft();
    const int type = param.pathType;
    if (type == PATH_SCAN_X || type == PATH_SCAN_XY) {
        std::unique_ptr<CGeoPolyline> line = NewOutputLine();
        if (!line)
            return 0;
        // The number of table rows from one pass to the next: pitch 0.5 with cells of 0.05 gives
        // 10.
        const int k = static_cast<int>(param.pitch / cellY + 0.5);
        int passForward = xForward;
        int i = 0;
        for (;;) {
            i = std::min(i, n);
            if (passForward) {
                for (int c = firstColumn; c <= lastColumn; ++c)
                    if (!AppendPoint(line.get(), TablePoint(i, c, angleForward), 0))
                        return 0;
            } else {
                for (int c = lastColumn; c >= firstColumn; --c)
                    if (!AppendPoint(line.get(), TablePoint(i, c, angleForward), 0))
                        return 0;
            }
            if (i >= n)
                break;
            const int end = passForward ? lastColumn : firstColumn;
            ++i;
            // Steps along the column where the pass ended. From i = 0 with k = 10 the link adds
            // rows 1 to 9 and leaves i at 10, where the next pass begins. Stopping at n puts the
            // last pass on the far edge, even if it lies closer than a full pitch.
            for (int j = 1; j < k && i < n; ++j, ++i)
                if (!AppendPoint(line.get(), TablePoint(i, end, angleForward), 1))
                    return 0;
            passForward = !passForward;
        }
        if (!AddToGeometry(out, std::move(line)))
            return 0;
    }
    if (type == PATH_SCAN_Y || type == PATH_SCAN_XY) {
        std::unique_ptr<CGeoPolyline> line = NewOutputLine();
        if (!line)
            return 0;
        const int k = static_cast<int>(param.pitch / cellX + 0.5);
        const int m = lastColumn - firstColumn;
        int turnForward = angleForward;
        int c = 0;
        for (;;) {
            c = std::min(c, m);
            const int column = xForward ? firstColumn + c : lastColumn - c;
            for (int i = 0; i <= n; ++i)
                if (!AppendPoint(line.get(), TablePoint(i, column, turnForward), 1))
                    return 0;
            if (c >= m)
                break;
            // The pass ended on row n going forward, on row 0 going backward.
            const int endRow = n;
            ++c;
            // The limit m puts the last pass on the final column: with m = 25 and k = 10 the
            // passes lie at offsets 0, 10, 20 and 25.
            for (int j = 1; j < k && c < m; ++j, ++c) {
                const int linkColumn = xForward ? firstColumn + c : lastColumn - c;
                if (!AppendPoint(line.get(), TablePoint(endRow, linkColumn, turnForward), 0))
                    return 0;
            }
            turnForward = !turnForward;
        }
        if (!AddToGeometry(out, std::move(line)))
            return 0;
    }
    return 1;
}

// Gives each pass a polyline of its own, with all passes running the same way. A failure part-way
// leaves the passes already added in out.
int CZMapPath::MakeOneWayPath() {
    const int n = angleCount;
    const int angleForward = StartsLow();
    const int xForward = StartsLeft();
    const int type = param.pathType;
    if (type == PATH_ONEWAY_X_LEFT || type == PATH_ONEWAY_X_RIGHT) {
        // Each table row is a pass here, because MakeRoughPath spaced the rows by the pitch for
        // these types.
        for (int i = 0; i <= n; ++i) {
            std::unique_ptr<CGeoPolyline> line = NewOutputLine();
            if (!line)
                return 0;
            for (int j = 0; j <= lastColumn - firstColumn; ++j) {
                const int c = xForward ? firstColumn + j : lastColumn - j;
                if (!AppendPoint(line.get(), TablePoint(i, c, angleForward), 0))
                    return 0;
            }
            if (!AddToGeometry(out, std::move(line)))
                return 0;
        }
        return 1;
    }
    if (type == PATH_ONEWAY_Y_LOWER || type == PATH_ONEWAY_Y_UPPER) {
        const int k = static_cast<int>(param.pitch / cellX + 0.5);
        const int m = lastColumn - firstColumn;
        // A stride of at least 1 ensures that the loop advances, and the clamp to m gives the
        // final column its pass.
        for (int c = 0;; c += std::max(k, 1)) {
            c = std::min(c, m);
            std::unique_ptr<CGeoPolyline> line = NewOutputLine();
            if (!line)
                return 0;
            const int column = xForward ? firstColumn + c : lastColumn - c;
            for (int i = 0; i <= n; ++i)
                if (!AppendPoint(line.get(), TablePoint(i, column, angleForward), 1))
                    return 0;
            if (!AddToGeometry(out, std::move(line)))
                return 0;
            if (c >= m)
                break;
        }
    }
    return 1;
}

// Draws the zigzag as flat lines at z = 0 from the area's bounds and the pitch alone, so it needs
// neither the stamp nor the height table.
int CZMapPath::MakePattern() {
    if (work == nullptr)
        return 0;
    work->Reset();
    if (!IsPositiveTol(clippedArea.max.z))
        return 0;
    // The pitch as an angle in degrees at the top's radius, the same conversion as in
    // MakeRoughPath.
    const double a = param.pitch / (clippedArea.max.z * GEO_DEG_TO_RAD);
    if (!IsPositiveTol(a))
        return 0;
    const int angleForward = StartsLow();
    const int xForward = StartsLeft();
    const int type = param.pathType;
    const double y0 = param.area.min.y, y1 = param.area.max.y;
    const double x0 = clippedArea.min.x, x1 = clippedArea.max.x;
    // Reaching the edge within the tolerance counts as the last pass, which is then set exactly on
    // the edge; this prevents a second pass a rounding error away.
    auto reaches = [](double v, double end) { return IsGreaterTol(v, end) || IsEqualTol(v, end); };
    auto add = [](CGeoPolyline* line, const CVector& p, const CVector& q, bool inOrder) {
        return line->AddPoint(inOrder ? p : q) && line->AddPoint(inOrder ? q : p);
    };
    if (type == PATH_SCAN_X || type == PATH_SCAN_XY) {
        std::unique_ptr<CGeoPolyline> line = NewOutputLine();
        if (!line)
            return 0;
        for (int f = 0;; ++f) {
            double y;
            bool last;
            if (angleForward) {
                y = y0 + f * a;
                last = reaches(y, y1);
                if (last)
                    y = y1;
            } else {
                y = y1 - f * a;
                last = reaches(y0, y);
                if (last)
                    y = y0;
            }
            // Even passes run from the start side and odd ones return. With a start on the right,
            // pass 0 therefore goes from x1 to x0, and pass 1 from x0 to x1.
            const bool inOrder = (f % 2 == 0) == (xForward != 0);
            if (!add(line.get(), CVector(x0, y, 0.0), CVector(x1, y, 0.0), inOrder))
                return 0;
            if (last)
                break;
        }
        if (!AddToGeometry(work, std::move(line)))
            return 0;
    }
    if (type == PATH_SCAN_Y || type == PATH_SCAN_XY) {
        std::unique_ptr<CGeoPolyline> line = NewOutputLine();
        if (!line)
            return 0;
        // Each position is computed from the pass number, not by repeated addition, so rounding
        // does not accumulate across the width.
        for (int f = 0;; ++f) {
            double x;
            bool last;
            if (xForward) {
                x = x0 + f * param.pitch;
                last = reaches(x, x1);
                if (last)
                    x = x1;
            } else {
                x = x1 - f * param.pitch;
                last = reaches(x0, x);
                if (last)
                    x = x0;
            }
            const bool inOrder = (f % 2 == 0) == (angleForward != 0);
            if (!add(line.get(), CVector(x, y0, 0.0), CVector(x, y1, 0.0), inOrder))
                return 0;
            if (last)
                break;
        }
        if (!AddToGeometry(work, std::move(line)))
            return 0;
    }
    return 1;
}
