#pragma once
// The world of the document tests: the project tests' library world (a
// fixture library loaded for machine 121, a private folder and profile)
// with a library manager whose library commands answer from a script, a
// recording frame and application, a scripted file prompt and the one
// document.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/doc/DocFrame.h"
#include "app/doc/KV4Doc.h"
#include "ui/FilePrompt.h"
#include "libraries/MachineInfo.h"
#include "project/LibraryTestSupport.h"

class CCutProc;
class CDivPart;

// Records the refresh steps as words: "bar" (or "bar-" for no project),
// "materials", "view0", "view1", "default", "redraw4", "reset".
class RecordingFrame : public IDocFrame {
public:
    void SetControllerProject(CProject* project) override { steps.push_back(project ? "bar" : "bar-"); }
    void RefreshControllerMaterials() override { steps.push_back("materials"); }
    void RefreshView(int full) override { steps.push_back(full ? "view1" : "view0"); }
    void DefaultView() override { steps.push_back("default"); }
    void UpdateAllViews(int hint) override { steps.push_back("redraw" + std::to_string(hint)); }
    void ResetViewState() override { steps.push_back("reset"); }
    void DocumentTitleChanged() override { ++titleChanges; }
    void RecentFilesChanged() override { ++recentChanges; }
    void SetWaitCursor(int on) override { waitDepth += on ? 1 : -1; }

    std::vector<std::string> steps;
    int titleChanges = 0;
    int recentChanges = 0;
    int waitDepth = 0;
};

class FakeApp : public IDocApp {
public:
    std::string GetOpenFilter(int withoutProjects) override {
        return withoutProjects ? "STL Files (*.stl)|*.stl||"
                               : "Project Files (*.kvs)|*.kvs|STL Files (*.stl)|*.stl||";
    }
    std::string GetSimulatorPath() override { return simulatorPath; }
    std::string simulatorPath;
};

// Answers each prompt with the next scripted path (empty: Cancel) and
// records what was asked.
class ScriptedFilePrompt : public IFilePrompt {
public:
    ScriptedFilePrompt() : m_previous(SetFilePrompt(this)) {}
    ~ScriptedFilePrompt() override { SetFilePrompt(m_previous); }
    ScriptedFilePrompt(const ScriptedFilePrompt&) = delete;
    ScriptedFilePrompt& operator=(const ScriptedFilePrompt&) = delete;

    int Prompt(tagFILEPROMPT& prompt) override;

    std::deque<std::string> answers;
    int answerFilterIndex = 1;
    std::vector<tagFILEPROMPT> asked;

private:
    IFilePrompt* m_previous;
};

// The fixture library with the library commands scripted: each returns its
// result and counts its calls; SelectMachine may switch to another machine
// as the dialog would.
class ScriptedMachineInfo : public CMachineInfo {
public:
    int SelectMachine() override;
    int AddRemoveMaterial() override { return Run("material"); }
    int AddRemoveTool() override { return Run("tool"); }
    int RegisterCutParams() override { return Run("cutparams"); }
    int SetupMagazine() override { return Run("magazine"); }
    int ImportLibraryCsv(const std::string& path) override {
        csvPaths.push_back(path);
        return Run("csv");
    }

    int result = 0;
    // What the dialog changes before it answers (run only when result is 1).
    std::function<void(ScriptedMachineInfo&)> action;
    int selectMachineId = 0;  // SelectMachine makes it current when not 0
    std::vector<std::string> calls;
    std::vector<std::string> csvPaths;
    int processesExistSeen = -1;

private:
    int Run(const char* name) {
        calls.push_back(name);
        if (result && action)
            action(*this);
        return result;
    }
};

class DocWorld {
public:
    DocWorld();
    ~DocWorld();

    // An ASCII STL box (40 x 30 x 10) in the private folder.
    std::string WriteBox(const std::string& name);
    // A closed binary V3D tetrahedron of 10 mm in the private folder.
    std::string WriteTetrahedron(const std::string& name);
    // The document opened from a box model, with one roughing process.
    void OpenBoxWithProcess(const std::string& name = "part.stl");
    // A process of the kind with the library tool, appended to the document's part.
    CCutProc* AddProcess(CDivPart& part, int kind, const std::string& name, const std::string& tool);

    LibraryWorld w;
    ScriptedMachineInfo info;
    RecordingFrame frame;
    FakeApp app;
    ScriptedFilePrompt prompt;
    CKV4Doc doc;
};
