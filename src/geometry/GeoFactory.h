#pragma once
// The entity factory: a stored type code back to a new, initialised entity.
// Type codes of all entity classes (23, 25 and 33..35 belong to none).

class CGeoEntity;

enum : int {
    GEO_TYPE_POINT = 1,
    GEO_TYPE_LINE = 2,
    GEO_TYPE_POLYLINE = 3,
    GEO_TYPE_POLYPOLYLINE = 4,
    GEO_TYPE_CIRCLE = 5,
    GEO_TYPE_ELLIPSE = 6,
    GEO_TYPE_BEZIERCURVE = 7,
    GEO_TYPE_BSPLINECURVE = 8,
    GEO_TYPE_PSPLINECURVE = 9,
    GEO_TYPE_NURBSCURVE = 10,
    GEO_TYPE_BOUNDCURVE = 11,
    GEO_TYPE_OFSCURVE = 12,
    GEO_TYPE_PROJECTCURVE = 13,
    GEO_TYPE_COMPCURVE = 14,
    GEO_TYPE_PLANE = 15,
    GEO_TYPE_FACET = 16,
    GEO_TYPE_POLYHEDRON = 17,
    GEO_TYPE_MESH = 18,
    GEO_TYPE_POLYMESH = 19,
    GEO_TYPE_BLOCKSURF = 20,
    GEO_TYPE_CIRCCYLSURF = 21,
    GEO_TYPE_CONICSURF = 22,
    GEO_TYPE_SPHERESURF = 24,
    GEO_TYPE_RADIUSSURF = 26,
    GEO_TYPE_PSPLINESURF = 27,
    GEO_TYPE_NURBSSURF = 28,
    GEO_TYPE_RULEDSURF = 29,
    GEO_TYPE_REVSURF = 30,
    GEO_TYPE_CYLSURF = 31,  // also written by the ridge surface
    GEO_TYPE_BOUNDSURF = 32,
    GEO_TYPE_OFSSURF = 36,
    GEO_TYPE_TRIMSURF = 37,
    GEO_TYPE_COMPSURF = 38,
    GEO_TYPE_BAR = 1001,
    GEO_TYPE_FRAME = 1002,
    GEO_TYPE_POLYSEG = 1003,
    GEO_TYPE_CYLFRAME = 1004,
};

// A new entity of the class of type (constructed and initialised), owned by
// the caller; null for a code the factory does not make and on a memory
// failure (reported). Never throws.
CGeoEntity* CreateGeoEntity(int type);
