#pragma once
// The reader of XVL3 files (".xv3") through the outside converter: the
// converter writes a private temporary file of vertices and index faces,
// the reader reads it and removes it on every way out, and the faces become
// facets gathered into polyhedra.

#include <memory>
#include <string>
#include <vector>

#include "geometry/Vector.h"
#include "import/3DData.h"
#include "import/IXvlConverter.h"

class CArchive;
class CXvl;

class CXvlEntity {
public:
    CXvlEntity() = default;
    virtual ~CXvlEntity() = default;
    virtual int Read(CXvl& reader, CArchive& ar);
    virtual std::unique_ptr<CGeoEntity> ToGeo() const;
};

class CXvlFacet : public CXvlEntity {
public:
    // Vertex positions up to -1; 0 for a position outside the vertex list
    // or a fifth position.
    int Read(CXvl& reader, CArchive& ar) override;
    std::unique_ptr<CGeoEntity> ToGeo() const override;

    int count = 0;  // 0 to 4
    CVector corner[4];
};

class CXvl : public C3DData {
public:
    explicit CXvl(IXvlConverter* converter);
    ~CXvl() override;

    // The dispatcher's entry for ".xv3" in place of LoadAndConvert. The
    // progress object is not used: the converter shows none.
    int LoadWithOptions(const std::string& path, CGeometry* geometry, IProgress* progress,
                        const tagXVLOPTIONS& options);

    using CFileIO::Read;
    int Read() override;
    int Convert(CGeometry* geometry) override;

    // The converter call and the reading of its temporary file.
    int ConvertAndRead();
    // A new private temporary file; 0 after showing the system's error.
    int MakeTempFileName(std::string& out, const std::string& prefix);

    const std::vector<CVector>& GetVertices() const { return m_vertices; }
    const std::vector<std::unique_ptr<CXvlFacet>>& GetRecords() const { return m_records; }

private:
    int ReadTempFile(const std::string& tempPath);

    IXvlConverter* m_converter;
    std::string m_source;
    tagXVLOPTIONS m_options;
    std::vector<std::unique_ptr<CXvlFacet>> m_records;
    std::vector<CVector> m_vertices;
};
