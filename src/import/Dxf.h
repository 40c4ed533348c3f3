#pragma once
// The reader of drawing-exchange files in their ASCII form (".dxf"). It keeps
// only the three-dimensional surface content of model space: 3DFACE and
// SOLID entities, POLYLINE polygon meshes and polyface meshes, block
// definitions and the INSERT references that place blocks, also as
// rectangular arrays and nested. Lines, arcs, text, header variables
// (drawing units too), tables, classes, objects, sections it does not know
// and entities in paper space are skipped; coordinates are taken as they
// stand.
//
// The file is a sequence of groups of two lines: an integer code and a
// value. Entity and end markers count only on a group of code 0 and section
// names only on a group of code 2, so that a layer or a block called SOLID
// or ENDSEC is a name, not a marker. A code that is not an integer, and a
// number the reader uses that is not a finite number, make the file damaged.
//
// INSERTs are kept as records while the file is read and placed once the
// whole file is known, so that a block may be used before its definition.

#include <memory>
#include <string>
#include <vector>

#include "geometry/TMatrix.h"
#include "geometry/Vector.h"
#include "import/3DData.h"

class CDxf;

// One placement of a block's records: a block point minus the block's base
// point, scaled along the block's axes, turned about Z and moved to the
// insertion point plus the array cell's offset; then the placement of the
// INSERT around this one, out to the drawing.
struct tagDXFPLACEMENT {
    CVector base;
    CVector scale{1.0, 1.0, 1.0};
    double cosA = 1.0;
    double sinA = 0.0;
    CVector at;
    int outer = -1;  // index of the enclosing placement; -1 at the drawing
};

// The record base.
class CDxfEntity {
public:
    CDxfEntity() = default;
    virtual ~CDxfEntity() = default;
    // Reads the record's groups; 1, or 0 on a format error or at the end of
    // the file.
    virtual int Read(CDxf& reader);
    // A new entity for the record placed by the reader's placement (-1: as
    // read); null for none.
    virtual std::unique_ptr<CGeoEntity> ToGeo(const CDxf& reader, int placement) const;
    // 1 when every point of the record lands on finite coordinates.
    virtual int PlacesFinite(const CDxf& reader, int placement) const;
    // The faces one placement of the record makes; a record without any is
    // never placed.
    virtual long long FaceCount() const { return 0; }
    // What one placement of the record takes from the face budget, counted
    // in faces of a facet model (the budget's unit of memory): its faces,
    // and for a mesh, which becomes an entity of its own with its own
    // approximation, CDxfPolyline::kMeshEntityFaces more.
    virtual long long BudgetFaces() const { return FaceCount(); }

    int kind = 0;        // 1 3DFACE and SOLID, 2 POLYLINE, 3 INSERT
    int paperSpace = 0;  // group 67: 1 for an entity of a paper-space layout
};

class CDxf3DFace : public CDxfEntity {
public:
    explicit CDxf3DFace(int isSolid = 0) : solid(isSolid) { kind = 1; }
    int Read(CDxf& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(const CDxf& reader, int placement) const override;
    int PlacesFinite(const CDxf& reader, int placement) const override;
    long long FaceCount() const override { return 1; }

    int solid = 0;      // a SOLID's corners run 1-2-4-3 around its outline
    int count = 0;      // 3 or 4 once read
    CVector corner[4];  // in order around the outline
};

class CDxfPolyline : public CDxfEntity {
public:
    struct CPolyFacet {
        int index[4] = {0, 0, 0, 0};  // 0-based positions in the point list
        int count = 0;                // 3 or 4
    };

    CDxfPolyline() { kind = 2; }
    int Read(CDxf& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(const CDxf& reader, int placement) const override;
    int PlacesFinite(const CDxf& reader, int placement) const override;
    long long FaceCount() const override;
    long long BudgetFaces() const override;

    // A placed mesh weighs about as much as this many faces more than its
    // own (a million one-face polyfaces take about 800 MB, a million
    // facets about 350 MB).
    static constexpr long long kMeshEntityFaces = 2;

    // A polyface in a block is paid for at every placement: it keeps only
    // the points its faces use (in their order) and the faces whose points
    // it has, so that a placement costs what its faces cost.
    void KeepFacePointsOnly();

    int flags = 0;  // the POLYLINE's group 70
    TMatrix<CVector> grid;
    std::vector<CPolyFacet> faces;
    std::vector<CVector> points;

private:
    int ReadPolygonMesh(CDxf& reader, int m, int n);
    int ReadPolyface(CDxf& reader);
};

// An INSERT: the named block placed once, or in columns x rows cells.
class CDxfInsert : public CDxfEntity {
public:
    CDxfInsert() { kind = 3; }
    int Read(CDxf& reader) override;

