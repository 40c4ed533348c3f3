#pragma once
// The plain record of every parameter of one output of cutting data: what to
// write, where to write it, and the machine, tool and process values that
// the writers turn into commands. Filled by the part's output code (or the
// jog code) and copied into the writer.

#include <string>

#include "geometry/Box.h"
#include "geometry/Vector.h"

// Command modes: 1 and 2 are QPL-1, 11 is NC code.
constexpr int OUTPUT_MODE_QPL1 = 1;
constexpr int OUTPUT_MODE_QPL1_2 = 2;
constexpr int OUTPUT_MODE_NC = 11;

// Destinations of an output.
constexpr int OUTPUT_TO_PRINTER = 0;
constexpr int OUTPUT_TO_FILE = 1;
constexpr int OUTPUT_TO_SIMULATOR = 2;

struct OutputSettings {
    int commandMode = OUTPUT_MODE_QPL1;
    int partRotary = 0;     // 1: the part is set up on the rotary unit
    int rotaryCutting = 0;  // 1: path points carry the axis angle (degrees) as y
    int processKind = 1;    // 1 surfacing, 2 roughing, 3 finishing, 4 drilling
    int pathType = 1;
    int startCorner = 1;
    int destination = OUTPUT_TO_FILE;
    std::string printerName;  // empty: the default printer
    std::string outputName;   // print document name, or the file path
    double xySpeed = 30.0;    // mm/s
    double zSpeed = 10.0;     // mm/s, every descending cut
    double moveSpeed = 85.0;  // mm/s, non-cutting moves
    double zStep = 1.0;
    double finishMargin = 0.0;
    double clearanceHeight = 300.0;
    double approachDistance = 300.0;
    double zShift = 0.0;
    double modelTop = 0.0;
    CVector workArea{300.0, 300.0, 300.0};  // z is the top of travel
    double resolution = 0.01;               // mm per machine step
    double toolRadius = 3.0;
    double pathInterval = 1.0;
    double dwellTime = 0.0;  // s at a hole bottom
    int legacyCommands = 0;  // 1: the older QPL-1 command set
    int spindleControl = 1;
    int spindleSpeed = 8000;
    int spindleMin = 3000;
    int spindleMax = 8000;
    int toolNumber = 0;  // 0: no tool change
    int toolOffsetNumber = 1;
    int returnTool = 1;
    TBox<double> cutBox = DefaultCutBox();
    CVector originOffset;
    int rotaryAxis = 0;  // 0 none, 1 A, 2 B, 3 C
    double rotaryAngle = 0.0;
    int setZOrigin = 0;
    int workCoordinate = 1;  // 1..6: G54..G59
    int referenceReturn = 0;
    double margins[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // upper, lower, front, rear, left, right
    int cuttingSurface = 1;

    OutputSettings() = default;
    // A copy's cutting box is always marked valid.
    OutputSettings(const OutputSettings& other);
    OutputSettings& operator=(const OutputSettings& other);

    static TBox<double> DefaultCutBox();
};
