#pragma once
// "Cutting Parameters": the caller gives the kind, the material and tool
// names, the process's cutting condition and its path type, and reads the
// condition after IDOK.

#include <string>

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "libraries/CutParamLib.h"

class CMachineInfo;

class CSetCutParamDlg : public CPropertyPageDlg {
public:
    explicit CSetCutParamDlg(CWnd* parent = nullptr);

    CMathEdit m_xySpeedEdit;
    CMathEdit m_zSpeedEdit;
    CMathEdit m_spindleEdit;
    CMathEdit m_cutInEdit;
    CMathEdit m_intervalEdit;
    CMathEdit m_marginEdit;
    CMathEdit m_stayEdit;
    CMachineInfo* m_machineInfo;
    // Limits, maximum before minimum of each value.
    double m_maxXYSpeed = 1.0;
    double m_minXYSpeed = 1.0;
    double m_maxZSpeed = 1.0;
    double m_minZSpeed = 1.0;
    int m_maxSpindle = 1;
    int m_minSpindle = 0;
    double m_maxCutIn = 1.0;
    double m_minCutIn = 0.0;
    double m_maxInterval = 1.0;
    double m_minInterval = 0.0;
    double m_maxMargin = 1.0;
    double m_minMargin = 0.0;
    double m_maxStay = 1.0;
    double m_minStay = 0.0;
    int m_kind = 1;
    std::string m_materialName;
    std::string m_toolName;
    tagCUTPARAM m_cutParam{};
    int m_pathType = 0;
};
