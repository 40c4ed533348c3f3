#pragma once
// The string table: user-facing texts by number, in English. Each subsystem
// keeps its texts in resources/strings/<subsystem>.inc as lines of the form
//     {3004, "Output failed."},
// and the build joins them into one table.

#include <string>

// The text of id, or an empty string when the table has none.
std::string LoadString(unsigned id);
// 1 when the table holds id.
int HasString(unsigned id);
