#pragma once
// The sample library that a first start puts into an empty library folder,
// so that the program can start and cut before any real library is
// installed: the built-in machine, the built-in material names, the default
// cutting and drilling tools and a ball end mill, and cutting-parameter
// records holding the record defaults for every material, every one of these
// tools and every spindle of the machine. It is written with the libraries' own writers.

#include <string>

// Writes the sample library into folder when the folder is missing or
// holds no entry at all; a folder with anything in it is left alone.
// 1 when the folder was filled, 0 when it was left alone or a file could not
// be written (what was written stays).
int InstallStarterLibrary(const std::string& folder);

// Names of the files it writes.
constexpr const char* kStarterMachineFile = "krx420.mcn";
constexpr const char* kStarterCuttingToolName = "3mm Square";
constexpr const char* kStarterDrillingToolName = "3mm Drill";
constexpr const char* kStarterBallToolName = "3mm Ball";
// A built-in id (above 2100, at most 5000), numbered like the two default
// tools: the kind's group, then the diameter.
constexpr int kStarterBallToolId = 3003;
