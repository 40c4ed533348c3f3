/*
 * Turns a path into a filled geometry: the lower-cased extension selects one reader, which lives
 * for that call and does the parsing and converting. Options set on the manager beforehand are
 * handed to that reader. The geometry is emptied before the choice, so an unknown extension also
 * leaves it empty.
 */
#include "import/3DDataMgr.h"

#include <memory>
#include <new>

#include "geometry/Geometry.h"
#include "import/Bin3D.h"
#include "import/Dxf.h"
#include "import/Iges.h"
#include "import/ImportReport.h"
#include "import/Stl.h"
#include "import/Xvl.h"

std::string C3DDataMgr::GetExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string ext = path.substr(dot + 1);
    // Changes A to Z only, whatever the locale: "Part.IGES" gives "iges".
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// Must accept the same extensions as the branches in LoadModelFile, including the converter
// condition for "xv3".
int C3DDataMgr::ReadsExtension(const std::string& ext) const {
    return ext == "stl" || ext == "v3d" || ext == "dxf" || IsIgesExtension(ext) ||
                   (ext == "xv3" && xvlConverter)
               ? 1
               : 0;
}

int C3DDataMgr::LoadModelFile(const std::string& path, CGeometry* geometry, IProgress* progress) {
    // Cleared before the null check, so a refused call does not keep the previous file's count.
    leftOut = 0;
    if (!geometry)
        return 0;
    geometry->Reset();

    const std::string ext = GetExtension(path);
    std::unique_ptr<C3DData> reader;
    CXvl* xvl = nullptr;
    try {
        if (ext == "stl") {
            reader = std::make_unique<CStl>();
        } else if (ext == "v3d") {
            reader = std::make_unique<CBin3D>();
        } else if (ext == "dxf") {
            reader = std::make_unique<CDxf>();
        } else if (IsIgesExtension(ext)) {
            reader = std::make_unique<CIges>();
        } else if (ext == "xv3" && xvlConverter) {
            auto made = std::make_unique<CXvl>(xvlConverter);
            // Keeps the derived type for LoadWithOptions; reader owns the object.
            xvl = made.get();
            reader = std::move(made);
        } else {
            // Any other extension is refused without a message.
            return 0;
        }
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    reader->namedRefusals = namedRefusals;
    int result = 0;
    if (xvl) {
        tagXVLOPTIONS options;
        options.divisions = divisions;
        options.tessellation = tessellation;
        options.tolerance = tolerance;
        result = xvl->LoadWithOptions(path, geometry, progress, options);
    } else {
        result = reader->LoadAndConvert(path, geometry, progress);
        // Taken even after a failed load; the XVL branch leaves it at 0.
        leftOut = reader->GetLeftOut();
    }
    // A conversion that stopped half-way leaves no half model behind.
    if (result != 1)
        geometry->Reset();
    return result;
}
