#include "import/Dxf.h"

#include <climits>
#include <cmath>
#include <new>

#include "geometry/GeoFacet.h"
#include "geometry/GeoMesh.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "import/ImportReport.h"
#include "platform/Messages.h"
#include "platform/NumText.h"

namespace {

constexpr unsigned IDS_UNEXPECTED_FORMAT = 61728;

// Bits of a POLYLINE's group 70.
constexpr int kClosedM = 1;
constexpr int kPolyline3D = 8;
constexpr int kPolygonMesh = 16;
constexpr int kClosedN = 32;
constexpr int kPolyface = 64;
// Bits of a VERTEX's group 70 inside a polyface mesh.
constexpr int kFaceRecord = 128;
constexpr int kFacePoint = 64;

double Real(const std::string& value) {
    return StrToDoubleC(value.c_str());
}

int Int(const std::string& value) {
    return StrToIntC(value.c_str());
}

// A negative polyface index only hides an edge.
int AbsIndex(const std::string& value) {
    const int v = Int(value);
    return v == INT_MIN ? INT_MAX : std::abs(v);
}

bool IsMarker(int code, const std::string& value, const char* marker) {
    return code == 0 && value == marker;
}

// Sets x, y or z of p from a group of code base, base + 10 or base + 20.
bool SetCoordinate(CVector& p, int code, int base, const std::string& value) {
    if (code == base)
        p.x = Real(value);
    else if (code == base + 10)
        p.y = Real(value);
    else if (code == base + 20)
        p.z = Real(value);
    else
        return false;
    return true;
}

}  // namespace

int CDxfEntity::Read(CDxf&) {
    return 1;
}

std::unique_ptr<CGeoEntity> CDxfEntity::ToGeo(const CDxf&) const {
    return nullptr;
}

CVector CDxfEntity::Place(const CVector& p) const {
    const double x = p.x * scale.x;
    const double y = p.y * scale.y;
    const double z = p.z * scale.z;
    const double a = rotation * GEO_DEG_TO_RAD;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return CVector(x * c - y * s + insertion.x, x * s + y * c + insertion.y, z + insertion.z);
}

// The record whose data a copy places (the block's record at the copy's
// index, of the same kind), or the record itself; null when it is missing.
template <class T>
static const T* SourceOf(const T& record, const CDxf& reader) {
    if (!record.IsCopy())
        return &record;
    const CDxf::CDxfBlockObj* block = reader.FindBlock(record.blockName);
    if (!block || record.index < 0 || static_cast<size_t>(record.index) >= block->records.size())
        return nullptr;
    const CDxfEntity* source = block->records[static_cast<size_t>(record.index)].get();
    if (!source || source->kind != record.kind)
        return nullptr;
    return static_cast<const T*>(source);
}

int CDxf3DFace::Read(CDxf& reader) {
    int code = 0;
    std::string value;
    for (;;) {
        if (!reader.ReadGroup(code, value))
            return 0;
        if (code == 0) {
            reader.HandBack(code, value);
            break;
        }
        for (int k = 0; k < 4; ++k)
            if (SetCoordinate(corner[k], code, 10 + k, value))
                break;
    }
    count = corner[3].IsEqual(corner[2]) ? 3 : 4;
    return 1;
}

std::unique_ptr<CGeoEntity> CDxf3DFace::ToGeo(const CDxf& reader) const {
    const CDxf3DFace* source = SourceOf(*this, reader);
    if (!source)
        return nullptr;
    CVector placed[4];
    for (int i = 0; i < 4; ++i)
        placed[i] = IsCopy() ? Place(source->corner[i]) : source->corner[i];
    return MakeRecordFacet(source->count, placed);
}

