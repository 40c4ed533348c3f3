/*
 * Loads, stores, imports, copies and sorts cutter records. A record comes in from an archive
 * through Serialize or from a CSV text through ImportCSV; both fill a copy and assign it to the
 * record only after the last field, so a failed read leaves the old values standing. CopyFrom
 * carries the fields between records, and the array's AddCopy and Copy use it to make records of
 * their own. The array can hold null entries, which both searches step over.
 */
#include "libraries/ToolLib.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "geometry/Tolerance.h"
#include "libraries/LibraryCsv.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryIds.h"
#include "platform/Archive.h"

namespace {

constexpr int32_t kUserDefinedId = 9999;
constexpr int32_t kLastBuiltInId = 5000;
constexpr double kOldVersion = 1.0;

// diameter x 1000 truncated toward zero, saturated to the int range.
int32_t DiameterKey(double diameter) {
    // Truncation drops anything below a thousandth: 3.1759 gives 3175. The range tests come before
    // the cast because converting a double outside the int range is undefined in C++.
    double key = std::trunc(diameter * 1000.0);
    // NaN is the one value that differs from itself. It must be caught here, since both range
    // tests below are false for it.
    if (!(key == key))
        return 0;
    if (key >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (key <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(key);
}

}  // namespace

CToolLib::CToolLib() {
    m_version = kVersion;
    std::memset(m_name, 0, sizeof m_name);
}

void CToolLib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteLibraryFront(ar, m_version);
        ar << m_toolId << GetTextField(m_name, kNameSize) << m_type << m_material;
        ar << m_diameter << m_cornerRadius << m_bladeWidth << m_bladeAngle << m_lenOffsetNumber;
        return;
    }
    CToolLib read(*this);  // the record changes only after a complete read
    ReadLibraryHeader(ar, false);
    double version = 0.0;
    ar >> version;
    // The version read from the archive picks the field layout. The old layout holds the name as a
    // raw block of 32 bytes and has one more integer after the tool material, which must be read
    // to keep the following fields aligned and is then dropped.
    if (IsEqualTol(version, kOldVersion)) {
        int32_t ignored = 0;
        ar >> read.m_toolId;
        ReadRawTextField(ar, read.m_name, kNameSize, kNameSize);
        ar >> read.m_type >> read.m_material >> ignored;
        ar >> read.m_diameter >> read.m_cornerRadius >> read.m_bladeWidth >> read.m_bladeAngle;
        ar >> read.m_lenOffsetNumber;
    } else if (version == kVersion) {
        std::string name;
        ar >> read.m_toolId >> name >> read.m_type >> read.m_material;
        ar >> read.m_diameter >> read.m_cornerRadius >> read.m_bladeWidth >> read.m_bladeAngle;
        ar >> read.m_lenOffsetNumber;
        SetTextField(read.m_name, kNameSize, name);
    } else {
        ar.ThrowBadFormat();
    }
    read.m_version = kVersion;
    *this = read;
}

// src must really be a CToolLib, as the cast does not check it. The fields are listed one by one,
// so a field added to the class has to be added here too, or AddCopy and Copy lose it.
void CToolLib::CopyFrom(const CCutLibrary& src) {
    CCutLibrary::CopyFrom(src);
    const auto& other = static_cast<const CToolLib&>(src);
    m_toolId = other.m_toolId;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_type = other.m_type;
    m_material = other.m_material;
    m_diameter = other.m_diameter;
    m_cornerRadius = other.m_cornerRadius;
    m_bladeWidth = other.m_bladeWidth;
    m_bladeAngle = other.m_bladeAngle;
    m_lenOffsetNumber = other.m_lenOffsetNumber;
    m_changed = other.m_changed;
}

std::string CToolLib::GetName() const {
    return GetTextField(m_name, kNameSize);
}

int CToolLib::IsUserDefined() const {
    return m_toolId == kUserDefinedId || m_toolId > kLastBuiltInId ? 1 : 0;
}

// Id, name and length offset number are left out, so two tools entered under different names can
// still match.
int CToolLib::IsSameSpec(const CToolLib& other) const {
    return m_type == other.m_type && m_material == other.m_material &&
                   IsEqualTol(m_diameter, other.m_diameter) &&
                   IsEqualTol(m_cornerRadius, other.m_cornerRadius) &&
                   IsEqualTol(m_bladeWidth, other.m_bladeWidth) &&
                   IsEqualTol(m_bladeAngle, other.m_bladeAngle)
               ? 1
               : 0;
}

