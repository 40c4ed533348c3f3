#pragma once
// A workpiece material: id, hardness class (groups materials for the
// cutting-condition fallback), the string id of its built-in name, the name
// of a user-defined material and an appearance text.

#include <cstdint>
#include <string>

#include "libraries/LibArray.h"

class CMaterialLib : public CCutLibrary {
public:
    static constexpr double kVersion = 2.0;
    static constexpr size_t kUserNameSize = 32;
    static constexpr size_t kAppearanceSize = 260;
    // The id every user-defined material has in memory: such materials are
    // told apart by name only.
    static constexpr int32_t kUserDefinedId = 9999;

    CMaterialLib();

    void Serialize(CArchive& ar) override;
    // Also takes src's name as GetName gives it as the display name.
    void CopyFrom(const CCutLibrary& src) override;

    // The user name for a user-defined material, else the display name.
    std::string GetName() const;
    // 1 when the id is 9999 or greater than 1000.
    int IsUserDefined() const;
    // 1 when hardness classes and appearance texts are equal (names and ids
    // are not compared).
    int IsSameAs(const CMaterialLib& other) const;
    // Reads the "mtl" CSV form: 1 when complete, 0 when the file cannot be
    // opened or ends first; a format error throws CArchiveException (bad
    // format) naming the file. The record changes only when 1 is returned.
    int ImportCSV(const char* path);

    // The hardness class that a version-0.1 file's material id implies.
    static int32_t HardnessOfOldId(int32_t materialId);

    std::string m_displayName;  // string-table text of m_nameStringId; not stored
    int32_t m_materialId = 0;
    int32_t m_hardness = 11;
    int32_t m_nameStringId = 0;
    char m_userName[kUserNameSize];
    char m_appearance[kAppearanceSize];
    int m_changed = 0;  // not stored; kept by the library manager
};

class CMaterialLibArray : public TLibArray<CMaterialLib> {
public:
    // The first record with id; null at once for 9999 (the id of every
    // user-defined material in memory, which is found by name only).
    CMaterialLib* FindById(int id) const;
    // The first record whose GetName equals name exactly.
    CMaterialLib* FindByName(const std::string& name) const;
    void AddCopy(const CMaterialLib& src);
    // Fills the (empty) array with copies of src's records.
    void Copy(const CMaterialLibArray& src);
    void SortById();
};