    std::string blockName;
    CVector point;
    CVector scale{1.0, 1.0, 1.0};
    double rotation = 0.0;  // degrees about Z
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    int columns = 1;
    int rows = 1;
};

class CDxf : public C3DData {
public:
    using Records = std::vector<std::unique_ptr<CDxfEntity>>;

    // Counts of a polygon mesh (M x N) and the number of records that all
    // INSERTs together place above this come only from damaged files and
    // are refused.
    static constexpr long long kMaxCount = 10000000;
    // Blocks nest at most this deep (an INSERT in a block in a block ...).
    static constexpr int kMaxDepth = 64;
    // Face counts are summed up to this, far beyond any budget.
    static constexpr long long kMaxFaces = 1LL << 60;

    class CDxfBlockObj {
    public:
        virtual ~CDxfBlockObj() = default;
        std::string name;
        CVector base;  // the block point that an INSERT puts at its insertion point
        Records records;
        // Worked out by PlaceInserts for the blocks that the drawing uses:
        // the records with faces that one placement of the block makes (all
        // levels, up to kMaxCount + 1), the placements it makes for its
        // INSERTs' cells (likewise), and how many blocks deep its nesting
        // goes.
        int summed = 0;  // 0 not yet, 1 while its INSERTs are summed, 2 done
        long long placedCount = 0;
        long long placedFaces = 0;  // their BudgetFaces, up to kMaxFaces
        long long placedPlacements = 0;
        int height = 0;
    };

    CDxf();
    ~CDxf() override;

    using CFileIO::Read;
    int Read() override;
    int Convert(CGeometry* geometry) override;

    // Next group; a group handed back comes first. 0 at the end of the file
    // and for a code line that is no integer.
    int ReadGroup(int& code, std::string& value);
    // The group is returned by the next ReadGroup.
    void HandBack(int code, const std::string& value);
    // The first block of that exact name, or null.
    const CDxfBlockObj* FindBlock(const std::string& name) const;
    // Appends to the current block, or to the reader's list outside blocks;
    // a record of the drawing in paper space is dropped.
    int AddRecord(std::unique_ptr<CDxfEntity> record);
    // p placed by the placement and every one around it (-1: p itself).
    CVector Place(int placement, const CVector& p) const;

    int CheckFirstGroup();
    int SkipSection();
    int ReadBlocksSection();
    int ReadBlock();
    int ReadEntities();
    // Once the file is read: every INSERT of the drawing expanded through
    // its blocks into placed records; records without a face are not
    // placed. 0 for an INSERT of a block that is not defined, blocks that
    // insert themselves or nest deeper than kMaxDepth, more than kMaxCount
    // records or placements, more placed faces than the import's face
    // budget allows (counted before anything is placed), or a placed point
    // that is not finite. The drawing's own faces cost what the file holds
    // and are not counted, as no facet reader counts them.
    int PlaceInserts();

    const Records& GetRecords() const { return m_records; }
    const std::vector<std::unique_ptr<CDxfBlockObj>>& GetBlocks() const { return m_blocks; }

private:
    // A record with the placement that puts it into the drawing.
    struct tagPLACED {
        const CDxfEntity* record;
        int placement;  // -1 for a record of the drawing itself
    };

    CDxfBlockObj* FindBlockToSum(const std::string& name);
    // The block of an INSERT summed (its INSERTs first); 0 for a block not
    // defined, a cycle, or nesting past kMaxDepth.
    CDxfBlockObj* SumInsert(const CDxfInsert& insert, int depth);
    // What placing a list costs: the records with faces it places, its own
    // with those of its INSERTs (up to kMaxCount + 1); what they take from
    // the face budget (BudgetFaces): those its INSERTs place, with its own
    // in a block (depth > 0; up to kMaxFaces);
    // the placements its INSERTs make (up to kMaxCount + 1).
    struct tagPLACINGCOST {
        long long count = 0;
        long long faces = 0;
        long long placements = 0;
        int height = 0;
    };
    int SumRecords(const Records& records, int depth, tagPLACINGCOST& cost);
    void Expand(const Records& records, int outer);

    Records m_records;
    int m_pendingCode = 0;
    std::string m_pendingValue;
    bool m_hasPending = false;
    CDxfBlockObj* m_currentBlock = nullptr;
    std::vector<std::unique_ptr<CDxfBlockObj>> m_blocks;
    std::vector<tagDXFPLACEMENT> m_placements;
    std::vector<tagPLACED> m_placed;
};
