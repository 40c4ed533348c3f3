/*
 * Reads, writes and copies material records and finds them in their array. Both readers, the
 * binary one and the CSV one, fill a local copy and assign it to the record only at the end, so a
 * failed read changes nothing. The display name is not stored but looked up in the string table
 * from the name id. Materials with id 9999 share that id and can be found only by name.
 */
#include "libraries/MaterialLib.h"

#include <cstring>
#include <memory>

#include "geometry/Tolerance.h"
#include "libraries/LibraryCsv.h"
#include "libraries/LibraryFile.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

namespace {

// Larger ids count as user-defined: 1000 is still built in, 1001 is not.
constexpr int32_t kLastBuiltInId = 1000;
constexpr double kOldVersion = 0.1;
// The name field of a version 0.1 file is longer than the 32 bytes the record has for it.
constexpr size_t kOldUserNameSize = 256;

}  // namespace

CMaterialLib::CMaterialLib() {
    m_version = kVersion;
    // Both fields are cleared to their full size because IsSameAs compares every byte of
    // m_appearance, including those behind the text.
    std::memset(m_userName, 0, sizeof m_userName);
    std::memset(m_appearance, 0, sizeof m_appearance);
}

// Files of version 0.1 hold no hardness, so it is derived from the id: 71 gives 11, 201 gives 31,
// and an id not listed, such as 50, gives 21.
int32_t CMaterialLib::HardnessOfOldId(int32_t id) {
    switch (id) {
        case 1:
        case 11:
        case 21:
        case 31:
        case 41:
        case 62:
            return 1;
        case 22:
        case 71:
            return 11;
        case 201:
        case 202:
            return 31;
        default:
            return 21;
    }
}

void CMaterialLib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteLibraryFront(ar, m_version);
        ar << m_materialId << m_hardness << m_nameStringId;
        ar << GetTextField(m_userName, kUserNameSize) << GetTextField(m_appearance, kAppearanceSize);
        return;
    }
    CMaterialLib read(*this);  // the record changes only after a complete read
    ReadLibraryHeader(ar, false);
    double version = 0.0;
    ar >> version;
    // 0.1 has no exact binary form, so it is compared with a tolerance; 2.0 is exact and can be
    // compared directly.
    if (IsEqualTol(version, kOldVersion)) {
        ar >> read.m_materialId >> read.m_nameStringId;
        ReadRawTextField(ar, read.m_userName, kUserNameSize, kOldUserNameSize);
        ReadRawTextField(ar, read.m_appearance, kAppearanceSize, kAppearanceSize);
        read.m_hardness = HardnessOfOldId(read.m_materialId);
    } else if (version == kVersion) {
        std::string userName;
        std::string appearance;
        ar >> read.m_materialId >> read.m_hardness >> read.m_nameStringId >> userName >> appearance;
        SetTextField(read.m_userName, kUserNameSize, userName);
        SetTextField(read.m_appearance, kAppearanceSize, appearance);
    } else {
        ar.ThrowBadFormat();
    }
    // The display name has to be rebuilt here, since GetName returns it for built-in materials.
    if (read.m_materialId != kUserDefinedId)
        read.m_displayName = LoadString(static_cast<unsigned>(read.m_nameStringId));
    // An old record counts as current once read, so the next save writes it in the current layout,
    // with its hardness.
    read.m_version = kVersion;
    *this = read;
}

void CMaterialLib::CopyFrom(const CCutLibrary& src) {
    CCutLibrary::CopyFrom(src);
    const auto& other = static_cast<const CMaterialLib&>(src);
    // For a user-defined source this is the user name, so the copy's display name can differ from
    // the source's.
    m_displayName = other.GetName();
    m_materialId = other.m_materialId;
    m_hardness = other.m_hardness;
    m_nameStringId = other.m_nameStringId;
    std::memcpy(m_userName, other.m_userName, sizeof m_userName);
    std::memcpy(m_appearance, other.m_appearance, sizeof m_appearance);
    m_changed = other.m_changed;
}

std::string CMaterialLib::GetName() const {
    return IsUserDefined() ? GetTextField(m_userName, kUserNameSize) : m_displayName;
}

int CMaterialLib::IsUserDefined() const {
    return m_materialId == kUserDefinedId || m_materialId > kLastBuiltInId ? 1 : 0;
}

int CMaterialLib::IsSameAs(const CMaterialLib& other) const {
    return m_hardness == other.m_hardness &&
                   std::memcmp(m_appearance, other.m_appearance, sizeof m_appearance) == 0
               ? 1
               : 0;
}

int CMaterialLib::ImportCSV(const char* path) {
    CLibraryCsv csv;
    if (!csv.Open(path))
        return 0;
    // Starts from the current record, so a field whose key is absent from the file keeps its
    // value.
    CMaterialLib read(*this);
    std::string line;
    while (csv.ReadLine(line)) {
        const std::string key = CLibraryCsv::KeyOf(line);
        const std::string value = CLibraryCsv::ValueOf(line);
        if (csv.HandleFrontKey(key, value, "mtl", kVersion, read.m_version))
            continue;
        if (key == "ID") {
            read.m_materialId = CLibraryCsv::ToInt(value);
        } else if (key == "HARDNESS") {
            read.m_hardness = CLibraryCsv::ToInt(value);
        } else if (key == "RESOURCEID") {
            read.m_nameStringId = CLibraryCsv::ToInt(value);
            // Uses the id read so far, so the ID line has to come before RESOURCEID for the test
            // to see the file's own id.
            if (read.m_materialId != kUserDefinedId)
                read.m_displayName = LoadString(static_cast<unsigned>(read.m_nameStringId));
        } else if (key == "APPEARANCE") {
            // APPEARANCE completes the record: the result is taken over here and later lines are
            // not read.
            SetTextField(read.m_appearance, kAppearanceSize, value);
            *this = read;
            return 1;
        } else {
            csv.ThrowBadFormat();
        }
    }
    // The file ended before an APPEARANCE line, so the values read so far are discarded.
    return 0;
}

CMaterialLib* CMaterialLibArray::FindById(int id) const {
    if (id == CMaterialLib::kUserDefinedId)
        return nullptr;
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->m_materialId == id)
            return GetAt(i);
    return nullptr;
}

CMaterialLib* CMaterialLibArray::FindByName(const std::string& name) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->GetName() == name)
            return GetAt(i);
    return nullptr;
}

void CMaterialLibArray::AddCopy(const CMaterialLib& src) {
    auto copy = std::make_unique<CMaterialLib>();
    copy->CopyFrom(src);
    // The pointer is released only after Add, so the copy is still freed if Add throws.
    Add(copy.get());
    copy.release();  // owned by the array from here on
}

void CMaterialLibArray::Copy(const CMaterialLibArray& src) {
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); ++i) {
        // A null entry is skipped but still takes up an index, so the copies keep the positions
        // they have in src.
        if (!src.GetAt(i))
            continue;
        auto copy = std::make_unique<CMaterialLib>();
        copy->CopyFrom(*src.GetAt(i));
        SetAt(i, copy.release());
    }
}

void CMaterialLibArray::SortById() {
    SortByKey([](const CCutLibrary* r) {
        // As unsigned keys, negative ids sort last: -1 becomes 4294967295.
        return static_cast<unsigned>(static_cast<const CMaterialLib*>(r)->m_materialId);
    });
}
