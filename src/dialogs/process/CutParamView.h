#pragma once
// The one body of the cutting-parameter page and the "Cutting Parameters"
// dialog: the library block of a kind, the limits the machine, spindle and
// tool set, the seven rows and their enabling.

#include <string>

#include "libraries/CutParamLib.h"

class CDataExchange;
class CMachineInfo;
class CMathEdit;
class CPropertyPageDlg;

// Limits, maximum before minimum of each value. valid is 0 when the machine,
// the spindle or the tool is missing: the rows are then read-only and the
// condition is handed back as it came.
struct tagCUTPARAMLIMITS {
    double maxXYSpeed = 1.0, minXYSpeed = 1.0;
    double maxZSpeed = 1.0, minZSpeed = 1.0;
    int maxSpindle = 1, minSpindle = 0;
    double maxCutIn = 1.0, minCutIn = 0.0;
    double maxInterval = 1.0, minInterval = 0.0;
    double maxMargin = 1.0, minMargin = 0.0;
    double maxStay = 1.0, minStay = 0.0;
    int valid = 0;
};

// The longest stay at the hole bottom, seconds.
constexpr double CUTPARAM_MAX_STAY = 32.767;

// The seven value fields of a window, edits 1240..1246 in that order.
struct CCutParamFields {
    CMathEdit* edits[7];
};

// The record's block for the kind (any other kind: surfacing) into out;
// 0 without a record (out unchanged).
int CutParamLibraryBlock(const CMachineInfo* info, const std::string& material, const std::string& tool,
                         int kind, tagCUTPARAM& out);
// The limits rule; stayOther is the stay limit of the kinds 1-3.
tagCUTPARAMLIMITS CutParamLimits(const CMachineInfo* info, int kind, const std::string& tool,
                                 double stayOther);

// Icons, fields with their decimals, unit labels, the picture and the
// spindle's read-only state.
void CutParamInit(CPropertyPageDlg& dialog, const CCutParamFields& fields, const CMachineInfo* info,
                  const tagCUTPARAMLIMITS& limits);
void CutParamReformat(const CCutParamFields& fields);
void CutParamExchange(CPropertyPageDlg& dialog, CDataExchange* pDX, tagCUTPARAM& condition,
                      const tagCUTPARAMLIMITS& limits, int kind, int pathType, const std::string& material,
                      const std::string& tool);
