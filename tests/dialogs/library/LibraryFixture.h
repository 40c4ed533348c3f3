/*
 * Builds machines, tools, materials and cutting-parameter records in memory, field by field, so
 * the dialog tests need no library files. The Make functions return a unique_ptr; a test either
 * keeps it or calls release() when it adds the object to a library array. MakeMill2 starts from
 * MakeMill1 and overrides part of it, so a change to the first machine can reach the second.
 * MakeRecord copies ids and names out of a material and a tool, so both must be built before it.
 */
#pragma once
// Small hand-made libraries for the library dialogs' tests: two machines
// with their options, a few tools, materials and cutting-parameter records.

#include <memory>
#include <string>
#include <vector>

#include "libraries/CutParamLib.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

namespace libfix {

template <class Spec>
Spec Unit(int id, const char* name) {
    // The empty braces give the fields a caller leaves out a defined value; Rotary 2 sets nothing
    // beyond id and name and depends on this.
    Spec unit = {};
    unit.id = id;
    SetTextField(unit.name, sizeof unit.name, std::string(name));
    return unit;
}

// "Mill 1" (id 121): modes 1 and 11, spindles 1 and 2, rotary unit 1
// (work centering 1) and 2 (none), tool changers 1 (4 stockers, 20
// offsets) and 2 (8 stockers). "Mill 2" (id 431): mode 2 only, one
// spindle, no rotary unit, no tool changer.
inline std::unique_ptr<CMachineLib> MakeMill1() {
    auto m = std::make_unique<CMachineLib>();
    m->m_machineId = 121;
    SetTextField(m->m_name, sizeof m->m_name, std::string("Mill 1"));
    m->m_commandModes.RemoveAll();
    m->m_commandModes.Add(CMDMODE_QPL1);
    m->m_commandModes.Add(CMDMODE_NC);
    // The count is a field of its own beside the array, so it must be changed by hand with every
    // entry added or removed.
    m->m_commandModeCount = 2;
    m->m_spindles.RemoveAll();
    auto spindle = Unit<tagSPINDLESPEC>(1, "Spindle 1");
    spindle.maxDiameter = 6.0;
    spindle.minRev = 3000;
    spindle.maxRev = 12000;
    m->m_spindles.Add(spindle);
    spindle = Unit<tagSPINDLESPEC>(2, "Spindle 2");
    spindle.maxDiameter = 10.0;
    spindle.minRev = 3200;
    spindle.maxRev = 12000;
    m->m_spindles.Add(spindle);
    m->m_spindleCount = 2;
    m->m_rotaries.RemoveAll();
    auto rotary = Unit<tagROTARYSPEC>(1, "Rotary 1");
    rotary.workCentering = 1;
    m->m_rotaries.Add(rotary);
    m->m_rotaries.Add(Unit<tagROTARYSPEC>(2, "Rotary 2"));
    m->m_rotaryCount = 2;
    m->m_atcs.RemoveAll();
    auto atc = Unit<tagATCSPEC>(1, "ATC 1");
    atc.stocker = 4;
    atc.lenOffsetCount = 20;
    m->m_atcs.Add(atc);
    // Assigning a fresh unit replaces the whole struct, so the 20 length offsets of ATC 1 do not
    // carry over.
    atc = Unit<tagATCSPEC>(2, "ATC 2");
    atc.stocker = 8;
    m->m_atcs.Add(atc);
    m->m_atcCount = 2;
    return m;
}

inline std::unique_ptr<CMachineLib> MakeMill2() {
    auto m = MakeMill1();
    m->m_machineId = 431;
    SetTextField(m->m_name, sizeof m->m_name, std::string("Mill 2"));
    m->m_commandModes.RemoveAll();
    m->m_commandModes.Add(CMDMODE_QPL1_2);
    m->m_commandModeCount = 1;
    // Only the counts shrink here: the arrays still hold Mill 1's two spindles, rotary units and
    // tool changers, so the counts decide what Mill 2 has.
    m->m_spindleCount = 1;
    m->m_rotaryCount = 0;
    m->m_atcCount = 0;
    return m;
}

inline std::unique_ptr<CToolLib> MakeTool(int id, const char* name, int type, double diameter,
                                          int offset = 1) {
    auto tool = std::make_unique<CToolLib>();
    tool->m_toolId = id;
    SetTextField(tool->m_name, sizeof tool->m_name, std::string(name));
    tool->m_type = type;
    tool->m_diameter = diameter;
    tool->m_lenOffsetNumber = offset;
    return tool;
}

// A built-in material (by id) or a user-defined one (id 9999).
inline std::unique_ptr<CMaterialLib> MakeMaterial(int id, const char* name) {
    auto material = std::make_unique<CMaterialLib>();
    material->m_materialId = id;
    if (id == CMaterialLib::kUserDefinedId)
        SetTextField(material->m_userName, sizeof material->m_userName, std::string(name));
    else
        material->m_displayName = name;
    return material;
}

// The arguments are not in the struct's order: Block(10, 5, 8000, 1.0, 2.5, 0.2) becomes {10, 5,
// 1.0, 2.5, 8000, 0.2, 0}.
inline tagCUTPARAM Block(double xy, double z, int spindle, double cutIn, double interval, double margin = 0.0,
                         double stay = 0.0) {
    return tagCUTPARAM{xy, z, cutIn, interval, spindle, margin, stay};
}

// A record with the same block for every process kind.
inline std::unique_ptr<CCutParamLib> MakeRecord(int spindle, const CMaterialLib& material,
                                                const CToolLib& tool, const tagCUTPARAM& block) {
    auto record = std::make_unique<CCutParamLib>();
    // Fixed to Mill 1's id, so a record fits only lists kept for machine 121.
    record->m_machineId = 121;
    record->m_spindleId = spindle;
    record->m_materialId = material.m_materialId;
    record->m_materialName = material.GetName();
    record->m_toolId = tool.m_toolId;
    record->m_toolName = tool.GetName();
    for (tagCUTPARAM& params : record->m_params)
        params = block;
    return record;
}

}  // namespace libfix
