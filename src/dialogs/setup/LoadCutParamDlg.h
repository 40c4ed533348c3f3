#pragma once
// "Import Cutting Parameters": the conditions of one registered (material,
// tool) pair, or the mean of two, for the registration dialog to take over.
// The dialog changes nothing; the caller reads the four blocks after IDOK.

#include <string>

#include "ui/Dialog.h"
#include "dialogs/setup/ToolSummaryView.h"
#include "libraries/CutParamLib.h"

class CMaterialLibArray;
class CToolLibArray;

void RegisterLoadCutParamTemplate();

class CLoadCutParamDlg : public CDialog {
public:
    explicit CLoadCutParamDlg(CWnd* parent = nullptr);

    CMaterialLibArray* m_materials = nullptr;  // borrowed
    CToolLibArray* m_tools = nullptr;
    CCutParamLibArray* m_cutParams = nullptr;
    int m_spindleId = 1;
    int m_drill = 0;  // 1: the tool being edited is a drill

    int m_mode = 0;  // 0 one registered set, 1 the mean of two
    struct Set {
        std::string material;
        std::string tool;
        int state = 2;  // CUTPARAM_*
    };
    Set m_set[2];

    tagCUTPARAM GetSurfaceBlock() const { return GetBlock(CCutParamLib::kSurface); }
    tagCUTPARAM GetRoughBlock() const { return GetBlock(CCutParamLib::kRough); }
    tagCUTPARAM GetFinishBlock() const { return GetBlock(CCutParamLib::kFinish); }
    tagCUTPARAM GetDrillBlock() const { return GetBlock(CCutParamLib::kDrill); }

    void UpdateStates();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // The block of kind: the mean of both sets' records, or a copy of the
    // one that exists (zero when neither does).
    tagCUTPARAM GetBlock(int kind) const;
    const CCutParamLib* Record(int set) const;
    void OnSelectName(int id, std::string& name);

    CToolSpecViewCtrl m_view[2];
};
