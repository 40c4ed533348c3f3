#pragma once
// Base of every library record (machine, machine option, material, tool,
// cutting-parameter set): format version, file path, load, save and copy.

#include <string>

class CArchive;

class CCutLibrary {
public:
    CCutLibrary() = default;
    virtual ~CCutLibrary() = default;

    // Reads or writes the complete library file (front included) depending
    // on the archive's direction. A load either completes or leaves the
    // record as it was.
    virtual void Serialize(CArchive& ar) = 0;
    // Copies version and file path; subclasses then copy their own fields.
    virtual void CopyFrom(const CCutLibrary& src);

    // Reads the record from path, which becomes the file path also when the
    // load fails. 1, or 0 (errors other than a missing file are reported).
    int Load(const char* path);
    // Writes the record to path, or to the file path when path is null; the
    // file path is not changed. 1, or 0.
    int Save(const char* path = nullptr);
    std::string GetFilePath() const { return m_filePath; }

    double m_version = 1.0;
    std::string m_filePath;

protected:
    CCutLibrary(const CCutLibrary&) = default;
    CCutLibrary& operator=(const CCutLibrary&) = default;
};
