#include "import/Iges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "geometry/FaceBudget.h"
#include "geometry/GeoEntity.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "import/IgesRecords.h"
#include "import/ImportReport.h"
#include "import/StrictNumbers.h"
#include "platform/NumText.h"
#include "platform/Trace.h"

namespace {

constexpr size_t kLineLength = 80;
constexpr size_t kLetterColumn = 72;  // column 73, counted from 0
constexpr size_t kGlobalData = 72;
constexpr size_t kParameterData = 64;
constexpr size_t kFieldWidth = 8;
constexpr int kDirectoryFields = 20;
constexpr int kGlobalParameters = 25;

// Counts of what a conversion would make stop growing here, far past any
// budget.
constexpr int64_t kSaturatedCount = INT64_MAX / 4;

int64_t SaturatedSum(int64_t a, int64_t b) {
    return a >= kSaturatedCount - b ? kSaturatedCount : a + b;
}

// A record Convert takes by itself: drawn, independent, not parametric and
// of a top-level type.
bool IsDrawnTopLevel(const CIgesEntity& record) {
    return record.visible && !record.physicallyDependent && !record.parametricUse &&
           IsIgesTopLevelType(record.type);
}

bool IsSubfigureType(int type) {
    return type == 308 || type == 408;
}

void TrimRight(std::string& s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    s.resize(n);
}

// The longest prefix (after blanks) made of number characters only, so that
// the C library never sees "inf", "nan" or a hexadecimal form.
std::string NumberPrefix(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    size_t j = i;
    while (j < value.size() && (std::strchr("0123456789+-.eE", value[j]) != nullptr && value[j] != '\0'))
        ++j;
    return value.substr(i, j - i);
}

}  // namespace

int IgesToInt(const std::string& value) {
    return StrToIntC(NumberPrefix(value).c_str());
}

