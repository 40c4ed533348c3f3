#pragma once
// The About box: the program name, "Ver. a.bc" from the version record of
// the active resources and their legal notice.

#include <cstdint>
#include <string>

#include "ui/Dialog.h"

enum : int {
    IDD_ABOUTBOX = 100,
    IDC_ABOUT_LEGAL = 1527,
    IDC_ABOUT_VERSION = 1528,
};

// "Ver. %d.%d%d" of the major, minor and third number of a file version
// (the fourth is not shown): 1.2.3.4 gives "Ver. 1.23".
std::string FormatAboutVersion(std::uint32_t majorMinor, std::uint32_t revision);

// Registers template 100 (once; the constructor calls it).
void RegisterAboutTemplate();

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);

protected:
    int OnInitDialog() override;
};
