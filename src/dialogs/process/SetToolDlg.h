#pragma once
// "Tool" of an existing process: the caller gives the kind, the material and
// tool names, the runout-enable flag and the runout offset, and reads the
// chosen tool's name and the runout offset after IDOK.

#include <string>

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"

class CMachineInfo;

class CSetToolDlg : public CPropertyPageDlg {
public:
    explicit CSetToolDlg(CWnd* parent = nullptr);

    std::string m_materialName;
    std::string m_toolName;
    int m_runoutEnable = 0;
    double m_runoutOffset = 0.05;  // mm
    int m_kind = 1;
    CMathEdit m_diameterEdit;
    CMathEdit m_cornerRadiusEdit;
    CMathEdit m_bladeWidthEdit;
    CMathEdit m_bladeAngleEdit;
    CMathEdit m_runoutEdit;
    CMachineInfo* m_machineInfo;
    // Pictures of the tool types square, ball, radius, conical and drill
    // (resource numbers; loaded when the window is made).
    unsigned m_toolPictures[5] = {320, 321, 322, 323, 324};
    std::string m_toolTypeText;
    std::string m_toolMaterialText;
    double m_diameter = 0.0;
    double m_cornerRadius = 0.0;
    double m_bladeWidth = 0.0;
    double m_bladeAngle = 0.0;  // degrees
};
