/*
 * Holds the record of one machine (work area, speeds, command modes, spindles, rotary units and
 * tool changers) and carries it between memory, binary archives and CSV files. Serialize accepts
 * three archive layouts, and ImportCSV reads the text form; both fill a separate copy and hand it
 * over through CopyFrom only after a complete read, so a failed read leaves the machine's data as
 * it was. Each list has a count beside it, and that count, limited to the list's size, decides
 * which entries lookups and saving see. Saving uses the newest layout only. The array methods at
 * the end find and order machines by id.
 */
#include "libraries/MachineLib.h"

#include <cstring>
#include <new>

#include "geometry/Tolerance.h"
#include "libraries/LibraryCsv.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryPath.h"
#include "platform/Archive.h"

namespace {

// Archives below this version, beyond the tolerance, are refused, and an exact match selects the
// fixed-width layout in ReadBody.
constexpr double kOldestVersion = 1.0;
constexpr size_t kUnitNameSize = 32;

// Smallest stored entries of each list, to check a count against the bytes
// left before anything is allocated.
constexpr uint64_t kModeSize = 4;
// Id, the single byte of an empty name, two diameters and two speeds: 29 bytes. A longer name only
// adds to that, so a count of 2 needs at least 58 bytes still to come.
constexpr uint64_t kSpindleSize = 4 + 1 + 2 * 8 + 2 * 4;
// Archives before the current version hold only id, name and axis for a rotary unit, at least 9
// bytes; the two diameters and two flags added later bring that to 33.
constexpr uint64_t kRotarySize2 = 4 + 1 + 4;
constexpr uint64_t kRotarySize3 = kRotarySize2 + 2 * 8 + 2 * 4;
constexpr uint64_t kAtcSize = 4 + 1 + 2 * 4;
// Entries of version 1.0 have one fixed size because names fill 32 bytes: 4 + 32 + 4 padding + 16
// + 8 = 64 for a spindle. These sizes must agree with what the oldest branches of ReadBody
// consume.
constexpr uint64_t kOldSpindleSize = 64;
constexpr uint64_t kOldRotarySize = 72;
constexpr uint64_t kOldAtcSize = 44;

// Turns a failed Add into an exception, so that a list cannot end up shorter than the count stored
// beside it while a read goes on.
template <class T>
void Append(TArray<T, T>& list, const T& value) {
    if (!list.Add(value))
        throw std::bad_alloc();
}

// The entries that a count says are in use, never more than the list holds.
template <class T>
int InUse(int32_t count, const TArray<T, T>& list) {
    // A negative count gives 0 and a count of 5 on a list of 2 gives 2, so callers can index up to
    // the result without a further check. A count of 0 hides entries the list still holds.
    return count < 0 ? 0 : (count > list.GetSize() ? list.GetSize() : count);
}

// Fields that files before the current version do not hold.
void SetOlderRotaryDefaults(tagROTARYSPEC& unit, double workZ) {
    // The work height stands in for the largest work diameter, so the caller must have the
    // machine's own height before calling this.
    unit.mandrelDiameter = 0.0;
    unit.maxWorkDiameter = workZ;
    unit.workCentering = 0;
    unit.autoRotate = 1;
}

// Searches only the entries in use. Id 0 is an ordinary id here, as the default rotary list shows,
// so absence is told by null alone; with duplicate ids the first entry wins.
template <class T>
T* FindUnit(TArray<T, T>& list, int32_t count, int id) {
    const int n = InUse(count, list);
    for (int i = 0; i < n; ++i)
        if (list[i].id == id)
            return &list[i];
    return nullptr;
}

// Cuts the folder at the last slash and the extension at the last dot of what remains:
// "lib/krx.420.csv" gives "krx.420". Removing the folder first keeps a dot in a folder name from
// being taken for the extension.
std::string BaseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// Builds a complete default machine, not an empty one. Serialize and ImportCSV also construct one
// for reading, but CopyFrom replaces these defaults at once with the values of the record being
// loaded.
CMachineLib::CMachineLib() {
    m_version = kVersion;
    SetTextField(m_name, kNameSize, std::string("KRX-420"));
    SetTextField(m_cutParamFile, kCutParamFileSize, std::string("krx420.cpm"));

    m_commandModes.Add(CMDMODE_QPL1);
    m_commandModes.Add(CMDMODE_NC);
    m_commandModeCount = 2;

    tagSPINDLESPEC spindle = {};
    spindle.id = 1;
    SetTextField(spindle.name, kUnitNameSize, std::string("Standard"));
    spindle.minDiameter = 1.0;
    spindle.maxDiameter = 6.0;
    spindle.minRev = 3000;
    spindle.maxRev = 12000;
    m_spindles.Add(spindle);
    // The same working struct is changed and added again, so any field not set anew would carry
    // over from the first spindle.
    spindle.id = 2;
    SetTextField(spindle.name, kUnitNameSize, std::string("TCU-420T"));
    spindle.minDiameter = 3.0;
    spindle.maxDiameter = 10.0;
    spindle.minRev = 3200;
    spindle.maxRev = 12000;
    m_spindles.Add(spindle);
    m_spindleCount = 2;

    tagROTARYSPEC rotary = {};
    // Called once for both entries: the second is made from the same struct and keeps these
    // values. The first entry has id 0 and an empty name.
    SetOlderRotaryDefaults(rotary, m_workZ);
    rotary.id = 0;
    rotary.rotaryAxis = 0;
    m_rotaries.Add(rotary);
    rotary.id = 1;
    SetTextField(rotary.name, kUnitNameSize, std::string("RTU-420"));
    rotary.rotaryAxis = 1;
    m_rotaries.Add(rotary);
    m_rotaryCount = 2;

    // No tool changer; the list keeps one empty entry beyond the count.
    m_atcs.Add(tagATCSPEC{});
    // With the count at 0, FindAtc does not return the empty entry and Store does not write it.
    m_atcCount = 0;
}

std::string CMachineLib::GetName() const {
    return GetTextField(m_name, kNameSize);
}

std::string CMachineLib::GetCutParamFileName() const {
    return GetTextField(m_cutParamFile, kCutParamFileSize);
}

int CMachineLib::GetCutParamFilePath(const std::string& folder, std::string& out) const {
    return MakeLibraryFilePath(folder, GetCutParamFileName(), nullptr, out);
}

// The pointer leads into this record's own list. CopyFrom replaces the list contents, so look the
// unit up again after a load or an import instead of keeping the pointer.
tagSPINDLESPEC* CMachineLib::FindSpindle(int id) {
    return FindUnit(m_spindles, m_spindleCount, id);
}
tagROTARYSPEC* CMachineLib::FindRotary(int id) {
    return FindUnit(m_rotaries, m_rotaryCount, id);
}
tagATCSPEC* CMachineLib::FindAtc(int id) {
    return FindUnit(m_atcs, m_atcCount, id);
}

// Loading and importing both deliver their result through this method, so a new field must be
// added here too; otherwise it would be read from the file and then lost. The source must really
// be a CMachineLib, because the cast does not check it.
void CMachineLib::CopyFrom(const CCutLibrary& src) {
    CCutLibrary::CopyFrom(src);
    const auto& o = static_cast<const CMachineLib&>(src);
    m_machineId = o.m_machineId;
    m_series = o.m_series;
    std::memcpy(m_name, o.m_name, sizeof m_name);
    m_workX = o.m_workX;
    m_workY = o.m_workY;
    m_workZ = o.m_workZ;
    m_resolution = o.m_resolution;
    m_minXYSpeed = o.m_minXYSpeed;
    m_maxXYSpeed = o.m_maxXYSpeed;
    m_minZSpeed = o.m_minZSpeed;
    m_maxZSpeed = o.m_maxZSpeed;
    m_enableRevolution = o.m_enableRevolution;
    m_enableDirectRev = o.m_enableDirectRev;
    m_speedLimit3D = o.m_speedLimit3D;
    m_enableCenterOrigin = o.m_enableCenterOrigin;
    m_commandModeCount = o.m_commandModeCount;
    // Count and list are copied separately and belong together: the list may hold more entries
    // than the count says, as the default tool-changer list does.
    m_commandModes.Copy(o.m_commandModes);
    m_spindleCount = o.m_spindleCount;
    m_spindles.Copy(o.m_spindles);
    m_rotaryCount = o.m_rotaryCount;
    m_rotaries.Copy(o.m_rotaries);
    m_atcCount = o.m_atcCount;
    m_atcs.Copy(o.m_atcs);
    std::memcpy(m_cutParamFile, o.m_cutParamFile, sizeof m_cutParamFile);
}

void CMachineLib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    CMachineLib read;  // the record changes only after a complete read
    // Starts from the present values, so fields that an old archive does not supply keep them. If
    // ReadBody throws, the copy is dropped and this record is untouched.
    read.CopyFrom(*this);
    read.ReadBody(ar);
    CopyFrom(read);
}

