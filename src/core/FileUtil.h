#pragma once
// Path and module helpers shared by the document, the output and the About
// box. Paths use '/' as the separator.

#include <cstdint>
#include <string>

// The text after the last '/'; the whole text when there is none.
std::string GetFileNamePart(const std::string& path);
// The text before the last '/'; empty when there is none. A path whose only
// '/' is the leading one lies in the root folder, "/".
std::string GetFolderPart(const std::string& path);

// Creates the folder that would hold path, with its missing parents: the text
// after the last '/' counts as a file name and is ignored, so "a/b/c/"
// creates c and "a/b/c.nc" creates b. 1 when the folder exists afterwards;
// 0 for a path without '/', or when something in the way is not a folder.
int CreateFolderPath(const std::string& path);

// Full path of a module: null for the program itself, else a handle of
// dlopen. Empty when it cannot be found.
std::string GetModulePath(void* module);

// The version record a module exports under the C name
// "kv4_version_resource" (the program exports its own). Major version in the
// high word of fileVersionMS, minor in its low word; revision in
// fileVersionLS.
struct KV4VersionResource {
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    const char* legalCopyright;  // null when the module has no legal notice
};

// Version numbers of a module (null for the program) and, when text is given,
// its legal notice. 0 when the module has no version record (outputs
// untouched) or, with text given, no legal notice (the numbers are set then).
int GetModuleVersion(void* module, std::uint32_t* majorMinor, std::uint32_t* revision, std::string* text);
