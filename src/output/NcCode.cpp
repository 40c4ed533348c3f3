/*
 * Turns positions in millimetres into G-code lines of absolute integer coordinates and per-minute
 * feeds. Begin writes the program head and resets the remembered position and feed, MoveTo and
 * CutTo then compare each new point with that state and update it after their lines are written,
 * and End raises the tool and stops the spindle. Begin therefore has to come before the movements.
 * A coordinate that cannot be converted or a line that cannot be written ends the call with 0.
 */
#include "output/NcCode.h"

#include "geometry/Tolerance.h"
#include "platform/NumText.h"

namespace {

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

// Uses nothing but the writer passed in, so any CCutData can get this start. The number is not
// checked here: 3 gives G56, but 7 would give G60, so the caller tests it first as Begin does.
int CNcCode::WriteProgramStart(CCutData& writer) {
    return writer.WriteLine("%\nG90\n") &&
                   writer.WriteLine(FormatC("G%d\n", 53 + writer.Settings().workCoordinate)) &&
                   writer.WriteLine("G01\n")
               ? 1
               : 0;
}

int CNcCode::Begin() {
    const OutputSettings& s = m_settings;
    if (!IsWorkCoordinate(s.workCoordinate))
        return 0;
    int top = 0;
    if (!ToMicrons(s.workArea.z, top))
        return 0;
    const double moveFeed = s.moveSpeed * kSecondsPerMinute;

    if (!WriteProgramStart(*this))
        return 0;
    // G91 makes the G28 return incremental, and the G90 after it must stay: without it the machine
    // would read the following coordinates as distances.
    if (s.referenceReturn == 1) {
        if (!WriteLine(FormatC("F%.1f\nG91G28Z0\nG90\n", moveFeed)))
            return 0;
    } else if (!WriteLine(FormatC("F%.1f\nZ%d\n", moveFeed, top))) {
        return 0;
    }
    if (s.rotaryAxis != 0) {
        if (!WriteLine("G91G28Y0\nG90\n"))
            return 0;
        const char* letter = AxisLetter(s.rotaryAxis);
        if (!letter)
            return 0;
        if (!WriteLine(FormatC("G90%s%.1f\n", letter, s.rotaryAngle)))
            return 0;
    }
    if (s.toolNumber != 0 && !WriteLine(FormatC("M06T%d\nG43H%d\n", s.toolNumber, s.toolOffsetNumber)))
        return 0;
    if (!WriteLine(FormatC("M03S%d\n", s.spindleSpeed)))
        return 0;

    m_lastFeed = moveFeed;
    // INT_MAX in X is what tells MoveTo that no position has been written yet.
    m_lastX = m_lastY = INT_MAX;
    m_lastZ = top;
    return 1;
}

int CNcCode::MoveTo(const CVector& p) {
    const OutputSettings& s = m_settings;
    int x = 0, y = 0, z = 0, top = 0, clear = 0, approach = 0;
    if (!ToMicrons(p.x, x) || !ToMicrons(p.y, y) || !ToMicrons(p.z, z) || !ToMicrons(s.workArea.z, top) ||
        !ToMicrons(s.clearanceHeight, clear) || !ToMicrons(s.approachDistance, approach))
        return 0;
    // The comparison is made on rounded values, so 10.0001 and 10.0004 mm are both 10000 and the
    // second point writes nothing.
    if (x == m_lastX && y == m_lastY && z == m_lastZ)
        return 1;

    const bool first = m_lastX == INT_MAX;
    // Summed in 64 bits because two large int values could overflow.
    const long long above = static_cast<long long>(z) + approach;
    // The tool first rises where it stands, so that the travel in X and Y happens at the clearance
    // height. The first move has nothing to rise from; it travels at the top of the work area and
    // comes down to the clearance height afterwards.
    if (!first && !WriteLine(FormatC("F%.1f\nZ%d\n", s.moveSpeed * kSecondsPerMinute, clear)))
        return 0;
    if (!WriteLine(FormatC("X%dY%dZ%d\n", x, y, first ? top : clear)))
        return 0;
    if (first && !WriteLine(FormatC("Z%d\n", clear)))
        return 0;
    // The faster part of the descent. With clearance 5 mm, approach 2 mm and a target of -1 mm, it
    // goes to Z1000 at the XY speed and the next line cuts to Z-1000 at the Z speed. When the
    // approach height is not below the clearance height the step is left out.
    if (above < clear && !WriteLine(FormatC("F%.1f\nZ%lld\n", s.xySpeed * kSecondsPerMinute, above)))
        return 0;
    if (!WriteLine(FormatC("F%.1f\nZ%d\n", s.zSpeed * kSecondsPerMinute, z)))
        return 0;

    m_lastFeed = s.zSpeed * kSecondsPerMinute;
    m_lastX = x;
    m_lastY = y;
    m_lastZ = z;
    return 1;
}

int CNcCode::CutTo(const CVector& p) {
    const OutputSettings& s = m_settings;
    int x = 0, y = 0, z = 0;
    if (!ToMicrons(p.x, x) || !ToMicrons(p.y, y) || !ToMicrons(p.z, z))
        return 0;
    if (x == m_lastX && y == m_lastY && z == m_lastZ)
        return 1;

    // Level and rising cuts take the XY speed. With 10 and 30 mm/s, going from Z0 to Z-1000 gives
    // F600.0 and going back gives F1800.0.
    const double feed = (z < m_lastZ ? s.zSpeed : s.xySpeed) * kSecondsPerMinute;
    if (!IsEqualTol(feed, m_lastFeed) && !WriteLine(FormatC("F%.1f\n", feed)))
        return 0;
    if (!WriteLine(FormatC("X%dY%dZ%d\n", x, y, z)))
        return 0;

    m_lastFeed = feed;
    m_lastX = x;
    m_lastY = y;
    m_lastZ = z;
    return 1;
}

int CNcCode::Dwell(int atBottom) {
    if (atBottom != 1)
        return 1;
    // Adding 0.5 rounds to whole milliseconds: 0.25 s becomes 250. The negated comparison also
    // refuses NaN, and it has to precede the cast, which is undefined for values beyond int.
    const double t = m_settings.dwellTime * 1000.0 + 0.5;
    if (!(t < 2147483647.0))
        return 0;
    const int ms = t > 0.0 ? static_cast<int>(t) : 0;
    if (ms <= 0)
        return 1;
    return WriteLine(FormatC("G04P%d\n", ms));
}

int CNcCode::End() {
    const OutputSettings& s = m_settings;
    int top = 0;
    if (!ToMicrons(s.workArea.z, top))
        return 0;
    if (s.referenceReturn == 1) {
        if (!WriteLine("G91G28Z0\nG90\n"))
            return 0;
    } else if (!WriteLine(FormatC("F%.1f\nZ%d\n", s.moveSpeed * kSecondsPerMinute, top))) {
        return 0;
    }
    if (!WriteLine("M05\n"))
        return 0;
    // G49 cancels the length offset that Begin set with G43, before the tool is put away.
    if (s.toolNumber != 0 && s.returnTool == 1 && !WriteLine("G49\nM06T0\n"))
        return 0;
    return WriteLine("%\n");
}
