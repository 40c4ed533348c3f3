/*
 * Looks up the record for a spindle, material and tool, and grades it by whether the parts it is
 * made from are user-defined.
 */
#include "dialogs/setup/CutParamState.h"

#include "libraries/CutParamLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

int CutParamRecordState(const CCutParamLibArray* cutParams, int spindleId, const std::string& material,
                        const std::string& tool, const CMaterialLibArray* materials,
                        const CToolLibArray* tools) {
    const CCutParamLib* record = cutParams ? cutParams->Find(spindleId, material, tool) : nullptr;
    if (!record)
        return CUTPARAM_NONE;
    // One user-defined side is enough: a built-in material with a user-defined tool gives
    // CUTPARAM_USER. A missing list counts as a name not found, which brings in the record's own
    // flag.
    const CMaterialLib* materialRecord = materials ? materials->FindByName(material) : nullptr;
    const CToolLib* toolRecord = tools ? tools->FindByName(tool) : nullptr;
    // A name the lists no longer hold is judged by the record's own ids.
    const bool user = (materialRecord && materialRecord->IsUserDefined()) ||
                      (toolRecord && toolRecord->IsUserDefined()) ||
                      ((!materialRecord || !toolRecord) && record->IsUserDefined());
    return user ? CUTPARAM_USER : CUTPARAM_BUILTIN;
}

tagCUTPARAM ZeroCutParam() {
    return tagCUTPARAM{0.0, 0.0, 0.0, 0.0, 0, 0.0, 0.0};
}
