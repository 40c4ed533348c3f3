#pragma once
// Exact drops of cutters of revolution onto a sphere, from the cutter
// profiles alone, for the tests of paths over tessellated hemispheres.

#include <algorithm>
#include <cmath>

// Exact tip heights over the sphere of radius S around the origin, at axis
// distance rho from its centre, from the cutter profiles alone (no floor).
// A cutter of revolution meets a sphere in the vertical plane through both
// axes, on the side facing the sphere's centre.
inline constexpr double kNoContact = -1e9;

// Ball of radius R: its centre on the sphere of radius S + R.
inline double BallOnSphere(double S, double R, double rho) {
    return rho < S + R ? std::sqrt((S + R) * (S + R) - rho * rho) - R : kNoContact;
}

// Corner radius: the higher of the flat bottom (radius R - r) and the
// outer lower quarter of the torus, whose tube centre then lies on the
// sphere of radius S + r, R - r nearer the sphere's axis than the tool's.
inline double CornerOnSphere(double S, double R, double r, double rho) {
    const double flat = R - r;
    double best = kNoContact;
    if (rho <= flat)
        best = S;
    else if (rho - flat < S)
        best = std::sqrt(S * S - (rho - flat) * (rho - flat));
    // The outer quarter faces the sphere only from outside the flat bottom.
    const double d = rho - flat;
    if (d >= 0.0 && d < S + r)
        best = std::max(best, std::sqrt((S + r) * (S + r) - d * d) - r);
    return best;
}

// Truncated cone (tip radius r, rim R at height H): the highest of
// sphere(rho - u) - profile(u) over the profile's radii u, searched finely;
// the search's step costs at most about 1e-8 in height.
inline double ConeOnSphere(double S, double R, double r, double H, double rho) {
    double best = kNoContact;
    const int steps = 20000;
    for (int k = 0; k <= steps; ++k) {
        const double u = R * k / steps;
        const double d = rho - u;
        if (std::fabs(d) >= S)
            continue;
        const double lift = u <= r ? 0.0 : (u - r) * H / (R - r);
        best = std::max(best, std::sqrt(S * S - d * d) - lift);
    }
    return best;
}

// Where the torus holds a corner-radius cutter whose tip is at height z,
// how far its tube centre lies off the sphere of radius S + r (along the
// normal of the offset surface); NaN where the flat bottom holds it.
inline double CornerTorusOffset(double S, double R, double r, double rho, double z) {
    const double d = rho - (R - r);
    const double best = CornerOnSphere(S, R, r, rho);
    const double flat = rho <= R - r ? S : std::sqrt(std::max(0.0, S * S - d * d));
    if (d < 0.0 || d >= S + r || best < 0.0 || best <= flat)
        return std::nan("");
    return std::hypot(d, z + r) - (S + r);
}
