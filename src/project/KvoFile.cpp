#include "project/KvoFile.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include <sys/stat.h>

#include "core/AppContext.h"
#include "geometry/FaceBudget.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "import/3DDataMgr.h"
#include "import/ModelImport.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "project/ModelIds.h"
#include "project/Project.h"
#include "project/ProjectErrors.h"
#include "project/SurfaceTurn.h"

namespace {

// A polyhedron is handed to the geometry once it holds more than this
// many facets, as the previous version grouped them.
constexpr int kFacetsBeforeNewPolyhedron = 256;
constexpr double kScaleUnit = 0.0001;
constexpr int32_t kMaxTopSurface = 5;
constexpr uint16_t kMaxRotation = 3;

[[noreturn]] void ThrowBadFormat() {
    throw CArchiveException(CArchiveException::badFormat);
}

template <class T>
void Skip(CArchive& ar, int count = 1) {
    for (int i = 0; i < count; ++i) {
        T value;
        ar >> value;
    }
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

CMachineInfo* MachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

}  // namespace

void CKvoFile::ReportException(const std::exception& e) const {
    // The archive and the reads under it throw without the file's name;
    // the user must learn which file failed.
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        if (archive->m_fileName.empty()) {
            ReportProjectException(CArchiveException(archive->m_cause, m_path));
            return;
        }
    } else if (const auto* file = dynamic_cast<const CFileException*>(&e)) {
        if (file->m_fileName.empty()) {
            ReportProjectException(CFileException(file->m_cause, m_path, file->m_osError));
            return;
        }
    }
    ReportProjectException(e);
}

int CKvoFile::Read(const char* path) {
    if (!path || !m_project || !m_project->GetModel())
        return 0;
    m_path = path;
    try {
        Open(path, 1);
    } catch (const std::exception& e) {
        ReportException(e);
        return 0;
    }
    if (!GetArchive())
        return 0;
    try {
        ReadKvoHeader();
    } catch (const std::exception& e) {
        ReportException(e);
        Close();
        return 0;
    }
    // A refusal leaves the model as it was given: its geometry, placement
    // and sizes are kept aside until the read has succeeded.
    CModel& model = *m_project->GetModel();
    CGeometry& geometry = *model.GetGeometry();
    CGeometry kept;
    if (!kept.Copy(&geometry)) {
        Close();
        return 0;
    }
    kept.CopyState(&geometry);
    const CVector scale = model.m_scale, size = model.m_size, partSize = model.m_partSize;
    const int rotaryMode = model.GetRotaryMode();
    if (!ReadKvoModel()) {
        Close();
        geometry.Reset();
        geometry.Copy(&kept);
        geometry.CopyState(&kept);
        model.m_scale = scale;
        model.m_size = size;
        model.m_partSize = partSize;
        model.SetRotaryMode(rotaryMode);
        return 0;
    }
    Close();
    m_project->m_title = ProjectTitleFromPath(path);
    return ApplyMachineSettings();
}

int CKvoFile::ReadKvoHeader() {
    CArchive& ar = *GetArchive();
    char text[kHeaderTextSize] = {};
    if (ar.Read(text, sizeof text) != sizeof text)
        throw CArchiveException(CArchiveException::endOfFile);
    // The text is compared within its own field: one without a zero byte
    // there is foreign.
    if (strnlen(text, sizeof text) == sizeof text || std::strcmp(text, kHeaderText) != 0)
        ThrowBadFormat();
    ar >> m_version;
    if (m_version < kOldestVersion || m_version > kNewestVersion)
        ThrowBadFormat();

    ar >> m_scale >> m_topSurface;
    // Version 1 stored the scale in units of 0.001.
    if (m_version == 1)
        m_scale *= 10.0;
    Skip<int32_t>(ar);
    Skip<std::string>(ar);
    Skip<int32_t>(ar);
    Skip<int16_t>(ar, 2);
    Skip<int32_t>(ar, 2);
    Skip<int16_t>(ar);
    Skip<int32_t>(ar, 2 + 3);
    ar >> m_rotation;
    Skip<uint16_t>(ar);
    Skip<std::string>(ar);
    Skip<int16_t>(ar, 2);
    if (m_version >= 3)
        Skip<int32_t>(ar, 2);
    if (m_version >= 4)
        Skip<int32_t>(ar);
    if (m_version >= 5) {
        Skip<int32_t>(ar);
        char block[100];
        const size_t size = m_version == 5 ? 92 : 100;
        if (ar.Read(block, size) != size)
            throw CArchiveException(CArchiveException::endOfFile);
    }
    // A scale that is no positive number (NaN, 0, a mirror, a fuzzed sign)
    // gives no size the model could be cut at.
    if (m_topSurface < 0 || m_topSurface > kMaxTopSurface || m_rotation > kMaxRotation ||
        !(std::isfinite(m_scale) && m_scale > 0.0))
        ThrowBadFormat();
    return 1;
}

