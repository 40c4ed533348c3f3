#include "import/ModelImport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/FaceBudget.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "import/3DDataMgr.h"
#include "import/ImportReport.h"
#include "platform/File.h"
#include "platform/IProgress.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned IDS_IMPORTING_DATA = 200;       // "Importing data..."
constexpr unsigned IDS_NOT_3D_SHAPE = 3011;        // "Can't open file.\nModel is not a 3D shape."
constexpr unsigned IDS_SURFACES_LEFT_OUT = 22600;  // "%1 surfaces of the model could not be converted ..."
constexpr unsigned IDS_UNEXPECTED_FORMAT = 61728;  // "Unexpected file format."
constexpr unsigned IDS_TOO_MANY_FACES =
    22601;  // "Can't open file.\nThe model would have more than %1 faces."

int FaceCount(const CGeoEntity& entity) {
    const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(entity.GetApproximation());
    return mesh ? mesh->faces.GetSize() : 0;
}

// Surfaces whose tessellation kept a box but made no face (a trimmed
// surface whose boundary breaks) are as good as lost: they are taken out
// and counted with the surfaces that gave nothing.
int DropFacelessSurfaces(CGeometry& geometry) {
    int dropped = 0;
    for (int i = 0; i < geometry.GetCount();) {
        CGeoEntity* e = geometry.GetAt(i);
        if ((e->flags & GEO_FLAG_SURFACE) && FaceCount(*e) == 0) {
            geometry.RemoveAt(i);
            ++dropped;
        } else {
            ++i;
        }
    }
    return dropped;
}

// A face has an area when it stands off its longest edge by more than this
// share of that edge. Points of one line rounded to single precision (as
// STL files store them) stand off it by some 1e-7 of their coordinates; a
// real face, however small its unit makes it, by far more than 1e-6.
constexpr double kFlatShare = 1e-6;

// Whether a face has an area of its own. Its area (half the length of its
// Newell normal) is measured against the square of its longest edge, not
// against the length tolerance: a model written in metres has faces whose
// area is far below any length tolerance, yet it is a shape to be sized.
// A face that collapsed onto a line or a point at one resolution is no
// surface at any.
bool FaceHasArea(const CGeoPolyMesh& mesh, const CGeoIndexFace& face) {
    const int vertexCount = mesh.vertices.GetSize();
    for (int k = 0; k < face.count; ++k)
        if (face.index[k] < 0 || face.index[k] >= vertexCount)
            return false;
    // Measured from the first corner, so that a face far from the origin
    // keeps the digits of its own size.
    const CVector& o = mesh.vertices[face.index[0]];
    double nx = 0.0, ny = 0.0, nz = 0.0, longest = 0.0;
    for (int k = 0; k < face.count; ++k) {
        const CVector s = mesh.vertices[face.index[k]] - o;
        const CVector t = mesh.vertices[face.index[(k + 1) % face.count]] - o;
        nx += (s.y - t.y) * (s.z + t.z);
        ny += (s.z - t.z) * (s.x + t.x);
        nz += (s.x - t.x) * (s.y + t.y);
        const CVector e = t - s;
        longest = std::max(longest, e.x * e.x + e.y * e.y + e.z * e.z);
    }
    // Twice the area against the squared longest edge: alike in unit.
    return std::sqrt(nx * nx + ny * ny + nz * nz) > kFlatShare * longest;
}

bool HasRealFace(const CGeometry& geometry) {
    for (int i = 0; i < geometry.GetCount(); ++i) {
        const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(geometry.GetAt(i)->GetApproximation());
        if (!mesh)
            continue;
        for (int f = 0; f < mesh->faces.GetSize(); ++f) {
            const CGeoIndexFace* face = mesh->faces.GetAt(f);
            if (face && FaceHasArea(*mesh, *face))
                return true;
        }
    }
    return false;
}

bool IsFiniteBox(const TBox<double>& box, const CVector& size) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z) &&
           std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z);
}

}  // namespace

int ImportModelFile(const std::string& path, CGeometry& geometry, const tagIMPORTOPTIONS& options,
                    IProgress* progress) {
    geometry.Reset();

    C3DDataMgr manager;
    const bool isXvl = C3DDataMgr::GetExtension(path) == "xv3";
    if (isXvl) {
        manager.divisions = options.xvlDivisions;
        manager.tessellation = options.xvlTessellation;
        manager.tolerance = options.xvlTolerance;
        manager.xvlConverter = options.xvlConverter;
    }
    IProgress* readProgress = isXvl ? nullptr : progress;
    if (readProgress)
        readProgress->SetText(LoadString(IDS_IMPORTING_DATA).c_str());
    // The faces the reader's placements and the tessellation would make
    // are counted before they are made; a model past the budget is refused
    // as a whole, with the reason.
    CFaceBudget budget(options.faceLimit);
    if (!manager.LoadModelFile(path, &geometry, readProgress)) {
        if (budget.Exceeded())
            return RefuseTooManyFaces(geometry, budget);
        return 0;
    }
    tagMODELCHECK check;
    check.leftOut = manager.leftOut;
    check.reportLeftOut = C3DDataMgr::IsIgesExtension(C3DDataMgr::GetExtension(path));
    return CheckImportedModel(geometry, budget, check);
}

int RefuseTooManyFaces(CGeometry& geometry, const CFaceBudget& budget) {
    geometry.Reset();
    ShowMessage(IDS_TOO_MANY_FACES, MB_OK | MB_ICONEXCLAMATION, {std::to_string(budget.Limit())});
    return 0;
}

int CheckImportedModel(CGeometry& geometry, const CFaceBudget& budget, const tagMODELCHECK& check) {
    // A refusal that names the file (a model the user did not choose by
    // name) says which one; otherwise the import's own texts.
    auto refuse = [&](unsigned id) {
        geometry.Reset();
        if (!check.namedFile.empty())
            ReportImportException(CArchiveException(CArchiveException::badFormat, check.namedFile));
        else
            ShowMessage(id, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    };
    // Entities that give nothing measurable (surfaces without a mesh of
    // their own, trimmed surfaces on a base that cannot be trimmed) are
    // dropped by the tessellation; the cutter would not see them.
    const int converted = geometry.GetCount();
    const int tessellated = geometry.Tessellate(1);
    if (budget.Exceeded())
        return RefuseTooManyFaces(geometry, budget);
    if (!tessellated) {
        geometry.Reset();
        return 0;
    }
    if (DropFacelessSurfaces(geometry) > 0)
        geometry.UpdateBox();
    CVector size;
    geometry.displayBox.GetSize(size);
    // Finite numbers can still meet in an infinite box (a matrix that
    // scales far past the range of a double): such a model has no size.
    if (geometry.GetCount() > 0 && !IsFiniteBox(geometry.displayBox, size))
        return refuse(IDS_UNEXPECTED_FORMAT);
    // A box alone is no shape: without a face that has an area there is
    // nothing to cut, whatever the resolution made of the surfaces.
    if (!HasRealFace(geometry))
        return refuse(IDS_NOT_3D_SHAPE);
    if (!IsGreaterTol(size.x, 0.0) || !IsGreaterTol(size.y, 0.0) || !IsGreaterTol(size.z, 0.0)) {
        geometry.Reset();
        ShowMessage(IDS_NOT_3D_SHAPE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int leftOut = check.leftOut + converted - geometry.GetCount();
    if (check.reportLeftOut && leftOut > 0)
        ShowMessage(IDS_SURFACES_LEFT_OUT, MB_OK | MB_ICONINFORMATION, {std::to_string(leftOut)});
    return 1;
}
