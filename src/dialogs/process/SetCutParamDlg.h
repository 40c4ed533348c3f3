#pragma once
// "Cutting Parameters": the caller gives the kind, the material and tool
// names, the process's cutting condition and its path type, and reads the
// condition after IDOK. The values are held within the machine's, the
// spindle's and the tool's limits; "Initialize" restores the library's.

#include <string>

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/CutParamView.h"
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
    tagCUTPARAMLIMITS m_limits;  // set when the window is made
    int m_kind = 1;
    std::string m_materialName;
    std::string m_toolName;
    tagCUTPARAM m_cutParam{};
    int m_pathType = 0;

    // The library block for kind, material and tool; unchanged without a record.
    void LoadBlock();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CCutParamFields Fields();
};
