#pragma once
// "Add/Remove Material": adds, copies, renames and deletes user-defined
// materials on working copies of the material list and of the cutting
// parameters, keeping the records in step, and opens Register Cutting
// Parameters on the same copies. The caller takes both copies after IDOK.

#include <string>

#include "ui/BmpListCtrl.h"
#include "ui/Dialog.h"
#include "libraries/CutParamLib.h"
#include "libraries/MaterialLib.h"

class CMachineLib;
class CToolLibArray;

void RegisterRegMaterialTemplate();

class CRegMaterialDlg : public CDialog {
public:
    explicit CRegMaterialDlg(CWnd* parent = nullptr);
    ~CRegMaterialDlg() override;

    // Deep copies; may throw std::bad_alloc.
    void SetMaterials(const CMaterialLibArray& materials);
    void SetCutParams(const CCutParamLibArray& cutParams);
    CMaterialLibArray& GetMaterials() { return m_materials; }
    CCutParamLibArray& GetCutParams() { return m_cutParams; }

    CMachineLib* m_machine = nullptr;  // borrowed
    int m_spindleId = 1;
    CToolLibArray* m_tools = nullptr;  // borrowed

    std::string m_name;  // the name edit
    CMaterialLib* GetCurrent() const { return m_current; }

    void FillMaterialList();
    void ShowMaterialInfo();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int IsTaken(const std::string& name) const;
    void Refresh();
    void OnSelectMaterial();
    void OnRename();
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnCutParams();
    // A record for the new material on tool, from the defaults and the
    // built-in conditions.
    void AddDefaultRecord(const CMaterialLib& material, int toolId);

    CMaterialLibArray m_materials;
    CCutParamLibArray m_cutParams;
    CBmpListCtrl m_list;
    CMaterialLib* m_current = nullptr;
    int m_refilling = 0;
};
