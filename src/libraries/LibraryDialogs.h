#pragma once
// The dialogs of the library commands live in a layer above the libraries;
// that layer installs a runner for each here (the program at start-up, tests
// for their scope). A command without a runner answers 0 and changes nothing.

#include <functional>
#include <string>

#include "libraries/MachineOption.h"

class CCutParamLibArray;
class CMaterialLibArray;
class CToolLibArray;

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

// What the Register Cutting Parameters dialog is given; it edits the
// cutting parameters in place. Everything borrowed.
struct tagREGCUTPARAMS {
    CMachineLib* machine = nullptr;
    int spindleId = 1;
    CMaterialLibArray* materials = nullptr;
    CToolLibArray* tools = nullptr;
    CCutParamLibArray* cutParams = nullptr;
};

using RegCutParamsRunner = std::function<int(tagREGCUTPARAMS&)>;
RegCutParamsRunner SetRegCutParamsRunner(RegCutParamsRunner runner);
const RegCutParamsRunner& GetRegCutParamsRunner();
