/*
 * Turns positions into QPL-1 commands in machine steps, in a plain form with X, Y and Z or a
 * rotary form in which the point's y is an angle. Begin writes the head and resets the remembered
 * position and speed, MoveTo and CutTo compare with that state and renew it, and End uses the last
 * position for its closing moves. The legacy, rotary axis and rotary cutting settings select the
 * commands, and must stay the same from Begin to End so that head, movements and tail match.
 */
#include "output/Qpl1.h"

#include "geometry/Tolerance.h"
#include "platform/NumText.h"

namespace {

// The null for an unknown axis number makes Begin fail instead of writing an angle without its
// letter.
const char* AxisLetter(int axis) {
    switch (axis) {
        case 1:
            return "A";
        case 2:
            return "B";
        case 3:
            return "C";
        default:
            return nullptr;
    }
}

}  // namespace

int CQpl1::Begin() {
    const OutputSettings& s = m_settings;
    if (!IsGreaterTol(s.resolution, 0.0))
        return 0;
    // For 0.01 mm per step this is 100.
    m_stepsPerMm = 1.0 / s.resolution;
    int top = 0;
    int halfWidth = 0;
    if (!ToSteps(s.workArea.z, top) || !ToSteps(s.workArea.y, halfWidth))
        return 0;
    halfWidth /= 2;

    if (s.legacyCommands == 1) {
        if (!WriteLine(";;^IN;H;\n"))
            return 0;
        if (!WriteLine(FormatC("V%.1f;Z0,0,%d;\n", s.moveSpeed, top)))
            return 0;
    } else if (s.rotaryAxis != 0) {
        if (!WriteLine(";;^DF;!MC0;\n"))
            return 0;
        if (!WriteLine(FormatC("V%.1f;^PA;!ZM0;\n", s.moveSpeed)))
            return 0;
    } else {
        if (!WriteLine(";;^IN;!MC0;\n"))
            return 0;
        if (!WriteLine(FormatC("V%.1f;^PR;Z0,0,%d;^PA;\n", s.moveSpeed, top)))
            return 0;
    }

    if (s.rotaryAxis != 0) {
        // The Y offset is 10 mm less half the work area's width, in steps. With 100 steps per mm
        // and a width of 30000 steps, it is 1000 - 15000 = -14000.
        const int centre = static_cast<int>(m_stepsPerMm * 10.0 + 0.5) - halfWidth;
        if (!WriteLine(FormatC("!ZEY%d;\n", centre)))
            return 0;
        const char* letter = AxisLetter(s.rotaryAxis);
        if (!letter)
            return 0;
        if (!WriteLine(FormatC("!ZE%s%.1f;\n", letter, s.rotaryAngle)))
            return 0;
    }
    if (s.toolNumber != 0 && !WriteLine(FormatC("J%d;\n", s.toolNumber)))
        return 0;
    // The legacy command set gets no speed command, even with spindle control on.
    if (s.spindleControl == 1 && s.legacyCommands == 0 && !WriteLine(FormatC("!RC%d;\n", SpindleLevel())))
        return 0;
    if (!WriteLine(s.legacyCommands == 1 ? "!1;\n" : "!MC1;\n"))
        return 0;
    if (s.rotaryCutting == 1 && !WriteLine("!ZEY0;\n"))
        return 0;

    m_lastSpeed = s.moveSpeed;
    m_lastX = m_lastY = INT_MAX;
    // The head leaves X and Y unknown but takes the top as the height, so a first cut below it
    // counts as descending.
    m_lastZ = top;
    return 1;
}

int CQpl1::MoveTo(const CVector& p) {
    const OutputSettings& s = m_settings;
    int x = 0, y = 0, z = 0, top = 0, clear = 0, approach = 0;
    if (!ToSteps(p.x, x) || !ToSteps(p.y, y) || !ToSteps(p.z, z) || !ToSteps(s.workArea.z, top) ||
        !ToSteps(s.clearanceHeight, clear) || !ToSteps(s.approachDistance, approach))
        return 0;
    if (x == m_lastX && y == m_lastY && z == m_lastZ)
        return 1;

    const bool first = !HasPosition();
    // Kept in 64 bits because the sum of two int values may overflow.
    const long long above = static_cast<long long>(z) + approach;
    if (s.rotaryCutting != 1) {
        // Rises at the old X and Y before travelling, so the tool does not cross the work at
        // cutting depth.
        if (!first && !WriteLine(FormatC("V%.1f;Z%d,%d,%d;\n", s.moveSpeed, m_lastX, m_lastY, clear)))
            return 0;
        if (!WriteLine(FormatC("Z%d,%d,%d;\n", x, y, first ? top : clear)))
            return 0;
        if (first && !WriteLine(FormatC("Z%d,%d,%d;\n", x, y, clear)))
            return 0;
        // Shortens the slow descent. With clearance at 500 steps, approach 200 and z -100, the
        // tool goes to 100 at the XY speed and from there to -100 at the Z speed. It is skipped
        // when the approach height would not lie below the clearance.
        if (above < clear && !WriteLine(FormatC("V%.1f;Z%d,%d,%lld;\n", s.xySpeed, x, y, above)))
            return 0;
        if (!WriteLine(FormatC("V%.1f;Z%d,%d,%d;\n", s.zSpeed, x, y, z)))
            return 0;
    } else {
        // The rise repeats the previous angle from m_lastPoint, so the axis does not turn until
        // the tool is at the clearance height. Angles are written in degrees with four decimals,
        // not in steps.
        if (!first &&
            !WriteLine(FormatC("!VZ%.1f;!ZEX%dZ%dA%.4f;\n", s.moveSpeed, m_lastX, clear, m_lastPoint.y)))
            return 0;
        if (!WriteLine(FormatC("!ZEX%dZ%dA%.4f;\n", x, first ? top : clear, p.y)))
            return 0;
        if (first && !WriteLine(FormatC("!ZEX%dZ%dA%.4f;\n", x, clear, p.y)))
            return 0;
        if (above < clear && !WriteLine(FormatC("!VZ%.1f;!ZEX%dZ%lldA%.4f;\n", s.xySpeed, x, above, p.y)))
            return 0;
        if (!WriteLine(FormatC("!VZ%.1f;!ZEX%dZ%dA%.4f;\n", s.zSpeed, x, z, p.y)))
            return 0;
    }

    m_lastSpeed = s.zSpeed;
    m_lastX = x;
    m_lastY = y;
    m_lastZ = z;
    m_lastPoint = p;
    return 1;
}

