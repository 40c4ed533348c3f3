#pragma once
// "Add/Remove Tool": adds, copies, renames and deletes user-defined tools and
// edits their type, tool material and sizes, on working copies of the tool
// list and of the cutting parameters, keeping the records in step. Opens
// Register Cutting Parameters on the same copies. The caller takes both
// copies after IDOK.

#include <string>

#include "ui/BmpListCtrl.h"
#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "libraries/CutParamLib.h"
#include "libraries/ToolLib.h"

class CMachineLib;
class CMachineOption;
class CMaterialLibArray;

void RegisterRegToolTemplate();

class CRegToolDlg : public CPropertyPageDlg {
public:
    explicit CRegToolDlg(CWnd* parent = nullptr);
    ~CRegToolDlg() override;

    // Deep copies; may throw std::bad_alloc.
    void SetTools(const CToolLibArray& tools);
    void SetCutParams(const CCutParamLibArray& cutParams);
    CToolLibArray& GetTools() { return m_tools; }
    CCutParamLibArray& GetCutParams() { return m_cutParams; }

    CMachineLib* m_machine = nullptr;          // borrowed
    CMachineOption* m_option = nullptr;        // borrowed: spindle, ATC and command mode
    CMaterialLibArray* m_materials = nullptr;  // borrowed, names only
    int m_lenOffsetCount = 100;

    CToolLib* GetCurrent() const { return m_current; }
    double m_diameter = 0.0;
    double m_cornerRadius = 0.0;
    double m_bladeWidth = 0.0;
    double m_bladeAngle = 0.0;
    double m_maxDiameter = 10.0;

    void FillToolList();
    void ShowToolInfo();
    void ReformatEdits();
    // Narrows the surfacing, roughing and finishing intervals of a user end
    // mill's records to 0.6 x its diameter where they exceed it; 1 when one
    // changed.
    int ApplyIntervalRule(const CToolLib& tool);

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int SpindleId() const;
    int OffsetShown() const;
    int IsTaken(const std::string& name) const;
    void Refresh();
    void RefreshList();
    int SelectedData(int id) const;
    void OnSelectTool();
    void OnRename();
    void OnTypeChange();
    void OnMaterialChange();
    void OnOffsetChange();
    void OnKillFocusNumber();
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnCutParams();

    CToolLibArray m_tools;
    CCutParamLibArray m_cutParams;
    CBmpListCtrl m_list;
    CToolLib* m_current = nullptr;
    CMathEdit m_edits[4];
    int m_refilling = 0;
};
