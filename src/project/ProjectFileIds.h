#pragma once
// String-table ids of the project file's texts (resources/strings/
// projectfile.inc) and of the shared texts it shows.

enum : unsigned {
    IDS_PROJECTFILE_IMPORTING = 200,  // "Importing data..." (shared with the import)
    IDS_PROJECTFILE_SAVING = 201,     // "Saving data..."
};
