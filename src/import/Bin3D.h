#pragma once
// The reader of the maker's binary mesh files (".v3d"): a 128-byte header
// with a byte-order mark, a shared vertex list of integer coordinates times
// a scale factor, and facets of four 0-based vertex indices (a triangle
// repeats its third corner). Integers follow the mark's byte order; doubles
// are little-endian in every file.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Vector.h"
#include "import/3DData.h"

class CBin3D;

// The record base of the V3D reader.
class CBin3DEntity {
public:
    CBin3DEntity() = default;
    virtual ~CBin3DEntity() = default;
    virtual int Read(CBin3D& reader);
    virtual std::unique_ptr<CGeoEntity> ToGeo() const;

    int kind = 0;
};

class CBin3DFacet : public CBin3DEntity {
public:
    CBin3DFacet() { kind = 1; }
    // Four indices into the reader's vertex list; 0 for an index outside it.
    int Read(CBin3D& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo() const override;

    int count = 0;  // 3 or 4
    CVector corner[4];
};

class CBin3D : public C3DData {
public:
    static constexpr char kSignature[] = "BIN3D VELTOR K.S. CORPORATION";
    static constexpr int kHeaderSize = 128;
    static constexpr int kVersion = 256;
    static constexpr int32_t kLittleEndianMark = 0x49494949;  // "IIII"

    CBin3D();
    ~CBin3D() override;

    using CFileIO::Read;
    int Read() override;
    int Convert(CGeometry* geometry) override;

    // 0 only when the user cancelled; throws at the end of the file.
    int ReadHeader();
    // 1 when signature, version and scale (finite, above the tolerance) are
    // acceptable.
    int CheckHeader() const;
    // 0 for counts beyond the file, a coordinate that overflows with the
    // scale, an index outside the vertex list or a cancel.
    int ReadBody();

    const std::vector<CBin3DFacet>& GetRecords() const { return m_records; }
    // The vertex list while the body is read (empty otherwise).
    const std::vector<CVector>& GetVertices() const { return m_vertices; }
    double GetScale() const { return m_scale; }

private:
    std::vector<CBin3DFacet> m_records;
    char m_signature[32] = {};
    char m_text[32] = {};
    int32_t m_mark = 0;
    int32_t m_version = 0;
    double m_scale = 0.0;
    unsigned char m_block[48] = {};
    std::vector<CVector> m_vertices;
};
