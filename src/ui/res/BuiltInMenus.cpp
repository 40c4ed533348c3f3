// The built-in English texts of menu 128 and of the tool-bar buttons that
// have no menu item, by command id.

#include "ui/res/LanguageBundle.h"

// Gives the English label for a command id from one table, built on the first call and shared by
// all callers for the rest of the run. In a label, & marks the mnemonic letter and the part after
// the tab names the shortcut: "&Save\tCtrl+S" has mnemonic S. That part is only text here, so
// changing it binds no key. The map sorts by id, so the grouping by menu below is for the reader
// and is lost when iterating. Ids must be unique, since a map keeps just one entry per key.
const std::map<unsigned, std::string>& BuiltInMenuTexts() {
    static const std::map<unsigned, std::string> texts{
        // File
        {57601, "&Open...\tCtrl+O"},
        {32840, "&Reimport Model..."},
        {57603, "&Save\tCtrl+S"},
        {57604, "Save &As..."},
        {32772, "&Cut...\tCtrl+P"},
        {32774, "&Preview Cutting"},
        {32775, "Select &Machine..."},
        {57616, "Recent File"},
        {57665, "E&xit"},
        // Edit
        {32782, "&Duplicate\tCtrl+D"},
        {32781, "D&elete\tDel"},
        // View
        {59392, "Tool &Bar"},
        {59393, "&Status Bar"},
        {103, "&Controller"},
        {32816, "&Wire Frame"},
        {32817, "Hide &Lines"},
        {32818, "&Rendering"},
        {32811, "&Perspective"},
        {32812, "&Top"},
        {32813, "&Front"},
        {32814, "Si&de"},
        {32815, "Spl&it"},
        {32810, "&Fit to Screen"},
        {32809, "Default &View"},
        {32824, "View &Options..."},
        // Tool bar only
        {32819, "Rotate"},
        {32820, "Move"},
        {32821, "Fit Selected Area"},
        // Set
        {32804, "&Model..."},
        {32795, "Modeling &Form..."},
        {32805, "&New Process...\tCtrl+N"},
        {32796, "Cutting &Surface..."},
        {32799, "Cutting &Area..."},
        {32807, "&Tool..."},
        {32800, "&Path Type..."},
        {32801, "&Cutting Parameters..."},
        {32802, "C&reate Tool Path"},
        {32808, "C&utting Position..."},
        // Options
        {32825, "Add/Remove &Material..."},
        {32826, "Add/Remove &Tool..."},
        {32827, "Register Cutting &Parameters..."},
        {32828, "Magazine &Setup..."},
        {32776, "Pre&ferences..."},
        // Help
        {32831, "&Contents"},
        {57664, "&About..."},
    };
    return texts;
}
