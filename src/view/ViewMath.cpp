/*
 * Inverts and multiplies 4 x 4 matrices, carries rows through them and tests points against
 * polygons. The matrix functions stand alone and keep no state. InPolygon drives the polygon test:
 * CountCrossings gives either a direct verdict (corner, boundary) or a crossing count whose parity
 * decides, and a ray that runs along an edge is cast a second time with x and y exchanged. Only a
 * point found inside or on the boundary goes on to the depth step.
 */
#include "view/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/Tolerance.h"

int InvertMatrix(const tagTMATRIX& m, tagTMATRIX& out) {
    float a[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[i][j] = m.m[i * 4 + j];
    float scale[4];
    for (int i = 0; i < 4; ++i) {
        float big = 0.0f;
        for (int j = 0; j < 4; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0f)
            return 0;
        scale[i] = 1.0f / big;
    }
    int perm[4] = {0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        int pivot = k;
        // Starting below zero lets a column of zeros still pick row k, whose zero pivot is then
        // refused below. With rows starting 1, 100 and 1, 1 the scaled values are 0.01 and 1, so
        // the second row wins although the raw elements are equal.
        float best = -1.0f;
        for (int i = k; i < 4; ++i) {
            const float v = std::fabs(a[i][k]) * scale[i];
            if (v > best) {
                best = v;
                pivot = i;
            }
        }
        if (pivot != k) {
            // The whole row moves, including the multipliers already stored left of column k, so L
            // stays matched to the row order in perm.
            std::swap(a[pivot], a[k]);
            std::swap(scale[pivot], scale[k]);
            std::swap(perm[pivot], perm[k]);
        }
        if (a[k][k] == 0.0f || !std::isfinite(a[k][k]))
            return 0;
        for (int i = k + 1; i < 4; ++i) {
            // The multiplier takes the place of the eliminated element; L's diagonal of ones is
            // implied, which is why forward substitution divides by nothing.
            a[i][k] /= a[k][k];
            for (int j = k + 1; j < 4; ++j)
                a[i][j] -= a[i][k] * a[k][j];
        }
    }
    float inv[4][4];
    for (int col = 0; col < 4; ++col) {
        // Solve L U x = P e_col.
        float y[4];
        for (int i = 0; i < 4; ++i) {
            float s = perm[i] == col ? 1.0f : 0.0f;
            for (int j = 0; j < i; ++j)
                s -= a[i][j] * y[j];
            y[i] = s;
        }
        // Runs from the bottom up because row i needs the unknowns below it.
        for (int i = 3; i >= 0; --i) {
            float s = y[i];
            for (int j = i + 1; j < 4; ++j)
                s -= a[i][j] * inv[j][col];
            inv[i][col] = s / a[i][i];
        }
    }
    // Written only after every failure exit, so out may be the same matrix as m.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i * 4 + j] = inv[i][j];
    return 1;
}

tagTMATRIX MultiplyRowForm(const tagTMATRIX& a, const tagTMATRIX& b) {
    tagTMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

void TransformRow4(const float in4[4], const tagTMATRIX& m, float out4[4]) {
    // Collected apart from out4 so that in4 and out4 may be the same array.
    float r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = in4[0] * m.m[j] + in4[1] * m.m[4 + j] + in4[2] * m.m[8 + j] + in4[3] * m.m[12 + j];
    for (int j = 0; j < 4; ++j)
        out4[j] = r[j];
}

namespace {

// a lies strictly between b and c (either order) beyond the tolerance.
bool StrictlyBetween(float a, float b, float c) {
    // A value within tolerance of either end is not between; CountCrossings relies on this to keep
    // corners at ray height out of its plain edge case.
    const float lo = std::min(b, c), hi = std::max(b, c);
    return IsGreaterTol(a, lo) && IsLessTol(a, hi);
}

tagTVECTOR<float> Direction(const tagTVECTOR<float>& from, const tagTVECTOR<float>& to) {
    tagTVECTOR<float> d = to;
    d -= from;
    d.Normalize();
    return d;
}

// x on the segment w-q in all three coordinates.
bool OnSegment(const tagTVECTOR<float>& x, const tagTVECTOR<float>& w, const tagTVECTOR<float>& q) {
    // z takes part, so a point over an edge but at another height is not on it and is left to the
    // crossing count.
    tagTVECTOR<float> wx = x, wq = q;
    wx -= w;
    wq -= w;
    if (!Direction(w, x).Equals(Direction(w, q)) || !(wx.Length() < wq.Length()))
        return false;
    tagTVECTOR<float> back = Direction(x, q);
    back.x = -back.x;
    back.y = -back.y;
    back.z = -back.z;
    return Direction(x, w).Equals(back) != 0;
}

// The crossing count of a ray from x to +x (or, swapped, to +y) against the
// polygon. Returns 7 on a corner, 1 on the boundary, else 0 with *count set;
// -1 when the ray runs along a horizontal edge and must be taken the other
// way (only for the ray along x: along y such an edge counts as none).
int CountCrossings(const tagTVECTOR<float>& xr, const tagTVECTOR<float>* pts, int n, bool swapped,
                   int* count) {
    auto get = [&](int i) {
        tagTVECTOR<float> p = pts[i];
        if (swapped)
            std::swap(p.x, p.y);
        return p;
    };
    tagTVECTOR<float> x = xr;
    if (swapped)
        std::swap(x.x, x.y);
    *count = 0;
    for (int k = 0; k < n; ++k) {
        const int wi = k == 0 ? n - 1 : k - 1;
        const tagTVECTOR<float> w = get(wi), q = get(k);
        if (IsEqualTol(x.x, q.x) && IsEqualTol(x.y, q.y))
            return 7;
        if (x.Equals(w) || x.Equals(q) || OnSegment(x, w, q))
            return 1;
        if (!IsEqualTol(w.y, q.y)) {
            const float cx = w.x + (x.y - w.y) * (q.x - w.x) / (q.y - w.y);
            // A ray through corner q counts once, at the edge ending there, and only if the
            // neighbours lie on opposite sides. With the ray at y = 0, w.y = -1 and the next y = 2
            // add one; w.y = -1 and the next y = -3 add none, since the polygon only touches the
            // ray.
            if (StrictlyBetween(x.y, w.y, q.y)) {
                if (IsGreaterTol(cx, x.x) || IsEqualTol(cx, x.x))
                    ++*count;
            } else if (IsEqualTol(q.y, x.y) && !IsLessTol(q.x, x.x) &&
                       StrictlyBetween(x.y, get((k + 1) % n).y, w.y)) {
                ++*count;
            }
        } else if (!swapped && IsEqualTol(w.y, x.y) && IsGreaterTol(w.x, x.x) && IsGreaterTol(q.x, x.x)) {
            return -1;
        }
    }
    return 0;
}

}  // namespace

int InPolygon(const tagTVECTOR<float>& x, const tagTVECTOR<float>* pts, int n, float* depth) {
    if (n <= 0)
        return 0;
    int count = 0;
    int r = CountCrossings(x, pts, n, false, &count);
    // The second pass resets the count and repeats the corner and boundary tests, so nothing of
    // the abandoned pass remains.
    if (r == -1) {
        // The ray along x runs on an edge: cast it along y instead.
        r = CountCrossings(x, pts, n, true, &count);
    }
    if (r == 7)
        return 7;
    if (r == 0 && count % 2 == 0)
        return 0;
    // The plane comes from the first three points alone; the others are taken to lie in it. With
    // fewer than three points *depth is not written.
    if (depth && n >= 3) {
        tagTVECTOR<float> nrm;
        Direction(pts[0], pts[1]).Cross(nrm, Direction(pts[0], pts[2]));
        nrm.Normalize();
        if (IsZeroTol(nrm.z)) {
            float least = pts[0].z;
            for (int i = 1; i < n; ++i)
                least = std::min(least, pts[i].z);
            *depth = least;
        } else {
            // Moves x along z until it meets the plane; the normal's sign cancels, so winding does
            // not matter. For a polygon at z = 5 and x.z = 2, the normal (0, 0, 1) gives 3 / 1 + 2
            // = 5.
            tagTVECTOR<float> d = pts[0];
            d -= x;
            *depth = nrm.Dot(d) / nrm.z + x.z;
        }
    }
    return 1;
}
