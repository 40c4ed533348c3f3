/*
 * Turns CSV fixtures into binary library files inside the test's own folder and sets up a context,
 * machine info and project that work on them. The constructor writes the files and fills in the
 * folder settings before it loads the info, so that order matters. The helpers then share this
 * info and project: a test can select a machine, import a box, and add processes to a part using
 * tools found in the info. Construction and destruction both reset the remembered margins, so one
 * test's values don't reach the next.
 */
#include "project/LibraryTestSupport.h"

#include <filesystem>
#include <memory>

#include "libraries/LibraryFile.h"
#include "project/CutProc.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/ProjectTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The id every user-defined tool has in memory.
constexpr int kUserToolId = 9999;

std::string FixtureFolder(const std::string& kind) {
    return std::string(KV4_TEST_DATA_DIR) + "/project/library/" + kind;
}

// The CSV files of a fixture folder, each with its base name.
template <class F>
void ForEachCsv(const std::string& kind, F f) {
    for (const auto& entry : fs::directory_iterator(FixtureFolder(kind)))
        f(entry.path().string(), entry.path().stem().string());
}

// Each fixture of a single-record kind written as a library file.
template <class Record>
void WriteRecords(const std::string& kind, const std::string& lib, const char* extension) {
    // An ASSERT here leaves only the lambda, so a fixture that fails is reported and the remaining
    // ones are still written.
    ForEachCsv(kind, [&](const std::string& csv, const std::string& base) {
        Record record;
        ASSERT_EQ(1, record.ImportCSV(csv.c_str())) << csv;
        ASSERT_EQ(1, record.Save((lib + "/" + base + extension).c_str()));
    });
}

// Writes the binary library files of the fixtures into lib.
void WriteLibrary(const std::string& lib) {
    WriteRecords<CMachineLib>("machines", lib, ".mcn");
    WriteRecords<CMaterialLib>("materials", lib, ".mtl");
    WriteRecords<CToolLib>("tools", lib, ".tol");
    // The array's records are freed by hand, so both results are stored first and asserted only
    // after DeleteAllLibs; an earlier ASSERT would return and leak them. Save is skipped when the
    // import read nothing.
    ForEachCsv("cutparams", [&](const std::string& csv, const std::string& base) {
        CCutParamLibArray records;
        const int read = records.ImportCSV(csv.c_str());
        const int saved = read ? records.Save((lib + "/" + base + ".cpr").c_str()) : 0;
        DeleteAllLibs(records);
        ASSERT_EQ(1, read) << csv;
        ASSERT_EQ(1, saved);
    });
}

}  // namespace

LibraryWorld::LibraryWorld() : m_scope(context) {
    ResetRememberedMargins();
    const std::string lib = dir.File("Lib");
    fs::create_directories(lib);
    fs::create_directories(dir.File("User"));
    WriteLibrary(lib);
    context.Settings().LibFolder = lib;
    context.Settings().UserFolder = dir.File("User");
    context.Settings().TempFolder = dir.Path();
    context.Settings().Name = "Styrenefoam";
    context.Settings().Type = 1;
    context.SetMachineInfo(&info);
    context.SetProject(&project);
    SetAppProfile(&profile);
    // EXPECT is used because ASSERT contains a return statement and can't be used in a
    // constructor. A failed load is reported, but the test body still runs.
    EXPECT_EQ(1, info.Load(121, "Mill-A-queue"));
}

LibraryWorld::~LibraryWorld() {
    // The profile was registered by address, so the pointer is cleared before the object it points
    // to goes away.
    SetAppProfile(nullptr);
    ResetRememberedMargins();
}

// An id of 0 for the rotary unit or the tool changer means there is none, and the matching flag is
// derived from it. The edits go through SaveAndReload, so later lookups see what was actually
// stored.
void LibraryWorld::SelectMachine(int machineId, int rotaryId, int atcId, int stockers, int commandMode) {
    info.SetCurrentMachineId(machineId);
    CMachineOption* option = info.GetCurrentOption();
    ASSERT_NE(nullptr, option);
    option->m_commandMode = commandMode;
    option->m_spindleId = 1;
    option->m_rotaryId = rotaryId;
    option->m_hasRotary = rotaryId != 0 ? 1 : 0;
    option->m_atcId = atcId;
    option->m_hasAtc = atcId != 0 ? 1 : 0;
    option->m_stockCount = stockers;
    ASSERT_EQ(1, info.SaveAndReload());
}

CModel& LibraryWorld::ImportBox(const CVector& size, const CVector& partSize) {
    CModel& model = *project.GetModel();
    EXPECT_EQ(1, project.ImportModel(dir.Write("box.stl", BoxStl(size.x, size.y, size.z)).c_str()));
    // The model is divided only for a positive part width; otherwise it stays as imported.
    if (partSize.x > 0.0) {
        model.m_partSize = partSize;
        EXPECT_EQ(1, model.Divide());
    }
    return model;
}

// Returns null for a kind that can't be created or a tool that isn't found, but only the missing
// tool is reported as a failure. The project needs its material name set beforehand, because the
// cutting parameters are looked up by it.
CCutProc* LibraryWorld::AddProcess(CDivPart& part, int kind, const std::string& name,
                                   const std::string& tool) {
    std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(kind);
    const CToolLib* record = info.FindTool(tool);
    EXPECT_NE(nullptr, record) << tool;
    if (!proc || !record)
        return nullptr;
    proc->m_name = name;
    proc->m_kind = kind;
    proc->m_toolId = record->m_toolId;
    proc->m_toolName = record->GetName();
    proc->SetToolRecord(*record);
    EXPECT_EQ(1, proc->LoadCutParam(project.GetModel()->m_materialName)) << tool;
    part.FitProcessArea(proc.get());
    CCutProc* raw = proc.get();
    part.GetProcesses()->Add(proc.release());
    // The pointer was taken before release, and the part's process list now holds the object, so
    // callers must not delete it.
    return raw;
}

CMaterialLib* LibraryWorld::AddUserMaterial(const std::string& name, int hardness,
                                            const std::string& appearance) {
    auto record = std::make_unique<CMaterialLib>(
        MaterialRecord(CMaterialLib::kUserDefinedId, name, hardness, appearance));
    CMaterialLib* raw = record.get();
    info.GetMaterials().Add(record.release());
    return raw;
}

CToolLib* LibraryWorld::AddUserTool(const std::string& name, int type, double diameter) {
    // User tools all share this id, so tests have to tell them apart by name.
    return AddLibraryTool(info, kUserToolId, name, type, diameter);
}

CDivPart& LibraryWorld::ImportBoxPart() {
    return *ImportBox(CVector(40, 30, 10)).GetPart(0);
}

CMaterialLib MaterialRecord(int id, const std::string& userName, int hardness,
                            const std::string& appearance) {
    CMaterialLib record;
    record.m_materialId = id;
    record.m_hardness = hardness;
    SetTextField(record.m_userName, CMaterialLib::kUserNameSize, userName);
    SetTextField(record.m_appearance, CMaterialLib::kAppearanceSize, appearance);
    // The user name fills both the sized text field and the display name.
    record.m_displayName = userName;
    return record;
}
