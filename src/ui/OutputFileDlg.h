#pragma once
// "Output to File": the path of one ".prn" file. The caller proposes a full
// path and reads it back after IDOK; OK refuses a path without a file name
// or with characters a file name cannot hold, offers to create a missing
// folder and asks before an existing file is overwritten.

#include <string>

#include "ui/Dialog.h"

enum : int {
    IDD_OUTPUTFILEDLG = 294,
    IDC_OUTPUTFILE_PATH = 1449,
    IDC_OUTPUTFILE_BROWSE = 1301,
};

// Registers the dialog's template (once; the constructor calls it).
void RegisterOutputFileTemplate();

class COutputFileDlg : public CDialog {
public:
    explicit COutputFileDlg(CWnd* parent = nullptr);
    ~COutputFileDlg() override;

    std::string m_path;  // full path of the output file

    // 1 when name can be a file name: not empty, not "." or "..", and
    // without \ / : * ? " < > |.
    static int IsValidFileName(const std::string& name);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Picks the folder; the file's title is kept with ".prn".
    void OnBrowse();
};
