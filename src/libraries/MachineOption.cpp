/*
 * Keeps the equipment choice for one machine and stores it as six 32-bit values behind a library
 * header and a version. GetValues and SetValues fix the order of the six for saving, loading and
 * copying, so they must change together and stay in step with existing files. The two flags are
 * not stored and are worked out again from the ids after a read.
 */
#include "libraries/MachineOption.h"

#include <cstring>

#include "libraries/LibraryFile.h"
#include "libraries/MachineLib.h"
#include "platform/Archive.h"

CMachineOption::CMachineOption(CMachineLib* machine) : m_machine(machine) {
    m_version = kVersion;
    if (!machine)
        return;
    m_machineId = machine->m_machineId;
    // The count and the array are separate fields, so both must be above zero before entry 0 is
    // taken.
    if (machine->m_commandModeCount > 0 && machine->m_commandModes.GetSize() > 0)
        m_commandMode = machine->m_commandModes[0];
    if (machine->m_spindleCount > 0 && machine->m_spindles.GetSize() > 0)
        m_spindleId = machine->m_spindles[0].id;
}

void CMachineOption::SetValues(const int32_t values[kStoredCount]) {
    m_machineId = values[0];
    m_commandMode = values[1];
    m_spindleId = values[2];
    m_rotaryId = values[3];
    m_atcId = values[4];
    m_stockCount = values[5];
}

void CMachineOption::GetValues(int32_t values[kStoredCount]) const {
    values[0] = m_machineId;
    values[1] = m_commandMode;
    values[2] = m_spindleId;
    values[3] = m_rotaryId;
    values[4] = m_atcId;
    values[5] = m_stockCount;
}

void CMachineOption::Serialize(CArchive& ar) {
    int32_t values[kStoredCount];
    GetValues(values);
    if (ar.IsStoring()) {
        WriteLibraryFront(ar, m_version);
        for (int32_t v : values)
            ar << v;
        return;
    }
    ReadLibraryHeader(ar, true);
    double version = 0.0;
    ar >> version;
    if (version != kVersion)
        ar.ThrowBadFormat();
    // A file cut short inside the values replaces only the bytes it has: the
    // rest of the block keeps what the option held (an old writer's quirk
    // that existing files may rely on).
    unsigned char block[kStoredCount * 4];
    // The block starts with the current values, low byte first: 121 becomes 0x79, 0, 0, 0.
    for (int i = 0; i < kStoredCount; ++i)
        for (int b = 0; b < 4; ++b)
            block[i * 4 + b] =
                static_cast<unsigned char>((static_cast<uint32_t>(values[i]) >> (8 * b)) & 0xFF);
    ar.Read(block, sizeof block);
    // Puts the bytes together independently of the host's byte order: 0x2C, 0x01, 0, 0 gives 0x2C
    // + 0x100 = 300.
    for (int i = 0; i < kStoredCount; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(block[i * 4 + b]) << (8 * b);
        values[i] = static_cast<int32_t>(v);
    }
    m_version = version;
    // Members change only from here on, so a wrong version leaves the option as it was.
    SetValues(values);
    m_hasRotary = m_rotaryId != 0 ? 1 : 0;
    m_hasAtc = m_atcId != 0 ? 1 : 0;
}

void CMachineOption::CopyFrom(const CCutLibrary& src) {
    // The cast is unchecked, so src must be a CMachineOption.
    const auto& other = static_cast<const CMachineOption&>(src);
    m_filePath = other.m_filePath;
    m_hasRotary = other.m_hasRotary;
    m_hasAtc = other.m_hasAtc;
    int32_t values[kStoredCount];
    other.GetValues(values);
    SetValues(values);
}
