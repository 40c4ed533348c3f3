#include "support/wx/Screenshot.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

wxBitmap GrabWindow(wxWindow* window) {
    // Let the window paint before its pixels are read.
    window->Refresh();
    window->Update();
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

std::string SaveScreenshot(wxWindow* window, const std::string& name) {
    wxInitAllImageHandlers();
    const std::string folder = KV4_SCREENSHOT_DIR;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = folder + "/" + name + ".png";
    return GrabWindow(window).SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}
