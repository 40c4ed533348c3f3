#pragma once
// The string table: user-facing texts by number. The built-in table is
// English; each subsystem keeps its texts in resources/strings/<subsystem>.inc
// as lines of the form
//     {3004, "Output failed."},
// and the build joins them into one table. A language bundle accepted at
// start-up replaces the whole table (there is no fall-back to the built-in
// texts: a text the bundle lacks is empty).

#include <map>
#include <string>
#include <utility>
#include <vector>

// The text of id in the active table, or an empty string when it has none.
std::string LoadString(unsigned id);
// 1 when the active table holds id.
int HasString(unsigned id);

// The text of id in the built-in table, whatever table is active.
std::string LoadBuiltInString(unsigned id);
// Every entry of the built-in table, in ascending id order.
std::vector<std::pair<unsigned, std::string>> BuiltInStrings();

// Makes table the active one (not owned; it must outlive its use), or the
// built-in table again for null. Set at start-up before any worker runs.
void SetActiveStringTable(const std::map<unsigned, std::string>* table);
