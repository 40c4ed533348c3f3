#pragma once
// Opening and saving a project file (".kvs") as a whole, the way the
// document does it.
//
// Opening reads into a new project: the caller's project, the library
// manager's magazine and the settings record stay as they were unless the
// whole file was read. Saving writes a temporary file beside the target and
// renames it over the old file only after everything was written and
// flushed: a failed or cancelled save leaves the previous file untouched.
// Both report a damaged file or a file error once, through the message sink.

#include <memory>
#include <string>

class CProject;

// The project of the file, or null (reported) when it cannot be read.
std::unique_ptr<CProject> OpenProjectFile(const std::string& path);
// 1 when the file was written and committed, else 0.
int SaveProjectFile(CProject& project, const std::string& path);
