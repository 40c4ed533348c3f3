#pragma once
// The wx application: installs the real seams (dialog layer, main window,
// sound player, program launcher), hands the start-up and shut-down to
// CAppShell and owns the main frame.

#include <wx/app.h>

#include <memory>
#include <string>

#include "core/AppContext.h"
#include "app/doc/KV4Doc.h"
#include "app/main/WxFilePrompt.h"
#include "app/shell/AppShell.h"
#include "app/shell/IAppHost.h"

class CKV4View;
class CSoundPlayer;
class CMainFrame;
class CWxWnd;
class CSplashEventFilter;

class CKV4App : public wxApp, public IAppHost {
public:
    CKV4App();
    ~CKV4App() override;

    bool OnInit() override;
    int OnExit() override;

    // IAppHost
    void EnableSplashScreen(int enable) override;
    int CreateMainWindow(int showCommand) override;
    int OpenStartDocument(const std::string& path) override;
    void ShowMainWindow() override;
    void PostCommand(int command) override;
    void AcceptDroppedFiles() override;
    void RefreshControllerMaterials() override;

    // The program's path, from which start-up finds the language bundle
    // beside it and the help file; by default the running executable. A
    // test that runs the application in its own process names the copy of
    // the program it set up. Set before OnInit.
    void SetProgramPath(const std::string& path) { m_programPath = path; }

    CAppShell& Shell() { return m_shell; }
    CMainFrame* GetMainFrame() const { return m_frame; }

    // Opens path as the document (after the save prompt); 1 when opened.
    int OpenDocumentFile(const std::string& path);
    CKV4Doc& Document() { return m_doc; }

private:
    bool HandleCommand(int command);
    bool UpdateCommand(int command, bool& enabled, bool& checked);
    void ExitStep();

    CAppContext m_context;
    CAppShell m_shell;
    CKV4Doc m_doc;
    CWxFilePrompt m_filePrompt;
    // The main view outlives its window (destroyed with the frame).
    std::unique_ptr<CKV4View> m_view;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<CWxWnd> m_mainWnd;
    std::unique_ptr<CSplashEventFilter> m_splashFilter;
    // The warning sound of the output stops and of Preferences > Play.
    std::unique_ptr<CSoundPlayer> m_sound;
    std::string m_programPath;
    int m_showCommand = 1;
    bool m_exited = false;
};

wxDECLARE_APP(CKV4App);
