// The part record of the project file: the part's values, its part model,
// its modeling forms (one record per slot, no count), its processes and its
// cutting position.

#include <exception>
#include <string>

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/IProgress.h"
#include "project/DivPart.h"
#include "project/ModelFrame.h"
#include "project/ProjectErrors.h"

namespace {

constexpr int32_t kOldestPartVersion = 90;
// Up to this version the cutting position is one 72-byte block and the
// work coordinate number lives in it.
constexpr int32_t kShortCutPositionVersion = 100;
// From this version the part model and the tool paths are inside the
// project file; older parts keep them in a folder beside it.
constexpr int32_t kInlineVersion = 200;
constexpr int32_t kMoveTargetVersion = 210;

constexpr int kProgressAfterPartModel = 50;

void ReadVector(CArchive& ar, CVector& v) {
    ar >> v.x >> v.y >> v.z;
}

void WriteVector(CArchive& ar, const CVector& v) {
    ar << v.x << v.y << v.z;
}

void ReadSteps(CArchive& ar, tagSTEPVECTOR& v) {
    ar >> v.x >> v.y >> v.z;
}

void WriteSteps(CArchive& ar, const tagSTEPVECTOR& v) {
    ar << v.x << v.y << v.z;
}

// The folder of an older part's files: "Part#<n>" beside the project file.
std::string OldPartFolder(const CArchive& ar, int partNumber) {
    const std::string path = ar.GetFile() ? ar.GetFile()->GetFilePath() : std::string();
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return folder + "/Part#" + std::to_string(partNumber);
}

}  // namespace

int CDivPart::Serialize(CArchive& ar, IProgress* progress) {
    if (!m_partModel || !m_frames || !m_processes || !m_supportStays)
        return 0;
    try {
        if (ar.IsStoring()) {
            ar << kVersion << m_surfaceCount;
            for (double margin : m_margins)
                ar << margin;
            ar << m_autoMargin << m_leaveCorner << m_makeSloped;
            for (int32_t word : m_reserved)
                ar << word;
            if (!m_partModel->Serialize(ar, nullptr, progress))
                return 0;
            if (progress)
                progress->SetPos(kProgressAfterPartModel);
            // Exactly one frame per cutting surface: the reader takes the
            // count from the surface count, so a missing form is written as a
            // default one rather than leaving the file unreadable.
            for (int i = 0; i < m_surfaceCount; ++i) {
                CModelFrame* frame = i < m_frames->GetSize() ? m_frames->GetAt(i) : nullptr;
                if (frame) {
                    frame->Serialize(ar);
                } else {
                    CModelFrame blank;
                    blank.m_type = i + 1;
                    blank.Serialize(ar);
                }
            }
            m_supportStays->Serialize(ar);
            if (!m_processes->Serialize(ar, nullptr, progress))
                return 0;
            const tagCUTPOSITION& cp = m_cutPosition;
            WriteVector(ar, cp.workSize);
            WriteSteps(ar, cp.reference0);
            WriteSteps(ar, cp.reference90);
            ar << cp.upperDepth << cp.rotaryToolUp << cp.spindleRotation << cp.raiseTool << cp.movementUnit;
            WriteVector(ar, cp.tablePosition);
            ar << cp.topEdgeDepth << cp.toolUpHeight;
            WriteVector(ar, cp.moveTarget);
            return 1;
        }

        int32_t version = 0;
        ar >> version;
        if (version < kOldestPartVersion || version > kVersion) {
            ReportBadProjectFormat();
            return 0;
        }
        int32_t surfaceCount = 0;
        ar >> surfaceCount;
        if (surfaceCount != 1 && surfaceCount != 2 && surfaceCount != 4) {
            ReportBadProjectFormat();
            return 0;
        }
        m_version = version;
        m_surfaceCount = surfaceCount;
        for (double& margin : m_margins)
            ar >> margin;
        ar >> m_autoMargin >> m_leaveCorner >> m_makeSloped;
        for (int32_t& word : m_reserved)
            ar >> word;

        const std::string folder = version < kInlineVersion ? OldPartFolder(ar, m_partNumber) : std::string();
        const char* files = version < kInlineVersion ? folder.c_str() : nullptr;
        if (!m_partModel->Serialize(ar, files, progress))
            return 0;
        if (progress)
            progress->SetPos(kProgressAfterPartModel);

        m_frames->RemoveAll();
        if (!m_frames->SetSize(surfaceCount))
            return 0;
        m_frames->Serialize(ar);
        for (int i = 0; i < m_frames->GetSize(); ++i)
            if (!m_frames->GetAt(i))
                return 0;  // a form could not be made (reported)
        if (m_rotaryMode == 1) {
            CModelFrame* first = m_frames->GetAt(0);
            first->m_rotary = 1;
            // The display was made for a flat form while reading.
            first->BuildDisplayFrame(GetPartModelGeometry());
        }
        m_supportStays->Serialize(ar);

        m_processes->DeleteAll();
        m_currentProcess = -1;
        if (!m_processes->Serialize(ar, files, progress))
            return 0;

        tagCUTPOSITION cp;
        if (version <= kShortCutPositionVersion) {
            double depth = 0.0;
            double toolUp = 0.0;
            int32_t workCoordinate = 0;
            int32_t unused = 0;
            ReadVector(ar, cp.workSize);
            ReadSteps(ar, cp.reference0);
            ReadSteps(ar, cp.reference90);
            ar >> depth >> toolUp >> workCoordinate >> unused;
            cp.upperDepth = cp.topEdgeDepth = depth;
            cp.rotaryToolUp = cp.toolUpHeight = toolUp;
            // Only 1..6 name a work coordinate system; anything else (0 in
            // particular) would make the NC output use machine coordinates.
            m_workCoordinate = workCoordinate >= 1 && workCoordinate <= 6 ? workCoordinate : 1;
        } else {
            ReadVector(ar, cp.workSize);
            ReadSteps(ar, cp.reference0);
            ReadSteps(ar, cp.reference90);
            ar >> cp.upperDepth >> cp.rotaryToolUp >> cp.spindleRotation >> cp.raiseTool >> cp.movementUnit;
            ReadVector(ar, cp.tablePosition);
            ar >> cp.topEdgeDepth >> cp.toolUpHeight;
            if (version >= kMoveTargetVersion)
                ReadVector(ar, cp.moveTarget);
        }
        m_cutPosition = cp;
        m_version = kVersion;
        return 1;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}
