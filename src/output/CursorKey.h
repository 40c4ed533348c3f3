#pragma once
// Jog programs: while the user sets the cutting position, the head of the
// machine is moved to a point by a short program of its own, written and
// sent at once: a head, one positioning move and a tail in the machine's
// command language, through the channel of the settings' destination.
//
// CCursorKey holds the settings of such a move and picks the writer by
// command mode: CCsrKeyQpl1 for QPL-1 (commands without line feeds) or
// CCsrKeyNcCode for NC code. Numbers are formatted as the full writers do:
// QPL-1 in machine steps with speeds in mm/s, NC code in 0.001 mm with
// feeds in mm/min.

#include "geometry/Vector.h"
#include "output/CutData.h"
#include "output/OutputSettings.h"

class CCursorKey {
public:
    // The settings' defaults, with an approach distance of 1 mm; raise the
    // tool, spindle off.
    CCursorKey();
    virtual ~CCursorKey();

    // One move of the head to target (machine coordinates, mm). 1 when the
    // program reached its channel; 0 when it could not be written, and for a
    // command mode that has no jog program, so that the caller never shows a
    // move that did not happen. An exception is reported and gives 0.
    int Move(const CVector& target);
    int MoveByQpl1(const CVector& target);
    int MoveByNcCode(const CVector& target);

    OutputSettings settings;
    // 1: up to the top of travel before the move along X and Y and down to
    // the target afterwards; 0: one straight move.
    int raiseTool = 1;
    // 1: the spindle runs during the move and stops at its end.
    int spindleOn = 0;
};

// The parts both jog writers share: the two flags and the one-move program.
class CCsrKeyWriter : public CCutData {
public:
    // Creates and opens the channel, writes Begin, the move to target and
    // End, and closes the channel; 1 on success. A failed step gives 0 and
    // the channel is dropped unclosed (a print job is cancelled). An
    // exception during the move is reported; the tail is still written so
    // that the spindle stops, and the result is 0.
    int MoveHead(const CVector& target);

    int raiseTool = 1;
    int spindleOn = 0;
};

class CCsrKeyQpl1 : public CCsrKeyWriter {
public:
    // 0, with nothing written, for a resolution that is not positive.
    int Begin() override;
    int MoveTo(const CVector& p) override;
    int End() override;

private:
    int ToSteps(double mm, int& out) const { return RoundToInt(mm * m_stepsPerMm, out); }

    double m_stepsPerMm = 100.0;
};

class CCsrKeyNcCode : public CCsrKeyWriter {
public:
    // 0, with nothing written, for a work coordinate number outside 1..6.
    int Begin() override;
    // A raised move comes down over the target to the approach distance
    // above it, or to the approach distance as a height when that is higher:
    // the head never dips below the target plus the approach distance
    // before the feed move.
    int MoveTo(const CVector& p) override;
    int End() override;

private:
    static int ToMicrons(double mm, int& out) { return RoundToInt(mm * 1000.0, out); }
};
