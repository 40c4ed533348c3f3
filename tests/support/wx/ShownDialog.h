#pragma once
// Runs a dialog modally in a real window: check sees the shown window, the
// window is saved as a screenshot, then the dialog ends with endWith. The
// test fails when the dialog never showed or DoModal answered otherwise.

#include <functional>
#include <string>

#include <wx/window.h>

class CDialog;

void RunDialogShown(CDialog& dialog, const std::string& screenshot,
                    const std::function<void(wxWindow*)>& check, int endWith);
