// The accelerated computation of the rotary-axis height table. It gives
// the plain computation's table bit for bit: every facet that can write a
// cell at an angle is rasterised there in the same order, and the dilation
// forms the same candidates (each one sum), of which only the maximum is
// kept, whatever the order.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "toolpath/ZMapPath.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// Radians added to every window: far beyond the rounding of the rotation.
constexpr double kAngleMargin = 1e-6;
// Beyond the band's edges a facet can still write: the row snap (0.001)
// and the box test's tolerance, with room to spare.
constexpr double kBandSlack = 0.01;
// How far below the axis plane the box test still accepts a facet.
constexpr double kBelowSlack = 0.001;

// A facet that passed the X test once, and the sector about X it covers.
struct FacetRef {
    int mesh;
    int face;
    // 1: may meet the band at any angle.
    int always;
    // Sector of polar angles atan2(z, y), lo <= hi, hi - lo < 2 pi.
    double lo, hi;
    // Windows of turned sector position that can meet the band: the upper
    // part of the band, its lower part, and the half plane above the axis
    // (the box test wants some point there).
    double up0, up1, down0, down1, half0, half1;
};

// Some rotation by 2 pi k puts [lo, hi] over [w0, w1].
bool Meets(double lo, double hi, double w0, double w1) {
    return std::floor((w1 - lo) / kTwoPi) >= std::ceil((w0 - hi) / kTwoPi);
}

double SegmentDistance(double ay, double az, double by, double bz) {
    const double dy = by - ay, dz = bz - az;
    const double len = dy * dy + dz * dz;
    double t = len > 0.0 ? -(ay * dy + az * dz) / len : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(ay + t * dy, az + t * dz);
}

// The facet's sector and its windows for a band of half width w about yc
// (both in y of the turned model).
void MakeWindows(const CGeoFacet& facet, double yc, double w, FacetRef& ref) {
    ref.always = 1;
    const int n = std::min(facet.count, GEO_MAX_FACE_VERTICES);
    if (n < 2)
        return;
    double rhoMin = 1e300;
    double start = 0.0, cum = 0.0, lo = 0.0, hi = 0.0;
    for (int k = 0; k < n; ++k) {
        const CVector& p = facet.vertex[k];
        const CVector& q = facet.vertex[(k + 1) % n];
        rhoMin = std::min(rhoMin, SegmentDistance(p.y, p.z, q.y, q.z));
        const double a = std::atan2(p.z, p.y);
        if (k == 0)
            start = cum = lo = hi = a;
        double d = std::atan2(q.z, q.y) - a;
        while (d > kPi)
            d -= kTwoPi;
        while (d < -kPi)
            d += kTwoPi;
        cum += d;
        lo = std::min(lo, cum);
        hi = std::max(hi, cum);
    }
    // Around the axis, or too near it for a sector to mean much.
    if (std::fabs(cum - start) > kPi || !(rhoMin > 0.01) || hi - lo > kPi)
        return;
    const double reach = (std::fabs(yc) + w) / rhoMin;
    if (!(reach < 1.0))
        return;
    const double alpha = std::acos(reach);
    const double below = std::asin(std::min(1.0, kBelowSlack / rhoMin));
    ref.lo = lo;
    ref.hi = hi;
    ref.up0 = alpha - kAngleMargin;
    ref.up1 = kPi - alpha + kAngleMargin;
    ref.down0 = kPi + alpha - kAngleMargin;
    ref.down1 = kTwoPi - alpha + kAngleMargin;
    ref.half0 = -below - kAngleMargin;
    ref.half1 = kPi + below + kAngleMargin;
    ref.always = 0;
}

bool MayMeet(const FacetRef& ref, double theta) {
    if (ref.always)
        return true;
    const double lo = ref.lo + theta, hi = ref.hi + theta;
    if (Meets(lo, hi, ref.up0, ref.up1))
        return true;
    return Meets(lo, hi, ref.down0, ref.down1) && Meets(lo, hi, ref.half0, ref.half1);
}

}  // namespace

void CZMapPath::DilateRows(const CZMapGrid& height, CZMapGrid& dilated) const {
    // Rows nearest the middle go first: their stamp values are the largest,
    // so the targets rise early and whole blocks of later candidates can be
    // passed over. A block is passed over only when no candidate of it can
    // beat any target of the block: v + h <= vmax + hmax (rounding keeps the
    // order) <= the block's lowest target. The maximum itself does not
    // depend on the order in which candidates come.
    constexpr int kBlock = 32;
    const int mid = height.rows / 2;
    const int sr = toolStamp.rows / 2;
    const int sc = toolStamp.cols / 2;
    const int cols = height.cols;
    const int blocks = (cols + kBlock - 1) / kBlock;
    double* target = &dilated.At(mid, 0);
    std::vector<double> sourceMax(static_cast<size_t>(blocks));
    std::vector<double> targetMin(static_cast<size_t>(blocks));
    auto lowest = [&](int blk) {
        const int t1 = std::min(cols, (blk + 1) * kBlock);
        double m = target[blk * kBlock];
        for (int t = blk * kBlock + 1; t < t1; ++t)
            m = std::min(m, target[t]);
        return m;
    };
    for (int blk = 0; blk < blocks; ++blk)
        targetMin[static_cast<size_t>(blk)] = lowest(blk);

    for (int step = 0; step < 2 * height.rows; ++step) {
        const int l = mid + (step % 2 == 0 ? step / 2 : -(step / 2 + 1));
        if (l < 0 || l >= height.rows)
            continue;
        const int s = mid - l + sr;
        if (s < 0 || s >= toolStamp.rows)
            continue;
        double vmax = -1.0;
        for (int k = 0; k < toolStamp.cols; ++k)
            vmax = std::max(vmax, toolStamp.At(s, k));
        if (vmax < 0.0)
            continue;
        const double* row = &height.cells.GetAt(l * cols);
        for (int blk = 0; blk < blocks; ++blk) {
            const int b0 = blk * kBlock, b1 = std::min(cols, b0 + kBlock);
            double m = row[b0];
            for (int j = b0 + 1; j < b1; ++j)
                m = std::max(m, row[j]);
            sourceMax[static_cast<size_t>(blk)] = m;
        }
        for (int blk = 0; blk < blocks; ++blk) {
            const int b0 = blk * kBlock, b1 = std::min(cols, b0 + kBlock);
            const int j0 = std::max(0, b0 - (toolStamp.cols - 1) + sc);
            const int j1 = std::min(cols - 1, b1 - 1 + sc);
            double hmax = sourceMax[static_cast<size_t>(j0 / kBlock)];
            for (int q = j0 / kBlock + 1; q <= j1 / kBlock; ++q)
                hmax = std::max(hmax, sourceMax[static_cast<size_t>(q)]);
            if (vmax + hmax <= targetMin[static_cast<size_t>(blk)])
                continue;
            for (int k = 0; k < toolStamp.cols; ++k) {
                const double v = toolStamp.At(s, k);
                if (v < 0.0)
                    continue;
                // Candidate for column t from height column t - k + sc.
                const int shift = k - sc;
                const int t0 = std::max(b0, shift);
                const int t1 = std::min(b1, cols + shift);
                const double* src = row - shift;
                for (int t = t0; t < t1; ++t) {
                    const double w = v + src[t];
                    target[t] = w > target[t] ? w : target[t];
                }
            }
            targetMin[static_cast<size_t>(blk)] = lowest(blk);
        }
    }
}

