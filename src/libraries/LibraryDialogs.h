#pragma once
// The dialogs of the library commands live in a layer above the libraries;
// that layer installs a runner for each here (the program at start-up, tests
// for their scope). A command without a runner answers 0 and changes nothing.

#include <functional>
#include <string>

#include "libraries/CutParamLib.h"
#include "libraries/MachineOption.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

// What the Machine Selection dialog is given and gives back.
struct tagSELECTMACHINE {
    tagSELECTMACHINE() = default;
    ~tagSELECTMACHINE() { DeleteAllLibs(options); }
    tagSELECTMACHINE(const tagSELECTMACHINE&) = delete;
    tagSELECTMACHINE& operator=(const tagSELECTMACHINE&) = delete;

    int machineId = 0;
    std::string driverName;
    int processesExist = 0;
    // In: a copy of every option of the manager; on IDOK the dialog's
    // options (copies again). Owned.
    CMachineOptArray options;
};

// Runs the Machine Selection dialog modally; IDOK or IDCANCEL.
using SelectMachineRunner = std::function<int(tagSELECTMACHINE&)>;
// Installs the runner (empty: none) and returns the previous one.
SelectMachineRunner SetSelectMachineRunner(SelectMachineRunner runner);
const SelectMachineRunner& GetSelectMachineRunner();

// The manager's machine, spindle and lists, as every library dialog gets
// them. Everything borrowed.
struct tagLIBRARYLISTS {
    CMachineLib* machine = nullptr;
    int spindleId = 1;
    CMaterialLibArray* materials = nullptr;
    CToolLibArray* tools = nullptr;
    CCutParamLibArray* cutParams = nullptr;
};

// What the Register Cutting Parameters dialog is given; it edits the
// cutting parameters in place.
struct tagREGCUTPARAMS : tagLIBRARYLISTS {};

using RegCutParamsRunner = std::function<int(tagREGCUTPARAMS&)>;
RegCutParamsRunner SetRegCutParamsRunner(RegCutParamsRunner runner);
const RegCutParamsRunner& GetRegCutParamsRunner();

// What Add/Remove Material and Add/Remove Tool are given (borrowed lists the
// dialogs copy) and give back on IDOK: their working lists, owned here.
struct tagREGLIBRARY : tagLIBRARYLISTS {
    tagREGLIBRARY() = default;
    ~tagREGLIBRARY() {
        DeleteAllLibs(resultMaterials);
        DeleteAllLibs(resultTools);
        DeleteAllLibs(resultCutParams);
    }
    tagREGLIBRARY(const tagREGLIBRARY&) = delete;
    tagREGLIBRARY& operator=(const tagREGLIBRARY&) = delete;

    CMachineOption* option = nullptr;
    int lenOffsetCount = 100;

    CMaterialLibArray resultMaterials;  // Add/Remove Material only
    CToolLibArray resultTools;          // Add/Remove Tool only
    CCutParamLibArray resultCutParams;
};

using RegLibraryRunner = std::function<int(tagREGLIBRARY&)>;
RegLibraryRunner SetRegMaterialRunner(RegLibraryRunner runner);
const RegLibraryRunner& GetRegMaterialRunner();
RegLibraryRunner SetRegToolRunner(RegLibraryRunner runner);
const RegLibraryRunner& GetRegToolRunner();
