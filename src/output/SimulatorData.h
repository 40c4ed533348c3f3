#pragma once
// The values of the simulator file's header: tool, workpiece and machine.
// Filled by the part's output code and carried through the writer to the
// simulator channel.

#include <string>
#include <vector>

#include "geometry/Vector.h"

struct tagSIMULATORDATA {
    std::string appName;        // APP_NAME
    std::string docName;        // DOC_NAME
    int toolType = 1;           // 1 square, 2 ball, 3 radius, 4 oval, 21 conical, 31 drill
    double toolDiameter = 6.0;  // mm
    double tipDiameter = 0.32;  // mm
    double tipAngle = 30.0;     // degrees
    std::string materialName;
    CVector size{10.0, 10.0, 10.0};  // workpiece size, mm
    CVector origin;
    CVector originShift;  // ORIGIN is origin + originShift
    std::string machineName;
    double resolution = 0.01;  // mm per step
    double acceleration = 1.0;
    double maxSpeed = 85.0;  // mm/s
    // Outline of a radius or oval tool: the points of a polyline in the XZ
    // plane (x and z are written). The part's output code fills it.
    std::vector<CVector> toolOutline;
    int newWorkpiece = 0;
};

// The header's tool code: 0 flat (square, drill), 1 ball, 2 conical, 3 a
// tool whose outline follows in the header (radius, oval and any other).
int SimulatorToolCode(int toolType);
