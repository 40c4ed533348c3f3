#pragma once
// The base of the model readers. A reader parses the whole file into records
// of its own (Read), then turns the records into kernel entities that it adds
// to the caller's geometry (Convert). LoadAndConvert runs both around opening
// and closing the file and reports progress by the bytes taken.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "import/FileIO.h"
#include "platform/ProgressMath.h"

class CVector;

class CGeometry;
class CGeoEntity;
class IProgress;

// Facet formats deliver their facets in polyhedra of at most this many.
constexpr int kFacetsPerPolyhedron = 256;

class C3DData : public CFileIO {
public:
    C3DData();
    ~C3DData() override;

    using CFileIO::Read;
    // Parses the open file into the reader's records: 1 on success, 0 on a
    // format error or a cancel. A reader shows no message for a format
    // error: LoadAndConvert says "Unexpected file format." for it.
    virtual int Read() = 0;
    // Turns the records into entities added to geometry; nonzero on success.
    virtual int Convert(CGeometry* geometry) = 0;

    // Opens path, reads, closes and converts. 1 when the geometry now holds
    // the model. Exceptions are reported once here; a read refused without
    // one (and not cancelled) is reported as "Unexpected file format.".
    int LoadAndConvert(const std::string& path, CGeometry* geometry, IProgress* progress);

    // One unit of work done: moves the progress bar to the read position and
    // asks for a cancel. 0 means the user cancelled and the reader must stop.
    int StepProgress();
    // 1 when the user pressed Cancel during this read.
    int WasCancelled() const;

    // Records of the file that should have become model entities but
    // converted to nothing, as counted by the last Convert.
    int GetLeftOut() const { return m_leftOut; }

    IProgress* GetProgress() const { return m_progress; }

    // 1: a refused read is reported as "<file> has a bad format." rather
    // than "Unexpected file format.".
    int namedRefusals = 0;
    void SetProgress(IProgress* progress);

protected:
    // The mesh conversion of the facet formats: geometry is emptied, then the
    // records' entities (record i gives makeEntity(i), null for nothing) are
    // added in order, facets gathered into polyhedra of kFacetsPerPolyhedron,
    // any other entity added at once. A facet with fewer than three vertices
    // is dropped on its own. 1, or 0 when an append fails.
    int ConvertMesh(CGeometry* geometry, size_t recordCount,
                    const std::function<std::unique_ptr<CGeoEntity>(size_t)>& makeEntity);

    int m_leftOut = 0;

private:
    IProgress* m_progress = nullptr;
    CProgressScale m_progressScale{0};  // file bytes to bar positions
    int64_t m_progressStride = 1;       // bytes between two questions to the progress window
    int64_t m_nextProgressPos = 0;
};

// A new facet of count corners (null, reported, when memory runs out): what
// the facet records of the mesh formats turn into.
std::unique_ptr<CGeoEntity> MakeRecordFacet(int count, const CVector corners[4]);
