/*
 * Loads the machine, option, material, tool and cutting-parameter files into lists of owned
 * records, answers lookups in them and writes the user's changes back. The load steps build on
 * each other: the current machine and its option give the spindle, the spindle limits the tools,
 * and the cutting parameters are matched against the materials and tools already loaded. Tools too
 * large for the spindle are kept aside by name and id, and their records wait in a hidden list
 * that is saved with the rest. The dialog methods lend these lists or copies to a runner, take
 * over an accepted result and save it.
 */
#include "libraries/MachineInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/AppContext.h"
#include "geometry/GeoMemory.h"
#include "geometry/Tolerance.h"
#include "libraries/LibraryDialogs.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineInfoIds.h"
#include "platform/Messages.h"

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(const std::string& name, const char* extension) {
    const size_t n = std::char_traits<char>::length(extension);
    // The name must be longer than the extension, so a file called just ".mtl" does not count. For
    // "A.MTL" and ".mtl", n is 4 and the comparison starts at index 1.
    if (name.size() <= n)
        return false;
    // The casts to unsigned char keep bytes above 0x7F from turning negative, a range for which
    // tolower is undefined.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

// The files of folder whose names end in extension (any case), in sorted
// name order: directory order differs between systems and must not decide
// which of two records with the same id wins.
std::vector<std::string> ListLibraryFiles(const std::string& folder, const char* extension) {
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: a folder that cannot be opened
    // gives an empty list, and an error on the way ends the loop with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, because ec ends the loop: an entry whose type cannot be read is skipped
        // and the rest of the folder is still listed.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (EndsWithNoCase(name, extension))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    // Names from the disk go through the same check as typed ones, so a file such as "a..mtl" is
    // left out of the list.
    for (const std::string& name : names) {
        std::string path;
        if (MakeLibraryFilePath(folder, name, nullptr, path))
            paths.push_back(path);
    }
    return paths;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The file name of a path without folder and extension.
std::string FileBase(const std::string& path) {
    // Only '/' separates folders here, and only the last dot counts: "lib/a.b.mcn" becomes "a.b".
    // A path without a dot gives the whole name.
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void ShowRequiredFileMissing() {
    ShowMessage(IDS_REQUIRED_FILE_MISSING, MB_OK | MB_ICONEXCLAMATION);
}

// Frees the record together with its slot. RemoveAt alone leaves the record alive, which is what
// the loaders use when a record has moved to another list.
template <class T>
void DeleteAt(TLibArray<T>& array, int index) {
    delete array.GetAt(index);
    array.RemoveAt(index);
}

// Tool ids of the previous program version and the tools that replace them.
struct OldToolId {
    int oldId;
    int toolId;
};
// Several old ids may lead to one tool, as 1, 203 and 221 do to 3503, so the table can be read in
// one direction only. SuccessorToolId searches it from the top.
const OldToolId kOldToolIds[] = {
    {1, 3503},    {203, 3503},  {221, 3503},  {2, 3504},    {204, 3504},  {3, 3505},    {205, 3505},
    {4, 3506},    {206, 3506},  {101, 3003},  {102, 3004},  {103, 3005},  {104, 3006},  {201, 3501},
    {202, 3502},  {207, 3507},  {208, 3508},  {301, 3007},  {302, 3008},  {1021, 2101}, {2001, 2509},
    {2011, 2509}, {2002, 2501}, {2012, 2501}, {2003, 2510}, {2013, 2510},
};

// Also the last kind in the loop of LoadCutParams, which runs from 0 to this value to give a user
// material both default tools.
constexpr int kDrillingKind = 1;
// LoadCutParams gives this id to the user's materials and tools alike, so from then on it tells
// that a record is the user's but not which one; they have to be found by name.
constexpr int kUserId = 9999;

}  // namespace

// When memory runs out the exception stays here and the pointers not yet filled remain null. That
// is why Load and the other methods test them before use.
CMachineInfo::CMachineInfo() {
    try {
        m_cutParams = std::make_unique<CCutParamLibArray>();
        m_options = std::make_unique<CMachineOptArray>();
        m_magazine = std::make_unique<CMagazine>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
}

// The lists hold plain pointers, so their records are deleted here explicitly. The two lists
// behind smart pointers may be null after a constructor that ran out of memory.
CMachineInfo::~CMachineInfo() {
    DeleteAllLibs(m_machines);
    if (m_cutParams)
        DeleteAllLibs(*m_cutParams);
    DeleteAllLibs(m_materials);
    DeleteAllLibs(m_tools);
    if (m_options)
        DeleteAllLibs(*m_options);
    DeleteAllLibs(m_hiddenCutParams);
}

// Without an application context the folder is empty; ListLibraryFiles then finds nothing and
// MakeLibraryFilePath refuses to build a path.
std::string CMachineInfo::LibFolder() {
    const CAppContext* context = GetAppContext();
    return context ? context->Settings().LibFolder : std::string();
}

std::string CMachineInfo::UserFolder() {
    const CAppContext* context = GetAppContext();
    return context ? context->Settings().UserFolder : std::string();
}

// Replaces what follows the last dot: "abc.xyz" becomes "abc.cpm". A name without a dot does not
// keep its base and gives ".cpm" alone.
std::string CMachineInfo::LegacyFileName(const std::string& cutParamFile) {
    const size_t dot = cutParamFile.find_last_of('.');
    return (dot == std::string::npos ? std::string() : cutParamFile.substr(0, dot)) + ".cpm";
}

// --- Life cycle ------------------------------------------------------------

int CMachineInfo::Load(int machineId, const char* driverName) {
    // Stored before anything is read, because LoadMachines checks that this id is among the
    // machines and the lookups for the current machine, option and spindle go by it.
    m_machineId = machineId;
    m_driverName = driverName ? driverName : "";
    if (!m_cutParams || !m_options || !m_magazine)
        return 0;
    // The order matters: options are made from the machines, tools need the spindle that machine
    // and option give, and cutting parameters need materials and tools. The first failure stops
    // the chain, so later steps never run on missing data.
    if (!LoadMachines() || !LoadOptions() || !LoadMaterials() || !LoadTools() || !LoadCutParams())
        return 0;
    const CMachineOption* option = GetCurrentOption();
    if (option && option->m_hasAtc == 1) {
        try {
            // Size and length offset count are set before the profile is read into the magazine.
            // The hidden names go along so that a tool too large for the spindle can be told from
            // one that does not exist.
            m_magazine->Resize(option->m_stockCount);
            if (const tagATCSPEC* atc = GetCurrentAtc())
                m_magazine->m_lenOffsetCount = atc->lenOffsetCount;
            m_magazine->LoadProfile(m_tools, &m_hiddenToolNames);
        } catch (const std::exception& e) {
            ReportLibraryException(e);
            return 0;
        }
    }
    return 1;
}

int CMachineInfo::Save() {
    // Failed paths are collected instead of ending the save, so one file that cannot be written
    // does not keep the following ones from being tried.
    std::vector<std::string> failed;
    SaveOptions(failed);
    SaveCutParams();
    SaveMaterials(failed);
    SaveTools(failed);
    int result = 1;
    const CMachineOption* option = GetCurrentOption();
    if (option && option->m_hasAtc == 1 && m_magazine) {
        try {
            m_magazine->SaveProfile();
        } catch (const std::exception& e) {
            ReportLibraryException(e);
            result = 0;
        }
    }
    // One message for all of them: at exit the user can still copy what is
    // named here before the changes are gone.
    if (!failed.empty()) {
        std::string list;
        for (const std::string& path : failed)
            list += (list.empty() ? "" : "\n") + path;
        ShowMessage(IDS_LIBRARY_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION, {list});
        result = 0;
    }
    return result;
}

int CMachineInfo::SaveAndReload() {
    // Each list is saved before it is loaded again, since loading deletes the records in memory.
    // Cutting parameters come last because they are matched with the reloaded materials and tools;
    // SaveCutParams still writes the records held from the earlier load, hidden ones included,
    // before LoadCutParams drops them.
    if (!(SaveMaterials() && LoadMaterials() && SaveTools() && LoadTools() && SaveCutParams() &&
          LoadCutParams()))
        return 0;
    // The stockers follow the new spindle's limit, as a fresh load would show them.
    const CMachineOption* option = GetCurrentOption();
    if (option && option->m_hasAtc == 1 && m_magazine)
        m_magazine->FollowToolLimit(m_tools, m_hiddenToolNames);
    return 1;
}

// --- Machines and options --------------------------------------------------

int CMachineInfo::LoadMachines() {
    try {
        // Options point to machines: they go with them.
        if (m_options)
            DeleteAllLibs(*m_options);
        DeleteAllLibs(m_machines);
        // A file that does not load is passed over and its object freed by the unique_ptr; release
        // hands over only machines that were read.
        for (const std::string& path : ListLibraryFiles(LibFolder(), ".mcn")) {
            auto machine = std::make_unique<CMachineLib>();
            if (machine->Load(path.c_str()))
                m_machines.Add(machine.release());
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    m_machines.SortById();
    // Other machines are not enough: the load fails unless the one chosen by m_machineId is
    // present, since the current option and spindle depend on it.
    if (!m_machines.FindById(m_machineId)) {
        ShowRequiredFileMissing();
        return 0;
    }
    return 1;
}

int CMachineInfo::LoadOptions() {
    if (!m_options)
        return 0;
    DeleteAllLibs(*m_options);
    const std::string folder = LibFolder();
    const CAppContext* context = GetAppContext();
    // Decides below whether the NC command mode may stay; without a context it is off.
    const int ncEnabled = context ? context->IsJapanese() : 0;
    try {
        for (int i = 0; i < m_machines.GetSize(); ++i) {
            CMachineLib* machine = m_machines.GetAt(i);
            auto option = std::make_unique<CMachineOption>(machine);
            std::string path;
            // The option file has the base name of the machine file, so "lib/M1.mcn" looks for
            // "M1.mop" in the library folder. The result of Load is not needed: a machine without
            // a readable option file still gets an option, with the values it was constructed
            // with.
            if (MakeLibraryFilePath(folder, FileBase(machine->GetFilePath()), ".mop", path))
                option->Load(path.c_str());
            // Changes the option in memory after reading, so a file that asks for NC mode is used
            // in QPL1 mode where NC is not enabled, and the next save writes it that way.
            if (!ncEnabled && option->m_commandMode == CMDMODE_NC)
                option->m_commandMode = CMDMODE_QPL1;
            m_options->Add(option.release());
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    m_options->FreeExtra();
    // One option is made per machine, so the list is empty only when there are no machines.
    if (m_options->IsEmpty()) {
        ShowRequiredFileMissing();
        return 0;
    }
    return 1;
}

int CMachineInfo::SaveOptions() {
    std::vector<std::string> failed;
    SaveOptions(failed);
    return 1;
}

void CMachineInfo::SaveOptions(std::vector<std::string>& failed) {
    if (!m_options)
        return;
    const std::string folder = LibFolder();
    for (int i = 0; i < m_options->GetSize(); ++i) {
        CMachineOption* option = m_options->GetAt(i);
        if (!option)
            continue;
        // An option that has no file yet gets its path from the machine's file name, once; later
        // saves find m_filePath set and keep it.
        if (option->m_filePath.empty() && option->GetMachine()) {
            std::string name = FileBase(option->GetMachine()->GetFilePath()) + ".mop";
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string path;
            if (MakeLibraryFilePath(folder, name, nullptr, path))
                option->m_filePath = path;
        }
        // With no path to report, the bare file name goes into the list, so the message of Save
        // can still tell which option was not written.
        if (option->m_filePath.empty())
            failed.push_back(
                FileBase(option->GetMachine() ? option->GetMachine()->GetFilePath() : std::string()) +
                ".mop");
        else if (!option->Save())
            failed.push_back(option->m_filePath);
    }
}

// --- Materials and tools ---------------------------------------------------

int CMachineInfo::LoadMaterials() {
    DeleteAllLibs(m_materials);
    try {
        for (const std::string& path : ListLibraryFiles(LibFolder(), ".mtl")) {
            auto material = std::make_unique<CMaterialLib>();
            if (material->Load(path.c_str()))
                m_materials.Add(material.release());
        }
        // Tested before the user folder is read: the user's own materials cannot stand in for a
        // missing library.
        if (m_materials.IsEmpty()) {
            ShowRequiredFileMissing();
            return 0;
        }
        for (const std::string& path : ListLibraryFiles(UserFolder(), ".mtl")) {
            auto material = std::make_unique<CMaterialLib>();
            if (material->Load(path.c_str()))
                m_materials.Add(material.release());
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    // Sorted once after both folders, so built-in and user materials share one order by id.
    m_materials.SortById();
    return 1;
}

int CMachineInfo::SaveMaterials() {
    std::vector<std::string> failed;
    SaveMaterials(failed);
    return 1;
}

void CMachineInfo::SaveMaterials(std::vector<std::string>& failed) {
    const std::string folder = UserFolder();
    for (int i = 0; i < m_materials.GetSize(); ++i) {
        CMaterialLib* material = m_materials.GetAt(i);
        // Built-in materials are never written back; only the user's go to the user folder.
        if (!material || !material->IsUserDefined())
            continue;
        std::string path;
        // The file name is the material's name, which the user may have chosen. A name that cannot
        // be a file name is reported and the loop goes on with the next material.
        if (!MakeLibraryFilePath(folder, material->GetName(), ".mtl", path)) {
            failed.push_back(material->GetName() + ".mtl");
            continue;
        }
        // Save takes no path and writes to the one held by the record, so this must come first. It
        // also moves a renamed material to a file of its new name.
        material->m_filePath = path;
        if (!material->Save())
            failed.push_back(path);
    }
}

int CMachineInfo::LoadTools() {
    // The hidden names and ids belong to the spindle of the last load and are cleared with the
    // tools, or tools hidden for the old spindle would still count as hidden under the new one.
    DeleteAllLibs(m_tools);
    m_hiddenToolNames.clear();
    m_hiddenToolIds.clear();
    // Without a spindle there is no tool limit, and the machine or its
    // option is broken: that is a library error, not a reason to guess.
    const tagSPINDLESPEC* spindle = GetCurrentSpindle();
    if (!spindle) {
        ShowRequiredFileMissing();
        return 0;
    }
    const double limit = spindle->maxDiameter;
    try {
        for (const std::string& path : ListLibraryFiles(LibFolder(), ".tol")) {
            auto tool = std::make_unique<CToolLib>();
            // Library tools with ids up to kLastOldToolId are left out; records that still name
            // such an id are led to the replacing tool by SuccessorToolId. The user folder below
            // has no such test.
            if (!tool->Load(path.c_str()) || tool->m_toolId <= kLastOldToolId)
                continue;
            // The comparison has a tolerance, so a tool as large as the limit still fits. Of a
            // larger one only name and id are kept, and the object is freed at the end of the
            // turn.
            if (IsGreaterTol(tool->m_diameter, limit)) {
                m_hiddenToolNames.push_back(tool->GetName());
                // Names and ids are added in pairs: LoadCutParams finds an id in one vector and
                // takes the name at the same index of the other.
                m_hiddenToolIds.push_back(tool->m_toolId);
            } else {
                m_tools.Add(tool.release());
            }
        }
        // Counts only the tools that fit. A library in which every tool is larger than the spindle
        // allows fails here just like an empty one.
        if (m_tools.IsEmpty()) {
            ShowRequiredFileMissing();
            return 0;
        }
        for (const std::string& path : ListLibraryFiles(UserFolder(), ".tol")) {
            auto tool = std::make_unique<CToolLib>();
            if (!tool->Load(path.c_str()))
                continue;
            if (IsGreaterTol(tool->m_diameter, limit)) {
                m_hiddenToolNames.push_back(tool->GetName());
                m_hiddenToolIds.push_back(tool->m_toolId);
            } else {
                m_tools.Add(tool.release());
            }
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    m_tools.SortById();
    return 1;
}

int CMachineInfo::SaveTools() {
    std::vector<std::string> failed;
    SaveTools(failed);
    return 1;
}

void CMachineInfo::SaveTools(std::vector<std::string>& failed) {
    const std::string userFolder = UserFolder();
    const std::string libFolder = LibFolder();
    for (int i = 0; i < m_tools.GetSize(); ++i) {
        CToolLib* tool = m_tools.GetAt(i);
        if (!tool)
            continue;
        // A user tool gets its path from its present name on every save, so a new name leads to a
        // new file. A built-in tool keeps the path it was loaded from and gets one in the library
        // folder only when it has none.
        if (tool->IsUserDefined() || tool->m_filePath.empty()) {
            std::string path;
            if (!MakeLibraryFilePath(tool->IsUserDefined() ? userFolder : libFolder, tool->GetName(), ".tol",
                                     path)) {
                failed.push_back(tool->GetName() + ".tol");
                continue;
            }
            tool->m_filePath = path;
        }
        // Unlike SaveMaterials, this writes the built-in tools as well, back to their own files.
        if (!tool->Save())
            failed.push_back(tool->m_filePath);
    }
}

// --- Cutting parameters ----------------------------------------------------

int CMachineInfo::LoadCutParams() {
    if (!m_cutParams)
        return 0;
    DeleteAllLibs(*m_cutParams);
    DeleteAllLibs(m_hiddenCutParams);
    // Zero means that the user's records are not in memory. It stays so until they have been taken
    // over below, and SaveCutParams then leaves the user file alone; without it a load that failed
    // early would be followed by saving an almost empty file.
    m_userRecordsMachineId = 0;
    CMachineLib* machine = GetCurrentMachine();
    const CMachineOption* option = GetCurrentOption();
    if (!machine || !option) {
        ShowRequiredFileMissing();
        return 0;
    }
    m_cutParams->m_machineId = machine->m_machineId;

    const std::string libFolder = LibFolder();
    std::string standardPath;
    if (!machine->GetCutParamFilePath(libFolder, standardPath) || !FileExists(standardPath)) {
        ShowRequiredFileMissing();
        return 0;
    }
    try {
        {
            // Records are read and sorted out in a temporary list first; m_cutParams receives them
            // only after those without a usable tool are gone.
            TempCutParams standard;
            if (!standard.list.Load(standardPath.c_str())) {
                ShowMessage(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
                return 0;
            }
            if (standard.list.IsEmpty()) {
                ShowRequiredFileMissing();
                return 0;
            }
            // The index moves on only when a record stays. With A, B, C and no tool for B, B is
            // deleted at index 1, C slides into its place and is looked at next.
            for (int i = 0; i < standard.list.GetSize();) {
                CCutParamLib* record = standard.list.GetAt(i);
                if (!record) {
                    standard.list.RemoveAt(i);
                    continue;
                }
                // Names are taken afresh from the libraries by id, since lookups in the list go by
                // name. A record whose material is not found keeps its own name, while one without
                // a tool is dropped, which includes tools hidden for this spindle.
                if (const CMaterialLib* material = m_materials.FindById(record->m_materialId))
                    record->m_materialName = material->GetName();
                const CToolLib* tool = m_tools.FindById(record->m_toolId);
                if (!tool) {
                    DeleteAt(standard.list, i);
                    continue;
                }
                record->m_toolName = tool->GetName();
                ++i;
            }
            // Only the pointers are passed on. RemoveAll then empties the temporary list without
            // deleting, so the records have m_cutParams as their single owner.
            for (int i = 0; i < standard.list.GetSize(); ++i)
                m_cutParams->Add(standard.list.GetAt(i));
            standard.list.RemoveAll();
        }

        TempCutParams user;
        std::string userPath;
        // A user file that does not exist is normal and leaves the list empty. Only one that
        // exists and cannot be read stops the load, with m_userRecordsMachineId still 0 so that it
        // is not overwritten.
        if (machine->GetCutParamFilePath(UserFolder(), userPath) && FileExists(userPath) &&
            !user.list.Load(userPath.c_str())) {
            ShowMessage(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }

        // The built-in machine's standard file has the legacy extension
        // itself: it is never a legacy file of its own.
        std::string legacyPath;
        if (MakeLibraryFilePath(libFolder, LegacyFileName(machine->GetCutParamFileName()), nullptr,
                                legacyPath) &&
            legacyPath != standardPath && FileExists(legacyPath)) {
            TempCutParams legacy;
            legacy.list.m_machineId = machine->m_machineId;
            if (!legacy.list.Load(legacyPath.c_str())) {
                ShowMessage(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
                return 0;
            }
            for (int i = 0; i < legacy.list.GetSize(); ++i) {
                CCutParamLib* record = legacy.list.GetAt(i);
                // The legacy file may hold standard records too; those come from the standard
                // file, so only the user's are taken over.
                if (!record || !record->IsUserDefined())
                    continue;
                const CMaterialLib* material = m_materials.FindById(record->m_materialId);
                if (material)
                    record->m_materialName = material->GetName();
                // Old ids are translated before the lookup: 203 becomes 3503, while an id above
                // kLastOldToolId is used as it is.
                const int toolId =
                    record->m_toolId <= kLastOldToolId ? SuccessorToolId(record->m_toolId) : record->m_toolId;
                bool known = false;
                if (const CToolLib* tool = m_tools.FindById(toolId)) {
                    record->m_toolId = toolId;
                    record->m_toolName = tool->GetName();
                    known = true;
                } else {
                    // A tool too large for this spindle is not a deleted
                    // one: its record comes over too and waits, with the
                    // user file's records of such tools, for a larger one.
                    const auto hidden = std::find(m_hiddenToolIds.begin(), m_hiddenToolIds.end(), toolId);
                    // The position in the ids is also the position in the names: an id found at
                    // index 1 takes its name from index 1.
                    if (hidden != m_hiddenToolIds.end()) {
                        record->m_toolId = toolId;
                        record->m_toolName = m_hiddenToolNames[static_cast<size_t>(hidden - m_hiddenToolIds.begin())];
                        known = true;
                    }
                }
                // A copy is added because the legacy list keeps its own records. The copies then
                // pass through the same checks as those of the user file.
                if (material && known)
                    user.list.AddCopy(*record);
            }
        }

        // This must wait until the legacy records have been matched, since they find user
        // materials and tools by the ids from their files. Afterwards these all share kUserId and
        // the pass below goes by name.
        for (int i = 0; i < m_materials.GetSize(); ++i)
            if (CMaterialLib* material = m_materials.GetAt(i); material && material->IsUserDefined())
                material->m_materialId = kUserId;
        for (int i = 0; i < m_tools.GetSize(); ++i)
            if (CToolLib* tool = m_tools.GetAt(i); tool && tool->IsUserDefined())
                tool->m_toolId = kUserId;

        // Matches the user's records by name and writes the current ids into them. As above, the
        // index stays put when a record leaves the list.
        for (int i = 0; i < user.list.GetSize();) {
            CCutParamLib* record = user.list.GetAt(i);
            if (!record) {
                user.list.RemoveAt(i);
                continue;
            }
            const CMaterialLib* material = m_materials.FindByName(record->m_materialName);
            // Built-in materials are named in the language of the interface:
            // a record written under another language finds its built-in
            // material by id (user materials all have the user id by now).
            if (!material && record->m_materialId != kUserId)
                if (const CMaterialLib* builtIn = m_materials.FindById(record->m_materialId);
                    builtIn && !builtIn->IsUserDefined()) {
                    material = builtIn;
                    record->m_materialName = material->GetName();
                }
            const CToolLib* tool = m_tools.FindByName(record->m_toolName);
            // A tool that exists but is too large for this spindle is not a
            // deleted tool: its records wait, untouched, for a larger one.
            if (material && !tool &&
                std::find(m_hiddenToolNames.begin(), m_hiddenToolNames.end(), record->m_toolName) !=
                    m_hiddenToolNames.end()) {
                // The pointer changes lists and is not deleted. SaveCutParams adds the hidden
                // records to the user file again, so switching to a small spindle does not lose
                // them.
                m_hiddenCutParams.Add(record);
                user.list.RemoveAt(i);
                continue;
            }
            if (material)
                record->m_materialId = material->m_materialId;
            if (tool)
                record->m_toolId = tool->m_toolId;
            if (!material || !tool) {
                // The three keys are copied out first, so that they do not depend on the record
                // while Remove takes it out of the list.
                const int spindleId = record->m_spindleId;
                const std::string materialName = record->m_materialName;
                const std::string toolName = record->m_toolName;
                user.list.Remove(spindleId, materialName, toolName);
                continue;
            }
            ++i;
        }
        for (int i = 0; i < user.list.GetSize(); ++i)
            m_cutParams->Add(user.list.GetAt(i));
        user.list.RemoveAll();
        // From here on the user's records are in memory, so SaveCutParams may write the file of
        // this machine, even if one of the steps below makes the load fail.
        m_userRecordsMachineId = machine->m_machineId;

        // Gives a user material a record for both default tools on the current spindle, so that it
        // can be used for cutting and drilling before the user has entered anything for it.
        for (int i = 0; i < m_materials.GetSize(); ++i) {
            const CMaterialLib* material = m_materials.GetAt(i);
            if (!material || !material->IsUserDefined())
                continue;
            for (int kind = 0; kind <= kDrillingKind; ++kind) {
                const CToolLib* tool = GetDefaultTool(kind);
                if (!tool) {
                    ShowRequiredFileMissing();
                    return 0;
                }
                // A record that is already there is kept; only missing combinations are filled in.
                if (m_cutParams->Find(option->m_spindleId, material->GetName(), tool->GetName()))
                    continue;
                // The keys have to be set before FindCondition, which works from them to complete
                // the record. AddCopy is needed because this one is a local.
                CCutParamLib record;
                record.m_machineId = machine->m_machineId;
                record.m_spindleId = option->m_spindleId;
                record.m_materialId = material->m_materialId;
                record.m_materialName = material->GetName();
                record.m_toolId = tool->m_toolId;
                record.m_toolName = tool->GetName();
                if (!FindCondition(record))
                    return 0;
                m_cutParams->AddCopy(record);
            }
        }
    } catch (const std::exception& e) {
        ReportLibraryException(e);
        return 0;
    }

    // Finishing without a cutting-in amount would never reach the surface.
    for (int i = 0; i < m_cutParams->GetSize(); ++i) {
        CCutParamLib* record = m_cutParams->GetAt(i);
        // A value within tolerance of zero counts as zero: cutIn 0 with interval 0.1 becomes cutIn
        // 0.1. This covers standard, user and added records alike, but not the hidden ones, which
        // are in another list and stay as they were read.
        if (record && IsZeroTol(record->m_params[CCutParamLib::kFinish].cutIn))
            record->m_params[CCutParamLib::kFinish].cutIn = record->m_params[CCutParamLib::kFinish].interval;
    }
    return 1;
}

int CMachineInfo::SaveCutParams() {
    if (!m_cutParams)
        return 0;
    // Nothing of the user's is held when the last load stopped before the
    // user records: the file on disk is the only full copy and stays as is.
    if (m_userRecordsMachineId == 0)
        return 1;
    // The records belong to the machine they were loaded for; after a switch
    // of machines they still go to that machine's file.
    CMachineLib* machine = FindMachine(m_userRecordsMachineId);
    // If that machine is no longer loaded there is no file name to save under, and nothing is
    // written.
    if (!machine)
        return 0;
    CCutParamLibArray collected;  // borrows the records
    collected.m_machineId = machine->m_machineId;
    for (int i = 0; i < m_cutParams->GetSize(); ++i) {
        CCutParamLib* record = m_cutParams->GetAt(i);
        // Standard records stay out of the user file. Those collected are stamped with the machine
        // whose file they go to.
        if (record && record->IsUserDefined()) {
            record->m_machineId = machine->m_machineId;
            collected.Add(record);
        }
    }
    // The file is written anew from this list, so records left out here would be lost, among them
    // those of tools that do not fit the present spindle.
    for (int i = 0; i < m_hiddenCutParams.GetSize(); ++i)
        collected.Add(m_hiddenCutParams.GetAt(i));
    std::string userPath;
    int result = 0;
    try {
        result =
            machine->GetCutParamFilePath(UserFolder(), userPath) && collected.Save(userPath.c_str()) ? 1 : 0;
    } catch (...) {
        // The borrowed records still belong to m_cutParams and m_hiddenCutParams, so the list lets
        // go of them before it is destroyed, here as well as on the normal way out.
        collected.RemoveAll();
        throw;
    }
    collected.RemoveAll();
    if (!result) {
        ShowRequiredFileMissing();
        return 0;
    }
    const std::string libFolder = LibFolder();
    std::string standardPath;
    std::string legacyPath;
    machine->GetCutParamFilePath(libFolder, standardPath);
    // The user's records from the legacy file were merged at load and have just been written to
    // the user file, so the old file can go. Removing it before a successful save could leave them
    // nowhere on disk. The standard file is spared by the same comparison as in LoadCutParams.
    if (MakeLibraryFilePath(libFolder, LegacyFileName(machine->GetCutParamFileName()), nullptr, legacyPath) &&
        legacyPath != standardPath && FileExists(legacyPath)) {
        std::error_code ec;
        // A failure is not reported: the file then simply remains and is merged again by the next
        // load.
        fs::remove(legacyPath, ec);
    }
    return 1;
}

// --- Lookups ---------------------------------------------------------------

CMachineLib* CMachineInfo::GetCurrentMachine() const {
    return FindMachine(m_machineId);
}

CMachineLib* CMachineInfo::FindMachine(int id) const {
    for (int i = 0; i < m_machines.GetSize(); ++i)
        if (CMachineLib* machine = m_machines.GetAt(i); machine && machine->m_machineId == id)
            return machine;
    return nullptr;
}

// Found by machine id, not by position, because the machines are sorted and the options can be
// replaced by those from the selection dialog.
CMachineOption* CMachineInfo::GetCurrentOption() const {
    if (!m_options)
        return nullptr;
    for (int i = 0; i < m_options->GetSize(); ++i)
        if (CMachineOption* option = m_options->GetAt(i); option && option->m_machineId == m_machineId)
            return option;
    return nullptr;
}

// Needs both halves: the option says which spindle is chosen and the machine holds its data. Null
// when either is missing, which LoadTools treats as a library error.
tagSPINDLESPEC* CMachineInfo::GetCurrentSpindle() const {
    CMachineLib* machine = GetCurrentMachine();
    const CMachineOption* option = GetCurrentOption();
    return machine && option ? machine->FindSpindle(option->m_spindleId) : nullptr;
}

tagROTARYSPEC* CMachineInfo::GetCurrentRotary() const {
    CMachineLib* machine = GetCurrentMachine();
    const CMachineOption* option = GetCurrentOption();
    return machine && option ? machine->FindRotary(option->m_rotaryId) : nullptr;
}

tagATCSPEC* CMachineInfo::GetCurrentAtc() const {
    CMachineLib* machine = GetCurrentMachine();
    const CMachineOption* option = GetCurrentOption();
    return machine && option ? machine->FindAtc(option->m_atcId) : nullptr;
}

// Gives 0.0 when there is no current spindle, so a caller cannot tell that case from a limit of
// zero.
double CMachineInfo::GetMaxToolDiameter() const {
    const tagSPINDLESPEC* spindle = GetCurrentSpindle();
    return spindle ? spindle->maxDiameter : 0.0;
}

int CMachineInfo::IsCenteringWithoutMandrel() const {
    const tagROTARYSPEC* rotary = GetCurrentRotary();
    // A mandrel diameter of zero, or within tolerance of it, means no mandrel. Without a rotary
    // the answer is 0.
    return rotary && rotary->workCentering == 1 && !IsGreaterTol(rotary->mandrelDiameter, 0.0) ? 1 : 0;
}

CMaterialLib* CMachineInfo::FindMaterial(const std::string& name) const {
    return m_materials.FindByName(name);
}

CToolLib* CMachineInfo::FindTool(const std::string& name) const {
    return m_tools.FindByName(name);
}

// A record is found by spindle and both names; the spindle is that of the current option, so the
// same names can give another record after a switch.
CCutParamLib* CMachineInfo::FindCutParam(const std::string& materialName, const std::string& toolName) const {
    const CMachineOption* option = GetCurrentOption();
    if (!option || !m_cutParams)
        return nullptr;
    return m_cutParams->Find(option->m_spindleId, materialName, toolName);
}

int CMachineInfo::GetToolsWithCutParam(std::vector<CToolLib*>& out, const char* materialName) const {
    out.clear();
    const CMachineOption* option = GetCurrentOption();
    if (!option || !m_cutParams)
        return 0;
    // The outer loop runs over the tools, so the result follows their order, and the break lists a
    // tool once even if it has records for several materials. A null materialName accepts records
    // of any material.
    for (int t = 0; t < m_tools.GetSize(); ++t) {
        CToolLib* tool = m_tools.GetAt(t);
        if (!tool)
            continue;
        for (int i = 0; i < m_cutParams->GetSize(); ++i) {
            const CCutParamLib* r = m_cutParams->GetAt(i);
            if (r && r->m_spindleId == option->m_spindleId &&
                (!materialName || r->m_materialName == materialName) && r->m_toolName == tool->GetName()) {
                out.push_back(tool);
                break;
            }
        }
    }
    return static_cast<int>(out.size());
}

int CMachineInfo::GetMaterialsWithCutParam(std::vector<CMaterialLib*>& out, const char* toolName) const {
    out.clear();
    const CMachineOption* option = GetCurrentOption();
    if (!option || !m_cutParams)
        return 0;
    // The same search with the roles exchanged: the result follows the order of the materials, one
    // entry each, and a null toolName accepts any tool.
    for (int m = 0; m < m_materials.GetSize(); ++m) {
        CMaterialLib* material = m_materials.GetAt(m);
        if (!material)
            continue;
        for (int i = 0; i < m_cutParams->GetSize(); ++i) {
            const CCutParamLib* r = m_cutParams->GetAt(i);
            if (r && r->m_spindleId == option->m_spindleId && (!toolName || r->m_toolName == toolName) &&
                r->m_materialName == material->GetName()) {
                out.push_back(material);
                break;
            }
        }
    }
    return static_cast<int>(out.size());
}

// Hands the search to the list together with the current machine and both libraries; the result
// goes into target. LoadCutParams uses it to complete the records it adds.
int CMachineInfo::FindCondition(CCutParamLib& target) {
    const CMachineLib* machine = GetCurrentMachine();
    if (!machine || !m_cutParams)
        return 0;
    return m_cutParams->FindCondition(target, *machine, m_materials, m_tools);
}

// Any kind other than kDrillingKind gives the cutting tool. Null when that tool is not loaded, for
// instance because it is too large for the spindle.
CToolLib* CMachineInfo::GetDefaultTool(int kind) const {
    return m_tools.FindById(kind == kDrillingKind ? kDefaultDrillingTool : kDefaultCuttingTool);
}

// An id that is not in the table comes back unchanged, so 203 gives 3503 and 3503 gives 3503.
int CMachineInfo::SuccessorToolId(int oldToolId) {
    for (const OldToolId& entry : kOldToolIds)
        if (entry.oldId == oldToolId)
            return entry.toolId;
    return oldToolId;
}

CToolLib* CMachineInfo::FindToolByOldId(int oldToolId) const {
    return m_tools.FindById(SuccessorToolId(oldToolId));
}

namespace {

// Appends a copy of every option of from to to; throws std::bad_alloc.
void AppendOptionCopies(const CMachineOptArray& from, CMachineOptArray& to) {
    for (int i = 0; i < from.GetSize(); ++i) {
        const CMachineOption* option = from.GetAt(i);
        if (!option)
            continue;
        // The copy refers to the same machine as the original; only the option is doubled. Until
        // it is in the list the unique_ptr frees it if CopyFrom throws.
        auto copy = std::make_unique<CMachineOption>(option->GetMachine());
        copy->CopyFrom(*option);
        to.Add(copy.release());
    }
}

}  // namespace

int CMachineInfo::SelectMachine() {
    const SelectMachineRunner& runner = GetSelectMachineRunner();
    if (!runner || !m_options)
        return 0;
    tagSELECTMACHINE select;
    select.machineId = m_machineId;
    select.driverName = m_driverName;
    select.processesExist = m_processesExist;
    try {
        // The dialog works on copies, so cancelling it leaves the real options as they were.
        AppendOptionCopies(*m_options, select.options);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    if (runner(select) != IDOK)
        return 0;

    // Only a loaded machine may become current: the lookups rely on it.
    if (m_machines.FindById(select.machineId))
        m_machineId = select.machineId;
    m_driverName = select.driverName;
    if (CAppContext* context = GetAppContext()) {
        context->Settings().MachineType = m_machineId;
        context->Settings().Driver = m_driverName;
    }
    // The accepted options replace the old ones, which invalidates pointers to them; the current
    // option is therefore looked up again below.
    DeleteAllLibs(*m_options);
    try {
        AppendOptionCopies(select.options, *m_options);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    const CMachineOption* option = GetCurrentOption();
    // The magazine gets the size of the newly chosen option before SaveAndReload, whose last step
    // fits the tools in it to the new spindle.
    if (option && option->m_hasAtc == 1 && m_magazine) {
        m_magazine->Resize(option->m_stockCount);
        if (const tagATCSPEC* atc = GetCurrentAtc())
            m_magazine->m_lenOffsetCount = atc->lenOffsetCount;
    }
    // The user's cutting parameters still go to the file of the previous machine, as
    // m_userRecordsMachineId has not changed yet. After that tools and parameters are read for the
    // new one.
    return SaveAndReload();
}

namespace {

// Deletes a library file of a record that left its list; a file that is
// already gone or cannot be removed is left as it is.
void RemoveRecordFile(const std::string& path) {
    if (path.empty())
        return;
    std::error_code ec;
    fs::remove(path, ec);
}

// Used before a dialog opens and again when it is cancelled, so that no flag from an earlier or
// abandoned edit is taken for a change.
template <class Array>
void ClearChanged(Array& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i))
            list.GetAt(i)->m_changed = 0;
}

// The records of from move to to (emptied first, its records deleted).
template <class Array>
void TakeRecords(Array& to, Array& from) {
    // Pointers to the old records of the target are dead after this, so comparisons between old
    // and new must be done before the call. The final RemoveAll leaves the moved records with one
    // owner.
    DeleteAllLibs(to);
    for (int i = 0; i < from.GetSize(); ++i)
        to.Add(from.GetAt(i));
    from.RemoveAll();
}

}  // namespace

int CMachineInfo::AddRemoveMaterial() {
    const RegLibraryRunner& runner = GetRegMaterialRunner();
    if (!runner || !m_cutParams)
        return 0;
    // Flags left from an earlier edit would otherwise pass for changes made in this one.
    ClearChanged(m_materials);
    tagREGLIBRARY request;
    FillLibraryLists(request);
    if (runner(request) != IDOK) {
        ClearChanged(m_materials);
        return 0;
    }
    // A material whose name is gone (also one renamed) loses its file;
    // SaveMaterials writes the new names.
    for (int i = 0; i < m_materials.GetSize(); ++i)
        if (const CMaterialLib* old = m_materials.GetAt(i);
            old && !request.resultMaterials.FindByName(old->GetName()))
            RemoveRecordFile(old->GetFilePath());
    // Only after the loop above, which still needs the old names and paths. Materials are taken
    // over and saved before the cutting parameters that refer to them.
    TakeRecords(m_materials, request.resultMaterials);
    SaveMaterials();
    TakeRecords(*m_cutParams, request.resultCutParams);
    SaveCutParams();
    return 1;
}

int CMachineInfo::AddRemoveTool() {
    const RegLibraryRunner& runner = GetRegToolRunner();
    if (!runner || !m_cutParams)
        return 0;
    ClearChanged(m_tools);
    tagREGLIBRARY request;
    FillLibraryLists(request);
    request.option = GetCurrentOption();
    // The offset count is passed on only for a tool changer in NC mode; otherwise the request
    // keeps its initial value.
    if (request.option && request.option->m_hasAtc == 1 && request.option->m_commandMode == CMDMODE_NC)
        if (const tagATCSPEC* atc = GetCurrentAtc())
            request.lenOffsetCount = atc->lenOffsetCount;
    if (runner(request) != IDOK) {
        ClearChanged(m_tools);
        return 0;
    }
    for (int i = 0; i < m_tools.GetSize(); ++i) {
        const CToolLib* old = m_tools.GetAt(i);
        if (!old)
            continue;
        // Old and new are paired by name, so a renamed tool looks like a removed one: its old file
        // goes and SaveTools writes the new one.
        CToolLib* now = request.resultTools.FindByName(old->GetName());
        if (!now) {
            RemoveRecordFile(old->GetFilePath());
            continue;
        }
        // The project looks at these flags to bring its processes up to date.
        now->m_changed = now->m_type != old->m_type || now->m_material != old->m_material ||
                                 now->m_lenOffsetNumber != old->m_lenOffsetNumber ||
                                 !IsEqualTol(now->m_diameter, old->m_diameter) ||
                                 !IsEqualTol(now->m_cornerRadius, old->m_cornerRadius) ||
                                 !IsEqualTol(now->m_bladeWidth, old->m_bladeWidth) ||
                                 !IsEqualTol(now->m_bladeAngle, old->m_bladeAngle)
                             ? 1
                             : 0;
    }
    // Deletes the old tools, so the comparison above has to be finished by now.
    TakeRecords(m_tools, request.resultTools);
    SaveTools();
    TakeRecords(*m_cutParams, request.resultCutParams);
    SaveCutParams();
    return 1;
}

// Lends pointers to the live lists, no copies. Without an option the spindle id falls back to 1.
void CMachineInfo::FillLibraryLists(tagLIBRARYLISTS& lists) {
    lists.machine = GetCurrentMachine();
    const CMachineOption* option = GetCurrentOption();
    lists.spindleId = option ? option->m_spindleId : 1;
    lists.materials = &m_materials;
    lists.tools = &m_tools;
    lists.cutParams = m_cutParams.get();
}

int CMachineInfo::RegisterCutParams() {
    const RegCutParamsRunner& runner = GetRegCutParamsRunner();
    if (!runner || !m_cutParams)
        return 0;
    // There is no result list to take over here, because the request points to m_cutParams itself.
    // SaveCutParams then writes only the user's records of it.
    tagREGCUTPARAMS request;
    FillLibraryLists(request);
    // The dialog edits the list in place: saved whatever it answered.
    runner(request);
    SaveCutParams();
    return 1;
}

int CMachineInfo::SetupMagazine() {
    if (!m_magazine)
        return 0;
    const CMachineOption* option = GetCurrentOption();
    // Set before every setup, since the command mode may have changed with the option since the
    // last one. Without an option it is 0.
    m_magazine->m_ncMode = option && option->m_commandMode == CMDMODE_NC ? 1 : 0;
    return m_magazine->Setup(&m_tools);
}