int CDxfPolyline::Read(CDxf& reader) {
    int code = 0;
    std::string value;
    int m = 1;
    int n = 1;
    for (;;) {
        if (!reader.ReadGroup(code, value))
            return 0;
        if (IsMarker(code, value, "VERTEX"))
            break;
        if (IsMarker(code, value, "SEQEND"))
            return 0;
        if (code == 70)
            flags = Int(value);
        else if (code == 71)
            m = Int(value);
        else if (code == 72)
            n = Int(value);
    }
    // A 3-D or 2-D polyline has no surface: its vertices and its SEQEND are
    // skipped by the entity loop like any other group.
    if (flags & kPolyline3D)
        return 1;
    if (flags & kPolygonMesh)
        return ReadPolygonMesh(reader, m, n);
    if (flags & kPolyface)
        return ReadPolyface(reader);
    return 1;
}

int CDxfPolyline::ReadPolygonMesh(CDxf& reader, int m, int n) {
    if (m < 0 || n < 0 || static_cast<long long>(m) * n > CDxf::kMaxCount)
        return 0;
    const size_t slots = static_cast<size_t>(m) * static_cast<size_t>(n);
    std::vector<CVector> v;
    try {
        v.resize(slots);
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    size_t current = 0;
    int set = 0;  // bits of x, y and z set in the current slot
    int code = 0;
    std::string value;
    for (;;) {
        if (!reader.ReadGroup(code, value))
            return 0;
        if (IsMarker(code, value, "SEQEND"))
            break;
        if (code != 10 && code != 20 && code != 30)
            continue;
        if (current >= slots)
            return 0;
        SetCoordinate(v[current], code, 10, value);
        set |= 1 << (code / 10 - 1);
        if (set == 7) {
            ++current;
            set = 0;
        }
    }

    // Without slots there is nothing to repeat for a closed mesh either.
    if (slots == 0)
        return grid.SetDimension(0, 0);
    const bool closedM = (flags & kClosedM) != 0;
    const bool closedN = !closedM && (flags & kClosedN) != 0;
    if (!grid.SetDimension(closedN ? n + 1 : n, closedM ? m + 1 : m))
        return 0;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < m; ++col)
            grid.SetAt(row, col, v[static_cast<size_t>(col) * n + row]);
    if (closedM)
        for (int row = 0; row < n; ++row)
            grid.SetAt(row, m, v[static_cast<size_t>(row)]);
    if (closedN)
        for (int col = 0; col < m; ++col)
            grid.SetAt(n, col, v[static_cast<size_t>(col) * n]);
    return 1;
}

int CDxfPolyline::ReadPolyface(CDxf& reader) {
    // Coordinates and vertex flags carry over to a VERTEX that does not set
    // them; the face indices do not.
    CVector p;
    int vertexFlags = flags;
    int index[4] = {0, 0, 0, 0};
    int code = 0;
    std::string value;
    for (;;) {
        if (!reader.ReadGroup(code, value))
            return 0;
        if (code == 0) {
            if ((vertexFlags & kFacePoint) && (vertexFlags & kFaceRecord)) {
                points.push_back(p);
            } else if ((vertexFlags & kFaceRecord) && index[0] > 0 && index[1] > 0 && index[2] > 0) {
                CPolyFacet face;
                face.count = index[3] > 0 ? 4 : 3;
                for (int k = 0; k < face.count; ++k)
                    face.index[k] = index[k] - 1;
                faces.push_back(face);
            }
            if (value == "SEQEND")
                return 1;
            if (value == "VERTEX")
                index[0] = index[1] = index[2] = index[3] = 0;
            continue;
        }
        if (SetCoordinate(p, code, 10, value))
            continue;
        if (code == 70)
            vertexFlags = Int(value);
        else if (code >= 71 && code <= 74)
            index[code - 71] = AbsIndex(value);
    }
}

