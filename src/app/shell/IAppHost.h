#pragma once
// What the application's start-up needs of the windowed side: the main
// window, the document it shows and a few services of the desktop. The wx
// program implements it; tests use a recording host.

#include <string>

class IAppHost {
public:
    virtual ~IAppHost() = default;

    // Whether the splash window may show (only a run that opens no file).
    virtual void EnableSplashScreen(int enable) = 0;
    // Creates the main window hidden, with showCommand (3 maximised, 1
    // normal) kept for its first show; 0 when it cannot be made.
    virtual int CreateMainWindow(int showCommand) = 0;
    // The new, empty document (path empty) or the document read from path
    // (through the application's open); 0 on failure.
    virtual int OpenStartDocument(const std::string& path) = 0;
    virtual void ShowMainWindow() = 0;
    // Posts a command to the main window; it runs once the window shows.
    virtual void PostCommand(int command) = 0;
    virtual void AcceptDroppedFiles() = 0;
    // Refills the Controller bar's material list.
    virtual void RefreshControllerMaterials() = 0;
};