unsigned CToolLib::TypeTextId(int32_t type) {
    switch (type) {
        case TOOL_SQUARE:
            return IDS_TOOLTYPE_SQUARE;
        case TOOL_BALL:
            return IDS_TOOLTYPE_BALL;
        case TOOL_RADIUS:
            return IDS_TOOLTYPE_RADIUS;
        case TOOL_OVAL:
            return IDS_TOOLTYPE_OVAL;
        case TOOL_CONICAL:
            return IDS_TOOLTYPE_CONICAL;
        case TOOL_DRILL:
            return IDS_TOOLTYPE_DRILL;
        default:
            return 0;
    }
}

unsigned CToolLib::MaterialTextId(int32_t material) {
    switch (material) {
        case TOOLMAT_HSS:
            return IDS_TOOLMATERIAL_HSS;
        case TOOLMAT_CARBIDE:
            return IDS_TOOLMATERIAL_CARBIDE;
        default:
            return 0;
    }
}

int CToolLib::ImportCSV(const char* path) {
    CLibraryCsv csv;
    if (!csv.Open(path))
        return 0;
    // Starting from a copy means that a key absent from the text keeps the record's present value.
    CToolLib read(*this);
    std::string line;
    while (csv.ReadLine(line)) {
        const std::string key = CLibraryCsv::KeyOf(line);
        const std::string value = CLibraryCsv::ValueOf(line);
        if (csv.HandleFrontKey(key, value, "tol", kVersion, read.m_version))
            continue;
        if (key == "ID") {
            read.m_toolId = CLibraryCsv::ToInt(value);
        } else if (key == "NAME") {
            SetTextField(read.m_name, kNameSize, value);
        } else if (key == "TYPE") {
            read.m_type = CLibraryCsv::ToInt(value);
        } else if (key == "MATERIAL") {
            read.m_material = CLibraryCsv::ToInt(value);
        } else if (key == "DIAMETER") {
            read.m_diameter = CLibraryCsv::ToDouble(value);
        } else if (key == "TIPRADIUS") {
            read.m_cornerRadius = CLibraryCsv::ToDouble(value);
        } else if (key == "TIPDIAMETER") {
            read.m_bladeWidth = CLibraryCsv::ToDouble(value);
        } else if (key == "TIPANGLE") {
            read.m_bladeAngle = CLibraryCsv::ToDouble(value);
        } else if (key == "LENOFFSETNUMBER") {
            // This key ends the record: only here is the result taken over, and lines after it are
            // not read.
            read.m_lenOffsetNumber = CLibraryCsv::ToInt(value);
            *this = read;
            return 1;
        } else {
            csv.ThrowBadFormat();
        }
    }
    // The text ended before LENOFFSETNUMBER, so whatever was read is discarded.
    return 0;
}

CToolLib* CToolLibArray::FindById(int id) const {
    if (id == kUserDefinedId)
        return nullptr;
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->m_toolId == id)
            return GetAt(i);
    return nullptr;
}

CToolLib* CToolLibArray::FindByName(const std::string& name) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->GetName() == name)
            return GetAt(i);
    return nullptr;
}

void CToolLibArray::AddCopy(const CToolLib& src) {
    auto copy = std::make_unique<CToolLib>();
    copy->CopyFrom(src);
    // The smart pointer keeps the copy until Add has returned, so an exception thrown by Add does
    // not leak it.
    Add(copy.get());
    copy.release();  // owned by the array from here on
}

void CToolLibArray::Copy(const CToolLibArray& src) {
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); ++i) {
        // Null entries are passed over without moving the later ones up, so each copy lands at its
        // source's index.
        if (!src.GetAt(i))
            continue;
        auto copy = std::make_unique<CToolLib>();
        copy->CopyFrom(*src.GetAt(i));
        SetAt(i, copy.release());
    }
}

void CToolLibArray::SortById() {
    SortByKey([](const CCutLibrary* r) {
        return static_cast<unsigned>(static_cast<const CToolLib*>(r)->m_toolId);
    });
}

void CToolLibArray::SortByDiameter() {
    // Diameters that differ only below a thousandth share a key, such as 3.0001 and 3.0004 with
    // 3000. The cast to unsigned makes a negative key larger than every non-negative one.
    SortByKey([](const CCutLibrary* r) {
        return static_cast<unsigned>(DiameterKey(static_cast<const CToolLib*>(r)->m_diameter));
    });
}
