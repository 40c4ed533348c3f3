#pragma once
// String ids of the dialog layer (resources/strings/ui.inc).

enum : unsigned {
    IDS_PROCESSING = 107,              // "Processing" (caption of the progress windows)
    IDS_ENTER_NUMBER_BETWEEN = 3032,   // "Please enter a number between %1 and %2."
    IDS_PARSE_INT = 61712,             // "Please enter an integer."
    IDS_PARSE_REAL = 61713,            // "Please enter a number."
    IDS_FRAMEWORK_RANGE_INT = 61714,   // "Please enter an integer between %1 and %2."
    IDS_FRAMEWORK_RANGE_REAL = 61715,  // the same text as 3032, for the framework's own check
    // Unit labels beside numeric fields.
    IDS_UNIT_MM = 145,       // "mm"
    IDS_UNIT_INCH = 146,     // "inch"
    IDS_UNIT_PERCENT = 147,  // "%"
    // Texts of the layer's own dialog templates and of the sheet buttons.
    IDS_UI_CANCEL = 40001,
    IDS_UI_PERCENT_ZERO = 40002,         // "0 %"
    IDS_UI_PERCENT_ZERO_SPACED = 40003,  // " 0 %"
    IDS_UI_OK = 40004,
    IDS_UI_APPLY = 40005,
    IDS_UI_BACK = 40006,
    IDS_UI_NEXT = 40007,
    IDS_UI_FINISH = 40008,
    // Buttons of the message boxes (OK and Cancel are the ones above).
    IDS_UI_YES = 40009,     // "&Yes"
    IDS_UI_NO = 40010,      // "&No"
    IDS_UI_RETRY = 40011,   // "&Retry"
    IDS_UI_ABORT = 40012,   // "&Abort"
    IDS_UI_IGNORE = 40013,  // "&Ignore"
};
