#pragma once
// The world of the model and part tests: an application context with an
// in-memory machine (the test mill, TestMill.h, its spindle taking tools up to 6 mm), an
// optional rotary unit, materials, an active project, a private folder for
// model files and backups, and the scripted Model sheet.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "geometry/Box.h"
#include "geometry/GeoEntity.h"
#include "geometry/Vector.h"
#include "libraries/MachineInfo.h"
#include "project/Project.h"
#include "support/TempDir.h"
#include "support/TestMill.h"

class CModelSheet;
class CCutProc;
class CDivPart;

class ModelWorld {
public:
    ModelWorld();
    ~ModelWorld();

    // A rotary unit made current.
    void AddRotary(double mandrelDiameter, int centering);
    // A built-in (id <= 1000) or user-defined material.
    void AddMaterial(int id, const std::string& name);
    // An ASCII STL file of the box lo..hi (12 triangles) in the private folder.
    std::string WriteBoxStl(const CVector& lo, const CVector& hi, const std::string& name = "box.stl");
    // The project's model imported from a box; fails the test when the import does.
    CModel& ImportBox(const CVector& lo, const CVector& hi);

    CAppContext context;
    CMachineInfo info;
    CProject project;
    CMachineLib* machine = nullptr;
    CMachineOption* option = nullptr;
    TempDir dir;

private:
    CAppContextScope m_scope;
};

// The windows of the Model sheet's pages.
void RegisterModelSheetTemplates();
// Queues one run of the Model sheet: edit acts on the pages (through their
// controls, or on the members of pages never shown), then the given button
// is clicked.
void QueueModelSheet(std::function<void(CModelSheet&)> edit, int button);

// A finishing process, selected, whose tool path zig-zags 0.5 mm above the
// top of the 60 x 40 part imported by the view tests (origin 0).
CCutProc* AddZigZagFinishing(CDivPart& part, COLORREF pathColor);

// The box as measured from the corners (valid).
TBox<double> MakeBox(const CVector& lo, const CVector& hi);
// The model as its project file stores it: equal bytes, the same model.
std::vector<uint8_t> StoredModel(CModel& model);
// Every coordinate of the two boxes within 1e-6.
::testing::AssertionResult BoxNear(const TBox<double>& actual, const TBox<double>& expected);
