#pragma once
// The state of a (material, tool) pair's cutting-parameter record, as the
// cutting-parameter dialogs show it with their state icons.

#include <string>

class CCutParamLibArray;
class CMaterialLibArray;
class CToolLibArray;
struct tagCUTPARAM;

enum : int {
    CUTPARAM_BUILTIN = 0,  // a record of a built-in material and tool: read-only
    CUTPARAM_USER = 1,     // a record of a user-defined material or tool
    CUTPARAM_NONE = 2,     // no record
};

// CUTPARAM_NONE also when a list is missing.
int CutParamRecordState(const CCutParamLibArray* cutParams, int spindleId, const std::string& material,
                        const std::string& tool, const CMaterialLibArray* materials,
                        const CToolLibArray* tools);

// Every value of a block zero.
tagCUTPARAM ZeroCutParam();
