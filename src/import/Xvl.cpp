/*
 * Loads a model in two stages: an outside converter turns the source into a binary temporary file,
 * which is read into vertices and faces, and then the faces are turned into geometry.
 * LoadWithOptions stores the source path and options first, because Read reaches the converter
 * through those members. The vertices must be complete before the first face, since
 * CXvlFacet::Read resolves positions against them and keeps copies of the points. Failures travel
 * up as 0 or as exceptions, which LoadWithOptions reports and turns into 0.
 */
#include "import/Xvl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "geometry/GeoFacet.h"
#include "import/ImportReport.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/TempFiles.h"

namespace {

constexpr unsigned IDS_UNEXPECTED_FORMAT = 61728;

constexpr uint64_t kVertexSize = 24;  // three doubles
constexpr uint64_t kMinFaceSize = 4;  // the closing -1 alone

// Removes the converter's temporary file on every way out of the read.
class CTempFileGuard {
public:
    explicit CTempFileGuard(const std::string& path) : m_path(path) {}
    ~CTempFileGuard() { std::remove(m_path.c_str()); }
    CTempFileGuard(const CTempFileGuard&) = delete;
    CTempFileGuard& operator=(const CTempFileGuard&) = delete;

private:
    std::string m_path;
};

}  // namespace

int CXvlEntity::Read(CXvl&, CArchive&) {
    return 1;
}

std::unique_ptr<CGeoEntity> CXvlEntity::ToGeo() const {
    return nullptr;
}

int CXvlFacet::Read(CXvl& reader, CArchive& ar) {
    const std::vector<CVector>& vertices = reader.GetVertices();
    count = 0;
    for (;;) {
        int32_t position = 0;
        ar >> position;
        // Tested before the limit of four, so a full facet can still be closed: 0 1 2 -1 ends with
        // count 3, and a lone -1 succeeds with count 0.
        if (position == -1)
            return 1;
        if (count == 4 || position < 0 || static_cast<size_t>(position) >= vertices.size())
            return 0;
        corner[count++] = vertices[static_cast<size_t>(position)];
    }
}

std::unique_ptr<CGeoEntity> CXvlFacet::ToGeo() const {
    return MakeRecordFacet(count, corner);
}

// The converter is a borrowed pointer: nothing here deletes it, so it must outlive the load.
CXvl::CXvl(IXvlConverter* converter) : m_converter(converter) {}

CXvl::~CXvl() = default;

int CXvl::LoadWithOptions(const std::string& path, CGeometry* geometry, IProgress*,
                          const tagXVLOPTIONS& options) {
    m_source = path;
    m_options = options;
    int result = 0;
    try {
        result = Read();
    } catch (const std::exception& e) {
        ReportImportException(e);
        return 0;
    }
    if (result != 1)
        return result;
    try {
        return Convert(geometry) ? 1 : 0;
    } catch (const std::exception& e) {
        ReportImportException(e);
        return 0;
    }
}

int CXvl::Read() {
    if (ConvertAndRead())
        return 1;
    // A cancelled load also arrives here as 0, so the flag keeps the format message away from it.
    if (GetProgress() && !WasCancelled())
        ShowMessage(IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int CXvl::MakeTempFileName(std::string& out, const std::string& prefix) {
    out = MakePrivateTempFile(SystemTempDir(), prefix, ".tmp");
    if (!out.empty())
        return 1;
    ShowMessageText(std::strerror(errno), MB_OK | MB_ICONINFORMATION);
    return 0;
}

int CXvl::ConvertAndRead() {
    if (!m_converter)
        return 0;
    std::string tempPath;
    if (!MakeTempFileName(tempPath, "kv4"))
        return 0;
    // Declared before the read, so it is destroyed after ReadTempFile's file and archive have gone
    // out of scope; it also removes the file after a failed conversion.
    CTempFileGuard guard(tempPath);
    if (!m_converter->Convert(m_source.c_str(), tempPath.c_str(), &m_options))
        return 0;
    int result = 0;
    try {
        result = ReadTempFile(tempPath);
    } catch (...) {
        m_vertices.clear();
        throw;  // reported by LoadWithOptions; the guard still removes the file
    }
    // Facets hold their own corner points, so the list can go before Convert builds the geometry.
    m_vertices.clear();
    m_vertices.shrink_to_fit();
    return result;
}

int CXvl::ReadTempFile(const std::string& tempPath) {
    CFile file(tempPath, CFile::modeRead);
    CArchive ar(&file, CArchive::load);

    // The size factors are 64-bit, so the checks below cannot wrap: a count of 4294967295 asks for
    // 103079215080 bytes.
    uint32_t vertexCount = 0;
    ar >> vertexCount;
    // Counts are checked against the bytes that follow before anything is
    // sized after them.
    if (vertexCount * kVertexSize > ar.BytesLeft())
        return 0;
    m_vertices.clear();
    m_vertices.reserve(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (!StepProgress())
            return 0;
        CVector p;
        ar >> p.x >> p.y >> p.z;
        m_vertices.push_back(p);
    }

    uint32_t faceCount = 0;
    ar >> faceCount;
    if (faceCount * kMinFaceSize > ar.BytesLeft())
        return 0;
    m_records.clear();
    m_records.reserve(faceCount);
    for (uint32_t i = 0; i < faceCount; ++i) {
        if (!StepProgress())
            return 0;
        auto facet = std::make_unique<CXvlFacet>();
        if (!facet->Read(*this, ar))
            return 0;
        m_records.push_back(std::move(facet));
    }
    return 1;
}

int CXvl::Convert(CGeometry* geometry) {
    return ConvertMesh(geometry, m_records.size(), [this](size_t i) { return m_records[i]->ToGeo(); });
}
