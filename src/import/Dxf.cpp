#include "import/Dxf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoMesh.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "import/ImportReport.h"
#include "import/StrictNumbers.h"
#include "platform/NumText.h"

namespace {

// Bits of a POLYLINE's group 70.
constexpr int kClosedM = 1;
constexpr int kPolyline3D = 8;
constexpr int kPolygonMesh = 16;
constexpr int kClosedN = 32;
constexpr int kPolyface = 64;
// Bits of a VERTEX's group 70 inside a polyface mesh.
constexpr int kFaceRecord = 128;
constexpr int kFacePoint = 64;

constexpr int kPolylineKind = 2;
constexpr int kInsertKind = 3;

bool ParseInt(const std::string& value, int& out) {
    return ReadStrictInt(value, out);
}

bool ParseReal(const std::string& value, double& out) {
    return ReadStrictReal(value, out);
}

// A negative polyface index only hides an edge.
bool ParseIndex(const std::string& value, int& out) {
    if (!ParseInt(value, out))
        return false;
    out = out == INT_MIN ? INT_MAX : std::abs(out);
    return true;
}

bool IsMarker(int code, const std::string& value, const char* marker) {
    return code == 0 && value == marker;
}

// Which coordinate of a point a group of the point's base code sets: 0 for
// x (base), 1 for y (base + 10), 2 for z (base + 20), -1 for none.
int Axis(int code, int base) {
    if (code == base)
        return 0;
    if (code == base + 10)
        return 1;
    if (code == base + 20)
        return 2;
    return -1;
}

double& Coordinate(CVector& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

bool IsFinite(const CVector& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Group 67: 1 puts an entity into a paper-space layout.
bool ParsePaperSpace(const std::string& value, int& paperSpace) {
    int v = 0;
    if (!ParseInt(value, v))
        return false;
    paperSpace = v == 1 ? 1 : 0;
    return true;
}

// Every placed point finite.
bool PlacesFinite(const CDxf& reader, int placement, const CVector* points, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!IsFinite(reader.Place(placement, points[i])))
            return false;
    return true;
}

long long Cells(const CDxfInsert& insert) {
    if (insert.columns <= 0 || insert.rows <= 0)
        return 0;
    return static_cast<long long>(insert.columns) * insert.rows;
}

// a + cells x each, at most limit (all of them not negative).
long long AddCopies(long long a, long long cells, long long each, long long limit) {
    if (each > 0 && cells > (limit - a) / each)
        return limit;
    return std::min(a + cells * each, limit);
}

}  // namespace

int CDxfEntity::Read(CDxf&) {
    return 1;
}

std::unique_ptr<CGeoEntity> CDxfEntity::ToGeo(const CDxf&, int) const {
    return nullptr;
}

int CDxfEntity::PlacesFinite(const CDxf&, int) const {
    return 1;
}

int CDxf3DFace::Read(CDxf& reader) {
    int code = 0;
    std::string value;
    int seen = 0;  // bit k: a group set corner k
    for (;;) {
        if (!reader.ReadGroup(code, value))
            return 0;
        if (code == 0) {
            reader.HandBack(code, value);
            break;
        }
        if (code == 67) {
            if (!ParsePaperSpace(value, paperSpace))
                return 0;
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const int axis = Axis(code, 10 + k);
            if (axis < 0)
                continue;
            if (!ParseReal(value, Coordinate(corner[k], axis)))
                return 0;
            seen |= 1 << k;
            break;
        }
    }
    // A fourth corner left out is the third one again: a triangle.
    if (!(seen & 8))
        corner[3] = corner[2];
    count = corner[3].IsEqual(corner[2]) ? 3 : 4;
    // A SOLID lists its corners 1-2-4-3 (the third and fourth across from
    // each other); a triangle keeps its third corner as written.
    if (solid && count == 4)
        std::swap(corner[2], corner[3]);
    return 1;
}

std::unique_ptr<CGeoEntity> CDxf3DFace::ToGeo(const CDxf& reader, int placement) const {
    CVector placed[4];
    for (int i = 0; i < 4; ++i)
        placed[i] = reader.Place(placement, corner[i]);
    return MakeRecordFacet(count, placed);
}

int CDxf3DFace::PlacesFinite(const CDxf& reader, int placement) const {
    return ::PlacesFinite(reader, placement, corner, 4) ? 1 : 0;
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
        bool read = true;
        if (code == 67)
            read = ParsePaperSpace(value, paperSpace);
        else if (code == 70)
            read = ParseInt(value, flags);
        else if (code == 71)
            read = ParseInt(value, m);
        else if (code == 72)
            read = ParseInt(value, n);
        if (!read)
            return 0;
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
    // The vertices the file gives, not the slots its counts promise: a
    // damaged count costs nothing before it is refused.
    std::vector<CVector> v;
    size_t current = 0;
    int set = 0;  // bits of x, y and z set in the current slot
    int code = 0;
    std::string value;
    for (;;) {
        if (!reader.ReadGroup(code, value))
            return 0;
        if (IsMarker(code, value, "SEQEND"))
            break;
        const int axis = Axis(code, 10);
        if (axis < 0)
            continue;
        if (current >= slots)
            return 0;
        if (current == v.size()) {
            try {
                v.emplace_back();
            } catch (const std::bad_alloc& e) {
                ReportImportException(e);
                return 0;
            }
        }
        if (!ParseReal(value, Coordinate(v[current], axis)))
            return 0;
        set |= 1 << axis;
        if (set == 7) {
            ++current;
            set = 0;
        }
    }

    // Every slot needs its vertex: a mesh that leaves some out has lost
    // them, and filling them with the origin would make a false surface.
    if (current != slots || set != 0)
        return 0;
    // Without slots there is nothing to repeat for a closed mesh either.
    if (slots == 0)
        return grid.SetDimension(0, 0);
    // A mesh closed in M repeats its first M-row after the last, one closed
    // in N the first vertex of each M-row after its last; closed both ways
    // it does both, and the corner repeats the first vertex.
    const int rows = flags & kClosedN ? n + 1 : n;
    const int cols = flags & kClosedM ? m + 1 : m;
    if (!grid.SetDimension(rows, cols))
        return 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            grid.SetAt(row, col, v[static_cast<size_t>(col % m) * n + static_cast<size_t>(row % n)]);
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
        bool read = true;
        const int axis = Axis(code, 10);
        if (axis >= 0)
            read = ParseReal(value, Coordinate(p, axis));
        else if (code == 70)
            read = ParseInt(value, vertexFlags);
        else if (code >= 71 && code <= 74)
            read = ParseIndex(value, index[code - 71]);
        if (!read)
            return 0;
    }
}

