#pragma once
// An application context with an in-memory library manager for the process
// pages and dialogs: machine 121 (XY and Z speeds 0.5..85 mm/s, resolution
// 0.01, work area Z 155), spindle 1 (3000..9000 rpm), no tool changer.

#include <memory>
#include <string>

#include "core/AppContext.h"
#include "libraries/CutParamLib.h"
#include "libraries/MachineInfo.h"
#include "support/TestMill.h"

class LibraryWorld {
public:
    explicit LibraryWorld(int inch = 0) : m_scope(context) {
        context.Settings().Unit = inch;
        context.SetMachineInfo(&info);
        const TestMill mill = AddTestMill(info);
        machine = mill.machine;
        option = mill.option;
    }

    CToolLib* AddTool(int id, const std::string& name, int type, double diameter) {
        return AddLibraryTool(info, id, name, type, diameter);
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
