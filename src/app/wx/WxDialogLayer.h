#pragma once
// The wx backend of the dialog layer and its installation. The program
// calls InstallWxDialogLayer once the wx application exists: from then on
// DoModal shows real windows, messages are real message boxes and the
// kernel's progress windows are real windows; the message pump yields to
// the wx event loop.

#include "ui/DialogBackend.h"

class CWxDialogBackend : public IDialogBackend {
public:
    int RunModal(CDialog& dialog) override;
    int RunSheet(CPropertySheet& sheet) override;
    std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) override;
    void PumpMessages() override;
};

// Installs the wx backend, the wx message sink, the colour chooser and the
// progress-window factory; Uninstall restores the headless defaults.
void InstallWxDialogLayer();
void UninstallWxDialogLayer();
