#pragma once
// Cutting-parameter records: how fast and how deep a tool cuts a material on
// a spindle of a machine, one cutting condition per process kind. The
// records of one machine form one library file (CCutParamLibArray).

#include <cstdint>
#include <string>

#include "libraries/LibArray.h"

class CMachineLib;
class CMaterialLibArray;
class CToolLibArray;

// One cutting condition; also the parameter block of every process.
struct tagCUTPARAM {
    double xySpeed;   // mm/s
    double zSpeed;    // mm/s
    double cutIn;     // cutting-in amount, mm
    double interval;  // path interval, mm
    int32_t spindle;  // spindle speed, rpm
    double margin;    // finish margin, mm
    double stay;      // stay at hole bottom, s
};

// Extra values of the oldest file version; never written to a library file,
// but copied with the record into processes.
struct tagCUTPARAMCOMMON {
    int32_t number;
    double value1;
    double value2;
    double value3;
};

class CCutParamLib : public CCutLibrary {
public:
    static constexpr double kVersion = 2.0;
    static constexpr double kOldVersion = 1.0;
    // The four conditions by process kind (1 surfacing ... 4 drilling).
    static constexpr int kSurface = 0;
    static constexpr int kRough = 1;
    static constexpr int kFinish = 2;
    static constexpr int kDrill = 3;
    static constexpr int kConditionCount = 4;

    CCutParamLib();

    // One record in the layout of the record's version (the array sets it
    // before loading); always written in the current layout.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCutLibrary& src) override;

    // 1 when the material or the tool is user-defined (by id).
    int IsUserDefined() const;
    std::string GetMaterialName() const { return m_materialName; }
    std::string GetToolName() const { return m_toolName; }

    int32_t m_machineId = 101;
    int32_t m_spindleId = 1;
    int32_t m_materialId = 1;
    std::string m_materialName = "Stylenform";
    int32_t m_toolId = 3503;
    std::string m_toolName = "3mm Square";
    tagCUTPARAM m_params[kConditionCount];  // surface, rough, finish, drill
    tagCUTPARAMCOMMON m_common;
};

class CCutParamLibArray : public TLibArray<CCutParamLib> {
public:
    static constexpr double kVersion = 2.0;

    CCutParamLibArray() = default;

    // Loads the file into the (empty) array; the path is stored only on
    // success. 1, or 0 with the array unchanged (errors other than a
    // missing file are reported).
    int Load(const char* path);
    // Stores a given path first, then writes the stored path. 1 or 0.
    int Save(const char* path = nullptr);
    void Serialize(CArchive& ar);
    // Appends the records of a "cpr" CSV file: 1 when "END" is read, 0 when
    // the file cannot be opened or ends first; a format error throws
    // CArchiveException (bad format) naming the file. Only a complete import
    // changes the array.
    int ImportCSV(const char* path);

    // The first record with the spindle id and exactly these names.
    CCutParamLib* Find(int spindleId, const std::string& materialName, const std::string& toolName) const;
    // Deletes every record matching all three.
    void Remove(int spindleId, const std::string& materialName, const std::string& toolName);
    void AddCopy(const CCutParamLib& src);
    // Takes src's machine id and deep copies of its records (the array is
    // expected to be empty; version and path are not copied).
    void Copy(const CCutParamLibArray& src);
    // Derives target's four conditions from the built-in records of target's
    // spindle, material (or the first built-in material of its hardness
    // class) and tool type, bounded by machine where they are interpolated.
    // 1, or 0 with target unchanged. Reports nothing.
    int FindCondition(CCutParamLib& target, const CMachineLib& machine, CMaterialLibArray& materials,
                      CToolLibArray& tools);

    std::string GetFilePath() const { return m_filePath; }

    double m_version = kVersion;
    int32_t m_machineId = 101;
    std::string m_filePath;
};

// A temporary cutting-parameter list that owns what it still holds when it
// goes out of scope; records moved on to another list are removed from it
// first.
struct TempCutParams {
    CCutParamLibArray list;
    TempCutParams() = default;
    TempCutParams(const TempCutParams&) = delete;
    TempCutParams& operator=(const TempCutParams&) = delete;
    ~TempCutParams() { DeleteAllLibs(list); }
};
