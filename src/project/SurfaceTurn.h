#pragma once
// The turn that brings a face of the model (numbered as the cutting surfaces:
// 1 top, 2 bottom, 3 front, 4 back, 5 left, 6 right) up to +Z, as angles
// about X and Y in radians. Orientation of the model and the side views of a
// part use the same turns, so the two always agree.

#include "geometry/Tolerance.h"

// A quarter turn is the system's pi halved exactly (1.57079632675), one unit
// in the last place below GEO_HALF_PI; three quarters likewise from GEO_PI.
constexpr double kQuarterTurn = GEO_PI / 2.0;
constexpr double kThreeQuarterTurn = GEO_PI * 3.0 / 2.0;

inline void SurfaceTurnAngles(int surface, double& aboutX, double& aboutY) {
    aboutX = 0.0;
    aboutY = 0.0;
    switch (surface) {
        case 2: aboutX = GEO_PI; break;
        case 3: aboutX = kThreeQuarterTurn; break;
        case 4: aboutX = kQuarterTurn; break;
        case 5: aboutY = kQuarterTurn; break;
        case 6: aboutY = kThreeQuarterTurn; break;
        default: break;
    }
}
