#include "import/3DData.h"

#include <exception>
#include <new>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "import/ImportReport.h"
#include "platform/File.h"
#include "platform/IProgress.h"
#include "platform/Messages.h"

namespace {

// The progress window is asked about this many times over a whole file at
// most: a question pumps the window's messages, which per facet would cost
// more than reading the facet.
constexpr int64_t kProgressQuestionsPerFile = 1024;

constexpr int kFacetType = 16;

constexpr unsigned IDS_UNEXPECTED_FORMAT = 61728;  // "Unexpected file format."

}  // namespace

C3DData::C3DData() = default;

C3DData::~C3DData() = default;

void C3DData::SetProgress(IProgress* progress) {
    m_progress = progress;
    m_nextProgressPos = 0;
    const int64_t length = GetFileLength();
    m_progressScale = CProgressScale(static_cast<uint64_t>(length));
    m_progressStride = length / kProgressQuestionsPerFile;
    if (m_progressStride < 1)
        m_progressStride = 1;
}

int C3DData::StepProgress() {
    if (!m_progress)
        return 1;
    const int64_t pos = GetReadPosition();
    // A seek back (the binary test of the STL reader) restarts the count.
    if (pos < m_nextProgressPos && pos >= m_nextProgressPos - m_progressStride)
        return 1;
    m_nextProgressPos = pos + m_progressStride;
    m_progress->SetPos(m_progressScale.Pos(static_cast<uint64_t>(pos < 0 ? 0 : pos)));
    return m_progress->IsCancelled() ? 0 : 1;
}

int C3DData::WasCancelled() const {
    return m_progress && m_progress->WasCancelled() ? 1 : 0;
}

int C3DData::LoadAndConvert(const std::string& path, CGeometry* geometry, IProgress* progress) {
    try {
        Open(path, 1);
    } catch (const std::exception& e) {
        ReportImportException(e);
        return 0;
    }
    if (!GetArchive())
        return 0;

    SetProgress(progress);
    if (m_progress) {
        m_progress->SetRange(0, m_progressScale.Upper());
        m_progress->SetPos(0);
    }

    int result = 0;
    bool reported = false;
    try {
        result = Read();
    } catch (const std::exception& e) {
        ReportImportException(e);
        reported = true;
        result = 0;
    }
    Close();
    // The readers refuse a damaged file without a word of their own, so that
    // every refusal reaches the user exactly once; a cancel stays silent.
    // A file refused for the faces it would make is reported by the import
    // that set the budget.
    if (result != 1 && !reported && !WasCancelled() && !CFaceBudget::InForceExceeded()) {
        if (namedRefusals)
            ReportImportException(CArchiveException(CArchiveException::badFormat, path));
        else
            ShowMessage(IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    }

    if (result == 1) {
        try {
            if (!Convert(geometry))
                result = 0;
        } catch (const std::exception& e) {
            ReportImportException(e);
            result = 0;
        }
    }
    return result;
}

int C3DData::ConvertMesh(CGeometry* geometry, size_t recordCount,
                         const std::function<std::unique_ptr<CGeoEntity>(size_t)>& makeEntity) {
    if (!geometry)
        return 0;
    geometry->Reset();
    if (recordCount == 0)
        return 1;

    std::unique_ptr<CGeoPolyhedron> polyhedron;
    for (size_t i = 0; i < recordCount; ++i) {
        if (!polyhedron) {
            try {
                polyhedron = std::make_unique<CGeoPolyhedron>();
            } catch (const std::bad_alloc& e) {
                ReportImportException(e);
                return 0;
            }
        }
        std::unique_ptr<CGeoEntity> entity = makeEntity(i);
        if (!entity)
            continue;
        if (entity->GetType() == kFacetType) {
            // A facet of fewer than three corners (a record without its loop,
            // a damaged record) cannot be tessellated; kept, it would make its
            // whole polyhedron fail and so drop its good neighbours with it.
            if (static_cast<CGeoFacet*>(entity.get())->count < 3)
                continue;
            if (!polyhedron->members.Add(std::move(entity)))
                return 0;
        } else {
            if (!geometry->Add(entity.get()))
                return 0;
            entity.release();
        }
        if (polyhedron->members.GetSize() >= kFacetsPerPolyhedron) {
            if (!geometry->Add(polyhedron.get()))
                return 0;
            polyhedron.release();
        }
    }
    if (polyhedron && polyhedron->members.GetSize() > 0) {
        if (!geometry->Add(polyhedron.get()))
            return 0;
        polyhedron.release();
    }
    return 1;
}

std::unique_ptr<CGeoEntity> MakeRecordFacet(int count, const CVector corners[4]) {
    try {
        auto facet = std::make_unique<CGeoFacet>();
        facet->count = count;
        for (int i = 0; i < 4; ++i)
            facet->vertex.Set(i, corners[i]);
        return facet;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return nullptr;
    }
}
