/*
 * Reads, writes, imports and searches cutting-parameter records, held as raw pointers by an array.
 * The array's Serialize handles the file front, version and count, then gives each record its
 * version and machine id so that the record's own Serialize can pick a layout. Loading and CSV
 * import both gather records under unique_ptr and pass them to the array only when the input is
 * complete, so bad input leaves it unchanged. Two versions can be read, while only the current one
 * is written.
 */
#include "libraries/CutParamLib.h"

#include <memory>
#include <vector>

#include "libraries/LibraryCsv.h"
#include "libraries/LibraryFile.h"
#include "platform/Archive.h"

namespace {

constexpr int32_t kUserMaterialId = 9999;
constexpr int32_t kLastBuiltInMaterialId = 1000;
constexpr int32_t kUserToolId = 9999;
constexpr int32_t kLastBuiltInToolId = 5000;

// Smallest stored records, to check a count against the bytes left: the
// current layout with two empty names, and the fixed oldest layout.
constexpr uint64_t kMinRecordSize = 8 + 4 * 3 + 1 + 4 + 1 + 4 * 52;
// Three ids take 12 bytes, four conditions 4 * 56 with their padding, and the closing block 32,
// which makes 268.
constexpr uint64_t kOldRecordSize = 268;

// Rows follow the index constants kSurface to kDrill and columns the field order of tagCUTPARAM;
// only the rough row leaves a margin, 0.2.
const tagCUTPARAM kDefaultParams[CCutParamLib::kConditionCount] = {
    {15.0, 5.0, 3.0, 3.0, 6500, 0.0, 0.0},
    {15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.0},
    {15.0, 5.0, 1.5, 1.5, 6500, 0.0, 0.0},
    {0.0, 5.0, 2.0, 0.0, 6500, 0.0, 0.0},
};

// Writing field by field leaves out struct padding, so a condition takes 52 bytes: six doubles and
// one int32_t. ReadParam must keep the same order.
void WriteParam(CArchive& ar, const tagCUTPARAM& p) {
    ar << p.xySpeed << p.zSpeed << p.cutIn << p.interval << p.spindle << p.margin << p.stay;
}

void ReadParam(CArchive& ar, tagCUTPARAM& p) {
    ar >> p.xySpeed >> p.zSpeed >> p.cutIn >> p.interval >> p.spindle >> p.margin >> p.stay;
}

// The oldest layout keeps the in-memory padding after the spindle speed.
void ReadOldParam(CArchive& ar, tagCUTPARAM& p) {
    int32_t padding = 0;
    ar >> p.xySpeed >> p.zSpeed >> p.cutIn >> p.interval >> p.spindle >> padding >> p.margin >> p.stay;
}

}  // namespace

CCutParamLib::CCutParamLib() : m_common{0, 0.0, 0.0, 0.0} {
    // The base class starts at 1.0, which equals kOldVersion; without this line a new record would
    // be read in the oldest layout.
    m_version = kVersion;
    for (int i = 0; i < kConditionCount; ++i)
        m_params[i] = kDefaultParams[i];
}

void CCutParamLib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_machineId << m_spindleId << m_materialId << m_materialName << m_toolId
           << m_toolName;
        for (const tagCUTPARAM& p : m_params)
            WriteParam(ar, p);
        return;
    }
    CCutParamLib read(*this);  // the record changes only after a complete read
    if (m_version != kOldVersion) {
        double recordVersion = 0.0;  // each record repeats the version; the file's counts
        ar >> recordVersion >> read.m_machineId >> read.m_spindleId >> read.m_materialId >>
            read.m_materialName;
        ar >> read.m_toolId >> read.m_toolName;
        for (tagCUTPARAM& p : read.m_params)
            ReadParam(ar, p);
    } else {
        int32_t padding = 0;
        // This layout holds neither names nor a machine id, so the copy keeps those the record
        // already had.
        ar >> read.m_spindleId >> read.m_materialId >> read.m_toolId;
        for (tagCUTPARAM& p : read.m_params)
            ReadOldParam(ar, p);
        ar >> read.m_common.number >> padding >> read.m_common.value1 >> read.m_common.value2 >>
            read.m_common.value3;
    }
    read.m_version = kVersion;
    *this = read;
}

