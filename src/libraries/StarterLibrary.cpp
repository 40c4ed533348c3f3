#include "libraries/StarterLibrary.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "libraries/CutParamLib.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryIds.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"
#include "platform/StringTable.h"

namespace fs = std::filesystem;

namespace {

// Material ids follow the order of the built-in names, so the first name is
// material 1, the material a new part starts with.
int32_t MaterialIdOf(unsigned stringId) {
    return static_cast<int32_t>(stringId - IDS_MATERIAL_FIRST + 1);
}

CToolLib MakeTool(int32_t id, const char* name, int32_t type) {
    CToolLib tool;
    tool.m_toolId = id;
    SetTextField(tool.m_name, CToolLib::kNameSize, std::string(name));
    tool.m_type = type;
    tool.m_diameter = 3.0;
    return tool;
}

}  // namespace

int InstallStarterLibrary(const std::string& folder) {
    if (folder.empty())
        return 0;
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec) || ec)
            return 0;
    } else if (!fs::create_directories(folder, ec) || ec) {
        return 0;
    }

    int ok = 1;
    auto pathOf = [&](const std::string& name, const char* extension) {
        std::string path;
        if (!MakeLibraryFilePath(folder, name, extension, path))
            ok = 0;
        return path;
    };

    CMachineLib machine;
    ok &= machine.Save(pathOf(kStarterMachineFile, nullptr).c_str());

    CMaterialLibArray materials;
    for (unsigned id = IDS_MATERIAL_FIRST; id <= IDS_MATERIAL_LAST; ++id) {
        auto owned = std::make_unique<CMaterialLib>();
        CMaterialLib* material = owned.get();
        materials.Add(owned.release());
        material->m_materialId = MaterialIdOf(id);
        // The only hardness classes known for built-in ids are those that
        // old material files imply; the same rule keeps the sample
        // consistent with files converted from them.
        material->m_hardness = CMaterialLib::HardnessOfOldId(material->m_materialId);
        material->m_nameStringId = static_cast<int32_t>(id);
        material->m_displayName = LoadString(id);
        ok &= material->Save(pathOf(material->GetName(), ".mtl").c_str());
    }

    // Finishing a curved surface needs a ball end mill: without one a first
    // user would have to enter a tool and all its records by hand.
    CToolLib tools[] = {
        MakeTool(CMachineInfo::kDefaultCuttingTool, kStarterCuttingToolName, TOOL_SQUARE),
        MakeTool(CMachineInfo::kDefaultDrillingTool, kStarterDrillingToolName, TOOL_DRILL),
        MakeTool(kStarterBallToolId, kStarterBallToolName, TOOL_BALL),
    };
    for (CToolLib& tool : tools)
        ok &= tool.Save(pathOf(tool.GetName(), ".tol").c_str());

    CCutParamLibArray records;
    records.m_machineId = machine.m_machineId;
    for (int s = 0; s < machine.m_spindleCount; ++s) {
        for (int m = 0; m < materials.GetSize(); ++m) {
            for (const CToolLib& tool : tools) {
                auto owned = std::make_unique<CCutParamLib>();
                CCutParamLib* record = owned.get();
                records.Add(owned.release());
                record->m_machineId = machine.m_machineId;
                record->m_spindleId = machine.m_spindles[s].id;
                record->m_materialId = materials[m]->m_materialId;
                record->m_materialName = materials[m]->GetName();
                record->m_toolId = tool.m_toolId;
                record->m_toolName = tool.GetName();
            }
        }
    }
    ok &= records.Save(pathOf(machine.GetCutParamFileName(), nullptr).c_str());
    DeleteAllLibs(records);
    DeleteAllLibs(materials);
    return ok;
}
