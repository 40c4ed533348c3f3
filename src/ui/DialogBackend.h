#pragma once
// The replaceable runner behind every dialog: callers never touch a toolkit.
// CDialog::DoModal, CPropertySheet::DoModal and the modeless Create of the
// progress windows go through the backend in force. The default backend is
// headless (HeadlessBackend.h): it builds in-memory hosts, runs the scripts
// that tests queue and answers IDCANCEL when no script is queued. The
// program installs the wx backend (app/wx/WxDialogLayer.h).

#include <memory>

class CDialog;
class CPropertySheet;
class CWnd;
class IControlHost;

class IDialogBackend {
public:
    virtual ~IDialogBackend() = default;
    // Runs the dialog modally; the dialog's end result, -1 when it has no template.
    virtual int RunModal(CDialog& dialog) = 0;
    // Runs the property sheet or wizard modally; its end result.
    virtual int RunSheet(CPropertySheet& sheet) = 0;
    // Makes the modeless window of the dialog (not yet initialised); null on failure.
    virtual std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) = 0;
    // Dispatches every pending window message and returns at once.
    virtual void PumpMessages() = 0;
};

// The backend in force; never null.
IDialogBackend& CurrentDialogBackend();
// Installs a backend (not owned); null restores the headless default. Returns the previous one.
IDialogBackend* SetDialogBackend(IDialogBackend* backend);
