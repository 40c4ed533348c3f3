/*
 * Builds two ready-made projects in a document world and wires a bar to that document without a
 * real window. The builders start from the box with one process that OpenBoxWithProcess makes,
 * then set the fields and add the processes the bar has to show. BarWorld's constructor joins
 * document, owner, host, bar and frame, and its destructor takes the links apart again. A fatal
 * assertion in a builder returns from the builder alone, so the calling test goes on with a
 * half-built project.
 */
#include "app/bar/BarTestSupport.h"

#include <gtest/gtest.h>

#include "ui/DialogTemplate.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"

void BuildFourKindsProject(DocWorld& world) {
    world.OpenBoxWithProcess("fixture.stl");
    CProject* project = world.doc.GetProject();
    ASSERT_NE(nullptr, project);
    CDivPart* part = project->GetModel()->GetPart(0);
    // OpenBoxWithProcess made a roughing: it becomes the partial one.
    auto* roughing = dynamic_cast<CRoughProc*>(part->GetProcesses()->GetAt(0));
    ASSERT_NE(nullptr, roughing);
    roughing->m_partial = 1;
    roughing->m_pathType = 1;
    part->m_surfaceCount = 2;
    auto* surfacing =
        dynamic_cast<CSurfProc*>(world.AddProcess(*part, PROC_SURFACING, "Surfacing", "6mm Square"));
    ASSERT_NE(nullptr, surfacing);
    surfacing->m_areaKind = 1;
    surfacing->m_pathType = 21;
    // The order is now surfacing 0, roughing 1. Drilling and finishing are appended later as 2 and
    // 3, and tests reach the roughing by index 1.
    part->GetProcesses()->Swap(0, 1);  // surfacing first
    auto* drilling =
        dynamic_cast<CDrillProc*>(world.AddProcess(*part, PROC_DRILLING, "Drilling", "3mm Drill"));
    ASSERT_NE(nullptr, drilling);
    drilling->m_holes.RemoveAll();
    for (int i = 0; i < 3; ++i) {
        tagHOLEPROPERTY hole;
        // Gives hole centres at x = 5, 15 and 25.
        hole.position = CVector(5.0 + 10.0 * i, 5.0, 0.0);
        hole.depth = 2.0;
        drilling->AddHole(hole);
    }
    auto* finishing =
        dynamic_cast<CFinishProc*>(world.AddProcess(*part, PROC_FINISHING, "Finishing", "6mm Ball"));
    ASSERT_NE(nullptr, finishing);
    finishing->m_cutSide = 2;
    finishing->m_pathType = 11;
    finishing->m_enabled = 0;
    part->m_currentSide = 1;
    ASSERT_EQ(1, project->SelectProcess(roughing));
}

void BuildRotaryProject(DocWorld& world) {
    world.OpenBoxWithProcess("rotary.stl");
    CProject* project = world.doc.GetProject();
    ASSERT_NE(nullptr, project);
    CDivPart* part = project->GetModel()->GetPart(0);
    project->GetModel()->m_rotaryMode = 1;
    part->m_rotaryMode = 1;
    part->m_currentSide = 7;
    CCutProc* indexed = part->GetProcesses()->GetAt(0);
    indexed->m_indexAngle = 90.0;
    indexed->m_pathType = 2;
    CCutProc* cylindrical = world.AddProcess(*part, PROC_FINISHING, "Cylinder", "6mm Ball");
    ASSERT_NE(nullptr, cylindrical);
    cylindrical->m_cylindrical = 1;
    cylindrical->m_pathType = 3;
}

BarWorld::BarWorld() {
    RegisterCtrlBarTemplates();
    owner.SetDocument(&world.doc);
    owner.postCommand = [this](int command) { posted.push_back(command); };
    owner.screenRect = [](int) { return CBarRect{100, 200, 130, 227}; };
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(102);
    EXPECT_NE(nullptr, dialogTemplate);
    host = std::make_unique<CHeadlessHost>(*dialogTemplate, &bar);
    // Multiplying first keeps the fraction until the end: 138 * 6 / 4 = 207 and 219 * 13 / 8 =
    // 355, whereas 6 / 4 alone would truncate to 1.
    bar.AttachHost(host.get());
    // The headless host's pixels: 6 by 13 per 4 by 8 dialog units.
    bar.OnCreateBar(138 * 6 / 4, 219 * 13 / 8);
    EXPECT_EQ(1, bar.Create(&owner, &tree, &window));
    bar.RefreshMaterials();
    frame.bar = &bar;
    world.doc.SetFrame(&frame);
}

// The body runs before the members are destroyed, so the document and the frame drop their
// pointers while everything they point to still exists.
BarWorld::~BarWorld() {
    world.doc.SetFrame(nullptr);
    frame.bar = nullptr;
    bar.DetachHost();
}
