#pragma once
// String-table ids of the texts shown when a project is brought into line
// with the machine and the libraries (resources/strings/libchecks.inc).

enum : unsigned {
    IDS_MACHINE_CHANGED = 3022,      // "Machine type has changed to %1."
    IDS_OLD_TOOL_REPLACED = 3025,    // "Tool [%1] changed to [%2]. ..."
    IDS_TOOL_UNREGISTERED = 3034,    // "Unregistered tool specified for [%1] material. ..."
    IDS_MATERIAL_REPLACED = 3035,    // "Workpiece [%1] not registered. Changing to ..."
    IDS_MATERIAL_REGISTERED = 3045,  // "Workpiece [%1] not registered. Newly registering this."
    IDS_MATERIAL_RENAMED = 3046,     // "... newly registering with name changed to [%2]."
    IDS_TOOL_TOO_LARGE = 3047,       // "Cannot use tool [%2] in process [%1]. ..."
    IDS_TOOL_REGISTERED = 3048,      // "Tool [%1] not registered. Newly registering this."
    IDS_TOOL_RENAMED = 3049,         // "... newly registering with name changed to [%2]."
};
