#pragma once
// The Controller bar's test world: the document tests' world (fixture
// library, one document, a recording frame) with the bar's logic on a
// headless host of template 102, an in-memory tree and a window that
// records icons, moves and pushed buttons; and the fixture projects the
// bar's tests show.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bar/CtrlBarOwner.h"
#include "app/bar/CtrlDlgBar.h"
#include "app/doc/DocTestSupport.h"
#include "ui/HeadlessHost.h"

class CHeadlessBarWindow : public ICtrlBarWindow {
public:
    struct Icon {
        unsigned bitmap = 0;
        int index = -1;
    };
    void SetControlIcon(int id, unsigned bitmapId, int, unsigned, int index) override {
        icons[id] = {bitmapId, index};
    }
    void MoveControl(int id, const CBarRect& rect) override { moved[id] = rect; }
    void SetButtonPushed(int id, int pushed) override { pushes.push_back(pushed ? id : -id); }

    std::map<int, Icon> icons;
    std::map<int, CBarRect> moved;
    std::vector<int> pushes;
};

// A document world with a project of all four kinds on two cutting
// surfaces: side 1 holds a surfacing of a user-defined area, a partial
// roughing by scan lines and a drilling of three holes; side 2 a
// finishing of the whole part, one way.
void BuildFourKindsProject(DocWorld& world);
// The processes of a rotary model: an indexed roughing turned to 90
// degrees and a cylindrical finishing with path type 3.
void BuildRotaryProject(DocWorld& world);

// The document's frame with the Controller bar in it: the bar takes the
// project whenever the document hands it over.
class BarFrame : public RecordingFrame {
public:
    void SetControllerProject(CProject* project) override {
        RecordingFrame::SetControllerProject(project);
        if (bar)
            bar->SetProject(project);
    }
    void RefreshControllerMaterials() override {
        RecordingFrame::RefreshControllerMaterials();
        if (bar)
            bar->RefreshMaterials();
    }
    CCtrlDlgBar* bar = nullptr;
};

class BarWorld {
public:
    BarWorld();
    ~BarWorld();

    // Shows the document's project in the bar, as the document's refresh does.
    void Show() { bar.SetProject(world.doc.GetProject()); }
    std::string Tree() const { return DumpTree(tree); }

    DocWorld world;
    BarFrame frame;
    CHeadlessTree tree;
    CHeadlessBarWindow window;
    CDocBarOwner owner;
    std::vector<int> posted;
    CCtrlDlgBar bar;
    std::unique_ptr<CHeadlessHost> host;
};