bool ReadIgesInt(const std::string& value, int& out) {
    if (ReadStrictInt(value, out))
        return true;
    double v = 0.0;
    if (!ReadStrictReal(value, v) || v != std::floor(v) || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// ---------------------------------------------------------------- records

std::unique_ptr<CGeoEntity> CIgesEntity::ToGeo(CIges& /*reader*/) {
    return nullptr;
}

int CIgesEntity::ReadDE(CIges& reader) {
    std::string field;
    for (int i = 1; i <= kDirectoryFields; ++i) {
        reader.NextIgesDirectoryField(field);
        if (field.empty())
            continue;
        switch (i) {
            case 7:
                if (!ReadIgesInt(field, matrixDE))
                    return 0;
                break;
            case 9: {
                unsigned s = 0;
                if (std::sscanf(field.c_str(), "%x", &s) != 1)
                    s = 0;
                visible = ((s >> 24) & 1u) == 0 ? 1 : 0;
                physicallyDependent = static_cast<int>((s >> 16) & 1u);
                parametricUse = ((s >> 8) & 0xFFu) == 0x05 ? 1 : 0;
                break;
            }
            case 10: {
                int n = 0;
                if (std::sscanf(field.c_str(), "D%d", &n) == 1)
                    deNumber = n;
                break;
            }
            case 15:
                if (!ReadIgesInt(field, form))
                    return 0;
                break;
            default:
                break;
        }
    }
    return 1;
}

int CIgesEntity::ReadParams(CIges& reader) {
    int read = 0;
    return reader.ParamIntOr0(deNumber, read) && read == type ? 1 : 0;
}

void CIgesEntity::AddReferences(std::vector<int>& /*des*/) const {}

void CIgesEntity::Dump(CIges& /*reader*/, int level) {
    TraceDebugF("%*s[%d] D:%d F:%d T:%d\n", 2 * level, "", type, deNumber, form, matrixDE);
}

std::unique_ptr<CGeoEntity> CIgesEntity::MakeGeo(CIges& reader) {
    // A record that reaches itself through its references would otherwise
    // recurse without end; the inner meeting converts to nothing.
    if (m_busy)
        return nullptr;
    m_busy = 1;
    std::unique_ptr<CGeoEntity> geo;
    try {
        geo = ToGeo(reader);
    } catch (...) {
        m_busy = 0;
        throw;
    }
    m_busy = 0;
    if (geo)
        geo->SetMatrix(MakeMatrix(reader));
    return geo;
}

std::unique_ptr<TMatrix<double>> CIgesEntity::MakeMatrix(CIges& reader) {
    return CopyMatrixOf(reader, matrixDE);
}

std::unique_ptr<CGeoEntity> CIgesEntity::ConvertReferenced(CIges& reader, int de) {
    CIgesEntity* record = reader.GetEntities() ? reader.GetEntities()->Find(de) : nullptr;
    return record ? record->MakeGeo(reader) : nullptr;
}

std::unique_ptr<TMatrix<double>> CIgesEntity::CopyMatrixOf(CIges& reader, int de) {
    const CIgesEntArray* entities = reader.GetEntities();
    CIgesEntity* record = entities ? entities->Find(de) : nullptr;
    if (!record || record->type != kIgesTransMatType)
        return nullptr;
    std::unique_ptr<TMatrix<double>> m = static_cast<CIgesTransMat*>(record)->CopyMatrix();
    // A matrix with a matrix of its own is followed by it: the point is
    // mapped by the first, then by the next, out to the end of the chain
    // (the read refused chains that break or come round again).
    for (int steps = 0; m && record->matrixDE != 0 && steps < entities->GetSize(); ++steps) {
        record = entities->Find(record->matrixDE);
        if (!record || record->type != kIgesTransMatType)
            break;
        const TMatrix<double>& next = static_cast<CIgesTransMat*>(record)->matrix;
        if (next.rows != 4 || next.cols != 4 || m->rows != 4 || m->cols != 4)
            break;
        TMatrix<double> product(*m);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += next.GetAt(r, k) * m->GetAt(k, c);
                product.SetAt(r, c, sum);
            }
        if (!m->Copy(product))
            return nullptr;
    }
    return m;
}

void CIgesEntity::DumpReferenced(CIges& reader, int de, int level) {
    CIgesEntity* record = reader.GetEntities() ? reader.GetEntities()->Find(de) : nullptr;
    if (!record || record->m_busy)
        return;
    record->m_busy = 1;
    record->Dump(reader, level);
    record->m_busy = 0;
}

CIgesEntity* CIgesEntArray::Find(int de) const {
    auto it = m_index.find(de);
    return it == m_index.end() ? nullptr : it->second;
}

int CIgesEntArray::Add(CIgesEntity* record) {
    try {
        m_index.emplace(record->deNumber, record);  // keeps the first of a number
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
    if (!TPArray<CIgesEntity>::Add(record)) {
        auto it = m_index.find(record->deNumber);
        if (it != m_index.end() && it->second == record)
            m_index.erase(it);
        return 0;
    }
    return 1;
}

void CIgesEntArray::RemoveAll() {
    m_index.clear();
    TPArray<CIgesEntity>::RemoveAll();
}

// ---------------------------------------------------------------- reader

CIges::CIges() {
    try {
        m_entities = std::make_unique<CIgesEntArray>();
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
    }
}

CIges::~CIges() = default;

void CIges::Reset() {
    if (m_entities)
        m_entities->RemoveAll();
    m_format = -1;
    m_line.clear();
    m_buffer.clear();
    m_pushedBack = 0;
    m_paramDelimiter = ",";
    m_recordDelimiter = ";";
    m_unreadEntries.clear();
    m_lostSurfaces = 0;
    m_leftOut = 0;
    m_stringValue = false;
    m_entityCounts.clear();
    m_faces.clear();
    m_samples.clear();
}

int CIges::Read() {
    if (!m_entities)
        return 0;
    Reset();
    if (!ReadIgesStart() || m_format != 1)
        return 0;
    return SkipIgesStart() && ReadIgesGlobal() && CreateIgesEntity() && ReadIgesParameters() &&
                   ReadIgesTerminate() && CheckMatrixPointers()
               ? 1
               : 0;
}

std::vector<const CIgesEntity*> CIges::ConvertedRecords() const {
    std::vector<const CIgesEntity*> converted;
    std::vector<const CIgesEntity*> waiting;
    std::unordered_set<const CIgesEntity*> met;
    for (int i = 0; i < m_entities->GetSize(); ++i) {
        const CIgesEntity* record = m_entities->GetAt(i);
        if (IsDrawnTopLevel(*record) && met.insert(record).second)
            waiting.push_back(record);
    }
    // Walked with a list of its own: a chain of references as long as the
    // file holds must not take the stack.
    std::vector<int> des;
    while (!waiting.empty()) {
        const CIgesEntity* record = waiting.back();
        waiting.pop_back();
        converted.push_back(record);
        des.clear();
        record->AddReferences(des);
        for (int de : des) {
            const CIgesEntity* referenced = m_entities->Find(de);
            if (referenced && met.insert(referenced).second)
                waiting.push_back(referenced);
        }
    }
    return converted;
}

int CIges::CheckMatrixPointers() const {
    // A pointer to an entry that is not there, or not a matrix, would leave
    // the entity where the file does not put it: the file is damaged. A
    // record that is never converted places nothing, so its pointers do not
    // matter.
    const int count = m_entities->GetSize();
    for (const CIgesEntity* record : ConvertedRecords()) {
        int steps = 0;
        for (int de = record->matrixDE; de != 0; ++steps) {
            const CIgesEntity* matrix = m_entities->Find(de);
            // A chain longer than the file's entries comes round again.
            if (de < 0 || !matrix || matrix->type != kIgesTransMatType || steps >= count)
                return 0;
            de = matrix->matrixDE;
        }
    }
    return 1;
}

int CIges::Convert(CGeometry* geometry) {
    if (!geometry)
        return 0;
    geometry->Reset();
    m_leftOut = m_lostSurfaces;
    m_resolution = geometry->resolution;
    m_entityCounts.clear();
    m_faces.clear();
    m_samples.clear();
    // What the records converted so far will still take from the face
    // budget when they are tessellated: their entities and the faces
    // counted for their subfigures.
    int64_t promised = 0;
    for (int i = 0; i < m_entities->GetSize(); ++i) {
        CIgesEntity* record = m_entities->GetAt(i);
        // Curves, points and matrices become geometry only inside the
        // records that refer to them.
        if (!IsDrawnTopLevel(*record))
            continue;
        // The copies a record will make are counted before they are made,
        // each entity as one face at least (an entity costs about as much
        // as a face); the faces only once the count fits, since counting
        // them converts one copy of each placed record.
        const int64_t entities = EntitiesOf(*record);
        if (!CFaceBudget::Check(SaturatedSum(promised, entities)))
            return 0;
        // Every trial copy counts once at least in the record's faces: the
        // trials together may take what the record may still have.
        m_trialRoom = std::max<int64_t>(0, CFaceBudget::Remaining() - SaturatedSum(promised, entities));
        const tagFACES faces = FacesOf(*record);
        if (!CFaceBudget::Check(
                SaturatedSum(SaturatedSum(promised, entities), SaturatedSum(faces.taken, faces.held))))
            return 0;
        std::unique_ptr<CGeoEntity> geo = record->MakeGeo(*this);
        if (!geo) {
            // A surface that gives nothing is a hole in the model the user
            // must hear of, whatever damaged it.
            if (IsIgesSurfaceType(record->type))
                ++m_leftOut;
            continue;
        }
        // The composites' copies of their members' meshes are made by the
        // tessellation, which takes only the members' own faces.
        if (!CFaceBudget::Take(faces.held) || !geometry->Add(geo.get()))
            return 0;
        geo.release();
        promised = SaturatedSum(promised, SaturatedSum(entities, faces.taken));
    }
    return 1;
}

int64_t CIges::EntitiesOf(const CIgesEntity& record) {
    const auto known = m_entityCounts.find(&record);
    if (known != m_entityCounts.end())
        return known->second;
    // A record met again inside its own conversion converts to nothing
    // there.
    m_entityCounts.emplace(&record, 0);
    int64_t count = record.OwnEntityCount();
    std::vector<int> des;
    record.AddReferences(des);
    for (int de : des)
        if (const CIgesEntity* referenced = m_entities->Find(de))
            count = SaturatedSum(count, EntitiesOf(*referenced));
    m_entityCounts[&record] = count;
    return count;
}

CIges::tagFACES CIges::FacesOf(const CIgesEntity& record) {
    const auto known = m_faces.find(&record);
    if (known != m_faces.end())
        return known->second;
    m_faces.emplace(&record, tagFACES());
    // A subfigure's composite appends its members' meshes into its own; the
    // faces of a member that is no subfigure are learnt from one copy.
    const bool subfigure = IsSubfigureType(record.type);
    tagFACES faces;
    std::vector<int> des;
    record.AddReferences(des);
    for (int de : des) {
        CIgesEntity* referenced = m_entities->Find(de);
        if (!referenced)
            continue;
        tagFACES part = FacesOf(*referenced);
        if (subfigure && !IsSubfigureType(referenced->type)) {
            const tagFACES sample = SampleFaces(*referenced);
            part.taken = sample.taken;
            part.mesh = sample.mesh;
        }
        faces.taken = SaturatedSum(faces.taken, part.taken);
        faces.held = SaturatedSum(faces.held, part.held);
        if (subfigure) {
            faces.held = SaturatedSum(faces.held, part.mesh);
            faces.mesh = SaturatedSum(faces.mesh, part.mesh);
        }
    }
    m_faces[&record] = faces;
    return faces;
}

CIges::tagFACES CIges::SampleFaces(CIgesEntity& record) {
    // Once per record, however many subfigures list it.
    const auto known = m_samples.find(&record);
    if (known != m_samples.end())
        return known->second;
    tagFACES& faces = m_samples[&record];
    CFaceBudget trial(m_trialRoom);
    std::unique_ptr<CGeoEntity> geo = record.MakeGeo(*this);
    if (!geo)
        return faces;
    geo->resolution = m_resolution;
    geo->Tessellate(nullptr, 1);
    // A copy that would pass what is left of the budget: every copy is too
    // many.
    faces.taken = trial.Exceeded() ? kSaturatedCount : trial.Used();
    m_trialRoom = trial.Exceeded() ? 0 : m_trialRoom - trial.Used();
    if (const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(geo->GetApproximation()))
        faces.mesh = mesh->faces.GetSize();
    return faces;
}

int CIges::GetIgesLine(std::string& line) {
    if (m_pushedBack) {
        m_pushedBack = 0;
        line = m_line;
        return 1;
    }
    ReadString(m_line);
    line = m_line;
    return 1;
}

CIges::LineResult CIges::ReadIgesGlobalLine(std::string& data) {
    std::string line;
    GetIgesLine(line);
    if (line.size() != kLineLength)
        return kLineFailed;
    if (line[kLetterColumn] != 'G')
        return kLineOther;
    data = line.substr(0, kGlobalData);
    TrimRight(data);
    return kLineOk;
}

CIges::LineResult CIges::ReadIgesDirectoryLine(std::string& data) {
    std::string line;
    GetIgesLine(line);
    if (line.size() != kLineLength)
        return kLineFailed;
    if (line[kLetterColumn] != 'D')
        return kLineOther;
    data = line;
    return kLineOk;
}

CIges::LineResult CIges::ReadIgesParameterLine(std::string& data, int& de) {
    std::string line;
    GetIgesLine(line);
    if (line.size() != kLineLength)
        return kLineFailed;
    if (line[kLetterColumn] != 'P')
        return kLineOther;
    data = line.substr(0, kParameterData);
    TrimRight(data);
    de = StrToIntC(line.substr(kParameterData, kLetterColumn - kParameterData).c_str());
    return kLineOk;
}

int CIges::ReadIgesStart() {
    std::string line;
    GetIgesLine(line);
    if (line.size() != kLineLength) {
        m_format = -1;
        return 0;
    }
    switch (line[kLetterColumn]) {
        case 'S':
            m_format = 1;
            PushBack();
            return 1;
        case 'C':
            m_format = 2;
            return 1;
        case 'B':
            m_format = 3;
            return 1;
        default:
            m_format = -1;
            return 0;
    }
}

int CIges::SkipIgesStart() {
    std::string line;
    do {
        GetIgesLine(line);
    } while (line.size() > kLetterColumn && line[kLetterColumn] == 'S');
    PushBack();
    return 1;
}

int CIges::ReadIgesDelimiters() {
    std::string data;
    if (ReadIgesGlobalLine(data) != kLineOk)
        return 0;
    if (!data.empty() && data[0] >= '0' && data[0] <= '9') {
        const size_t h = data.find_first_of("Hh");
        if (h == std::string::npos || h == 0)
            return 0;
        int n = IgesToInt(data.substr(0, h));
        if (n < 0)
            n = 0;
        m_paramDelimiter = data.substr(h + 1, static_cast<size_t>(n));
    } else if (data.compare(0, m_paramDelimiter.size(), m_paramDelimiter) != 0 || data.empty()) {
        return 0;
    }
    PushBack();
    return 1;
}

int CIges::ReadIgesGlobal() {
    m_buffer.clear();
    if (!ReadIgesDelimiters())
        return 0;
    std::string value;
    for (int i = 1; i <= kGlobalParameters; ++i) {
        if (!NextIgesGlobalParameter(value))
            return 0;
        if (i == 2 && !value.empty())
            m_recordDelimiter = value;
    }
    SkipIgesGlobalLines();
    return 1;
}

int CIges::SkipIgesGlobalLines() {
    std::string data;
    LineResult r;
    while ((r = ReadIgesGlobalLine(data)) == kLineOk) {
    }
    PushBack();
    return r == kLineFailed ? 0 : 1;
}

int CIges::CreateIgesEntity() {
    for (;;) {
        if (!StepProgress())
            return 0;
        std::string first;
        std::string second;
        LineResult r = ReadIgesDirectoryLine(first);
        if (r == kLineFailed)
            return 0;
        if (r == kLineOther) {
            PushBack();
            return 1;
        }
        if (ReadIgesDirectoryLine(second) != kLineOk)
            return 0;
        m_buffer = first + second;
        const int entityType = IgesToInt(m_buffer);
        std::unique_ptr<CIgesEntity> record;
        try {
            record = NewIgesRecord(entityType);
        } catch (const std::bad_alloc& e) {
            ReportImportException(e);
            return 0;
        }
        if (!record) {
            NoteUnreadEntry();
            continue;
        }
        if (!record->ReadDE(*this) || !m_entities->Add(record.get()))
            return 0;
        record.release();
    }
}

int CIges::ReadIgesParameters() {
    for (;;) {
        if (!StepProgress())
            return 0;
        std::string data;
        int de = 0;
        LineResult r = ReadIgesParameterLine(data, de);
        if (r == kLineFailed)
            return 0;
        if (r == kLineOther) {
            PushBack();
            return 1;
        }
        if (CIgesEntity* record = m_entities->Find(de)) {
            PushBack();
            m_buffer.clear();
            if (!record->ReadParams(*this))
                return 0;
        } else {
            NoteUnreadParameters(de, data);
        }
        if (!SkipIgesEntityLines(de))
            return 0;
    }
}

void CIges::NoteUnreadEntry() {
    // The entry's own fields may be sound even where its type is not (a
    // damaged type field): whether it would be drawn is kept for its
    // parameter lines to decide.
    CIgesEntity entry;
    entry.ReadDE(*this);
    if (entry.deNumber > 0 && entry.visible && !entry.physicallyDependent && !entry.parametricUse)
        m_unreadEntries.insert(entry.deNumber);
}

void CIges::NoteUnreadParameters(int de, const std::string& firstLine) {
    // Parameter data that begins with a surface type, of an entry that was
    // left unread and would have been drawn: a surface lost to a damaged
    // directory entry.
    const auto it = m_unreadEntries.find(de);
    if (it == m_unreadEntries.end())
        return;
    m_unreadEntries.erase(it);
    if (IsIgesSurfaceType(IgesToInt(firstLine)))
        ++m_lostSurfaces;
}

int CIges::SkipIgesEntityLines(int de) {
    for (;;) {
        std::string data;
        int lineDE = 0;
        LineResult r = ReadIgesParameterLine(data, lineDE);
        if (r == kLineFailed)
            return 0;
        if (r == kLineOther || (de > 0 && lineDE != de)) {
            PushBack();
            return 1;
        }
    }
}

int CIges::ReadIgesTerminate() {
    std::string line;
    GetIgesLine(line);
    return 1;
}

size_t CIges::FindDelimiter(size_t from) const {
    for (size_t i = from; i < m_buffer.size(); ++i) {
        const char c = m_buffer[i];
        if (m_paramDelimiter.find(c) != std::string::npos || m_recordDelimiter.find(c) != std::string::npos)
            return i;
    }
    return std::string::npos;
}

int CIges::NextToken(std::string& value, bool global, int de) {
    value.clear();
    m_stringValue = false;
    // Fetches one more line of the section into the buffer: 1 appended,
    // 2 the line belongs elsewhere (pushed back), 0 broken.
    auto fetch = [&]() -> int {
        std::string data;
        int lineDE = 0;
        LineResult r = global ? ReadIgesGlobalLine(data) : ReadIgesParameterLine(data, lineDE);
        if (r == kLineFailed)
            return 0;
        if (r == kLineOther || (!global && lineDE != de)) {
            PushBack();
            return 2;
        }
        m_buffer += data;
        return 1;
    };

    size_t pos = FindDelimiter(0);
    while (pos == std::string::npos) {
        const size_t searched = m_buffer.size();
        const int f = fetch();
        if (f == 0)
            return 0;
        if (f == 2)
            return 1;
        pos = FindDelimiter(searched);
    }
    if (pos == 0) {
        m_buffer.erase(0, 1);
        return 1;
    }
    value.assign(m_buffer, 0, pos);
    const size_t h = value.find_first_of("Hh");
    if (h != std::string::npos) {
        int n = IgesToInt(value);
        if (n < 0)
            n = 0;
        m_buffer.erase(0, h + 1);
        while (m_buffer.size() < static_cast<size_t>(n)) {
            if (fetch() != 1)
                return 0;
        }
        value.assign(m_buffer, 0, static_cast<size_t>(n));
        m_buffer.erase(0, std::min(m_buffer.size(), static_cast<size_t>(n) + 1));
        m_stringValue = true;
        return 1;
    }
    const size_t d = value.find_first_of("Dd");
    if (d != std::string::npos)
        value[d] = 'e';
    m_buffer.erase(0, pos + 1);
    return 1;
}

int CIges::NextIgesParameter(std::string& value, int de) {
    return NextToken(value, false, de);
}

int CIges::NextIgesGlobalParameter(std::string& value) {
    return NextToken(value, true, -1);
}

int CIges::NextIgesDirectoryField(std::string& value) {
    const size_t n = std::min(kFieldWidth, m_buffer.size());
    size_t i = 0;
    while (i < n && m_buffer[i] == ' ')
        ++i;
    value.assign(m_buffer, i, n - i);
    m_buffer.erase(0, n);
    return 1;
}

int CIges::ParamIntKeep(int de, int& v) {
    std::string value;
    // A string is no number, whatever it holds ("2H99" is text).
    if (!NextIgesParameter(value, de) || m_stringValue)
        return 0;
    // The whole value is the number: "1.0.0" or "3x" is damage, not the
    // number it starts with.
    if (!value.empty() && !ReadIgesInt(value, v))
        return 0;
    return 1;
}

int CIges::ParamDoubleKeep(int de, double& v) {
    std::string value;
    if (!NextIgesParameter(value, de) || m_stringValue)
        return 0;
    if (value.empty())
        return 1;
    // The whole value is the number: a point "1.0.0" or a matrix entry
    // "NaN" is damage, not 1.0 or 0; a number beyond the range of a double
    // (1.D9990) would give a model without a size.
    return ReadStrictReal(value, v) ? 1 : 0;
}

int CIges::ParamIntOr0(int de, int& v) {
    v = 0;
    return ParamIntKeep(de, v);
}

int CIges::ParamDoubleOr0(int de, double& v) {
    v = 0.0;
    return ParamDoubleKeep(de, v);
}

int CIges::ParamSkip(int de, int count) {
    std::string value;
    for (int i = 0; i < count; ++i)
        if (!NextIgesParameter(value, de))
            return 0;
    return 1;
}

int CIges::MayHoldParameters(long long count) const {
    if (count < 0)
        return 0;
    // Every parameter takes at least its delimiter: the buffer and the
    // bytes not yet read bound what the file can still hold.
    const long long rest = static_cast<long long>(GetFileLength() - GetReadPosition());
    return count <= static_cast<long long>(m_buffer.size()) + (rest > 0 ? rest : 0) ? 1 : 0;
}
