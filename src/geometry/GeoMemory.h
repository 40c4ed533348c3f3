#pragma once
// Memory failures inside the kernel are caught where they happen, reported
// once through the message sink and turned into the operation's failure
// result. The kernel shows no other message of its own.

// String id of the generic out-of-memory text.
constexpr unsigned IDS_GEO_OUT_OF_MEMORY = 61446;

// Reports a caught memory exception (an error message box through the sink).
void ReportMemoryException();
