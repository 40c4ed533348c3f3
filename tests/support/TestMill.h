#pragma once
// The mill the tests' library managers hold: machine 121 (XY and Z speeds
// 0.5..85 mm/s, resolution 0.01, work area Z 155) with spindle 1
// (3000..9000 rpm), no rotary unit, no tool changer, and its option.

#include <memory>
#include <string>

#include "libraries/LibraryFile.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/ToolLib.h"

struct TestMill {
    CMachineLib* machine = nullptr;
    CMachineOption* option = nullptr;
};

// The mill (its spindle taking tools up to maxToolDiameter) and its option
// added to info, the mill made the current machine.
inline TestMill AddTestMill(CMachineInfo& info, double maxToolDiameter = 20.0) {
    auto mill = std::make_unique<CMachineLib>();
    mill->m_machineId = 121;
    mill->m_minXYSpeed = 0.5;
    mill->m_maxXYSpeed = 85.0;
    mill->m_minZSpeed = 0.5;
    mill->m_maxZSpeed = 85.0;
    mill->m_resolution = 0.01;
    mill->m_workZ = 155.0;
    mill->m_spindleCount = 1;
    mill->m_spindles.SetSize(1);
    mill->m_spindles[0] = tagSPINDLESPEC{};
    mill->m_spindles[0].id = 1;
    mill->m_spindles[0].minRev = 3000;
    mill->m_spindles[0].maxRev = 9000;
    mill->m_spindles[0].maxDiameter = maxToolDiameter;
    TestMill made;
    made.machine = mill.get();
    info.GetMachines().Add(mill.release());
    auto opt = std::make_unique<CMachineOption>(made.machine);
    opt->m_machineId = 121;
    opt->m_spindleId = 1;
    made.option = opt.get();
    info.GetOptions()->Add(opt.release());
    info.SetCurrentMachineId(121);
    return made;
}

// A tool record added to the library manager's tool library.
inline CToolLib* AddLibraryTool(CMachineInfo& info, int id, const std::string& name, int type, double diameter) {
    auto tool = std::make_unique<CToolLib>();
    tool->m_toolId = id;
    SetTextField(tool->m_name, CToolLib::kNameSize, name);
    tool->m_type = type;
    tool->m_diameter = diameter;
    CToolLib* raw = tool.get();
    info.GetTools().Add(tool.release());
    return raw;
}
