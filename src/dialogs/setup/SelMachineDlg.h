#pragma once
// "Machine Selection": the machine model, its command set, spindle, rotary
// unit, tool changer with its number of stocks, and the printer through
// which cutting data reaches the machine. The dialog edits copies of the
// manager's options, which the caller takes over after IDOK.

#include <string>

#include "ui/Dialog.h"
#include "libraries/MachineOption.h"

void RegisterSelMachineTemplate();

class CSelMachineDlg : public CDialog {
public:
    explicit CSelMachineDlg(CWnd* parent = nullptr);
    ~CSelMachineDlg() override;

    // Owned: the caller fills it with one copy per machine model; the
    // destructor deletes the records.
    CMachineOptArray& GetOptions() { return m_options; }
    CMachineOption* GetCurrentOption() const { return m_current; }

    int m_machineId = 0;       // in: the current machine; out: the chosen one
    std::string m_driverName;  // in and out: the printer
    int m_processesExist = 0;  // in: 1 when the current part has processes
    // The work centering of the manager's current rotary unit when the
    // dialog opened (0 without one).
    int m_workCenteringAtStart = 0;

    void FillUnitLists();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void FillPrinters();
    void UpdatePrinterFields();
    int SelectedData(int id) const;
    int WorkCenteringOf(const CMachineOption& option) const;

    void OnSelectModel();
    void OnClickRotary();
    void OnClickAtc();
    void OnSelectAtc();
    void OnSelectPrinter();
    void OnSelectStocks();

    CMachineOptArray m_options;
    CMachineOption* m_current = nullptr;
};