std::unique_ptr<CGeoEntity> CDxfPolyline::ToGeo(const CDxf& reader) const {
    const CDxfPolyline* source = SourceOf(*this, reader);
    if (!source || (source->flags & kPolyline3D))
        return nullptr;
    try {
        if (source->flags & kPolygonMesh) {
            auto mesh = std::make_unique<CGeoMesh>();
            if (!mesh->grid.SetDimension(source->grid.rows, source->grid.cols))
                return nullptr;
            for (int r = 0; r < source->grid.rows; ++r)
                for (int c = 0; c < source->grid.cols; ++c) {
                    const CVector p = source->grid.GetAt(r, c);
                    mesh->grid.SetAt(r, c, IsCopy() ? Place(p) : p);
                }
            return mesh;
        }
        if (source->flags & kPolyface) {
            auto mesh = std::make_unique<CGeoPolyMesh>();
            for (const CVector& p : source->points)
                if (!mesh->vertices.Add(IsCopy() ? Place(p) : p))
                    return nullptr;
            const int pointCount = static_cast<int>(source->points.size());
            for (const CPolyFacet& f : source->faces) {
                // A face that points past the vertices would make the mesh
                // read outside its list: it is dropped, the rest kept.
                bool inside = true;
                for (int k = 0; k < f.count; ++k)
                    inside = inside && f.index[k] >= 0 && f.index[k] < pointCount;
                if (!inside)
                    continue;
                if (!mesh->faces.AddFace(CGeoIndexFace(f.count, f.index)))
                    return nullptr;
            }
            return mesh;
        }
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
    }
    return nullptr;
}

CDxf::CDxf() = default;

CDxf::~CDxf() = default;

int CDxf::ReadGroup(int& code, std::string& value) {
    if (m_hasPending) {
        code = m_pendingCode;
        value.swap(m_pendingValue);
        m_pendingValue.clear();
        m_hasPending = false;
        return 1;
    }
    if (IsAtEnd())
        return 0;
    std::string line;
    ReadString(line);
    code = StrToIntC(line.c_str());
    if (IsAtEnd())
        return 0;
    ReadString(value);
    return 1;
}

void CDxf::HandBack(int code, const std::string& value) {
    m_pendingCode = code;
    m_pendingValue = value;
    m_hasPending = true;
}

const CDxf::CDxfBlockObj* CDxf::FindBlock(const std::string& name) const {
    for (const auto& block : m_blocks)
        if (block->name == name)
            return block.get();
    return nullptr;
}

int CDxf::AddRecord(std::unique_ptr<CDxfEntity> record) {
    try {
        if (m_currentBlock)
            m_currentBlock->records.push_back(std::move(record));
        else
            m_records.push_back(std::move(record));
        return 1;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
}

int CDxf::CheckFirstGroup() {
    std::string line;
    ReadString(line);
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    const std::string first = line.substr(start);
    if (first != "999" && first != "0")
        return 0;
    return UngetLine(line.c_str());
}

int CDxf::Read() {
    if (!CheckFirstGroup()) {
        ShowMessage(IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value))
            return 0;
        if (IsMarker(code, value, "EOF"))
            return 1;
        if (code == 999)
            continue;
        if (!IsMarker(code, value, "SECTION") || !ReadGroup(code, value) || code != 2)
            return 0;
        int result = 0;
        if (value == "HEADER" || value == "CLASSES" || value == "TABLES" || value == "OBJECTS") {
            result = SkipSection();
        } else if (value == "BLOCKS") {
            result = ReadBlocksSection();
        } else if (value == "ENTITIES") {
            m_currentBlock = nullptr;
            result = ReadEntities();
        }
        if (!result)
            return 0;
    }
}

int CDxf::SkipSection() {
    int code = 0;
    std::string value;
    while (ReadGroup(code, value))
        if (IsMarker(code, value, "ENDSEC"))
            return 1;
    return 0;
}

int CDxf::ReadBlocksSection() {
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value))
            return 0;
        if (IsMarker(code, value, "ENDSEC"))
            return 1;
        if (IsMarker(code, value, "BLOCK") && !ReadBlock())
            return 0;
    }
}

