#pragma once
// String-table ids of the project's own texts (resources/strings/project.inc)
// and the framework text it shares.

enum : unsigned {
    IDS_PROJECT_UNTITLED = 133,      // "Untitled"
    IDS_PROC_SURFACING = 134,        // "Surfacing"
    IDS_PROC_ROUGHING = 135,         // "Roughing"
    IDS_PROC_FINISHING = 136,        // "Finishing"
    IDS_PROC_DRILLING = 137,         // "Drilling"
    IDS_PROC_COPY_OF = 174,          // "Copy of "
    IDS_PROC_CUTPARAM_RESET = 3029,  // "Changing cutting parameters to initial values."
    IDS_PROJECT_BAD_FORMAT = 61728,  // "Unexpected file format." (framework text)
};
