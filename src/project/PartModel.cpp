/*
 * Fills a part's private geometry from the model's meshes and moves it to or from storage. Build
 * copies and then tessellates; Serialize hands the same geometry either the caller's archive or
 * one opened on a separate file.
 */
#include "project/PartModel.h"

#include <exception>
#include <string>

#include "import/FileIO.h"
#include "platform/Archive.h"
#include "project/ProjectErrors.h"

CPartModel::CPartModel() : m_geometry(std::make_unique<CGeometry>()) {}

CPartModel::~CPartModel() = default;

int CPartModel::Build(const CGeometry& model, const TBox<double>& partBox) {
    if (!m_geometry)
        return 0;
    m_partBox = partBox;
    // The copy only reads the model; the kernel's signature is not const.
    if (!const_cast<CGeometry&>(model).CopyMeshesTo(m_geometry.get(), &partBox, 0))
        return 0;
    return m_geometry->Tessellate(0);
}

int CPartModel::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    if (!m_geometry)
        return 0;
    try {
        // A null folder means inline; an empty one still selects the file, by the bare name
        // "data.prt".
        if (!folder)
            return m_geometry->Serialize(ar, progress);
        std::string path = folder;
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += "data.prt";
        CFileIO file;
        // With a folder, the caller's archive only supplies the direction.
        if (ar.IsStoring())
            file.Create(path);
        else
            file.Open(path, 1);
        CArchive* archive = file.GetArchive();
        if (!archive)
            return 0;
        const int result = m_geometry->Serialize(*archive, progress);
        // Closing inside the try lets an exception from it be reported too.
        file.Close();
        return result;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}