int CDxf::ReadBlock() {
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value)) {
            m_currentBlock = nullptr;
            return 0;
        }
        if (IsMarker(code, value, "ENDBLK")) {
            m_currentBlock = nullptr;
            return 1;
        }
        // The block's layer, flags, base point and other header groups are
        // not used; its name starts the records.
        if (code != 2 || m_currentBlock)
            continue;
        try {
            auto block = std::make_unique<CDxfBlockObj>();
            block->name = value;
            m_blocks.push_back(std::move(block));
        } catch (const std::bad_alloc& e) {
            ReportImportException(e);
            return 0;
        }
        m_currentBlock = m_blocks.back().get();
        if (!ReadEntities()) {
            m_currentBlock = nullptr;
            return 0;
        }
    }
}

int CDxf::ReadEntities() {
    const char* end = m_currentBlock ? "ENDBLK" : "ENDSEC";
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value))
            return 0;
        if (code != 0)
            continue;
        if (value == end) {
            if (m_currentBlock)
                HandBack(code, value);
            return 1;
        }
        std::unique_ptr<CDxfEntity> record;
        try {
            if (value == "3DFACE" || value == "SOLID")
                record = std::make_unique<CDxf3DFace>();
            else if (value == "POLYLINE")
                record = std::make_unique<CDxfPolyline>();
        } catch (const std::bad_alloc& e) {
            ReportImportException(e);
            return 0;
        }
        if (record) {
            if (!record->Read(*this) || !AddRecord(std::move(record)))
                return 0;
        } else if (value == "INSERT" && !ReadInsert()) {
            return 0;
        }
    }
}

int CDxf::ReadInsert() {
    std::string name;
    CVector point;
    CVector scale(1.0, 1.0, 1.0);
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    double rotation = 0.0;
    int columns = 1;
    int rows = 1;
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value))
            return 0;
        if (code == 0) {
            HandBack(code, value);
            break;
        }
        if (SetCoordinate(point, code, 10, value))
            continue;
        if (code == 2)
            name = value;
        else if (code >= 41 && code <= 43)
            (code == 41 ? scale.x : code == 42 ? scale.y : scale.z) = Real(value);
        else if (code == 44 || code == 45 || code == 50)
            (code == 44 ? columnSpacing : code == 45 ? rowSpacing : rotation) = Real(value);
        else if (code == 70)
            columns = Int(value);
        else if (code == 71)
            rows = Int(value);
    }
    const CDxfBlockObj* block = FindBlock(name);
    if (!block)
        return 0;
    if (columns <= 0 || rows <= 0 || block->records.empty())
        return 1;
    // Every copy is a record of its own: an array whose copies could not
    // be held comes from a damaged count.
    if (static_cast<long long>(columns) * rows > kMaxCount / static_cast<long long>(block->records.size()))
        return 0;

    const double a = rotation * GEO_DEG_TO_RAD;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    try {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                // Columns step along the INSERT's X axis, rows along its Y
                // axis, both turned with the block.
                const double dx = c * columnSpacing;
                const double dy = r * rowSpacing;
                const CVector at(point.x + dx * cosA - dy * sinA, point.y + dx * sinA + dy * cosA, point.z);
                for (size_t i = 0; i < block->records.size(); ++i) {
                    std::unique_ptr<CDxfEntity> copy = block->records[i]->MakeCopy();
                    copy->copy = 1;
                    copy->blockName = block->name;
                    copy->index = static_cast<int>(i);
                    copy->insertion = at;
                    copy->scale = scale;
                    copy->rotation = rotation;
                    m_records.push_back(std::move(copy));
                }
            }
        }
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    return 1;
}

int CDxf::Convert(CGeometry* geometry) {
    return ConvertMesh(geometry, m_records.size(), [this](size_t i) { return m_records[i]->ToGeo(*this); });
}
