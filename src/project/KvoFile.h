#pragma once
// CKvoFile: opens a data file of the previous program version (".kvo") into
// a new, empty project. It takes the model from the file (facets stored in
// it, or the name of a model file to import), applies the file's
// orientation and scale, divides the model, takes the remembered workpiece
// material and the current machine settings and names the project after
// the file. The file's processes and old settings are skipped; such files
// are never written.
//
// Layout, little-endian: a 32-byte text "Carvenna Project File" padded
// with zero bytes, int32 version 1..6, the settings block (its length
// depends on the version), then the model file name (archive string), an
// int32 facet count and per facet four points of three doubles.

#include <cstdint>
#include <exception>
#include <string>

#include "import/FileIO.h"

class CProject;

class CKvoFile : public CFileIO {
public:
    static constexpr char kHeaderText[] = "Carvenna Project File";
    static constexpr size_t kHeaderTextSize = 32;
    static constexpr int32_t kOldestVersion = 1;
    static constexpr int32_t kNewestVersion = 6;
    static constexpr int kFacetBytes = 96;  // four points of three doubles

    CKvoFile() = default;

    // Reads the file into the target project; 1 on success. 0 without a
    // target project, after a reported file or format error, when the model
    // cannot be read or is flat, or without a current machine. Every
    // refusal of the file or of the model it names shows one message that
    // names the file, and leaves the target's model as it was.
    int Read(const char* path);

    // Header and settings block; throws CArchiveException(badFormat) for a
    // foreign or damaged file.
    int ReadKvoHeader();
    int ReadKvoModel();
    int ReadKvoFacets(int count);
    int ReadExternalModel(const std::string& name);
    int ApplyOrientation();
    int ApplyMachineSettings();

    // Where the external model named in the file is looked for: the name
    // itself (either separator), else its file name beside the data file.
    std::string FindExternalModel(const std::string& name) const;

    CProject* m_project = nullptr;  // the target, not owned
    int32_t m_version = 0;
    double m_scale = 10000.0;  // units of 0.0001
    int32_t m_topSurface = 0;
    uint16_t m_rotation = 0;

private:
    // The exception's standard message, naming this data file when the
    // exception names none.
    void ReportException(const std::exception& e) const;

    std::string m_path;
};