int CQpl1::CutTo(const CVector& p) {
    const OutputSettings& s = m_settings;
    int x = 0, y = 0, z = 0;
    if (!ToSteps(p.x, x) || !ToSteps(p.y, y) || !ToSteps(p.z, z))
        return 0;
    if (x == m_lastX && y == m_lastY && z == m_lastZ)
        return 1;

    // A cut at equal height or upwards takes the XY speed; just a lower z in whole steps counts as
    // descending.
    const double speed = z < m_lastZ ? s.zSpeed : s.xySpeed;
    const bool rotary = s.rotaryCutting == 1;
    // The rotary form has its own speed command, so the choice must follow the form of the
    // movement line below.
    if (!IsEqualTol(speed, m_lastSpeed) && !WriteLine(FormatC(rotary ? "!VZ%.1f;\n" : "V%.1f;\n", speed)))
        return 0;
    if (rotary ? !WriteLine(FormatC("!ZEX%dZ%dA%.4f;\n", x, z, p.y))
               : !WriteLine(FormatC("Z%d,%d,%d;\n", x, y, z)))
        return 0;

    m_lastSpeed = speed;
    m_lastX = x;
    m_lastY = y;
    m_lastZ = z;
    m_lastPoint = p;
    return 1;
}

int CQpl1::Dwell(int atBottom) {
    int ms = 0;
    if (atBottom == 1) {
        const double t = m_settings.dwellTime * 1000.0 + 0.5;
        if (!(t < 2147483647.0))
            return 0;
        ms = t > 0.0 ? static_cast<int>(t) : 0;
    }
    // A line is written in every case that gets here: 0.5 s at the bottom gives !DW500, while a
    // call away from the bottom or a time that rounds to 0 gives the command without a number.
    return WriteLine(ms > 0 ? FormatC("!DW%d;\n", ms) : std::string("!DW;\n"));
}

int CQpl1::End() {
    const OutputSettings& s = m_settings;
    int top = 0;
    if (!ToSteps(s.workArea.z, top))
        return 0;

    // Without any position written there is no surfaced height to take as
    // the Z origin and no X to return to: only the plain rise is written.
    if (HasPosition() && s.processKind == 1 && s.rotaryAxis == 0 && s.setZOrigin == 1 &&
        s.legacyCommands == 0) {
        // Goes to height 0 over the last position before the origin is changed.
        if (!WriteLine(FormatC("Z%d,%d,%d;\n", m_lastX, m_lastY, 0)))
            return 0;
        // Passes the last written height as the Z origin, -50 for a surface 0.5 mm down at 100
        // steps per mm. ^PA restores absolute coordinates after the relative ^PR.
        if (!WriteLine(FormatC("^PR;!ZO%d;^PA;\n", m_lastZ)))
            return 0;
    }
    // Rotary cutting rises straight up at the last X and names no angle, so no turn is asked for.
    if (s.rotaryCutting == 1 && HasPosition()) {
        if (!WriteLine(FormatC("!VZ%.1f;!ZEX%dZ%d;\n", s.moveSpeed, m_lastX, top)))
            return 0;
    } else if (!WriteLine(FormatC("!VZ%.1f;!ZM0;\n", s.moveSpeed))) {
        return 0;
    }
    // Has to mirror Begin: the legacy test comes first there too, !0 answers !1 and !MC0 answers
    // !MC1, and a rotary axis ends with the ^DF it started with.
    const char* tail = s.legacyCommands == 1 ? "!0;^IN;\n"
                       : s.rotaryAxis != 0   ? "!MC0;^DF;\n"
                                             : "!MC0;^IN;\n";
    if (!WriteLine(tail))
        return 0;
    if (s.toolNumber != 0 && s.returnTool == 1 && !WriteLine("J0;\n"))
        return 0;
    return 1;
}
