/*
 * Turns a parameter block into one run of a path generator: the output is emptied, a generator is
 * chosen and created, it receives its inputs, and its result goes back to the caller. The
 * generator lives only for that call, so it carries no state over to the next run. A null
 * generator, whether from an unknown type or failed memory, ends the run with 0.
 */
#include "toolpath/PathDispatch.h"

#include <new>

#include "geometry/GeoMemory.h"
#include "geometry/Geometry.h"
#include "toolpath/ContourPath.h"
#include "toolpath/DrillPath.h"
#include "toolpath/ScanLinePath.h"
#include "toolpath/SpiralPath.h"
#include "toolpath/ToolPath.h"
#include "toolpath/UniDirPath.h"
#include "toolpath/ZMapPath.h"

namespace {

template <class T>
std::unique_ptr<CToolPath> Make() {
    try {
        return std::unique_ptr<CToolPath>(new T());
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

}  // namespace

// Exactly 1 selects the height table: a spiral type with zmap 1 gets CZMapPath, while with zmap 2
// it still gets CSpiralPath.
std::unique_ptr<CToolPath> CreatePathGenerator(const tagPATHPARAM& param) {
    // Cutting around the rotary axis works on a height table, whatever the
    // path type.
    if (param.zmap == 1)
        return Make<CZMapPath>();
    switch (param.pathType) {
        case PATH_SCAN_X:
        case PATH_SCAN_Y:
        case PATH_SCAN_XY:
            return Make<CScanLinePath>();
        case PATH_ONEWAY_X_LEFT:
        case PATH_ONEWAY_X_RIGHT:
        case PATH_ONEWAY_Y_LOWER:
        case PATH_ONEWAY_Y_UPPER:
            return Make<CUniDirPath>();
        case PATH_SPIRAL_UP:
        case PATH_SPIRAL_DOWN:
            return Make<CSpiralPath>();
        case PATH_CONTOUR_UP:
        case PATH_CONTOUR_DOWN:
            return Make<CContourPath>();
        default:
            return nullptr;
    }
}

std::unique_ptr<CToolPath> CreateDrillGenerator() {
    return Make<CDrillPath>();
}

int tagPATHPARAM::CreatePath(CGeometry* model, CGeometry* out, CToolShape* tool, IProgress* progress,
                             CGeometry* stock) const {
    if (out == nullptr)
        return 0;
    // Done before the generator is chosen, so a failed choice does not leave an earlier path in
    // the output.
    out->Reset();
    std::unique_ptr<CToolPath> generator = CreatePathGenerator(*this);
    if (!generator)
        return 0;
    // The generator works on its own copy, which lacks the drill holes because CopyParams leaves
    // them out.
    generator->param.CopyParams(*this);
    return generator->Execute(model, out, tool, progress, stock);
}

int tagPATHPARAM::CreateDrillPath(CGeometry* out, IProgress* progress) const {
    if (out == nullptr)
        return 0;
    out->Reset();
    std::unique_ptr<CToolPath> generator = CreateDrillGenerator();
    if (!generator)
        return 0;
    // Only the holes are handed over; the other fields of this block are not copied to the
    // generator.
    if (!generator->SetDrillHoles(drillHoles.positions, drillHoles.depths, drillHoles.peckStep,
                                  drillHoles.clearance))
        return 0;
    return generator->ExecuteDrill(out, progress);
}