// The order and types written here are the format: the newest branches of ReadBody must take the
// same fields in the same order.
void CMachineLib::Store(CArchive& ar) const {
    WriteLibraryFront(ar, m_version);
    ar << m_machineId << m_series << GetName();
    ar << m_workX << m_workY << m_workZ << m_resolution;
    ar << m_minXYSpeed << m_maxXYSpeed << m_minZSpeed << m_maxZSpeed;
    ar << m_enableRevolution << m_enableDirectRev << m_speedLimit3D << m_enableCenterOrigin;
    ar << GetCutParamFileName();

    // The limited count is written, not the member, so the number in the archive matches the
    // entries that follow even when the two disagree in memory.
    int n = InUse(m_commandModeCount, m_commandModes);
    ar << static_cast<int32_t>(n);
    for (int i = 0; i < n; ++i)
        ar << static_cast<int32_t>(m_commandModes[i]);

    n = InUse(m_spindleCount, m_spindles);
    ar << static_cast<int32_t>(n);
    for (int i = 0; i < n; ++i) {
        const tagSPINDLESPEC& s = m_spindles[i];
        ar << s.id << GetTextField(s.name, kUnitNameSize) << s.minDiameter << s.maxDiameter << s.minRev
           << s.maxRev;
    }

    n = InUse(m_rotaryCount, m_rotaries);
    ar << static_cast<int32_t>(n);
    for (int i = 0; i < n; ++i) {
        const tagROTARYSPEC& r = m_rotaries[i];
        ar << r.id << GetTextField(r.name, kUnitNameSize) << r.rotaryAxis << r.mandrelDiameter
           << r.maxWorkDiameter << r.workCentering << r.autoRotate;
    }

    // Entries beyond the count are left out, so a default machine writes 0 here and gets an empty
    // list back when read.
    n = InUse(m_atcCount, m_atcs);
    ar << static_cast<int32_t>(n);
    for (int i = 0; i < n; ++i) {
        const tagATCSPEC& a = m_atcs[i];
        ar << a.id << GetTextField(a.name, kUnitNameSize) << a.stocker << a.lenOffsetCount;
    }
}

