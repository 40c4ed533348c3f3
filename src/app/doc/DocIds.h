#pragma once
// String ids of the document (texts in resources/strings/doc.inc, 133 in
// project.inc and 3028 in cutroad.inc).

enum : unsigned {
    IDS_DOC_UNTITLED = 133,             // "Untitled"
    IDS_DOC_OPEN = 177,                 // "Open"
    IDS_DOC_LOW_MEMORY = 3000,          // "Low on memory."
    IDS_DOC_PREVIEW_FAILED = 3005,      // "Preview failed.\nInstall Virtual KARVEX."
    IDS_DOC_NO_DRIVER = 3006,           // "No driver specified."
    IDS_DOC_FILE_EXISTS = 3028,         // "%1 exists.\nOverwrite it?"
    IDS_DOC_REIMPORT_FAILED = 3051,     // "Model reimport failed.\nUsing previous model."
    IDS_DOC_SAVE_CHANGES = 21200,       // "Save changes to %1?"
    IDS_DOC_PROJECT_FILTER = 21201,     // the save prompt's filter: project files only
    AFX_IDS_SAVEFILE = 61441,           // "Save As" (framework text)
    AFX_IDS_SAVEFILECOPY = 61444,       // "Save Copy As" (framework text)
    AFX_IDP_UNEXPECTED_FORMAT = 61728,  // "Unexpected file format." (framework text)
};
