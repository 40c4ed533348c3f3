#pragma once
// "Magazine Setup": which tool sits in each stocker of the tool changer and,
// for NC code, which tool-length offset number it uses. The dialog edits a
// copy of the magazine's stockers, which the caller takes over after IDOK.

#include <string>

#include "ui/Dialog.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/Magazine.h"

class CToolLibArray;

void RegisterSetMagazineTemplate();

class CSetMagazineDlg : public CDialog {
public:
    explicit CSetMagazineDlg(CWnd* parent = nullptr);

    // Owned: the caller copies the magazine's stockers in and reads them
    // back after IDOK.
    CStockerArray& GetStockers() { return m_stockers; }

    CToolLibArray* m_tools = nullptr;  // borrowed
    int m_ncMode = 0;                  // 1 for NC code
    int m_lenOffsetCount = 0;
    int m_rowEnabled[kMagazineRows] = {};

    // "type / diameter unit" of the tool in stocker k; empty for an unused row.
    std::string GetSpecText(int k) const;
    // Selects number in row k's offset list and gives it to stocker k.
    void SelectOffset(int k, int number);

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int StockerCount() const { return m_stockers.GetSize(); }
    void FillToolList(int k);
    void FillOffsetList(int k);
    void OnClickRow(int k);
    void OnSelectTool(int k);
    void OnSelectOffset(int k);
    // Stocker k takes the tool of name (and, in NC mode, its offset).
    void TakeTool(int k, const std::string& name);

    CStockerArray m_stockers;
};
