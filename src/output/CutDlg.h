#pragma once
// The "Cut" dialog: the printer that receives the cutting data (name,
// state, driver, port and comment) and the choice between the machine and
// one file per process.

#include <string>

#include "ui/Dialog.h"

enum : int {
    IDD_CUTDLG = 165,
    IDC_CUT_TOFILE = 1013,
    IDC_CUT_DRIVER = 1014,
    IDC_CUT_NAME = 1015,
    IDC_CUT_STATUS = 1016,
    IDC_CUT_PORT = 1017,
    IDC_CUT_COMMENT = 1018,
};

class CCutDlg : public CDialog {
public:
    explicit CCutDlg(const std::string& printerName, CWnd* parent = nullptr);

    std::string m_printerName;
    std::string m_comment;
    std::string m_driver;
    std::string m_port;
    std::string m_status;
    std::string m_name;
    int m_outputToFile = 0;  // the caller sets it before DoModal and reads it after OK

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