int CKvoFile::ReadKvoModel() {
    CModel& model = *m_project->GetModel();
    try {
        CArchive& ar = *GetArchive();
        std::string name;
        int32_t count = 0;
        ar >> name >> count;
        // The count must fit the bytes that follow before anything is made
        // after it.
        if (count < 0 || static_cast<uint64_t>(count) * kFacetBytes > ar.BytesLeft())
            ThrowBadFormat();
        const int read = count == 0 ? ReadExternalModel(name) : ReadKvoFacets(count);
        if (!read)
            return 0;
    } catch (const std::exception& e) {
        ReportException(e);
        return 0;
    }

    // The project takes the current machine; its rotary unit decides how
    // the model is placed, as for an imported model.
    if (CMachineInfo* info = MachineInfo())
        if (const tagROTARYSPEC* rotary = info->GetCurrentRotary())
            model.SetRotaryMode(rotary->workCentering);
    if (!model.Orient() || !ApplyOrientation())
        return 0;
    // The file's scale comes after the import's checks: a finite scale can
    // still carry a finite model past the range of a double.
    const CVector& size = model.m_size;
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        model.GetGeometry()->Reset();
        ReportException(CArchiveException(CArchiveException::badFormat));
        return 0;
    }
    if (!IsGreaterTol(model.m_size.x, 0.0) || !IsGreaterTol(model.m_size.y, 0.0) ||
        !IsGreaterTol(model.m_size.z, 0.0)) {
        model.GetGeometry()->Reset();
        ShowMessage(IDS_MODEL_NOT_3D, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!model.Divide())
        return 0;
    model.TakeRememberedMaterial();
    return 1;
}

int CKvoFile::ReadKvoFacets(int count) {
    CModel& model = *m_project->GetModel();
    CGeometry& geometry = *model.GetGeometry();
    geometry.Reset();
    // Stored facets cost what the file holds, as an STL's do: the budget
    // is only for what the tessellation would make of them.
    CFaceBudget budget;
    CArchive& ar = *GetArchive();
    std::unique_ptr<CGeoPolyhedron> polyhedron;
    for (int i = 0; i < count; ++i) {
        auto facet = std::make_unique<CGeoFacet>();
        facet->Init();
        facet->count = 4;
        for (int k = 0; k < GEO_MAX_FACE_VERTICES; ++k) {
            CVector v;
            ar >> v.x >> v.y >> v.z;
            facet->vertex.Set(k, v);
        }
        if (!polyhedron)
            polyhedron = std::make_unique<CGeoPolyhedron>();
        if (!polyhedron->members.Add(std::move(facet)))
            return 0;
        if (polyhedron->members.GetSize() > kFacetsBeforeNewPolyhedron) {
            if (!geometry.Add(polyhedron.get()))
                return 0;
            polyhedron.release();
        }
    }
    if (polyhedron && polyhedron->members.GetSize() > 0) {
        if (!geometry.Add(polyhedron.get()))
            return 0;
        polyhedron.release();
    }
    // The facets pass the checks of an imported model: finite numbers can
    // still span an infinite box, and facets without an area are no model.
    geometry.resolution = model.m_angleTolerance;
    tagMODELCHECK check;
    check.namedFile = m_path;
    return CheckImportedModel(geometry, budget, check);
}

