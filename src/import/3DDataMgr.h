#pragma once
// The import dispatcher: picks the model reader by the file's extension
// (case does not matter) and runs it for one file.

#include <string>

class CGeometry;
class IProgress;
class IXvlConverter;

class C3DDataMgr {
public:
    C3DDataMgr() = default;
    virtual ~C3DDataMgr() = default;

    // Empties geometry, then reads path into it with the reader of its
    // extension. 1 when the geometry now holds the model; 0 otherwise, and
    // the geometry is then empty. An extension without a reader gives 0
    // without a message.
    int LoadModelFile(const std::string& path, CGeometry* geometry, IProgress* progress);

    // The extension: the text after the last "." of the path, lower-cased;
    // empty without a ".".
    static std::string GetExtension(const std::string& path);
    // 1 when LoadModelFile has a reader for the extension (as GetExtension
    // gives it).
    int ReadsExtension(const std::string& ext) const;
    // "igs" and "iges" (any case, as GetExtension gives them) name one format.
    static bool IsIgesExtension(const std::string& ext) { return ext == "igs" || ext == "iges"; }

    // Options of the XVL import, taken from the model before an ".xv3" file.
    int divisions = 4;
    int tessellation = 1;
    double tolerance = 0.0;
    // The application's XVL converter; without one ".xv3" files are refused
    // like an unknown extension.
    IXvlConverter* xvlConverter = nullptr;

    // 1: a file the reader refuses is reported as "<file> has a bad
    // format." instead of the import's "Unexpected file format.", for
    // callers whose user did not choose the file by name.
    int namedRefusals = 0;

    // After LoadModelFile: the entities of the file that should have become
    // model surfaces but gave nothing (damaged or unusable records).
    int leftOut = 0;
};
