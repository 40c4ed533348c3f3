/*
 * Builds the settings for jogging the machine head and passes a move through one replaceable
 * function. GetHeadMoveSettings reads the current machine, option and spindle and answers 0 when
 * no move may follow; RunHeadMove hands a target to the installed runner or, without one, to the
 * key itself. The runner is shared by the whole program, so code that replaces it for a while must
 * put back the one SetHeadMoveRunner returned.
 */
#include "dialogs/setup/HeadMove.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/AppContext.h"
#include "core/AppSettings.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "output/CursorKey.h"
#include "output/OutputSettings.h"

namespace {

// Built at the first call, so a runner can be installed even while other static objects are still
// being constructed.
HeadMoveRunner& Runner() {
    static HeadMoveRunner runner;
    return runner;
}

constexpr double kJogApproach = 1.0;  // mm above the target before the last feed move

}  // namespace

int IsUsableResolution(double resolution) {
    return IsGreaterTol(resolution, 0.0) ? 1 : 0;
}

// With a resolution of 0.5, the value 1.25 is 2.5 steps and becomes 3 steps, 1.5; -1.25 becomes
// -1.5.
double SnapToResolution(double value, double resolution) {
    if (!IsUsableResolution(resolution))
        return value;
    // std::round takes halves away from zero; printing with no decimals
    // would round exact halves to even.
    return std::round(value / resolution) * resolution;
}

int GetHeadMoveSettings(OutputSettings& s, int workCoordinate) {
    CAppContext* app = GetAppContext();
    CMachineInfo* info = app ? app->GetMachineInfo() : nullptr;
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    // This check and the one on the mode come before the first write, so a result of 0 leaves s
    // untouched.
    if (!machine || !option || !IsUsableResolution(machine->m_resolution))
        return 0;
    const int mode = option->m_commandMode;
    if (mode != OUTPUT_MODE_QPL1 && mode != OUTPUT_MODE_QPL1_2 && mode != OUTPUT_MODE_NC)
        return 0;
    s.commandMode = mode;
    s.destination = OUTPUT_TO_PRINTER;
    s.printerName = app->Settings().Driver;
    s.moveSpeed = machine->m_maxXYSpeed;
    s.xySpeed = machine->m_maxXYSpeed;
    // The feed of the last approach lies between the XY limits; a Z axis
    // slower than that must not be driven past its own.
    const double approach = (machine->m_minXYSpeed + machine->m_maxXYSpeed) * 0.5;
    // XY limits of 10 and 50 give an approach of 30; a Z range of 1 to 20 brings it down to 20.
    s.zSpeed = std::min(std::max(approach, machine->m_minZSpeed), machine->m_maxZSpeed);
    s.approachDistance = kJogApproach;
    s.workArea = CVector(machine->m_workX, machine->m_workY, machine->m_workZ);
    s.resolution = machine->m_resolution;
    s.legacyCommands = machine->m_machineId == MACHINE_LEGACY_COMMANDS ? 1 : 0;
    s.spindleControl = machine->m_enableRevolution;
    // Without a current spindle the three speed fields keep what the caller had in them.
    if (const tagSPINDLESPEC* spindle = info->GetCurrentSpindle()) {
        s.spindleSpeed = (spindle->minRev + spindle->maxRev) / 2;
        s.spindleMin = spindle->minRev;
        s.spindleMax = spindle->maxRev;
    }
    s.workCoordinate = workCoordinate;
    const int id = machine->m_machineId;
    s.referenceReturn = id == 101 || id == 121 || id == 2001 ? 1 : 0;
    return 1;
}

HeadMoveRunner SetHeadMoveRunner(HeadMoveRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

int RunHeadMove(CCursorKey& key, const CVector& target) {
    if (Runner())
        return Runner()(key, target);
    return key.Move(target);
}
