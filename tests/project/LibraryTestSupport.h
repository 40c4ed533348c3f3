#pragma once
// The world of the machine and library checks: a data folder whose "Lib"
// holds the small fixture library of tests/data/project/library (three
// machines, four materials, five tools and their cutting parameters, made
// from the library CSV forms with the libraries' own writers), a library
// manager loaded from it, an application context with a private profile and
// an active project.
//
// Machines: 121 "Mill A" (series 11, rotary unit 1 that centres the work,
// tool changer 1), 122 "Mill B" (series 11) and 300 "Mill C" (series 12,
// tools up to 3 mm). Spindle 1 on each, largest tool 6 mm on A and B.
// Materials: Styrenefoam (1, class 1), Chemical Wood (4, class 11),
// Modeling Wax (6, class 11), Wood (8, class 21). Tools: 3mm Square (3503),
// 3mm Drill (2503), 6mm Square (3506), 2mm Ball (3602), 6mm Ball (3606).
// Cutting parameters (rough cutting-in amount, xy speed of every block):
//   A: Styrenefoam 2 with all five tools, Chemical Wood 1.5 with all but the
//      2mm Ball, Wood 1 with the 3 mm tools; xy 20.
//   B: Styrenefoam 2.5 with all but the 2mm Ball, Modeling Wax 1.2 with the
//      3 mm tools and the 6mm Square; xy 25.
//   C: Styrenefoam 0.8 with 3mm Square, 3mm Drill, 2mm Ball; xy 12.

#include <gtest/gtest.h>

#include <string>

#include "core/AppContext.h"
#include "geometry/Vector.h"
#include "libraries/MachineInfo.h"
#include "platform/Profile.h"
#include "project/Project.h"
#include "support/TempDir.h"

class CCutProc;
class CDivPart;

class LibraryWorld {
public:
    // The library loaded with machine 121 current and Styrenefoam the
    // remembered material.
    LibraryWorld();
    ~LibraryWorld();

    // What the machine selection does: the machine and its equipment become
    // current and the libraries are saved and reloaded for them.
    void SelectMachine(int machineId, int rotaryId = 0, int atcId = 0, int stockers = 0, int commandMode = 1);

    // The project's model imported from a box at the origin, divided into
    // parts of partSize (the whole box when zero).
    CModel& ImportBox(const CVector& size, const CVector& partSize = CVector());
    // The one part of a 40 x 30 x 10 box.
    CDivPart& ImportBoxPart();
    // A process of the kind with the library tool and the parameters of the
    // model's material, fitted to the part and appended to it.
    CCutProc* AddProcess(CDivPart& part, int kind, const std::string& name, const std::string& tool);
    // A user-defined material or tool, added to the library in memory.
    CMaterialLib* AddUserMaterial(const std::string& name, int hardness, const std::string& appearance);
    CToolLib* AddUserTool(const std::string& name, int type, double diameter);

    TempDir dir;
    CAppContext context;
    CMachineInfo info;
    CProject project;
    CProfile profile;

private:
    CAppContextScope m_scope;
};

// A material record as a project stores it.
CMaterialLib MaterialRecord(int id, const std::string& userName, int hardness, const std::string& appearance);
