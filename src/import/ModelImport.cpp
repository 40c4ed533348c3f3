#include "import/ModelImport.h"

#include <cmath>
#include <string>

#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "import/3DDataMgr.h"
#include "platform/IProgress.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned IDS_IMPORTING_DATA = 200;       // "Importing data..."
constexpr unsigned IDS_UNEXPECTED_FORMAT = 61728;  // "Unexpected file format."
constexpr unsigned IDS_NOT_3D_SHAPE = 3011;        // "Can't open file.\nModel is not a 3D shape."
constexpr unsigned IDS_SURFACES_LEFT_OUT = 22600;  // "%1 surfaces of the model could not be converted ..."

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
    if (!manager.LoadModelFile(path, &geometry, readProgress))
        return 0;

    // Entities that give nothing measurable (surfaces without a mesh of
    // their own, trimmed surfaces on a base that cannot be trimmed) are
    // dropped by the tessellation; the cutter would not see them.
    const int converted = geometry.GetCount();
    if (!geometry.Tessellate(1)) {
        geometry.Reset();
        return 0;
    }
    // The readers refuse numbers that are not finite; a box that still is
    // not, or whose size overflows (corners far apart on either side),
    // would make every size, offset and saved project of the model infinite.
    const TBox<double>& box = geometry.displayBox;
    CVector size;
    box.GetSize(size);
    const double numbers[] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y,
                              box.max.z, size.x,    size.y,    size.z};
    for (double v : numbers) {
        if (!std::isfinite(v)) {
            geometry.Reset();
            ShowMessage(IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    if (!IsGreaterTol(size.x, 0.0) || !IsGreaterTol(size.y, 0.0) || !IsGreaterTol(size.z, 0.0)) {
        geometry.Reset();
        ShowMessage(IDS_NOT_3D_SHAPE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int leftOut = converted - geometry.GetCount();
    if (C3DDataMgr::GetExtension(path) == "igs" && leftOut > 0)
        ShowMessage(IDS_SURFACES_LEFT_OUT, MB_OK | MB_ICONINFORMATION, {std::to_string(leftOut)});
    return 1;
}
