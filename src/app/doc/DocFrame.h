#pragma once
// What the document asks of its surroundings. The document is GUI-free: the
// main frame (with its Controller bar and 3-D view) implements IDocFrame and
// the application object IDocApp; tests install recording ones.

#include <string>

class CProject;

class IDocFrame {
public:
    virtual ~IDocFrame() = default;

    // "bar": the Controller bar takes the project (null: none) and rebuilds
    // its material choice, surface count, process tree, tabs and enable states.
    virtual void SetControllerProject(CProject* project) = 0;
    // "materials": the Controller bar refills its material list.
    virtual void RefreshControllerMaterials() = 0;
    // "view 0" (full 0): the view rebuilds its scene from the project and
    // redraws with the current camera. "view 1": it re-creates the 3-D
    // device and scene and takes the initial view again.
    virtual void RefreshView(int full) = 0;
    // The view's default rotation and fit (what the Default View command does).
    virtual void DefaultView() = 0;
    // Redraws every view of the document with an update hint.
    virtual void UpdateAllViews(int hint) = 0;
    // A new document: the view forgets its camera and selection state.
    virtual void ResetViewState() = 0;
    // The document's title changed (the frame shows "<title> - <application>").
    virtual void DocumentTitleChanged() = 0;
    // The recent-file list changed (the frame rebuilds its File menu).
    virtual void RecentFilesChanged() = 0;
    // The wait cursor on (1) or off (0); calls nest.
    virtual void SetWaitCursor(int on) = 0;
};

class IDocApp {
public:
    virtual ~IDocApp() = default;
    // The filter of the open dialogs ("Text|*.a|...|All Files (*.*)|*.*||"),
    // without the project entry when withoutProjects is 1.
    virtual std::string GetOpenFilter(int withoutProjects) = 0;
    // The simulator program; empty when it is not installed.
    virtual std::string GetSimulatorPath() = 0;
};
