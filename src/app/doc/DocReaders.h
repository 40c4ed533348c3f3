#pragma once
// The file readers the document reaches beyond the project's own: which
// model formats this build reads, and the data files of the previous
// program version. Formats whose readers are not built yet are refused with
// 61728 "Unexpected file format.", never opened as an empty success.

#include <string>

class CProject;

// 1 when this build reads model files of ext (lower-case, with its dot).
int HasModelReader(const std::string& ext);
// Reads a data file of the previous program version into project; 1 on
// success, 0 after the reader's message.
int ReadKvoFile(CProject& project, const std::string& path);