void CMachineLib::ReadBody(CArchive& ar) {
    ReadLibraryHeader(ar, true);
    double version = 0.0;
    ar >> version;
    // The comparison of version with itself catches NaN, which would pass the upper limit because
    // every ordered comparison with NaN is false. Newer versions are refused because their layout
    // is unknown here.
    if (version != version || IsGreaterTol(kOldestVersion, version) || version > kVersion)
        ar.ThrowBadFormat();
    // The layouts differ on an exact 1.0; only the series test allows for
    // the tolerance, as files of that time were read.
    const bool oldest = version == kOldestVersion;
    ar >> m_machineId;
    // Version 1.0 archives hold no series, so it follows from the model id: 12 gives series 1, and
    // 121 gives series 11. Later archives store it right after the id.
    if (!IsEqualTol(version, kOldestVersion)) {
        ar >> m_series;
    } else if (m_machineId == 11 || m_machineId == 12) {
        m_series = 1;
    } else if (m_machineId == 101 || m_machineId == 121) {
        m_series = 11;
    } else {
        // Returning here is not a failure: Serialize still copies the result back, so the record
        // takes the new id while its series, name, limits and lists keep their earlier values.
        return;  // a model these files never described: only its id is taken
    }

    // Version 1.0 stores text as fixed-width fields, later versions as archive strings. Taking the
    // wrong branch would shift every value that follows.
    if (oldest) {
        ReadRawTextField(ar, m_name, kNameSize, kNameSize);
    } else {
        std::string name;
        ar >> name;
        SetTextField(m_name, kNameSize, name);
    }
    ar >> m_workX >> m_workY >> m_workZ >> m_resolution;
    ar >> m_minXYSpeed >> m_maxXYSpeed >> m_minZSpeed >> m_maxZSpeed;
    ar >> m_enableRevolution;
    // These two fields lie between the revolution flag and the centre-origin flag, so they must be
    // read at this point or not at all; older archives get fixed values instead.
    if (version >= kVersion) {
        ar >> m_enableDirectRev >> m_speedLimit3D;
    } else {
        m_enableDirectRev = 0;
        m_speedLimit3D = 1;
    }
    ar >> m_enableCenterOrigin;
    if (oldest) {
        ReadRawTextField(ar, m_cutParamFile, kCutParamFileSize, kCutParamFileSize);
    } else {
        std::string file;
        ar >> file;
        SetTextField(m_cutParamFile, kCutParamFileSize, file);
    }

    int32_t count = 0;
    // The copy still holds the machine's earlier modes. Without emptying the list, the new entries
    // would land behind them and the count would cover the old ones. The other three lists are
    // emptied for the same reason.
    m_commandModes.SetSize(0);
    ar >> count;
    // The check has to come before the loop: a damaged count would otherwise drive it to allocate
    // entries the archive cannot contain.
    CheckLibraryCount(ar, count, kModeSize);
    m_commandModeCount = count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t mode = 0;
        ar >> mode;
        Append(m_commandModes, static_cast<COMMAND_MODE>(mode));
    }

    m_spindles.SetSize(0);
    ar >> count;
    CheckLibraryCount(ar, count, oldest ? kOldSpindleSize : kSpindleSize);
    m_spindleCount = count;
    for (int32_t i = 0; i < count; ++i) {
        tagSPINDLESPEC s = {};
        ar >> s.id;
        if (oldest) {
            // Id and name end at byte 36; the four padding bytes bring the first diameter to byte
            // 40. Skipping this read would misplace all the numbers after it.
            int32_t padding = 0;
            ReadRawTextField(ar, s.name, kUnitNameSize, kUnitNameSize);
            ar >> padding;
        } else {
            std::string name;
            ar >> name;
            SetTextField(s.name, kUnitNameSize, name);
        }
        ar >> s.minDiameter >> s.maxDiameter >> s.minRev >> s.maxRev;
        Append(m_spindles, s);
    }

    m_rotaries.SetSize(0);
    ar >> count;
    CheckLibraryCount(ar, count,
                      oldest ? kOldRotarySize : (version >= kVersion ? kRotarySize3 : kRotarySize2));
    m_rotaryCount = count;
    for (int32_t i = 0; i < count; ++i) {
        tagROTARYSPEC r = {};
        ar >> r.id;
        if (oldest) {
            // Only id, name and axis are kept from the 72 bytes of an old entry. The shared
            // throwaway variables still have to be read in this order and with these widths to
            // reach the axis and the next entry.
            int32_t padding = 0;
            double ignored = 0.0;
            int32_t ignoredFlag = 0;
            ReadRawTextField(ar, r.name, kUnitNameSize, kUnitNameSize);
            ar >> padding >> ignored >> ignored >> ignoredFlag >> ignoredFlag >> r.rotaryAxis >> padding;
        } else {
            std::string name;
            ar >> name >> r.rotaryAxis;
            SetTextField(r.name, kUnitNameSize, name);
        }
        // The fallback uses m_workZ, which was read further up from this same archive, so the
        // limit fits the machine being loaded and not the one it replaces.
        if (version >= kVersion)
            ar >> r.mandrelDiameter >> r.maxWorkDiameter >> r.workCentering >> r.autoRotate;
        else
            SetOlderRotaryDefaults(r, m_workZ);
        Append(m_rotaries, r);
    }

    m_atcs.SetSize(0);
    ar >> count;
    CheckLibraryCount(ar, count, oldest ? kOldAtcSize : kAtcSize);
    m_atcCount = count;
    for (int32_t i = 0; i < count; ++i) {
        tagATCSPEC a = {};
        ar >> a.id;
        // No padding is read here: 4 + 32 + 2 * 4 gives exactly the 44 bytes of an old entry.
        if (oldest) {
            ReadRawTextField(ar, a.name, kUnitNameSize, kUnitNameSize);
        } else {
            std::string name;
            ar >> name;
            SetTextField(a.name, kUnitNameSize, name);
        }
        ar >> a.stocker >> a.lenOffsetCount;
        Append(m_atcs, a);
    }
    // Store writes the newest layout under m_version, so a record from an older archive must carry
    // the current number before it is saved again.
    m_version = kVersion;
}