void CCutParamLib::CopyFrom(const CCutLibrary& src) {
    CCutLibrary::CopyFrom(src);
    const auto& other = static_cast<const CCutParamLib&>(src);
    m_machineId = other.m_machineId;
    m_spindleId = other.m_spindleId;
    m_materialId = other.m_materialId;
    m_toolId = other.m_toolId;
    m_materialName = other.m_materialName;
    m_toolName = other.m_toolName;
    for (int i = 0; i < kConditionCount; ++i)
        m_params[i] = other.m_params[i];
    m_common = other.m_common;
}

// Either id above its limit is enough: material 1 with tool 3503 is built-in, material 1 with tool
// 5001 is user-defined.
int CCutParamLib::IsUserDefined() const {
    bool material = m_materialId == kUserMaterialId || m_materialId > kLastBuiltInMaterialId;
    bool tool = m_toolId == kUserToolId || m_toolId > kLastBuiltInToolId;
    return material || tool ? 1 : 0;
}

int CCutParamLibArray::Load(const char* path) {
    if (!path)
        return 0;
    if (!LoadLibraryFile(path, [this](CArchive& ar) { Serialize(ar); }))
        return 0;
    m_filePath = path;
    return 1;
}

int CCutParamLibArray::Save(const char* path) {
    if (path)
        m_filePath = path;
    return SaveLibraryFile(m_filePath, [this](CArchive& ar) { Serialize(ar); });
}

void CCutParamLibArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Empty slots are not written, so they are left out of the count too; a count taken from
        // GetSize could promise more records than follow.
        int32_t count = 0;
        for (int i = 0; i < GetSize(); ++i)
            if (GetAt(i))
                ++count;
        WriteLibraryFront(ar, m_version);
        ar << m_machineId << count;
        for (int i = 0; i < GetSize(); ++i)
            if (GetAt(i))
                GetAt(i)->Serialize(ar);
        return;
    }
    ReadLibraryHeader(ar, true);
    double version = 0.0;
    ar >> version;
    if (version != CCutParamLib::kOldVersion && version != CCutParamLib::kVersion)
        ar.ThrowBadFormat();
    int32_t machineId = m_machineId;  // the oldest files do not name the machine
    if (version == CCutParamLib::kVersion)
        ar >> machineId;
    int32_t count = 0;
    ar >> count;
    // Checked before reserve, so a damaged count cannot size the vector: 10 current records need
    // at least 2340 bytes, 10 old ones 2680.
    CheckLibraryCount(ar, count, version == CCutParamLib::kVersion ? kMinRecordSize : kOldRecordSize);
    std::vector<std::unique_ptr<CCutParamLib>> records;
    records.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CCutParamLib>();
        // Both must be set before Serialize: the version selects the layout, and the oldest
        // records take their machine id from here.
        record->m_version = version;
        record->m_machineId = machineId;
        record->Serialize(ar);
        records.push_back(std::move(record));
    }
    // Complete: hand the records over (the array is expected to be empty).
    RemoveAll();
    // Sizing comes before the first release, so if it throws, the vector still owns the records.
    SetSize(count);
    for (int32_t i = 0; i < count; ++i)
        SetAt(i, records[static_cast<size_t>(i)].release());
    m_machineId = machineId;
    m_version = kVersion;
}

