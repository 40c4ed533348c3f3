#pragma once
// CGeoRadiusSurf: the solid of the corner-radius cutter: a disc of radius at
// the centre's height whose rim rises by a quarter circle of cornerRadius to
// a flat top of radius - cornerRadius at cornerRadius above it. The cutter
// makes it itself (the factory does not), and sweeps its side view along
// mesh edges with MakeSweepProfile. Nothing of its own is stored.

#include <vector>

#include "geometry/GeoEntity.h"

class CGeoPolyline;

// What MakeSweepProfile searches for a positive slope and does not depend
// on the slope: per corner position the sampled points of the torus cut and
// the inclination (radians from the axis) of the chord that reaches each.
// A cutter sweeping many edges builds it once and picks from it per edge.
struct tagSWEEPSILHOUETTES {
    enum RowKind { kRim, kMiddle, kSearch, kNone };
    struct Row {
        int kind = kNone;
        double lateral = 0.0;  // y of the corner position
        std::vector<CVector> points;
        std::vector<double> inclinations;
        // The inclinations never fall from one sample to the next (as on a
        // torus cut, whose chords lean ever further): the nearest one to a
        // viewing inclination is then found by bisection.
        bool rising = false;
    };
    double radius = 0.0;
    double cornerRadius = 0.0;
    double fineStep = 0.0;
    std::vector<Row> rows;
};

class CGeoRadiusSurf : public CGeoEntity {
public:
    CGeoRadiusSurf() { CGeoRadiusSurf::Init(); }

    // Type 26, flags 0x12; centre at the origin, radius 10, cornerRadius 5,
    // bottom closed.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a radius surface; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // The revolved mesh about centre; 0 unless 0 < cornerRadius <= radius.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // Step of the turn about the axis and of the quarter circle.
    double AngleStep() const;
    double CornerStep() const;

    // out := the outline of the solid (centred at the origin) seen along a
    // direction inclined by slope radians, in the plane x = 0 with y across
    // and z along the axis; a positive slope gives the silhouette point of
    // each corner position (searched in fineStep increments), whose x is
    // that of the point found. 0 when a point cannot be added or a step is
    // not positive.
    int MakeSweepProfile(CGeoPolyline& out, double slope, double step, double fineStep) const;
    // The slope-independent part of MakeSweepProfile for these steps; 0 when
    // a step is not positive or memory fails.
    int MakeSweepSilhouettes(tagSWEEPSILHOUETTES& out, double step, double fineStep) const;
    // MakeSweepProfile for a positive slope (by the tolerance test) from the
    // table, point for point the same; 0 when a point cannot be added.
    static int PickSweepProfile(const tagSWEEPSILHOUETTES& table, CGeoPolyline& out, double slope);

    CVector centre;
    double radius = 10.0;
    double cornerRadius = 5.0;
    int bottomOpen = 0;
};
