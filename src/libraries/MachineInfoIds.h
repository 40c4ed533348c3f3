#pragma once
// String ids of the library manager (texts in resources/strings/machineinfo.inc).

constexpr unsigned IDS_REQUIRED_FILE_MISSING = 3001;  // "A required file was not found.\nPlease reinstall."
constexpr unsigned IDS_LIBRARY_SAVE_FAILED = 3090;    // the library files an exit could not write
constexpr unsigned AFX_IDP_FAILED_INVALID_FORMAT = 61728;  // "Unexpected file format." (framework text)
