#pragma once
// Library file paths built from names that come from files and users (a
// machine's cutting-parameter file name, the names of user materials and
// tools). Such a name must never lead out of its folder.

#include <string>

// 1 when name can stand as a file name inside a library folder: not empty,
// no path separator ('/' or '\\'), no "..", no NUL or other control character.
int IsSafeLibraryName(const std::string& name);

// out = folder + '/' + name + extension (extension may be null). 0, with out
// unchanged, when name is not safe or folder is empty.
int MakeLibraryFilePath(const std::string& folder, const std::string& name, const char* extension,
                        std::string& out);
