#pragma once
// One cutter: type, tool material, dimensions and tool-length offset number.
// The same block is the tool record inside project files.

#include <cstdint>
#include <string>

#include "libraries/LibArray.h"

// Tool type codes.
enum : int32_t {
    TOOL_SQUARE = 1,
    TOOL_BALL = 2,
    TOOL_RADIUS = 3,
    TOOL_OVAL = 4,
    TOOL_CONICAL = 21,
    TOOL_DRILL = 31,
};

// Tool material codes.
enum : int32_t {
    TOOLMAT_HSS = 1,
    TOOLMAT_CARBIDE = 2,
};

class CToolLib : public CCutLibrary {
public:
    static constexpr double kVersion = 2.0;
    static constexpr size_t kNameSize = 32;

    CToolLib();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCutLibrary& src) override;

    std::string GetName() const;
    // 1 when the id is 9999 or greater than 5000.
    int IsUserDefined() const;
    // 1 when type and tool material are equal and the four dimensions agree
    // within the tolerance.
    int IsSameSpec(const CToolLib& other) const;
    // Reads the "tol" CSV form (see CMaterialLib::ImportCSV).
    int ImportCSV(const char* path);

    // String-table ids of a type or tool-material code; 0 for an unknown code.
    static unsigned TypeTextId(int32_t type);
    static unsigned MaterialTextId(int32_t material);

    int32_t m_toolId = 0;
    char m_name[kNameSize];
    int32_t m_type = 0;
    int32_t m_material = TOOLMAT_CARBIDE;
    double m_diameter = 0.0;      // flute diameter d, mm
    double m_cornerRadius = 0.0;  // r, mm
    double m_bladeWidth = 0.0;    // w, mm (the CSV's tip diameter)
    double m_bladeAngle = 0.0;    // a, degrees
    int32_t m_lenOffsetNumber = 0;
    int m_changed = 0;  // not stored; set by the library manager
};

class CToolLibArray : public TLibArray<CToolLib> {
public:
    // The first record with id; null at once for 9999.
    CToolLib* FindById(int id) const;
    CToolLib* FindByName(const std::string& name) const;
    void AddCopy(const CToolLib& src);
    void Copy(const CToolLibArray& src);
    void SortById();
    // Sorted by the diameter in thousandths of a millimetre (truncated).
    void SortByDiameter();
};
