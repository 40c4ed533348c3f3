#pragma once
// What the model import needs of the project's model until the model itself
// exists: the options a model carries into an import, and the import flow of
// a model file (read, tessellate, refuse a flat model).

#include <cstdint>
#include <string>

#include "geometry/FaceBudget.h"

class CGeometry;
class IProgress;
class IXvlConverter;

struct tagIMPORTOPTIONS {
    // Approximation of surfaces that an outside converter turns into polygons.
    double approxTolerance = 1.0;  // mm
    double approxAngle = 5.0;      // degrees
    // Options of the XVL import, copied into the dispatcher for ".xv3" files.
    int xvlDivisions = 4;
    int xvlTessellation = 1;
    double xvlTolerance = 0.0;
    // The application's XVL converter (none is attached in this program).
    IXvlConverter* xvlConverter = nullptr;
    // The faces the model may have in all (see FaceBudget.h).
    int64_t faceLimit = GEO_IMPORT_FACE_LIMIT;
};

// Imports path into geometry (emptied first): the reader runs under progress
// (given its text "Importing data..."; ".xv3" files run without it), then the
// entities are tessellated under the kernel's progress window. A model that
// is not above the tolerance in every axis is refused with "Can't open
// file.\nModel is not a 3D shape." and the geometry emptied; one whose box
// or size is not finite with "Unexpected file format."; one whose reader
// or tessellation would make more faces than options.faceLimit with "Can't
// open file.\nThe model would have more than %1 faces.". IGES surfaces that
// give nothing are reported once ("%1 surfaces of the model could not be
// converted and were left out."). 1 when the geometry holds an accepted
// model; 0 otherwise, and no message of its own when the read failed (the
// read has said why).
int ImportModelFile(const std::string& path, CGeometry& geometry, const tagIMPORTOPTIONS& options,
                    IProgress* progress);

// What CheckImportedModel reports besides a refusal.
struct tagMODELCHECK {
    int leftOut = 0;             // entities the reader gave nothing for
    bool reportLeftOut = false;  // an IGES model: say how many were left out
    // Not empty: the refusals of a model without a finite size or without
    // a face that has an area say "<namedFile> has a bad format.", for a
    // model the user did not choose by name (the one a previous version's
    // data file names, or the data file's own facets).
    std::string namedFile;
};

// The checks of every imported model, once its reader has filled geometry
// with the budget in force: the entities are tessellated (at the geometry's
// resolution), surfaces that made no face dropped and counted as left out;
// a model past the budget, without a finite size, without extent on every
// axis or without a face that has an area is refused (geometry emptied).
// 1 when the model is accepted.
int CheckImportedModel(CGeometry& geometry, const CFaceBudget& budget, const tagMODELCHECK& check);
// Empties geometry and says that the model would pass the budget's limit; 0.
int RefuseTooManyFaces(CGeometry& geometry, const CFaceBudget& budget);
