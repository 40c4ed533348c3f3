#pragma once
// An application context with an in-memory library manager for the process
// pages and dialogs: machine 121 (XY and Z speeds 0.5..85 mm/s, resolution
// 0.01, work area Z 155), spindle 1 (3000..9000 rpm), no tool changer.

#include <memory>
#include <string>

#include "core/AppContext.h"
#include "libraries/CutParamLib.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/ToolLib.h"

class LibraryWorld {
public:
    explicit LibraryWorld(int inch = 0) : m_scope(context) {
        context.Settings().Unit = inch;
        context.SetMachineInfo(&info);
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
        mill->m_spindles[0].maxDiameter = 20.0;
        machine = mill.get();
        info.GetMachines().Add(mill.release());
        auto opt = std::make_unique<CMachineOption>(machine);
        opt->m_machineId = 121;
        opt->m_spindleId = 1;
        option = opt.get();
        info.GetOptions()->Add(opt.release());
        info.SetCurrentMachineId(121);
    }

    CToolLib* AddTool(int id, const std::string& name, int type, double diameter) {
        auto tool = std::make_unique<CToolLib>();
        tool->m_toolId = id;
        SetTextField(tool->m_name, CToolLib::kNameSize, name);
        tool->m_type = type;
        tool->m_diameter = diameter;
        CToolLib* raw = tool.get();
        info.GetTools().Add(tool.release());
        return raw;
    }
    // A record of the current spindle with the same block for every kind.
    CCutParamLib* AddCutParam(const std::string& material, const std::string& tool,
                              const tagCUTPARAM& block) {
        auto record = std::make_unique<CCutParamLib>();
        record->m_machineId = 121;
        record->m_spindleId = 1;
        record->m_materialName = material;
        record->m_toolName = tool;
        for (tagCUTPARAM& p : record->m_params)
            p = block;
        CCutParamLib* raw = record.get();
        info.GetCutParams()->Add(record.release());
        return raw;
    }

    CAppContext context;
    CMachineInfo info;
    CMachineLib* machine = nullptr;
    CMachineOption* option = nullptr;

private:
    CAppContextScope m_scope;
};
