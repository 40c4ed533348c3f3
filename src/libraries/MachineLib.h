#pragma once
// One milling machine model: identity, work area, step resolution, speed
// ranges, capability flags, the command modes it accepts, its spindle,
// rotary-axis and tool-changer units, and the name of its cutting-parameter
// file. A new record is the built-in default machine.

#include <cstdint>
#include <string>

#include "geometry/TArray.h"
#include "libraries/LibArray.h"

// Output command modes: 1 and 2 select QPL-1, 11 NC code.
enum COMMAND_MODE : int32_t {
    CMDMODE_QPL1 = 1,
    CMDMODE_QPL1_2 = 2,
    CMDMODE_NC = 11,
};

struct tagSPINDLESPEC {
    int32_t id;
    char name[32];
    double minDiameter;  // tool diameter, mm
    double maxDiameter;  // larger tools are left out while this spindle is current
    int32_t minRev;      // rpm
    int32_t maxRev;
};

// Id 0 stands for "no rotary unit".
struct tagROTARYSPEC {
    int32_t id;
    char name[32];
    double mandrelDiameter;  // mm
    double maxWorkDiameter;  // mm
    int32_t workCentering;
    int32_t autoRotate;
    int32_t rotaryAxis;  // axis code handed to the output
};

struct tagATCSPEC {
    int32_t id;
    char name[32];
    int32_t stocker;         // number of tool pots
    int32_t lenOffsetCount;  // number of tool-length offset numbers
};

class CMachineLib : public CCutLibrary {
public:
    static constexpr double kVersion = 3.0;
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kCutParamFileSize = 256;

    CMachineLib();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CCutLibrary& src) override;

    std::string GetName() const;
    std::string GetCutParamFileName() const;
    // The first of the first count entries with id, or null.
    tagSPINDLESPEC* FindSpindle(int id);
    tagROTARYSPEC* FindRotary(int id);
    tagATCSPEC* FindAtc(int id);
    const tagSPINDLESPEC* FindSpindle(int id) const {
        return const_cast<CMachineLib*>(this)->FindSpindle(id);
    }
    const tagROTARYSPEC* FindRotary(int id) const { return const_cast<CMachineLib*>(this)->FindRotary(id); }
    const tagATCSPEC* FindAtc(int id) const { return const_cast<CMachineLib*>(this)->FindAtc(id); }
    // Reads the "mcn" CSV form; the file path becomes path first. 1 when
    // complete (the cutting-parameter file name is then the CSV file's base
    // name with ".cpr"); 0 when the file cannot be opened, ends early or a
    // list entry has a wrong key; a format error throws CArchiveException
    // (bad format) naming the file. The fields change only when 1 is
    // returned.
    int ImportCSV(const char* path);
    // The path of the machine's cutting-parameter file in folder; 0 when its
    // name could lead out of the folder.
    int GetCutParamFilePath(const std::string& folder, std::string& out) const;

    int32_t m_machineId = 121;
    int32_t m_series = 11;
    char m_name[kNameSize];
    double m_workX = 650.0;  // work area, mm
    double m_workY = 450.0;
    double m_workZ = 155.0;
    double m_resolution = 0.01;  // mm per machine step
    double m_minXYSpeed = 0.5;   // mm/s
    double m_maxXYSpeed = 85.0;
    double m_minZSpeed = 0.5;
    double m_maxZSpeed = 85.0;
    int32_t m_enableRevolution = 1;
    int32_t m_enableDirectRev = 0;
    int32_t m_speedLimit3D = 1;
    int32_t m_enableCenterOrigin = 1;
    int32_t m_commandModeCount = 0;
    TArray<COMMAND_MODE, COMMAND_MODE> m_commandModes;
    int32_t m_spindleCount = 0;
    TArray<tagSPINDLESPEC, tagSPINDLESPEC> m_spindles;
    int32_t m_rotaryCount = 0;
    TArray<tagROTARYSPEC, tagROTARYSPEC> m_rotaries;
    int32_t m_atcCount = 0;
    TArray<tagATCSPEC, tagATCSPEC> m_atcs;
    char m_cutParamFile[kCutParamFileSize];

private:
    void Store(CArchive& ar) const;
    void ReadBody(CArchive& ar);
    int ReadCsv(const char* path);
};

class CMachineLibArray : public TLibArray<CMachineLib> {
public:
    CMachineLib* FindById(int id) const;
    void SortById();
};
