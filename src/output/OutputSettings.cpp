/*
 * Supplies the default cutting box and the copying of the settings record. Copying is written out
 * field by field because it differs from a plain copy in one point, the valid mark of the cutting
 * box.
 */
#include "output/OutputSettings.h"

TBox<double> OutputSettings::DefaultCutBox() {
    TBox<double> box;
    box.min = CVector(0.0, 0.0, -10.0);
    box.max = CVector(10.0, 10.0, 0.0);
    box.valid = 1;
    return box;
}

// The members first take their defaults from the class and are then overwritten by the assignment,
// so both ways of copying follow one rule.
OutputSettings::OutputSettings(const OutputSettings& other) {
    *this = other;
}

// A field added to the struct has to be added here too; otherwise a copy silently keeps its
// default or its earlier value.
OutputSettings& OutputSettings::operator=(const OutputSettings& other) {
    if (this == &other)
        return *this;
    commandMode = other.commandMode;
    partRotary = other.partRotary;
    rotaryCutting = other.rotaryCutting;
    processKind = other.processKind;
    pathType = other.pathType;
    startCorner = other.startCorner;
    destination = other.destination;
    printerName = other.printerName;
    outputName = other.outputName;
    xySpeed = other.xySpeed;
    zSpeed = other.zSpeed;
    moveSpeed = other.moveSpeed;
    zStep = other.zStep;
    finishMargin = other.finishMargin;
    clearanceHeight = other.clearanceHeight;
    approachDistance = other.approachDistance;
    zShift = other.zShift;
    modelTop = other.modelTop;
    workArea = other.workArea;
    resolution = other.resolution;
    toolRadius = other.toolRadius;
    pathInterval = other.pathInterval;
    dwellTime = other.dwellTime;
    legacyCommands = other.legacyCommands;
    spindleControl = other.spindleControl;
    spindleSpeed = other.spindleSpeed;
    spindleMin = other.spindleMin;
    spindleMax = other.spindleMax;
    toolNumber = other.toolNumber;
    toolOffsetNumber = other.toolOffsetNumber;
    returnTool = other.returnTool;
    cutBox.min = other.cutBox.min;
    cutBox.max = other.cutBox.max;
    // Set without looking at the source, so even a box marked invalid there becomes valid in the
    // copy, with its corners unchanged.
    cutBox.valid = 1;
    originOffset = other.originOffset;
    rotaryAxis = other.rotaryAxis;
    rotaryAngle = other.rotaryAngle;
    setZOrigin = other.setZOrigin;
    workCoordinate = other.workCoordinate;
    referenceReturn = other.referenceReturn;
    for (int i = 0; i < 6; ++i)
        margins[i] = other.margins[i];
    cuttingSurface = other.cuttingSurface;
    return *this;
}