void CDxfPolyline::KeepFacePointsOnly() {
    if ((flags & (kPolyline3D | kPolygonMesh)) || !(flags & kPolyface))
        return;
    const size_t pointCount = points.size();
    std::vector<int> renumbered(pointCount, -1);
    std::vector<CPolyFacet> kept;
    for (const CPolyFacet& f : faces) {
        // A face that points past the points is dropped, as converting
        // would drop it.
        bool inside = true;
        for (int k = 0; k < f.count; ++k)
            inside = inside && f.index[k] >= 0 && static_cast<size_t>(f.index[k]) < pointCount;
        if (!inside)
            continue;
        for (int k = 0; k < f.count; ++k)
            renumbered[static_cast<size_t>(f.index[k])] = 0;
        kept.push_back(f);
    }
    std::vector<CVector> used;
    for (size_t i = 0; i < pointCount; ++i) {
        if (renumbered[i] < 0)
            continue;
        renumbered[i] = static_cast<int>(used.size());
        used.push_back(points[i]);
    }
    for (CPolyFacet& f : kept)
        for (int k = 0; k < f.count; ++k)
            f.index[k] = renumbered[static_cast<size_t>(f.index[k])];
    points.swap(used);
    faces.swap(kept);
}

std::unique_ptr<CGeoEntity> CDxfPolyline::ToGeo(const CDxf& reader, int placement) const {
    if (flags & kPolyline3D)
        return nullptr;
    try {
        if (flags & kPolygonMesh) {
            // A grid of one row or column has points but no face.
            if (grid.rows < 2 || grid.cols < 2)
                return nullptr;
            auto mesh = std::make_unique<CGeoMesh>();
            if (!mesh->grid.SetDimension(grid.rows, grid.cols))
                return nullptr;
            for (int r = 0; r < grid.rows; ++r)
                for (int c = 0; c < grid.cols; ++c)
                    mesh->grid.SetAt(r, c, reader.Place(placement, grid.GetAt(r, c)));
            return mesh;
        }
        if (flags & kPolyface) {
            auto mesh = std::make_unique<CGeoPolyMesh>();
            for (const CVector& p : points)
                if (!mesh->vertices.Add(reader.Place(placement, p)))
                    return nullptr;
            const int pointCount = static_cast<int>(points.size());
            for (const CPolyFacet& f : faces) {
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
            // Points without a face are no surface: left, they would give
            // the model a box with nothing in it.
            if (mesh->faces.GetSize() == 0)
                return nullptr;
            return mesh;
        }
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
    }
    return nullptr;
}

long long CDxfPolyline::FaceCount() const {
    if (flags & kPolyline3D)
        return 0;
    if (flags & kPolygonMesh)
        return grid.rows < 2 || grid.cols < 2 ? 0 : static_cast<long long>(grid.rows - 1) * (grid.cols - 1);
    if (flags & kPolyface)
        return static_cast<long long>(faces.size());
    return 0;
}

long long CDxfPolyline::BudgetFaces() const {
    const long long faces = FaceCount();
    return faces > 0 ? faces + kMeshEntityFaces : 0;
}

int CDxfPolyline::PlacesFinite(const CDxf& reader, int placement) const {
    if (flags & kPolygonMesh)
        return ::PlacesFinite(reader, placement, grid.elements.GetData(),
                              static_cast<size_t>(grid.elements.GetSize()))
                   ? 1
                   : 0;
    return ::PlacesFinite(reader, placement, points.data(), points.size()) ? 1 : 0;
}

int CDxfInsert::Read(CDxf& reader) {
    int code = 0;
    std::string value;
    for (;;) {
        if (!reader.StepProgress() || !reader.ReadGroup(code, value))
            return 0;
        if (code == 0) {
            reader.HandBack(code, value);
            return 1;
        }
        bool read = true;
        const int axis = Axis(code, 10);
        if (axis >= 0)
            read = ParseReal(value, Coordinate(point, axis));
        else if (code == 2)
            blockName = value;
        else if (code >= 41 && code <= 43)
            read = ParseReal(value, Coordinate(scale, code - 41));
        else if (code == 44)
            read = ParseReal(value, columnSpacing);
        else if (code == 45)
            read = ParseReal(value, rowSpacing);
        else if (code == 50)
            read = ParseReal(value, rotation);
        else if (code == 70)
            read = ParseInt(value, columns);
        else if (code == 71)
            read = ParseInt(value, rows);
        else if (code == 67)
            read = ParsePaperSpace(value, paperSpace);
        if (!read)
            return 0;
    }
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
    if (!ParseInt(line, code))
        return 0;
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

CDxf::CDxfBlockObj* CDxf::FindBlockToSum(const std::string& name) {
    return const_cast<CDxfBlockObj*>(FindBlock(name));
}

int CDxf::AddRecord(std::unique_ptr<CDxfEntity> record) {
    // Paper space holds the sheets' views and notes, not the model.
    if (!m_currentBlock && record->paperSpace)
        return 1;
    if (m_currentBlock && record->kind == kPolylineKind)
        static_cast<CDxfPolyline&>(*record).KeepFacePointsOnly();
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

CVector CDxf::Place(int placement, const CVector& p) const {
    CVector q = p;
    for (int i = placement; i >= 0; i = m_placements[static_cast<size_t>(i)].outer) {
        const tagDXFPLACEMENT& t = m_placements[static_cast<size_t>(i)];
        const double x = (q.x - t.base.x) * t.scale.x;
        const double y = (q.y - t.base.y) * t.scale.y;
        const double z = (q.z - t.base.z) * t.scale.z;
        q = CVector(x * t.cosA - y * t.sinA + t.at.x, x * t.sinA + y * t.cosA + t.at.y, z + t.at.z);
    }
    return q;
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
    // Like every reader, a refusal says nothing itself: the load reports
    // it once.
    if (!CheckFirstGroup())
        return 0;
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value))
            return 0;
        if (IsMarker(code, value, "EOF"))
            return PlaceInserts();
        if (code == 999)
            continue;
        if (!IsMarker(code, value, "SECTION") || !ReadGroup(code, value) || code != 2)
            return 0;
        int result = 0;
        if (value == "BLOCKS") {
            result = ReadBlocksSection();
        } else if (value == "ENTITIES") {
            m_currentBlock = nullptr;
            result = ReadEntities();
        } else {
            // The header, tables, classes, objects, a preview picture and
            // whatever later versions add hold no surface.
            result = SkipSection();
        }
        if (!result)
            return 0;
    }
}

