/*
 * Turns a numeric type code into a new entity of the matching class, so that code holding only a
 * stored number can get an object to fill. CreateGeoEntity is the way in: it hands the code to
 * Make, whose switch picks the class, and passes the result on as a raw pointer. Null comes back
 * both for a code without a case and for a memory failure, and only the second is reported.
 * Nothing is kept between calls, and no stored data is read here, so loading the entity's fields
 * is a separate step for the caller.
 */
#include "geometry/GeoFactory.h"

#include <memory>
#include <new>

#include "geometry/GeoBSplineCurve.h"
#include "geometry/GeoBar.h"
#include "geometry/GeoBlockSurf.h"
#include "geometry/GeoCircCylSurf.h"
#include "geometry/GeoConicSurf.h"
#include "geometry/GeoCylFrame.h"
#include "geometry/GeoFrame.h"
#include "geometry/GeoSphereSurf.h"
#include "geometry/GeoBezierCurve.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoCompCurve.h"
#include "geometry/GeoCompSurf.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoTrimSurf.h"
#include "geometry/GeoEllipse.h"
#include "geometry/GeoEntity.h"
#include "geometry/GeoNurbsCurve.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPSplineCurve.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoProjectCurve.h"
#include "geometry/GeoRevSurf.h"
#include "geometry/GeoRuledSurf.h"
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

// Holds the new object in a unique_ptr to the base class, so ownership is clear until the caller
// takes it. The function does not catch a failed allocation; std::bad_alloc passes through to
// CreateGeoEntity. A new case needs its class header included above.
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
            // Cases are grouped by kind, not by number: this code is 1003, yet it stands between 4
            // and 16. Their order has no effect on the result.
            return std::make_unique<CGeoPolySeg>();

        case GEO_TYPE_FACET:
            // make_unique uses an ordinary new expression, so the facet's own operator new applies
            // and the object takes a slot in the facet blocks, not a heap block of its own.
            return std::make_unique<CGeoFacet>();
        case GEO_TYPE_POLYHEDRON:
            return std::make_unique<CGeoPolyhedron>();
        case GEO_TYPE_MESH:
            return std::make_unique<CGeoMesh>();
        case GEO_TYPE_POLYMESH:
            return std::make_unique<CGeoPolyMesh>();

        case GEO_TYPE_CIRCLE: return std::make_unique<CGeoCircle>();
        case GEO_TYPE_ELLIPSE: return std::make_unique<CGeoEllipse>();
        case GEO_TYPE_BEZIERCURVE: return std::make_unique<CGeoBezierCurve>();
        case GEO_TYPE_BSPLINECURVE: return std::make_unique<CGeoBSplineCurve>();
        case GEO_TYPE_PSPLINECURVE: return std::make_unique<CGeoPSplineCurve>();
        case GEO_TYPE_NURBSCURVE: return std::make_unique<CGeoNurbsCurve>();
        case GEO_TYPE_PROJECTCURVE: return std::make_unique<CGeoProjectCurve>();
        case GEO_TYPE_COMPCURVE: return std::make_unique<CGeoCompCurve>();
        case GEO_TYPE_PSPLINESURF: return std::make_unique<CGeoPSplineSurf>();
        case GEO_TYPE_NURBSSURF: return std::make_unique<CGeoNurbsSurf>();
        case GEO_TYPE_RULEDSURF: return std::make_unique<CGeoRuledSurf>();
        case GEO_TYPE_REVSURF: return std::make_unique<CGeoRevSurf>();
        case GEO_TYPE_CYLSURF: return std::make_unique<CGeoCylSurf>();
        case GEO_TYPE_BLOCKSURF: return std::make_unique<CGeoBlockSurf>();
        case GEO_TYPE_CIRCCYLSURF: return std::make_unique<CGeoCircCylSurf>();
        case GEO_TYPE_CONICSURF: return std::make_unique<CGeoConicSurf>();
        case GEO_TYPE_SPHERESURF: return std::make_unique<CGeoSphereSurf>();
        case GEO_TYPE_TRIMSURF: return std::make_unique<CGeoTrimSurf>();
        case GEO_TYPE_COMPSURF: return std::make_unique<CGeoCompSurf>();
        case GEO_TYPE_BAR: return std::make_unique<CGeoBar>();
        case GEO_TYPE_FRAME: return std::make_unique<CGeoFrame>();
        case GEO_TYPE_CYLFRAME: return std::make_unique<CGeoCylFrame>();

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
            // A code without a case is an ordinary outcome, not an error: 15 (a plane) and 23 (no
            // class) both end here, and nothing is reported.
            return nullptr;
    }
}

}  // namespace

CGeoEntity* CreateGeoEntity(int type) {
    try {
        // Releasing an empty pointer gives null, so an unmatched code needs no test. For a made
        // entity the caller must now delete it, and with delete, since a class may bring its own
        // operator delete.
        return Make(type).release();
    } catch (const std::bad_alloc&) {
        // Reporting here lets the caller treat null alike in both cases without losing the memory
        // error.
        ReportMemoryException();
        return nullptr;
    }
}
