#pragma once
// "Tool" of an existing process: the caller gives the kind, the material and
// tool names, the runout-enable flag and the runout offset, and reads the
// chosen tool's name and the runout offset after IDOK. The dialog closes as
// cancelled at once when the process's tool is not among those listed.

#include <string>

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/ToolView.h"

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
    tagTOOLSPEC m_spec;  // the chosen tool as shown

    void FillSpec();
    void ReformatEdits();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CToolFields Fields();
};