int CZMapPath::ComputeTableAccelerated() {
    const int n = angleCount;
    const double yc = (heightBox.min.y + heightBox.max.y) / 2.0;
    const double halfWidth = (heightBox.max.y - heightBox.min.y) / 2.0 + kBandSlack;

    // Facets beside the band in X never reach it: turning keeps x.
    std::vector<FacetRef> refs;
    CGeoFacet facet;
    const int meshCount = GetMeshCount();
    for (int mi = 0; mi < meshCount; ++mi) {
        const CGeoPolyMesh* mesh = GetMesh(mi);
        if (mesh == nullptr)
            continue;
        const int faceCount = mesh->faces.GetSize();
        for (int f = 0; f < faceCount; ++f) {
            if (!mesh->GetFacet(f, facet) || facet.count <= 0)
                continue;
            facet.UpdateBox();
            const TBox<double>& b = facet.box;
            const TBox<double>& g = heightBox;
            if (!(b.max.x > g.min.x && !IsEqualTol(b.max.x, g.min.x) && !IsGreaterTol(b.min.x, g.max.x)))
                continue;
            FacetRef ref{};
            ref.mesh = mi;
            ref.face = f;
            MakeWindows(facet, yc, halfWidth, ref);
            refs.push_back(ref);
        }
    }

    int workers = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::max(1, std::min(workers, n + 1));
    const int mid = heightGrid.rows / 2;

    struct Grids {
        CZMapGrid height;
        CZMapGrid dilated;
        CGeoFacet turned;
    };
    auto makeGrids = [&](Grids& g) {
        return g.height.SetSize(heightGrid.rows, heightGrid.cols) &&
               g.dilated.SetSize(heightGrid.rows, heightGrid.cols);
    };
    auto computeAngle = [&](Grids& g, int i) {
        const double radians = AngleOf(i) * GEO_DEG_TO_RAD;
        g.height.Fill(param.area.min.z);
        for (const FacetRef& ref : refs) {
            if (!MayMeet(ref, radians))
                continue;
            if (!GetMesh(ref.mesh)->GetFacet(ref.face, g.turned))
                continue;
            g.turned.RotateX(radians);
            if (MeetsBand(g.turned))
                RasterizeInto(g.height, g.turned);
        }
        g.dilated.Fill(param.area.min.z);
        DilateRows(g.height, g.dilated);
        for (int c = 0; c < g.height.cols; ++c)
            heightTable.At(i, c) = g.dilated.At(mid, c);
    };

    SetProgressRange(n + 1);
    if (workers == 1) {
        Grids g;
        if (!makeGrids(g))
            throw std::bad_alloc();
        for (int i = 0; i <= n; ++i) {
            computeAngle(g, i);
            if (!StepProgress(i + 1))
                return 0;
        }
        return 1;
    }

    std::atomic<int> next(0);
    std::atomic<int> done(0);
    std::atomic<int> stop(0);
    std::atomic<int> failed(0);
    auto work = [&]() {
        try {
            Grids g;
            if (!makeGrids(g))
                throw std::bad_alloc();
            for (;;) {
                const int i = next.fetch_add(1);
                if (i > n || stop.load())
                    return;
                computeAngle(g, i);
                ++done;
            }
        } catch (const std::exception&) {
            failed = 1;
            stop = 1;
        }
    };
    std::vector<std::thread> pool;
    try {
        for (int w = 0; w < workers; ++w)
            pool.emplace_back(work);
    } catch (const std::exception&) {
        stop = 1;
        failed = 1;
    }
    int cancelled = 0;
    int shown = -1;
    // The calling thread only reports progress and answers cancel.
    while (!pool.empty()) {
        const int d = done.load();
        if (d != shown) {
            shown = d;
            if (!StepProgress(d)) {
                cancelled = 1;
                stop = 1;
            }
        }
        if (stop.load() || d > n)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::thread& t : pool)
        t.join();
    if (failed.load()) {
        ReportMemoryException();
        return 0;
    }
    return cancelled ? 0 : 1;
}
