#pragma once
// The reader of drawing-exchange files in their ASCII form (".dxf"). It keeps
// only the three-dimensional surface content: 3DFACE and SOLID entities,
// POLYLINE polygon meshes and polyface meshes, block definitions and the
// INSERT references that place blocks, also as rectangular arrays. Lines,
// arcs, text, header variables (drawing units too), tables, classes and
// objects are skipped; coordinates are taken as they stand.
//
// The file is a sequence of groups of two lines: an integer code and a
// value. Entity and end markers count only on a group of code 0 and section
// names only on a group of code 2, so that a layer or a block called SOLID
// or ENDSEC is a name, not a marker.

#include <memory>
#include <string>
#include <vector>

#include "geometry/TMatrix.h"
#include "geometry/Vector.h"
#include "import/3DData.h"

class CDxf;

// The record base. A record read from the file has an empty block name; a
// copy made by an INSERT names its block and the position of the block
// record it places, with the placement of that copy.
class CDxfEntity {
public:
    CDxfEntity() = default;
    virtual ~CDxfEntity() = default;
    // Reads the record's groups; 1, or 0 on a format error or at the end of
    // the file.
    virtual int Read(CDxf& reader);
    // A new entity for the record (null for none).
    virtual std::unique_ptr<CGeoEntity> ToGeo(const CDxf& reader) const;
    // A copy carrying this record's kind, for an INSERT.
    virtual std::unique_ptr<CDxfEntity> MakeCopy() const = 0;

    // The placement of a copy applied to a block point: scaled, turned
    // about Z, moved to the insertion point.
    CVector Place(const CVector& p) const;
    int IsCopy() const { return copy; }

    int kind = 0;  // 1 3DFACE and SOLID, 2 POLYLINE
    // 1 for a copy made by an INSERT (a block may be named by the empty text).
    int copy = 0;
    std::string blockName;
    int index = 0;
    CVector insertion;
    CVector scale{1.0, 1.0, 1.0};
    double rotation = 0.0;  // degrees about Z
};

class CDxf3DFace : public CDxfEntity {
public:
    CDxf3DFace() { kind = 1; }
    int Read(CDxf& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(const CDxf& reader) const override;
    std::unique_ptr<CDxfEntity> MakeCopy() const override { return std::make_unique<CDxf3DFace>(); }

    int count = 0;  // 3 or 4 once read
    CVector corner[4];
};

class CDxfPolyline : public CDxfEntity {
public:
    struct CPolyFacet {
        int index[4] = {0, 0, 0, 0};  // 0-based positions in the point list
        int count = 0;                // 3 or 4
    };

    CDxfPolyline() { kind = 2; }
    int Read(CDxf& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(const CDxf& reader) const override;
    std::unique_ptr<CDxfEntity> MakeCopy() const override { return std::make_unique<CDxfPolyline>(); }

    int flags = 0;  // the POLYLINE's group 70
    TMatrix<CVector> grid;
    std::vector<CPolyFacet> faces;
    std::vector<CVector> points;

private:
    int ReadPolygonMesh(CDxf& reader, int m, int n);
    int ReadPolyface(CDxf& reader);
};

class CDxf : public C3DData {
public:
    // Counts of a polygon mesh (M x N) and of an INSERT array (rows x
    // columns) above this come only from damaged files and are refused.
    static constexpr long long kMaxCount = 10000000;

    class CDxfBlockObj {
    public:
        virtual ~CDxfBlockObj() = default;
        std::string name;
        std::vector<std::unique_ptr<CDxfEntity>> records;
    };

    CDxf();
    ~CDxf() override;

    using CFileIO::Read;
    int Read() override;
    int Convert(CGeometry* geometry) override;

    // Next group; a group handed back comes first. 0 at the end of the file.
    int ReadGroup(int& code, std::string& value);
    // The group is returned by the next ReadGroup.
    void HandBack(int code, const std::string& value);
    // The first block of that exact name, or null.
    const CDxfBlockObj* FindBlock(const std::string& name) const;
    // Appends to the current block, or to the reader's list outside blocks.
    int AddRecord(std::unique_ptr<CDxfEntity> record);

    int CheckFirstGroup();
    int SkipSection();
    int ReadBlocksSection();
    int ReadBlock();
    int ReadEntities();
    int ReadInsert();

    const std::vector<std::unique_ptr<CDxfEntity>>& GetRecords() const { return m_records; }
    const std::vector<std::unique_ptr<CDxfBlockObj>>& GetBlocks() const { return m_blocks; }

private:
    std::vector<std::unique_ptr<CDxfEntity>> m_records;
    int m_pendingCode = 0;
    std::string m_pendingValue;
    bool m_hasPending = false;
    CDxfBlockObj* m_currentBlock = nullptr;
    std::vector<std::unique_ptr<CDxfBlockObj>> m_blocks;
};
