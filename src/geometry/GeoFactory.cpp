#include "geometry/GeoFactory.h"

#include <memory>
#include <new>

#include "geometry/GeoEntity.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoMesh.h"
#include "geometry/GeoPoint.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"

namespace {

std::unique_ptr<CGeoEntity> Make(int type) {
    switch (type) {
        case GEO_TYPE_POINT:
            return std::make_unique<CGeoPoint>();
        case GEO_TYPE_LINE:
            return std::make_unique<CGeoLine>();
        case GEO_TYPE_POLYLINE:
            return std::make_unique<CGeoPolyline>();
        case GEO_TYPE_POLYPOLYLINE:
            return std::make_unique<CGeoPolyPolyline>();
        case GEO_TYPE_POLYSEG:
            return std::make_unique<CGeoPolySeg>();

        case GEO_TYPE_FACET:
            return std::make_unique<CGeoFacet>();
        case GEO_TYPE_POLYHEDRON:
            return std::make_unique<CGeoPolyhedron>();
        case GEO_TYPE_MESH:
            return std::make_unique<CGeoMesh>();
        case GEO_TYPE_POLYMESH:
            return std::make_unique<CGeoPolyMesh>();

        // Curves: GEO_TYPE_CIRCLE .. GEO_TYPE_NURBSCURVE, GEO_TYPE_PROJECTCURVE,
        // GEO_TYPE_COMPCURVE.
        // Surfaces: GEO_TYPE_BLOCKSURF, GEO_TYPE_CIRCCYLSURF, GEO_TYPE_CONICSURF,
        // GEO_TYPE_SPHERESURF, GEO_TYPE_PSPLINESURF, GEO_TYPE_NURBSSURF,
        // GEO_TYPE_RULEDSURF, GEO_TYPE_REVSURF, GEO_TYPE_CYLSURF (a stored ridge
        // surface comes back as a cylinder surface), GEO_TYPE_TRIMSURF,
        // GEO_TYPE_COMPSURF.
        // Stock frames: GEO_TYPE_BAR, GEO_TYPE_FRAME, GEO_TYPE_CYLFRAME.
        // Each returns null here until its class exists.

        // Never made by the factory: GEO_TYPE_BOUNDCURVE, GEO_TYPE_OFSCURVE,
        // GEO_TYPE_PLANE, GEO_TYPE_RADIUSSURF, GEO_TYPE_BOUNDSURF,
        // GEO_TYPE_OFSSURF, and the unused codes.
        default:
            return nullptr;
    }
}

}  // namespace

CGeoEntity* CreateGeoEntity(int type) {
    try {
        return Make(type).release();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
