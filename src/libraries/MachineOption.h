#pragma once
// The equipment the user chose for one machine model: command mode, spindle,
// rotary unit, tool changer and its number of stocks. One option per
// machine, each in its own ".mop" file beside the machine file.

#include <cstdint>

#include "libraries/LibArray.h"

class CMachineLib;

class CMachineOption : public CCutLibrary {
public:
    static constexpr double kVersion = 1.0;
    static constexpr int kStoredCount = 6;  // machine id .. number of stocks

    // Defaults for machine: its id, its first command mode and its first
    // spindle; no rotary unit, no tool changer. A machine without command
    // modes gives QPL-1, one without spindles the spindle id 0 (which names
    // no spindle, so the manager refuses to use it rather than guess).
    explicit CMachineOption(CMachineLib* machine);

    void Serialize(CArchive& ar) override;
    // Path, both flags and the six stored values; version and machine stay.
    void CopyFrom(const CCutLibrary& src) override;

    // The six stored values in file order.
    void SetValues(const int32_t values[kStoredCount]);
    void GetValues(int32_t values[kStoredCount]) const;

    CMachineLib* GetMachine() const { return m_machine; }

    int m_hasRotary = 0;  // derived: rotary id != 0
    int m_hasAtc = 0;     // derived: ATC id != 0
    int32_t m_machineId = 0;
    int32_t m_commandMode = 1;  // COMMAND_MODE
    int32_t m_spindleId = 0;
    int32_t m_rotaryId = 0;
    int32_t m_atcId = 0;
    int32_t m_stockCount = 0;

private:
    CMachineLib* m_machine;  // borrowed
};

class CMachineOptArray : public TLibArray<CMachineOption> {};
