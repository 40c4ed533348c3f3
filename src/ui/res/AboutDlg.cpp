/*
 * Shows the version and legal notice of the active resources in a dialog built from a template
 * made in code. The template holds only initial texts for these two fields; OnInitDialog
 * overwrites them each time the dialog starts.
 */
#include "ui/res/AboutDlg.h"

#include <cstdio>

#include "ui/res/LanguageBundle.h"
#include "ui/DialogTemplate.h"

std::string FormatAboutVersion(std::uint32_t majorMinor, std::uint32_t revision) {
    char text[64];
    // Each number is the high or low 16 bits of its word: 0x00010002 and 0x00030000 give "Ver.
    // 1.23". Nothing separates the last two, so 1.12.3 and 1.1.23 both read "Ver. 1.123". Even
    // three times 65535 fits the buffer easily.
    std::snprintf(text, sizeof text, "Ver. %u.%u%u", static_cast<unsigned>(majorMinor >> 16),
                  static_cast<unsigned>(majorMinor & 0xFFFF), static_cast<unsigned>(revision >> 16));
    return text;
}

void RegisterAboutTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = "About Carvenna 4";
    t.cx = 235;
    t.cy = 74;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Carvenna 4", 12, 10, 160, 8, 0},
        {IDC_ABOUT_VERSION, ControlKind::Static, 0, "Version 1.00", 12, 24, 160, 8, 0},
        {IDC_ABOUT_LEGAL, ControlKind::Static, 0, "", 12, 38, 160, 26, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 178, 7, 50, 14, CS_GROUP},
    };
    RegisterDialogTemplate(t);
}

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {
    RegisterAboutTemplate();
}

int CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A record that cannot be read counts as version 0 with no notice.
    std::uint32_t majorMinor = 0, revision = 0;
    std::string legal;
    if (!GetActiveResourceVersion(&majorMinor, &revision, &legal))
        legal.clear();
    SetDlgItemText(IDC_ABOUT_VERSION, FormatAboutVersion(majorMinor, revision));
    SetDlgItemText(IDC_ABOUT_LEGAL, legal);
    return 1;
}
