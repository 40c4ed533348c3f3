#pragma once
// String-table ids of the model's and the parts' texts (resources/strings/
// model.inc) and of the shared texts they show.

enum : unsigned {
    IDS_MODEL_PROCESSING = 107,         // "Processing" (progress caption)
    IDS_MODEL_NOT_3D = 3011,            // "Can't open file.\nModel is not a 3D shape."
    IDS_PART_PROCESSES_CHANGED = 3026,  // "Process settings have changed.\nRedo the settings."
    IDS_PART_DELETE_SURFACES = 3033,    // "Unneeded surfaces and processed deleted.\n..."
    IDS_PART_MARGINS_ZEROED = 3038,     // "Changing settings for modeling form to keep model from falling."
};
