/*
 * Checks a bare name and joins it to a folder. The join runs the check first and builds the path
 * in a local string, so the caller's string changes only when the whole path is valid.
 */
#include "libraries/LibraryPath.h"

int IsSafeLibraryName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return 0;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return 0;
    }
    return 1;
}

int MakeLibraryFilePath(const std::string& folder, const std::string& name, const char* extension,
                        std::string& out) {
    if (folder.empty() || !IsSafeLibraryName(name))
        return 0;
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += name;
    if (extension)
        path += extension;
    out = path;
    return 1;
}