int CDxf::SkipSection() {
    int code = 0;
    std::string value;
    while (StepProgress() && ReadGroup(code, value))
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
    std::unique_ptr<CDxfBlockObj> block;
    try {
        block = std::make_unique<CDxfBlockObj>();
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    // The header up to the first entity or ENDBLK: the name and the base
    // point; the layer, flags and other groups are not used.
    int named = 0;
    int code = 0;
    std::string value;
    for (;;) {
        if (!StepProgress() || !ReadGroup(code, value))
            return 0;
        if (code == 0) {
            HandBack(code, value);
            break;
        }
        const int axis = Axis(code, 10);
        if (axis >= 0 && !ParseReal(value, Coordinate(block->base, axis)))
            return 0;
        if (code == 2 && !named) {
            block->name = value;
            named = 1;
        }
    }
    try {
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    m_currentBlock = m_blocks.back().get();
    const int result = ReadEntities();
    m_currentBlock = nullptr;
    return result;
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
        if (value == end)
            return 1;
        std::unique_ptr<CDxfEntity> record;
        try {
            if (value == "3DFACE" || value == "SOLID")
                record = std::make_unique<CDxf3DFace>(value == "SOLID" ? 1 : 0);
            else if (value == "POLYLINE")
                record = std::make_unique<CDxfPolyline>();
            else if (value == "INSERT")
                record = std::make_unique<CDxfInsert>();
        } catch (const std::bad_alloc& e) {
            ReportImportException(e);
            return 0;
        }
        if (record && (!record->Read(*this) || !AddRecord(std::move(record))))
            return 0;
    }
}

CDxf::CDxfBlockObj* CDxf::SumInsert(const CDxfInsert& insert, int depth) {
    CDxfBlockObj* block = FindBlockToSum(insert.blockName);
    if (!block)
        return nullptr;
    if (block->summed == 2)
        return block;
    // A block met again while its own INSERTs are summed inserts itself.
    if (block->summed == 1 || depth > kMaxDepth)
        return nullptr;
    block->summed = 1;
    tagPLACINGCOST cost;
    if (!SumRecords(block->records, depth, cost))
        return nullptr;
    block->placedCount = cost.count;
    block->placedFaces = cost.faces;
    block->placedPlacements = cost.placements;
    block->height = cost.height + 1;
    block->summed = 2;
    return block;
}

int CDxf::SumRecords(const Records& records, int depth, tagPLACINGCOST& cost) {
    const long long limit = kMaxCount + 1;
    cost = tagPLACINGCOST();
    for (const auto& record : records) {
        if (record->kind != kInsertKind) {
            // A record without a face (points of no face, a grid of one
            // row, a 3-D polyline) gives nothing and is never placed.
            const long long faces = record->FaceCount();
            if (faces <= 0)
                continue;
            cost.count = std::min(cost.count + 1, limit);
            if (depth > 0)
                cost.faces = AddCopies(cost.faces, 1, record->BudgetFaces(), kMaxFaces);
            continue;
        }
        const auto& insert = static_cast<const CDxfInsert&>(*record);
        const CDxfBlockObj* block = SumInsert(insert, depth + 1);
        if (!block)
            return 0;
        cost.height = std::max(cost.height, block->height);
        if (block->placedCount == 0)
            continue;
        const long long cells = Cells(insert);
        cost.count = AddCopies(cost.count, cells, block->placedCount, limit);
        cost.faces = AddCopies(cost.faces, cells, block->placedFaces, kMaxFaces);
        cost.placements = AddCopies(cost.placements, cells, 1, limit);
        cost.placements = AddCopies(cost.placements, cells, block->placedPlacements, limit);
    }
    return 1;
}

void CDxf::Expand(const Records& records, int outer) {
    for (const auto& record : records) {
        if (record->kind != kInsertKind) {
            if (record->FaceCount() > 0)
                m_placed.push_back({record.get(), outer});
            continue;
        }
        const auto& insert = static_cast<const CDxfInsert&>(*record);
        const CDxfBlockObj* block = FindBlock(insert.blockName);
        if (block->placedCount == 0 || Cells(insert) == 0)
            continue;
        const double a = insert.rotation * GEO_DEG_TO_RAD;
        tagDXFPLACEMENT placement;
        placement.base = block->base;
        placement.scale = insert.scale;
        placement.cosA = std::cos(a);
        placement.sinA = std::sin(a);
        placement.outer = outer;
        for (int c = 0; c < insert.columns; ++c) {
            for (int r = 0; r < insert.rows; ++r) {
                // Columns step along the INSERT's X axis, rows along its Y
                // axis, both turned with the block.
                const double dx = c * insert.columnSpacing;
                const double dy = r * insert.rowSpacing;
                placement.at =
                    CVector(insert.point.x + dx * placement.cosA - dy * placement.sinA,
                            insert.point.y + dx * placement.sinA + dy * placement.cosA, insert.point.z);
                m_placements.push_back(placement);
                Expand(block->records, static_cast<int>(m_placements.size() - 1));
            }
        }
    }
}

int CDxf::PlaceInserts() {
    // Everything is checked before anything is placed, so that a damaged
    // count is refused before it is paid for.
    tagPLACINGCOST cost;
    // Past the budget is the reason a user can act on; it is said first.
    if (!SumRecords(m_records, 0, cost) || !CFaceBudget::Check(cost.faces) || cost.count > kMaxCount ||
        cost.placements > kMaxCount || cost.height > kMaxDepth)
        return 0;
    try {
        m_placed.reserve(static_cast<size_t>(cost.count));
        m_placements.reserve(static_cast<size_t>(cost.placements));
        Expand(m_records, -1);
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    // Finite numbers can still overflow through scales and nested
    // placements.
    for (const tagPLACED& placed : m_placed)
        if (placed.placement >= 0 && !placed.record->PlacesFinite(*this, placed.placement))
            return 0;
    return 1;
}

int CDxf::Convert(CGeometry* geometry) {
    return ConvertMesh(geometry, m_placed.size(),
                       [this](size_t i) { return m_placed[i].record->ToGeo(*this, m_placed[i].placement); });
}