std::string CKvoFile::FindExternalModel(const std::string& name) const {
    std::string own = name;
    for (char& c : own)
        if (c == '\\')
            c = '/';
    if (!own.empty() && Exists(own))
        return own;
    // A file written on another computer names its model with that
    // computer's folders: the model travels beside the data file.
    const size_t slash = own.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? own : own.substr(slash + 1);
    const size_t folderEnd = m_path.find_last_of("/\\");
    const std::string folder =
        folderEnd == std::string::npos ? std::string(".") : m_path.substr(0, folderEnd);
    const std::string beside = folder + "/" + fileName;
    return Exists(beside) ? beside : own;
}

int CKvoFile::ReadExternalModel(const std::string& name) {
    CModel& model = *m_project->GetModel();
    CGeometry* geometry = model.GetGeometry();
    geometry->Reset();
    // A data file without facets must name its model; a name holding a
    // zero byte names no file (the data file itself is damaged).
    if (name.empty() || name.find('\0') != std::string::npos)
        ThrowBadFormat();
    const std::string path = FindExternalModel(name);
    C3DDataMgr manager;
    // The model is read without a word of the import's own about which
    // file it was: every refusal here names the model file.
    manager.namedRefusals = 1;
    if (!manager.ReadsExtension(C3DDataMgr::GetExtension(path)))
        throw CArchiveException(CArchiveException::badFormat, path);
    // The same budget, checks and messages as opening the model itself, at
    // the resolution the model is tessellated at (a reader that counts the
    // faces of what it places tessellates a copy first).
    geometry->resolution = model.m_angleTolerance;
    CFaceBudget budget;
    if (!manager.LoadModelFile(path, geometry, nullptr))
        return budget.Exceeded() ? RefuseTooManyFaces(*geometry, budget) : 0;
    tagMODELCHECK check;
    check.leftOut = manager.leftOut;
    check.reportLeftOut = C3DDataMgr::IsIgesExtension(C3DDataMgr::GetExtension(path));
    check.namedFile = path;
    return CheckImportedModel(*geometry, budget, check);
}

int CKvoFile::ApplyOrientation() {
    static const double kAboutX[] = {0.0, kThreeQuarterTurn, 0.0, 0.0, kThreeQuarterTurn, kQuarterTurn};
    static const double kAboutY[] = {0.0, 0.0, kThreeQuarterTurn, kQuarterTurn, 0.0, 0.0};
    static const double kAboutZ[] = {0.0, kQuarterTurn, GEO_PI, kThreeQuarterTurn};
    if (m_topSurface < 0 || m_topSurface > kMaxTopSurface || m_rotation > kMaxRotation) {
        ReportException(CArchiveException(CArchiveException::badFormat));
        return 0;
    }
    CModel& model = *m_project->GetModel();
    CGeometry& geometry = *model.GetGeometry();
    // Each turn runs even for 0: it also rebuilds the display box.
    if (!geometry.RotateX(kAboutX[m_topSurface]) || !geometry.RotateY(kAboutY[m_topSurface]) ||
        !geometry.RotateZ(kAboutZ[m_rotation]))
        return 0;
    const double s = m_scale * kScaleUnit;
    model.m_scale = CVector(s, s, s);
    if (!geometry.Scale(model.m_scale))
        return 0;
    CVector extent;
    if (geometry.displayBox.valid)
        geometry.displayBox.GetSize(extent);
    model.m_size = extent;
    model.m_partSize = extent;
    return 1;
}

int CKvoFile::ApplyMachineSettings() {
    CMachineInfo* info = MachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    if (!machine || !option)
        return 0;
    m_project->m_machineId = machine->m_machineId;
    m_project->m_driverName = info->GetDriverName();
    m_project->m_commandMode = option->m_commandMode;
    m_project->m_spindleId = option->m_spindleId;
    m_project->m_rotaryId = option->m_rotaryId;
    m_project->m_atcId = option->m_atcId;
    m_project->m_stockerCount = option->m_stockCount;
    return 1;
}
