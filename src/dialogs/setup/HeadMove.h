#pragma once
// Moves of the real machine head while the cutting position is set: the
// jog settings taken from the current machine and the one way a move
// reaches the machine, which tests replace to record each move.

#include <functional>

#include "geometry/Vector.h"

class CCursorKey;
struct OutputSettings;

// Machines with the older QPL-1 command set, and those that return to the
// reference point.
constexpr int MACHINE_LEGACY_COMMANDS = 431;

// Fills the jog settings from the current machine, its option and spindle
// and the output driver of the settings record. 0 when there is no current
// machine, its resolution is not usable or its command mode has no jog
// program: no head move may be sent then.
int GetHeadMoveSettings(OutputSettings& settings, int workCoordinate);

// Sends the key's move; the default runs CCursorKey::Move.
using HeadMoveRunner = std::function<int(CCursorKey& key, const CVector& target)>;
// Installs a runner (an empty one restores the default); returns the previous one.
HeadMoveRunner SetHeadMoveRunner(HeadMoveRunner runner);
int RunHeadMove(CCursorKey& key, const CVector& target);

// The value on the machine's grid: the nearest whole number of steps,
// halves away from zero. A resolution at or below the tolerance leaves the
// value as it is.
double SnapToResolution(double value, double resolution);
// 1 when the resolution can be used for snapping and head moves.
int IsUsableResolution(double resolution);
