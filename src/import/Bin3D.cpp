#include "import/Bin3D.h"

#include <cmath>
#include <cstring>

#include "geometry/GeoEntity.h"
#include "geometry/Tolerance.h"

namespace {

constexpr uint64_t kVertexSize = 12;  // three ints
constexpr uint64_t kFacetSize = 16;   // four ints

}  // namespace

int CBin3DEntity::Read(CBin3D&) {
    return 1;
}

std::unique_ptr<CGeoEntity> CBin3DEntity::ToGeo() const {
    return nullptr;
}

int CBin3DFacet::Read(CBin3D& reader) {
    const std::vector<CVector>& vertices = reader.GetVertices();
    for (CVector& c : corner) {
        const uint32_t index = static_cast<uint32_t>(reader.ReadInt());
        if (index >= vertices.size())
            return 0;
        c = vertices[index];
    }
    count = corner[3].IsEqual(corner[2]) ? 3 : 4;
    return 1;
}

std::unique_ptr<CGeoEntity> CBin3DFacet::ToGeo() const {
    return MakeRecordFacet(count, corner);
}

CBin3D::CBin3D() = default;

CBin3D::~CBin3D() = default;

int CBin3D::ReadHeader() {
    std::memset(m_signature, 0, sizeof m_signature);
    std::memset(m_text, 0, sizeof m_text);
    std::memset(m_block, 0, sizeof m_block);
    m_mark = 0;
    m_version = 0;
    m_scale = 0.0;
    CFileIO::Read(m_signature, sizeof m_signature);
    CFileIO::Read(m_text, sizeof m_text);
    m_mark = ReadInt();
    // The mark reads the same in either byte order; any other value means
    // the integers were written the other way round.
    if (m_mark != kLittleEndianMark)
        SetByteSwap(1);
    m_version = ReadInt();
    m_scale = ReadDouble();
    CFileIO::Read(m_block, sizeof m_block);
    return StepProgress();
}

int CBin3D::CheckHeader() const {
    // The signature is compared up to and with its terminating zero byte.
    if (std::memcmp(m_signature, kSignature, sizeof kSignature) != 0)
        return 0;
    if (m_version != kVersion)
        return 0;
    return std::isfinite(m_scale) && IsGreaterTol(m_scale, 0.0) ? 1 : 0;
}

int CBin3D::Read() {
    if (!ReadHeader())
        return 0;
    if (!CheckHeader() || ReadInt() != 0)
        return 0;
    return ReadBody();
}

int CBin3D::ReadBody() {
    const uint32_t vertexCount = static_cast<uint32_t>(ReadInt());
    const uint32_t facetCount = static_cast<uint32_t>(ReadInt());
    // Both counts must fit the bytes that follow before anything is sized
    // after them: a damaged count must not ask for gigabytes.
    const int64_t left = GetFileLength() - GetReadPosition();
    if (left < 0 || vertexCount * kVertexSize + facetCount * kFacetSize > static_cast<uint64_t>(left))
        return 0;

    m_vertices.clear();
    m_vertices.reserve(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (!StepProgress()) {
            m_vertices.clear();
            return 0;
        }
        const int x = ReadInt();
        const int y = ReadInt();
        const int z = ReadInt();
        const CVector v(x * m_scale, y * m_scale, z * m_scale);
        // A finite scale can still overflow with a large coordinate.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            m_vertices.clear();
            return 0;
        }
        m_vertices.push_back(v);
    }

    m_records.clear();
    m_records.reserve(facetCount);
    int result = 1;
    for (uint32_t i = 0; i < facetCount && result; ++i) {
        if (!StepProgress()) {
            result = 0;
            break;
        }
        m_records.emplace_back();
        if (!m_records.back().Read(*this)) {
            m_records.pop_back();
            result = 0;
        }
    }
    m_vertices.clear();
    m_vertices.shrink_to_fit();
    return result;
}

int CBin3D::Convert(CGeometry* geometry) {
    return ConvertMesh(geometry, m_records.size(), [this](size_t i) { return m_records[i].ToGeo(); });
}