// Gives 1 when the whole file was taken and 0 when it ended early or broke the expected order;
// unknown top-level keys and negative counts throw instead. Apart from the file path, the record
// changes only on 1.
int CMachineLib::ImportCSV(const char* path) {
    // Set before the copy is made, so copying the result back cannot restore an earlier path. It
    // stays set when the import fails.
    m_filePath = path ? path : "";
    CMachineLib read;
    read.CopyFrom(*this);
    if (!read.ReadCsv(path))
        return 0;
    CopyFrom(read);
    return 1;
}

// Works straight on this object's members and may leave them half filled, so it is meant for the
// separate copy that ImportCSV makes. The tool-changer section must come last, since completing it
// is the only way to return 1.
int CMachineLib::ReadCsv(const char* path) {
    CLibraryCsv csv;
    if (!csv.Open(path))
        return 0;
    std::string line;
    // A list of n entries: the lines of each entry set fields of a working
    // entry (not cleared between entries) until the completing key stores it.
    auto readList = [&](auto& list, int32_t n, const char* completingKey, auto&& setField) -> int {
        using Entry = std::remove_reference_t<decltype(list[0])>;
        // An entry that omits a key takes the value of the entry before it, or zero if it is the
        // first. The completing key must therefore be the last line of each entry: a field after
        // it would go into the next one.
        Entry working = {};
        list.SetSize(0);
        for (int32_t stored = 0; stored < n;) {
            if (!csv.ReadLine(line))
                return 0;
            const std::string key = CLibraryCsv::KeyOf(line);
            const std::string value = CLibraryCsv::ValueOf(line);
            // An unknown key inside an entry ends the import with 0, while one between sections is
            // reported as a bad format.
            if (!setField(working, key, value))
                return 0;
            if (key == completingKey) {
                Append(list, working);
                ++stored;
            }
        }
        return 1;
    };
    auto skipLines = [&](int count) -> int {
        for (int i = 0; i < count; ++i)
            if (!csv.ReadLine(line))
                return 0;
        return 1;
    };
    // A list cannot hold more entries than lines are left; a larger count is
    // a file that ends early (and must not reserve memory for it).
    auto countOf = [&](const std::string& value) -> int32_t {
        // Only negative counts are refused here. Each caller compares the result with the lines
        // left before it reserves or reads anything: a count of 5 with 3 lines left gives 0.
        int32_t n = CLibraryCsv::ToInt(value);
        if (n < 0)
            csv.ThrowBadFormat();
        return n;
    };

    while (csv.ReadLine(line)) {
        const std::string key = CLibraryCsv::KeyOf(line);
        const std::string value = CLibraryCsv::ValueOf(line);
        // A line accepted here is finished with; the others go through the machine keys below.
        if (csv.HandleFrontKey(key, value, "mcn", kVersion, m_version))
            continue;
        // The single-value keys may come in any order. A repeated key overwrites the earlier
        // value, and a missing one leaves what was copied from the record.
        if (key == "MACHINEID") {
            m_machineId = CLibraryCsv::ToInt(value);
        } else if (key == "MACHINESERIES") {
            m_series = CLibraryCsv::ToInt(value);
        } else if (key == "ENABLEREVOLUTION") {
            m_enableRevolution = CLibraryCsv::ToInt(value);
        } else if (key == "ENABLEDIRECTREV") {
            m_enableDirectRev = CLibraryCsv::ToInt(value);
        } else if (key == "3DSPEEDLIMIT") {
            m_speedLimit3D = CLibraryCsv::ToInt(value);
        } else if (key == "ENABLECENTERORIGIN") {
            m_enableCenterOrigin = CLibraryCsv::ToInt(value);
        } else if (key == "RESOLUTION") {
            m_resolution = CLibraryCsv::ToDouble(value);
        } else if (key == "MINXYSPEED") {
            m_minXYSpeed = CLibraryCsv::ToDouble(value);
        } else if (key == "MAXXYSPEED") {
            m_maxXYSpeed = CLibraryCsv::ToDouble(value);
        } else if (key == "MINZSPEED") {
            m_minZSpeed = CLibraryCsv::ToDouble(value);
        } else if (key == "MAXZSPEED") {
            m_maxZSpeed = CLibraryCsv::ToDouble(value);
        } else if (key == "MACHINENAME") {
            SetTextField(m_name, kNameSize, value);
        } else if (key == "WORKAREAX") {
            m_workX = CLibraryCsv::ToFloat(value);
        } else if (key == "WORKAREAY") {
            m_workY = CLibraryCsv::ToFloat(value);
        } else if (key == "WORKAREAZ") {
            m_workZ = CLibraryCsv::ToFloat(value);
        } else if (key == "COMMANDMODECOUNT") {
            int32_t n = countOf(value);
            if (static_cast<size_t>(n) > csv.LinesLeft())
                return 0;
            m_commandModes.SetSize(0);
            m_commandModeCount = n;
            for (int32_t i = 0; i < n; ++i) {
                // The modes must follow their count without a gap: any other key among the n lines
                // ends the import.
                if (!csv.ReadLine(line) || CLibraryCsv::KeyOf(line) != "COMMANDMODE")
                    return 0;
                Append(m_commandModes,
                       static_cast<COMMAND_MODE>(CLibraryCsv::ToInt(CLibraryCsv::ValueOf(line))));
            }
        } else if (key == "SPINDLECOUNT") {
            int32_t n = countOf(value);
            if (static_cast<size_t>(n) > csv.LinesLeft())
                return 0;
            // The count is set before the entries are read, which does no harm because a failure
            // discards the whole copy.
            m_spindleCount = n;
            auto set = [](tagSPINDLESPEC& s, const std::string& k, const std::string& v) -> bool {
                if (k == "SPINDLEID")
                    s.id = CLibraryCsv::ToInt(v);
                else if (k == "SPINDLENAME")
                    SetTextField(s.name, kUnitNameSize, v);
                else if (k == "MINDIAMETER")
                    s.minDiameter = CLibraryCsv::ToDouble(v);
                else if (k == "MAXDIAMETER")
                    s.maxDiameter = CLibraryCsv::ToDouble(v);
                else if (k == "MINSPINDLEREV")
                    s.minRev = CLibraryCsv::ToInt(v);
                else if (k == "MAXSPINDLEREV")
                    s.maxRev = CLibraryCsv::ToInt(v);
                else
                    return false;
                return true;
            };
            // A spindle count of 0 empties the list and reads no further lines, as there is no
            // placeholder entry to skip in this section.
            if (!readList(m_spindles, n, "MAXSPINDLEREV", set))
                return 0;
        } else if (key == "ROTARYCOUNT") {
            int32_t n = countOf(value);
            if (static_cast<size_t>(n) > csv.LinesLeft())
                return 0;
            m_rotaryCount = n;
            if (n == 0) {
                m_rotaries.SetSize(0);
                // A count of 0 is still followed by one entry, one line for each of the seven
                // rotary keys. Left unread, those lines would reach the key chain and be refused
                // as unknown.
                if (!skipLines(7))
                    return 0;  // one placeholder entry
                // Goes on to the next section, because the tool changers are still to come.
                continue;
            }
            auto set = [](tagROTARYSPEC& r, const std::string& k, const std::string& v) -> bool {
                if (k == "ROTARYID")
                    r.id = CLibraryCsv::ToInt(v);
                else if (k == "ROTARYNAME")
                    SetTextField(r.name, kUnitNameSize, v);
                else if (k == "MANDRELDIA")
                    r.mandrelDiameter = CLibraryCsv::ToDouble(v);
                else if (k == "MAXWORKDIA")
                    r.maxWorkDiameter = CLibraryCsv::ToDouble(v);
                else if (k == "WORKCENTERING")
                    r.workCentering = CLibraryCsv::ToInt(v);
                else if (k == "AUTOROTATE")
                    r.autoRotate = CLibraryCsv::ToInt(v);
                else if (k == "ROTARYAXIS")
                    r.rotaryAxis = CLibraryCsv::ToInt(v);
                else
                    return false;
                return true;
            };
            if (!readList(m_rotaries, n, "ROTARYAXIS", set))
                return 0;
        } else if (key == "ATCCOUNT") {
            int32_t n = countOf(value);
            if (static_cast<size_t>(n) > csv.LinesLeft())
                return 0;
            m_atcCount = n;
            if (n == 0) {
                m_atcs.SetSize(0);
                // The placeholder has four lines, one for each tool-changer key; a file that ends
                // within them counts as incomplete.
                if (!skipLines(4))
                    return 0;  // one placeholder entry
            } else {
                auto set = [](tagATCSPEC& a, const std::string& k, const std::string& v) -> bool {
                    if (k == "ATCID")
                        a.id = CLibraryCsv::ToInt(v);
                    else if (k == "ATCNAME")
                        SetTextField(a.name, kUnitNameSize, v);
                    else if (k == "STOCKER")
                        a.stocker = CLibraryCsv::ToInt(v);
                    else if (k == "TOOLLENOFFSET")
                        a.lenOffsetCount = CLibraryCsv::ToInt(v);
                    else
                        return false;
                    return true;
                };
                if (!readList(m_atcs, n, "TOOLLENOFFSET", set))
                    return 0;
            }
            // The CSV has no key for the cutting-parameter file, so its name follows from the
            // CSV's own: "lib/krx420.csv" gives "krx420.cpr". This replaces the name copied from
            // the record.
            SetTextField(m_cutParamFile, kCutParamFileSize, BaseNameOf(path) + ".cpr");
            // Lines after the tool changers are not looked at.
            return 1;
        } else {
            csv.ThrowBadFormat();
        }
    }
    // The file ended before a tool-changer section was completed, so the import fails even if
    // every earlier section was read.
    return 0;
}

// Skips null entries and gives the first machine with the id, or null when there is none. The
// pointer is to the array's own entry, not to a copy.
CMachineLib* CMachineLibArray::FindById(int id) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->m_machineId == id)
            return GetAt(i);
    return nullptr;
}

// The key is unsigned, so a negative id counts as larger than any other: with 32-bit integers, -1
// becomes 4294967295. The cast requires every record in the array to be a CMachineLib.
void CMachineLibArray::SortById() {
    SortByKey([](const CCutLibrary* r) {
        return static_cast<unsigned>(static_cast<const CMachineLib*>(r)->m_machineId);
    });
}
