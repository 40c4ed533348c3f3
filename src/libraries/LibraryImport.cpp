// The library CSV import: one machine, material or tool, or a set of cutting
// parameters for the current machine, added to the library folder and to the
// lists in memory. The messages are fixed Japanese texts whatever the
// interface language: the CSV files come from the maker's Japanese service.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/FileUtil.h"
#include "libraries/LibraryCsv.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineInfoIds.h"
#include "platform/Messages.h"

namespace {

const char kCannotOpen[] = "ファイルが開けません。";
const char kAskReplace[] = "%s は登録済みです。置き換えますか？";
const char kAdded[] = "%s が追加されました。";
const char kAddFailed[] = "%s の追加に失敗しました。";
const char kOtherMachine[] = "機種が異なります。\n読み込む機種を設定してください。";
const char kUpdated[] = "切削条件が更新されました。";

std::string WithName(const char* text, const std::string& name) {
    std::string out = text;
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, name);
    return out;
}

int RefuseFormat() {
    ShowMessage(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// The text of a line after its first comma; a line without one is taken
// from its start.
std::string AfterFirstComma(const std::string& line) {
    const size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(comma + 1);
}

// Reads a record of one CSV kind, saves it as target and puts it into list,
// replacing a record with the same id when the user agrees. The new file is
// written before anything is replaced: a failed save leaves list and folder
// as they were, and the replaced record's own file goes, so the next start
// does not find two records with one id. onReplace runs just before the
// replaced record is deleted; onAdded after the new one is in the list.
template <class Record, class Array, class IdOf, class OnReplace, class OnAdded>
int ImportRecord(Array& list, const std::string& csvPath, const std::string& target, IdOf idOf,
                 bool reportSaveFailure, OnReplace onReplace, OnAdded onAdded) {
    std::unique_ptr<Record> record;
    try {
        record = std::make_unique<Record>();
        if (!record->ImportCSV(csvPath.c_str()))
            return 0;
    } catch (const std::exception& e) {
        ReportLibraryException(e);
        return 0;
    }
    Record* existing = list.FindById(idOf(*record));
    if (existing &&
        ShowMessageText(WithName(kAskReplace, record->GetName()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    record->m_filePath = target;
    if (!record->Save()) {
        if (reportSaveFailure)
            ShowMessageText(WithName(kAddFailed, record->GetName()), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (existing) {
        const std::string oldPath = existing->GetFilePath();
        onReplace(*existing);
        for (int i = 0; i < list.GetSize(); ++i)
            if (list.GetAt(i) == existing) {
                list.RemoveAt(i);
                break;
            }
        delete existing;
        std::error_code ec;
        if (!oldPath.empty() && !std::filesystem::equivalent(oldPath, target, ec))
            std::filesystem::remove(oldPath, ec);
    }
    try {
        list.Add(record.get());
    } catch (const std::exception& e) {
        ReportLibraryException(e);
        return 0;
    }
    Record& added = *record.release();
    onAdded(added);
    ShowMessageText(WithName(kAdded, added.GetName()), MB_OK | MB_ICONINFORMATION);
    return 1;
}

}  // namespace

int CMachineInfo::ImportLibraryCsv(const std::string& path) {
    std::string front;
    std::string kind;
    {
        CLibraryCsv csv;
        if (!csv.Open(path.c_str())) {
            ShowMessageText(kCannotOpen, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        std::string line;
        if (csv.ReadLine(line))
            front = AfterFirstComma(line).substr(0, kLibraryHeaderTextLength);
        if (csv.ReadLine(line))
            kind = AfterFirstComma(line).substr(0, 3);
    }
    const std::string name = GetFileNamePart(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return RefuseFormat();
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".csv")
        return RefuseFormat();
    const std::string base = name.substr(0, dot);
    if (front != kLibraryHeaderText)
        return RefuseFormat();

    const std::string folder = LibFolder();
    std::string target;
    auto targetFor = [&](const char* ext) { return MakeLibraryFilePath(folder, base, ext, target) != 0; };
    auto nothing = [](auto&) {};

    if (kind == "mcn") {
        if (!m_options || !targetFor(".mcn"))
            return RefuseFormat();
        return ImportRecord<CMachineLib>(
            m_machines, path, target, [](const CMachineLib& m) { return m.m_machineId; }, true,
            [this](CMachineLib& old) {
                for (int i = 0; i < m_options->GetSize(); ++i)
                    if (CMachineOption* option = m_options->GetAt(i);
                        option && option->GetMachine() == &old) {
                        m_options->RemoveAt(i);
                        delete option;
                        break;
                    }
            },
            [this](CMachineLib& added) { m_options->Add(new CMachineOption(&added)); });
    }
    if (kind == "mtl") {
        if (!targetFor(".mtl"))
            return RefuseFormat();
        return ImportRecord<CMaterialLib>(
            m_materials, path, target, [](const CMaterialLib& m) { return m.m_materialId; }, false, nothing,
            nothing);
    }
    if (kind == "tol") {
        if (!targetFor(".tol"))
            return RefuseFormat();
        return ImportRecord<CToolLib>(
            m_tools, path, target, [](const CToolLib& t) { return t.m_toolId; }, false, nothing, nothing);
    }
    if (kind == "cpr")
        return ImportCutParamsCsv(path);
    return RefuseFormat();
}

int CMachineInfo::ImportCutParamsCsv(const std::string& path) {
    if (!m_cutParams)
        return 0;
    TempCutParams imported;
    try {
        if (!imported.list.ImportCSV(path.c_str()))
            return 0;
    } catch (const std::exception& e) {
        ReportLibraryException(e);
        return 0;
    }
    if (imported.list.m_machineId != m_machineId) {
        ShowMessageText(kOtherMachine, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // User-defined materials and tools carry the id 9999 in memory, which
    // no lookup finds: records for them are dropped.
    for (int i = 0; i < imported.list.GetSize();) {
        CCutParamLib* record = imported.list.GetAt(i);
        const CMaterialLib* material = record ? m_materials.FindById(record->m_materialId) : nullptr;
        const CToolLib* tool = material ? m_tools.FindById(record->m_toolId) : nullptr;
        if (!tool) {
            delete record;
            imported.list.RemoveAt(i);
            continue;
        }
        record->m_materialName = material->GetName();
        record->m_toolName = tool->GetName();
        ++i;
    }
    try {
        for (int i = 0; i < imported.list.GetSize(); ++i) {
            const CCutParamLib* record = imported.list.GetAt(i);
            m_cutParams->Remove(record->m_spindleId, record->m_materialName, record->m_toolName);
        }
        while (!imported.list.IsEmpty()) {
            m_cutParams->Add(imported.list.GetAt(0));
            imported.list.RemoveAt(0);
        }
    } catch (const std::exception& e) {
        ReportLibraryException(e);
        return 0;
    }

    // The standard file holds the built-in records; the user's own stay in
    // the user file, which is written at exit.
    const CMachineLib* machine = GetCurrentMachine();
    std::string standardPath;
    if (!machine || !machine->GetCutParamFilePath(LibFolder(), standardPath))
        return 0;
    CCutParamLibArray standard;  // borrows the records
    standard.m_machineId = m_machineId;
    int saved = 0;
    try {
        for (int i = 0; i < m_cutParams->GetSize(); ++i)
            if (CCutParamLib* record = m_cutParams->GetAt(i); record && !record->IsUserDefined())
                standard.Add(record);
        saved = standard.Save(standardPath.c_str());
    } catch (const std::exception& e) {
        ReportLibraryException(e);
    }
    standard.RemoveAll();
    // A failed save has been reported by the save; the merged records stay
    // in memory, but nothing was updated on disk.
    if (!saved)
        return 0;
    ShowMessageText(kUpdated, MB_OK | MB_ICONINFORMATION);
    return 1;
}
