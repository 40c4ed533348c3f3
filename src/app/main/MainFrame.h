#pragma once
// The program's main window: menu 128, tool bar 128, the two-field status
// bar and the accelerators, its placement kept in the settings. Commands
// go to the main view (its View menu, printing), the document's command
// map or the application. The Controller bar is docked at the right
// through the AUI manager; the 3-D view takes the centre.

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <functional>
#include <string>

#include "app/doc/DocFrame.h"
#include "app/shell/FrameLayout.h"

class CAppSettings;
class CCtrlBarWnd;
class CKV4Doc;
class CKV4View;
class CWx3DGLView;

class CMainFrame : public wxFrame, public IDocFrame {
public:
    // Routes commands and asks whether each is enabled and checked; the
    // application installs it once the document exists.
    struct CommandRouter {
        std::function<bool(int command)> handle;
        std::function<bool(int command, bool& enabled, bool& checked)> update;
    };

    explicit CMainFrame(CAppSettings& settings);
    ~CMainFrame() override;

    // PreCreateWindow and OnCreate: placement, bars and menu; false when a
    // bar could not be made.
    bool Create(const CWindowRect& workArea);
    void SetCommandRouter(CommandRouter router) { m_router = std::move(router); }
    // The document whose title and recent files the frame shows.
    void SetDocument(CKV4Doc* doc);

    // IDocFrame. Until the view's window had its first update the view
    // refreshes nothing (that update builds everything) and a new
    // document's view reset waits for it (only then is it known whether
    // the window has an OpenGL context).
    void SetControllerProject(CProject* project) override;
    void RefreshControllerMaterials() override;
    void RefreshView(int full) override;
    void DefaultView() override;
    void UpdateAllViews(int hint) override;
    void ResetViewState() override;
    void DocumentTitleChanged() override;
    void RecentFilesChanged() override;
    void SetWaitCursor(int on) override;
    // Shows the window with the show command of the settings (3 maximised).
    void ShowWithCommand(int showCommand);
    // The first show lays the window out at once, at its place and size.
    bool Show(bool show = true) override;
    // The placement a close stores: the last normal rectangle.
    wxRect GetNormalRect() const { return m_normalRect; }
    void PostCommand(int command);
    // Runs a command as the menu would (unless it is disabled).
    bool RunCommand(int command);

    // The Controller bar, docked at the right as an AUI pane (null before Create).
    CCtrlBarWnd* ControllerBar() const { return m_ctrlBar; }
    wxAuiManager& DockManager() { return m_aui; }
    // The window that fills the rest of the client area (the 3-D view).
    void SetViewWindow(wxWindow* view);
    // The main view and its window (which takes the centre); the view is
    // not owned and outlives the frame.
    void SetMainView(CKV4View* view, CWx3DGLView* window);
    CKV4View* MainView() const { return m_mainView; }
    CWx3DGLView* MainViewWindow() const { return m_mainViewWindow; }
    // After the frame was shown: the view's context, a waiting view reset,
    // and its first update (device, scene, first view).
    void InitialViewUpdate();
    // The print preview window while one is open.
    wxWindow* PreviewWindow() const { return m_preview; }
    // Docks the bar at this width (the sizing strip's result).
    void SetControllerDockWidth(int width);

    // Asked before the window closes (the document's save prompt); false
    // keeps it open.
    std::function<bool()> onCloseQuery;
    // Set once the window has shown and its first idle time came.
    std::function<void()> onFirstIdle;
    // The files dropped on the window; the application opens the first.
    std::function<void(const wxArrayString& files)> onDropFiles;

private:
    void BuildMenuBar();
    bool BuildToolBar();
    void BuildStatusBar();
    // The size pane's width that shows the whole text.
    int SizePaneWidth(const std::string& text) const;
    void TrackNormalRect();
    bool CreateControllerBar();
    void StoreControllerBar();

    void OnClose(wxCloseEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMoveOrSize(wxEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);

    CAppSettings& m_settings;
    CommandRouter m_router;
    CKV4Doc* m_doc = nullptr;
    int m_waitDepth = 0;
    wxRect m_normalRect;
    wxSize m_borderAdded;  // by the window manager to the size asked for at the first show
    bool m_idleSeen = false;
    bool m_modalSeen = false;  // a modal window was open at the last idle time
    wxAuiManager m_aui;
    CCtrlBarWnd* m_ctrlBar = nullptr;
    wxWindow* m_view = nullptr;
    CKV4View* m_mainView = nullptr;
    CWx3DGLView* m_mainViewWindow = nullptr;
    bool m_viewUpdated = false;
    bool m_viewResetWaiting = false;
    std::string m_statusSize;
    int m_sizePaneWidth = 0;
    wxWindow* m_preview = nullptr;

    void ShowPreview();
    void UpdateModelSizePane();
};

// Gives view the program's engines (software and OpenGL, glyphs of the
// desktop's fonts) and puts its window in the frame's centre.
CWx3DGLView* CreateMainViewWindow(CMainFrame* frame, CKV4View* view);
