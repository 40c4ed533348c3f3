/*
 * Runs a modal folder, open or save dialog over the main window, as the prompt record asks, and
 * writes the answer back into that record. Cancelling returns before any field is changed.
 */
#include "app/main/WxFilePrompt.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <algorithm>

#include "app/shell/AppShell.h"
#include "ui/Wnd.h"
#include "app/wx/WxModalFocus.h"
#include "app/wx/WxWnd.h"
#include "platform/Messages.h"

int CWxFilePrompt::Prompt(tagFILEPROMPT& prompt) {
    wxWindow* owner = WxWindowOf(GetMainWnd());
    // Declared ahead of the dialogs, so its destructor runs after theirs.
    CWxModalFocus focusBack(owner);
    if (prompt.chooseFolder) {
        wxDirDialog dialog(owner, wxString::FromUTF8(prompt.title.c_str()),
                           wxString::FromUTF8(prompt.folder.c_str()),
                           wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return IDCANCEL;
        prompt.path = dialog.GetPath().utf8_string();
        return IDOK;
    }
    long style = prompt.open ? wxFD_OPEN : wxFD_SAVE;
    if (prompt.open && prompt.mustExist)
        style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(owner, wxString::FromUTF8(prompt.title.c_str()),
                        wxString::FromUTF8(prompt.folder.c_str()),
                        wxString::FromUTF8(prompt.fileName.c_str()),
                        wxString::FromUTF8(FilterToWildcard(prompt.filter).c_str()), style);
    // The filter index is 1-based here, 0-based in the toolkit.
    dialog.SetFilterIndex(std::max(0, prompt.filterIndex - 1));
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    std::string path = dialog.GetPath().utf8_string();
    // The search for a dot starts at the last slash, so dots in folder names do not count. With
    // the default extension "txt", "/a.b/part" becomes "/a.b/part.txt", while "/a.b/part.v2"
    // stays.
    const size_t slash = path.rfind('/');
    if (!prompt.open && !prompt.defaultExt.empty() &&
        path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        path += "." + prompt.defaultExt;
    prompt.path = path;
    // Back to the 1-based index of the record.
    prompt.filterIndex = dialog.GetFilterIndex() + 1;
    return IDOK;
}