// Machine, spindle and material ids are running values that hold for the TOOLID lines that follow
// until changed, so two TOOLID blocks after one SPINDLEID of 2 both get spindle 2. A TOOLID line
// opens a record, and the inner loop reads its conditions.
int CCutParamLibArray::ImportCSV(const char* path) {
    CLibraryCsv csv;
    if (!csv.Open(path))
        return 0;
    std::vector<std::unique_ptr<CCutParamLib>> records;
    double version = m_version;
    int32_t arrayMachineId = m_machineId;
    int32_t machineId = m_machineId;
    CCutParamLib defaults;
    int32_t spindleId = defaults.m_spindleId;
    int32_t materialId = defaults.m_materialId;
    std::string line;
    while (csv.ReadLine(line)) {
        const std::string key = CLibraryCsv::KeyOf(line);
        const std::string value = CLibraryCsv::ValueOf(line);
        if (csv.HandleFrontKey(key, value, "cpr", kVersion, version))
            continue;
        if (key == "MACHINEID") {
            arrayMachineId = machineId = CLibraryCsv::ToInt(value);
        } else if (key == "SPINDLEID") {
            spindleId = CLibraryCsv::ToInt(value);
        } else if (key == "MATERIALID") {
            materialId = CLibraryCsv::ToInt(value);
        } else if (key == "TOOLID") {
            auto record = std::make_unique<CCutParamLib>();
            record->m_machineId = machineId;
            record->m_spindleId = spindleId;
            record->m_materialId = materialId;
            record->m_toolId = CLibraryCsv::ToInt(value);
            // SURFACE, ROUGH and FINISH may come in any order or be missing, in which case the
            // constructor's defaults stay; DRILL ends the record and so must be last. End of file
            // or a line without a comma inside a record is a format error.
            for (;;) {
                if (!csv.ReadLine(line) || line.find(',') == std::string::npos)
                    csv.ThrowBadFormat();
                std::vector<std::string> fields = CLibraryCsv::Fields(line);
                if (fields[0].empty())
                    continue;
                // Key and seven values, each value ended by a comma.
                if (fields.size() < 9)
                    csv.ThrowBadFormat();
                int index;
                if (fields[0] == "SURFACE")
                    index = CCutParamLib::kSurface;
                else if (fields[0] == "ROUGH")
                    index = CCutParamLib::kRough;
                else if (fields[0] == "FINISH")
                    index = CCutParamLib::kFinish;
                else if (fields[0] == "DRILL")
                    index = CCutParamLib::kDrill;
                else
                    csv.ThrowBadFormat();
                tagCUTPARAM& p = record->m_params[index];
                p.xySpeed = CLibraryCsv::ToDouble(fields[1]);
                p.zSpeed = CLibraryCsv::ToDouble(fields[2]);
                // The CSV puts the spindle speed third, ahead of the cutting-in amount, unlike
                // tagCUTPARAM.
                p.spindle = CLibraryCsv::ToInt(fields[3]);
                p.cutIn = CLibraryCsv::ToDouble(fields[4]);
                p.interval = CLibraryCsv::ToDouble(fields[5]);
                p.margin = CLibraryCsv::ToDouble(fields[6]);
                p.stay = CLibraryCsv::ToDouble(fields[7]);
                if (index == CCutParamLib::kDrill)
                    break;
            }
            records.push_back(std::move(record));
        } else if (key == "END") {
            for (auto& record : records) {
                Add(record.get());
                record.release();  // owned by the array from here on
            }
            m_version = version;
            m_machineId = arrayMachineId;
            return 1;
        }
        // Any other line outside a record is ignored.
    }
    // The lines ran out before END, so the gathered records are dropped and the version and
    // machine id stay as they were.
    return 0;
}

CCutParamLib* CCutParamLibArray::Find(int spindleId, const std::string& materialName,
                                      const std::string& toolName) const {
    for (int i = 0; i < GetSize(); ++i) {
        CCutParamLib* r = GetAt(i);
        if (r && r->m_spindleId == spindleId && r->m_materialName == materialName &&
            r->m_toolName == toolName)
            return r;
    }
    return nullptr;
}

void CCutParamLibArray::Remove(int spindleId, const std::string& materialName, const std::string& toolName) {
    // Going from the end down, a removal shifts only slots already visited; with matches at 2 and
    // 3, going up would skip the second.
    for (int i = GetSize() - 1; i >= 0; --i) {
        CCutParamLib* r = GetAt(i);
        if (r && r->m_spindleId == spindleId && r->m_materialName == materialName &&
            r->m_toolName == toolName) {
            RemoveAt(i);
            delete r;
        }
    }
    FreeExtra();
}

void CCutParamLibArray::AddCopy(const CCutParamLib& src) {
    auto copy = std::make_unique<CCutParamLib>();
    copy->CopyFrom(src);
    Add(copy.get());
    copy.release();  // owned by the array from here on
}

void CCutParamLibArray::Copy(const CCutParamLibArray& src) {
    m_machineId = src.m_machineId;
    // Same size and positions as src: its empty slots are skipped rather than closed up, so
    // indexes agree in both arrays.
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); ++i) {
        if (!src.GetAt(i))
            continue;
        auto copy = std::make_unique<CCutParamLib>();
        copy->CopyFrom(*src.GetAt(i));
        SetAt(i, copy.release());
    }
}
