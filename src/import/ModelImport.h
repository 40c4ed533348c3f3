#pragma once
// What the model import needs of the project's model until the model itself
// exists: the options a model carries into an import, and the import flow of
// a model file (read, tessellate, refuse a flat model).

#include <string>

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
};

// Imports path into geometry (emptied first): the reader runs under progress
// (given its text "Importing data..."; ".xv3" files run without it), then the
// entities are tessellated under the kernel's progress window. A model that
// is not above the tolerance in every axis is refused with "Can't open
// file.\nModel is not a 3D shape." and the geometry emptied; one whose box
// or size is not finite with "Unexpected file format.". 1 when the
// geometry holds an accepted model; 0 otherwise, and no message of its own
// when the read failed (the read has said why).
int ImportModelFile(const std::string& path, CGeometry& geometry, const tagIMPORTOPTIONS& options,
                    IProgress* progress);
