#include "geometry/BSplineBasis.h"

#include "geometry/GeoMath.h"

int EvalBasisFunctions(const TArray<double, double>& knots, int order, int count, double u,
                       TArray<double, double>& out) {
    out.RemoveAll();
    if (count < 0)
        return 0;
    const int nk = knots.GetSize();
    auto knot = [&knots, nk](int i) { return i >= 0 && i < nk ? knots[i] : 0.0; };
    // The defined range ends at knot index count: the last knot when the
    // ends are clamped, an inner one when the knot vector runs on past it
    // (the periodic form some writers give closed curves and surfaces).
    const double rangeEnd = knot(count);
    const int n = count + 1;

    TArray<double, double> level;
    if (!level.SetSize(n))
        return 0;
    for (int j = 0; j < n; ++j) {
        const double lo = knot(j), hi = knot(j + 1);
        const bool inSpan = lo <= u && u < hi;
        const bool atEnd = lo < hi && u == hi && hi == rangeEnd;
        level[j] = inSpan || atEnd ? 1.0 : 0.0;
    }
    for (int k = 2; k <= order; ++k) {
        // Each level is built in a fresh list from the previous one.
        TArray<double, double> next;
        if (!next.SetSize(n))
            return 0;
        for (int j = 0; j < n; ++j) {
            const double left = level[j];
            const double right = j + 1 < n ? level[j + 1] : 0.0;
            next[j] = SafeDivide(u - knot(j), knot(j + k - 1) - knot(j)) * left +
                      SafeDivide(knot(j + k) - u, knot(j + k) - knot(j + 1)) * right;
        }
        level.Swap(next);
    }
    out.Swap(level);
    return 1;
}
