#pragma once
// The outside converter of XVL3 files (".xv3"). The program parses no XVL
// itself: a converter, when one is attached to the application, turns the
// source file into a temporary file of vertices and index faces that CXvl
// reads. Nothing in this program attaches one.
//
// The temporary file, little-endian: uint32 vertex count V, V vertices of
// three doubles (x, y, z), uint32 face count F, F faces each a list of int32
// 0-based vertex positions ended by -1.

struct tagXVLOPTIONS {
    int divisions = 4;
    int tessellation = 1;
    double tolerance = 0.0;  // 0: none
};

class IXvlConverter {
public:
    virtual ~IXvlConverter() = default;
    // Writes the vertex and face file of source into tempPath (a file that
    // exists and is empty); nonzero when it has been written.
    virtual int Convert(const char* source, const char* tempPath, tagXVLOPTIONS* options) = 0;
};
