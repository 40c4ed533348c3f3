/*
 * Fills a parameter block with a default area and copies blocks and drill holes member by member,
 * reporting array copies that fail.
 */
#include "toolpath/PathParam.h"

tagPATHPARAM::tagPATHPARAM() {
    area.min = CVector(0.0, 0.0, -5.0);
    area.max = CVector(50.0, 50.0, 0.0);
    area.valid = 1;
}

// The fields are listed by hand, so one added to the block has to be added here too, or a
// generator runs with its default.
void tagPATHPARAM::CopyParams(const tagPATHPARAM& src) {
    rotaryPart = src.rotaryPart;
    pathType = src.pathType;
    passKind = src.passKind;
    startCorner = src.startCorner;
    offsetMode = src.offsetMode;
    stepDown = src.stepDown;
    pitch = src.pitch;
    allowance = src.allowance;
    runoutOffset = src.runoutOffset;
    ballRunoutOffset = src.ballRunoutOffset;
    flatSlopeLimit = src.flatSlopeLimit;
    slopeAdaptive = src.slopeAdaptive;
    contoursOnly = src.contoursOnly;
    bottomClearing = src.bottomClearing;
    // A copied box is always marked valid.
    area.min = src.area.min;
    area.max = src.area.max;
    area.valid = 1;
    limitRect = src.limitRect;
    zmap = src.zmap;
    zmapReference = src.zmapReference;
}

int tagPATHPARAM::SetDrillHoles(const tagDRILLHOLES& holes) {
    // Copying the holes onto themselves succeeds without touching the arrays.
    if (&holes == &drillHoles)
        return 1;
    if (!drillHoles.positions.Copy(holes.positions))
        return 0;
    // A failure here leaves the new positions beside the old depths.
    if (!drillHoles.depths.Copy(holes.depths))
        return 0;
    drillHoles.peckStep = holes.peckStep;
    drillHoles.clearance = holes.clearance;
    return 1;
}
