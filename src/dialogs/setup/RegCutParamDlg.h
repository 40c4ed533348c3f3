#pragma once
// "Register Cutting Parameters": the cutting conditions of one material and
// one tool on one spindle, as a grid of four process kinds by seven values.
// The user sets the conditions of a pair without a record or of a user
// record, registers and deletes them; built-in records are shown read-only.
// The dialog writes into the cutting-parameter list it is given, at once.

#include <string>

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "dialogs/setup/ToolSummaryView.h"
#include "libraries/CutParamLib.h"

class CMachineLib;
class CMaterialLib;
class CMaterialLibArray;
class CToolLib;
class CToolLibArray;
struct tagSPINDLESPEC;

void RegisterRegCutParamTemplate();

class CRegCutParamDlg : public CPropertyPageDlg {
public:
    CRegCutParamDlg();

    CMachineLib* m_machine = nullptr;  // borrowed, as the lists
    int m_spindleId = 1;
    CMaterialLibArray* m_materials = nullptr;
    CToolLibArray* m_tools = nullptr;
    CCutParamLibArray* m_cutParams = nullptr;  // edited in place
    // Set by the caller to fix the material or the tool; empty: any.
    std::string m_initialMaterial;
    std::string m_initialTool;

    std::string m_materialName;
    std::string m_toolName;
    int m_state = 2;    // CUTPARAM_*
    int m_editing = 0;  // 1 between Set Parameters and Register
    tagCUTPARAM m_grid[kGridColumns] = {};
    int m_closing = 0;

    struct Range {
        double lo = 0.0;
        double hi = 1.0;
    };
    struct ColumnBounds {
        Range xy, z, spindle, cutIn, interval, stay;
    };
    ColumnBounds m_bounds;       // surfacing, roughing, finishing
    ColumnBounds m_drillBounds;  // drilling (Z, spindle, cutting-in, stay)

    void LoadRecord();
    void SetBounds();
    void ReformatEdits();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int PreTranslateMessage(const MSG& msg) override;
    void OnOK() override;
    void OnClose() override;

private:
    const CMaterialLib* Material() const;
    const CToolLib* Tool() const;
    const tagSPINDLESPEC* Spindle() const;
    // 1 when material, tool and spindle unit all exist: only then can the
    // pair be edited.
    int PairUsable() const;
    int IsDrill() const;
    void ExchangeColumn(CDataExchange* pDX, int column);
    void ShowState();
    void Refresh();
    void FillNames(int id, const std::string& initial, int materials, std::string& current);

    void OnSelectPair(int id);
    void OnKillFocusField();
    void OnSetParameters();
    void OnDelete();
    void OnRegister();
    void OnImport();
    // 1 when the user lets unregistered values go (3036), or nothing is unregistered.
    int MayDropEdits();

    CToolSpecViewCtrl m_view;
    CMathEdit m_edits[kGridColumns * kGridValues];
};
