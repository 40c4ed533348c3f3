/*
 * Loads and saves a library record by handing its virtual Serialize to shared file helpers; a null
 * path clears the stored one on load but selects it on save.
 */
#include "libraries/CutLibrary.h"

#include "libraries/LibraryFile.h"
#include "platform/Archive.h"

void CCutLibrary::CopyFrom(const CCutLibrary& src) {
    m_version = src.m_version;
    m_filePath = src.m_filePath;
}

int CCutLibrary::Load(const char* path) {
    m_filePath = path ? path : "";
    if (!path)
        return 0;
    return LoadLibraryFile(m_filePath, [this](CArchive& ar) { Serialize(ar); });
}

int CCutLibrary::Save(const char* path) {
    const std::string target = path ? std::string(path) : m_filePath;
    return SaveLibraryFile(target, [this](CArchive& ar) { Serialize(ar); });
}
