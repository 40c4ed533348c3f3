// The model block of the project file: the geometry ahead of the model's own
// version, the placement and division values, the material record, the
// rotary state and one part record per part.

#include <exception>
#include <new>

#include "core/AppContext.h"
#include "libraries/MachineInfo.h"
#include "platform/Archive.h"
#include "platform/IProgress.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/ProjectErrors.h"

namespace {

// The model block's versions: 100 (inside projects up to version 100, which
// store no model version), 200 adds the material record, 300 the source file
// and the tessellation values, 400 the rotary state.
constexpr int32_t kOldestModelVersion = 90;
constexpr int32_t kMaterialRecordVersion = 200;
constexpr int32_t kSourceVersion = 300;
constexpr int32_t kRotaryVersion = 400;

// Smallest part record: version, surface count, margins, three flags, the
// reserved words, one frame, an empty process list and the short
// cut-position block.
constexpr uint64_t kMinStoredPart = 4 + 4 + 48 + 12 + 16 + 68 + 4 + 72;

// Progress after the geometry; the parts take it on from there.
constexpr int kProgressAfterGeometry = 25;

void ReadVector(CArchive& ar, CVector& v) {
    ar >> v.x >> v.y >> v.z;
}

void WriteVector(CArchive& ar, const CVector& v) {
    ar << v.x << v.y << v.z;
}

}  // namespace

int CModel::Serialize(CArchive& ar, IProgress* progress) {
    if (!m_geometry || !m_parts || !m_material)
        return 0;

    if (ar.IsStoring()) {
        // Parts are stored without a count: the part counts announce them.
        const int64_t announced = static_cast<int64_t>(m_partCounts[0]) * m_partCounts[1] * m_partCounts[2];
        if (announced != m_parts->GetSize())
            return 0;
        if (!m_geometry->Serialize(ar, progress))
            return 0;
        if (progress)
            progress->SetPos(kProgressAfterGeometry);
        ar << kVersion;
        ar << m_sourcePath << m_filterIndex << m_readByRhino;
        ar << m_materialId << m_materialName;
        WriteVector(ar, m_size);
        WriteVector(ar, m_scale);
        ar << m_keepRatio << m_angleTolerance << m_chordTolerance;
        ar << m_xvlDivisions << m_xvlTessellation << m_xvlTolerance;
        ar << m_topSurface << m_rotationZ << m_originCode;
        ar << m_partCounts[0] << m_partCounts[1] << m_partCounts[2];
        WriteVector(ar, m_partSize);
        m_material->Serialize(ar);
        ar << m_rotaryMode;
        WriteVector(ar, m_rotaryOffsets);
        for (int i = 0; i < m_parts->GetSize(); ++i)
            if (!m_parts->GetAt(i)->Serialize(ar, progress))
                return 0;
        return 1;
    }

    // Loading fills a model that holds nothing yet.
    m_parts->RemoveAll();
    m_currentPart = 0;
    m_geometry->Reset();
    try {
        if (!m_geometry->Serialize(ar, progress))
            return 0;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
    if (progress)
        progress->SetPos(kProgressAfterGeometry);

    int32_t version = m_version;
    if (version != 100) {
        ar >> version;
        if (version < kOldestModelVersion || version > kVersion) {
            ReportBadProjectFormat();
            return 0;
        }
    }
    if (version >= kSourceVersion)
        ar >> m_sourcePath >> m_filterIndex >> m_readByRhino;
    ar >> m_materialId >> m_materialName;
    ReadVector(ar, m_size);
    ReadVector(ar, m_scale);
    ar >> m_keepRatio >> m_angleTolerance;
    if (version >= kSourceVersion)
        ar >> m_chordTolerance >> m_xvlDivisions >> m_xvlTessellation >> m_xvlTolerance;
    ar >> m_topSurface >> m_rotationZ >> m_originCode;
    ar >> m_partCounts[0] >> m_partCounts[1] >> m_partCounts[2];
    if (!IsValidPartGrid(m_partCounts)) {
        ReportBadProjectFormat();
        return 0;
    }
    const int partCount = m_partCounts[0] * m_partCounts[1] * m_partCounts[2];
    if (static_cast<uint64_t>(partCount) * kMinStoredPart > ar.BytesLeft()) {
        ReportBadProjectFormat();
        return 0;
    }
    ReadVector(ar, m_partSize);

    // Rotary origins of older files: the same ends of the model, on the
    // rotary axis; the model is centred again once everything was read.
    int converted = 0;
    if (m_originCode >= 10 && m_originCode <= 12) {
        static const int32_t kNewCodes[3] = {0, 1, 4};
        m_originCode = kNewCodes[m_originCode - 10];
        converted = 1;
    }

    for (int i = 0; i < partCount; ++i) {
        std::unique_ptr<CDivPart> part;
        try {
            part = std::make_unique<CDivPart>();
        } catch (const std::bad_alloc& e) {
            ReportProjectException(e);
            return 0;
        }
        part->m_partNumber = i + 1;
        part->m_originCode = m_originCode;
        if (!m_parts->Add(std::move(part)))
            return 0;
    }

    CAppContext* context = GetAppContext();
    CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    if (info)
        if (const CMaterialLib* record = info->GetMaterials().FindById(m_materialId))
            m_materialName = record->GetName();
    if (version < kMaterialRecordVersion)
        m_material->m_materialId = 0;  // reconciled when the machine settings are applied
    else
        m_material->Serialize(ar);

    if (version >= kRotaryVersion) {
        ar >> m_rotaryMode;
        ReadVector(ar, m_rotaryOffsets);
    }
    for (int i = 0; i < partCount; ++i) {
        CDivPart* part = m_parts->GetAt(i);
        part->m_rotaryMode = m_rotaryMode;
        if (!part->Serialize(ar, progress))
            return 0;
    }
    if (converted && (!CenterOnRotaryAxis() || !Divide()))
        return 0;
    m_version = kVersion;
    return 1;
}
