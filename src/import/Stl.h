#pragma once
// The stereolithography reader, binary and ASCII. The form is decided by the
// file's length (84 + 50 bytes per facet is binary), not by its first word:
// many binary files begin their header with "solid". Stored facet normals are
// not read; the kernel computes normals from the corners.

#include <memory>
#include <vector>

#include "geometry/Vector.h"
#include "import/3DData.h"
#include "platform/LargePages.h"

class CStl;

// The record base of the STL reader.
class CStlEntity {
public:
    CStlEntity() = default;
    virtual ~CStlEntity() = default;
    // Reads the record's ASCII lines (after its first line); 1 on success.
    virtual int ReadAscii(CStl& reader);
    // Reads the record's 50-byte binary block; 1 on success.
    virtual int ReadBinary(CStl& reader);
    // A new kernel entity for the record, or null for nothing.
    virtual std::unique_ptr<CGeoEntity> ToGeo() const;

    int kind = 0;
};

class CStlFacet : public CStlEntity {
public:
    CStlFacet() { kind = 1; }
    int ReadAscii(CStl& reader) override;
    int ReadBinary(CStl& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo() const override;
    // Fills the corners from one 50-byte binary record; 0 when a coordinate
    // is infinite or not a number.
    int SetFromBinary(const unsigned char* record);

    int count = 0;
    CVector corner[3];
};

class CStl : public C3DData {
public:
    CStl();
    ~CStl() override;

    using CFileIO::Read;
    int Read() override;
    // Uses the records up: each block is freed once its facets are made.
    int Convert(CGeometry* geometry) override;

    int IsBinaryStl();
    int ReadBinaryStl();
    // Reads every solid of the file; 0 for a damaged facet, a facet outside
    // a solid or a file that ends inside one.
    int ReadAsciiStl();

    // The number of facets read.
    size_t GetRecordCount() const { return m_count; }

    // Line length of the ASCII form's reads.
    static constexpr int kLineSize = 256;
    // Facets per block of the record store: a large page's worth.
    static constexpr size_t kRecordsPerBlock = kLargePageBytes / sizeof(CStlFacet);

private:
    // A new record at the end of the store; throws std::bad_alloc.
    CStlFacet& AddRecord();
    void DropLastRecord();
    void ClearRecords();

    // The facets read, in file order, kept by value in blocks: a million
    // facets must not mean a million small allocations, and Convert frees
    // each block as soon as its facets are made, so that the records and
    // the entities made of them are not held in full at the same time.
    using Block = std::vector<CStlFacet, TLargePageAllocator<CStlFacet>>;
    std::vector<Block> m_blocks;
    size_t m_count = 0;
    size_t m_expected = 0;  // facets the file announces, 0 when unknown
};

// The number reader of the ASCII form: skips blanks, control characters and
// bytes of 128 or more, reads one number into *out and returns the position
// after the character that ended it, or null when the text holds no further
// number. Integer and fraction digits accumulate up to 28 bits; further
// digits only move the decimal exponent.
const char* ParseReal(const char* text, double* out);
