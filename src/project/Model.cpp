/*
 * Builds a model from an import file, places it on the machine and divides it into a grid of
 * parts. An import runs from the reader through Orient, which leaves a fresh display box, to
 * Divide, which lays the grid from that box's minimum corner; the box must therefore be current
 * before Divide runs. EditModel sends changed sheet values down the same two steps and puts the
 * old values back when Orient fails. m_size, m_partSize, m_partCounts and m_parts describe one
 * grid and have to change together. The backup methods stand apart and share only the geometry and
 * m_backupPath.
 */
#include "project/Model.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "core/AppContext.h"
#include "ui/MyProgDlg.h"
#include "ui/Wnd.h"
#include "dialogs/setup/ModelSheet.h"
#include "geometry/Tolerance.h"
#include "import/3DDataMgr.h"
#include "import/ModelImport.h"
#include "libraries/MachineInfo.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/TempFiles.h"
#include "project/DivPart.h"
#include "project/ModelIds.h"
#include "project/ProjectErrors.h"
#include "project/SurfaceTurn.h"
#include "project/TakeChanged.h"

namespace {

// Null without an application context: the constructor then keeps the member defaults from the
// header, and BackupGeometry passes an empty folder name.
CAppSettings* Settings() {
    CAppContext* context = GetAppContext();
    return context ? &context->Settings() : nullptr;
}

CMachineInfo* MachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

// Compares axis by axis within the tolerance, so the rounding of a trip through the sheet, such as
// a scale times 100 and back times 0.01, does not count as an edit.
bool VectorDiffers(const CVector& a, const CVector& b) {
    return !IsEqualTol(a.x, b.x) || !IsEqualTol(a.y, b.y) || !IsEqualTol(a.z, b.z);
}

// Everything the Model sheet may change, so that a failed re-orientation
// can put it all back.
struct tagMODELVALUES {
    // EditModel fills this struct by position, so the fields must keep the order of its
    // initializer. Swapping the two tolerances here, both doubles, would still compile but restore
    // each into the other's member.
    CVector size;
    CVector scale;
    int32_t keepRatio;
    double chordTolerance;
    double angleTolerance;
    int32_t topSurface;
    double rotationZ;
    int32_t originCode;
    CVector rotaryOffsets;
    int32_t workCoordinate;
    int32_t partCounts[3];
    CVector partSize;
};

}  // namespace

CModel::CModel()
    : m_geometry(std::make_unique<CGeometry>()),
      m_parts(std::make_unique<TPArray<CDivPart>>()),
      m_material(std::make_unique<CMaterialLib>()) {
    // Copied once into the model: ImportModel reads these members and not the settings.
    if (const CAppSettings* settings = Settings()) {
        m_readByRhino = settings->ReadByRhino;
        m_angleTolerance = settings->SurfAngle;
        m_chordTolerance = settings->SurfTol;
        m_xvlDivisions = settings->XvlNDiv;
        m_xvlTessellation = settings->XvlTsType;
        m_xvlTolerance = settings->XvlTol;
    }
}

CModel::~CModel() {
    // The backup belongs to this model alone; nobody can read it once the
    // model is gone.
    if (!m_backupPath.empty())
        std::remove(m_backupPath.c_str());
}

CDivPart* CModel::GetCurrentPart() const {
    // The index is checked on every call because m_currentPart is a plain public field; callers
    // take null as "no part" and do nothing.
    if (!m_parts || m_currentPart < 0 || m_currentPart >= m_parts->GetSize())
        return nullptr;
    return m_parts->GetAt(m_currentPart);
}

int CModel::ImportModel(const char* path) {
    if (!path || !m_geometry)
        return 0;
    // The old geometry goes before the new file is read, so a later return of 0 does not bring it
    // back. A caller that may need it again has to call BackupGeometry first.
    m_geometry->Reset();
    m_geometry->resolution = m_angleTolerance;

    tagIMPORTOPTIONS options;
    options.approxTolerance = m_chordTolerance;
    options.approxAngle = m_angleTolerance;
    options.xvlDivisions = m_xvlDivisions;
    options.xvlTessellation = m_xvlTessellation;
    options.xvlTolerance = m_xvlTolerance;
    if (const CAppContext* context = GetAppContext())
        options.xvlConverter = context->GetXvlConverter();

    // XVL files are converted by an outside component that shows its own
    // progress; every other reader runs under the progress window.
    std::unique_ptr<CMyProgDlg> progress;
    if (C3DDataMgr::GetExtension(path) != "xv3") {
        try {
            // The window is optional: when it cannot be made, the reader gets a null progress
            // pointer and the import goes on.
            progress = std::make_unique<CMyProgDlg>(IDS_MODEL_PROCESSING);
            if (!progress->Create(GetMainWnd(), 1))
                progress.reset();
        } catch (const std::bad_alloc&) {
            progress.reset();
        }
    }
    const int read = ImportModelFile(path, *m_geometry, options, progress.get());
    // Closes the window before the remaining steps, so that the message below does not appear
    // beside it.
    progress.reset();
    if (!read)
        return 0;

    if (!Orient())
        return 0;

    // Measured after Orient, because the turns exchange extents: a 40 x 30 x 10 model given a
    // quarter turn about X measures 40 x 10 x 30.
    CVector extent;
    m_geometry->displayBox.GetSize(extent);
    if (!IsGreaterTol(extent.x, 0.0) || !IsGreaterTol(extent.y, 0.0) || !IsGreaterTol(extent.z, 0.0)) {
        ShowMessage(IDS_MODEL_NOT_3D, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // A part as large as the model gives the quotient 1 on each axis, so a fresh import is divided
    // into one part.
    m_size = extent;
    m_partSize = extent;
    if (!Divide())
        return 0;
    TakeRememberedMaterial();
    return 1;
}

void CModel::TakeRememberedMaterial() {
    CAppContext* context = GetAppContext();
    CMachineInfo* info = MachineInfo();
    if (!context || !info)
        return;
    CMaterialLib* record = info->FindMaterial(context->GetMaterialName());
    if (!record) {
        // The remembered material was removed from the library: take one
        // the library still offers, so that processes find parameters.
        record = info->GetMaterials().FindById(1);
        // Material 1 is tried first, then the first one with cutting parameters. With neither, the
        // model and the settings keep what they had.
        if (!record) {
            std::vector<CMaterialLib*> withParams;
            if (info->GetMaterialsWithCutParam(withParams, nullptr) > 0)
                record = withParams.front();
        }
        if (!record)
            return;
        // Only a substitute is written to the settings, since they still hold the removed
        // material.
        context->Settings().Type = record->m_materialId;
        context->Settings().Name = record->GetName();
    }
    // Id, name and record describe one material and must change together; SetMaterial sets the
    // same three.
    m_materialId = record->m_materialId;
    m_materialName = record->GetName();
    m_material->CopyFrom(*record);
}

int CModel::Orient() {
    if (!m_geometry)
        return 0;
    m_geometry->resolution = m_angleTolerance;
    if (!m_geometry->Tessellate(1))
        return 0;

    // SurfaceTurnAngles fills both angles through its reference parameters. m_rotationZ is kept in
    // degrees and converted here, 90 becoming about 1.5708.
    double angleX = 0.0;
    double angleY = 0.0;
    SurfaceTurnAngles(m_topSurface, angleX, angleY);
    const double angleZ = m_rotationZ * GEO_DEG_TO_RAD;
    // Each turn runs even with a zero angle: it also rebuilds the display box.
    if (!m_geometry->RotateX(angleX) || !m_geometry->RotateY(angleY) || !m_geometry->RotateZ(angleZ))
        return 0;
    // Scaling follows the turns, so the factors act along the axes of the turned model: after a
    // quarter turn about X, m_scale.y stretches what the file held as its Z extent. Centring comes
    // last because both turning and scaling move the box it measures.
    if (!m_geometry->Scale(m_scale))
        return 0;
    return CenterOnRotaryAxis();
}

int CModel::CenterOnRotaryAxis() {
    if (!m_geometry)
        return 0;
    // Flat work needs no centring and counts as success, so Orient can return this result
    // directly.
    if (m_rotaryMode != 1)
        return 1;
    // This is a reference to the live display box, so the whole offset is worked out before
    // Translate moves the geometry.
    const TBox<double>& box = m_geometry->displayBox;
    CVector offset;
    // For a box from x = 10 to x = 50, code 1 shifts by -50 (right end at 0), code 4 by -30
    // (middle at 0) and any other code by -10 (left end at 0).
    switch (m_originCode) {
        case 1: offset.x = 0.0 - box.max.x; break;
        case 4: offset.x = 0.0 - (box.min.x + box.max.x) / 2.0; break;
        default: offset.x = 0.0 - box.min.x; break;
    }
    // With Y from 0 to 20 and an offset of 5 the shift is -5 - 10 = -15, which takes the centre
    // from 10 to -5, minus the offset.
    offset.y = 0.0 - m_rotaryOffsets.y - (box.min.y + box.max.y) / 2.0;
    offset.z = 0.0 - m_rotaryOffsets.z - (box.min.z + box.max.z) / 2.0;
    m_geometry->Translate(offset);
    return 1;
}

void CModel::SetRotaryMode(int mode) {
    // Sets the mode only. The geometry is not centred anew until the next Orient.
    m_rotaryMode = mode;
    for (int i = 0; i < GetPartCount(); ++i)
        if (CDivPart* part = m_parts->GetAt(i))
            part->m_rotaryMode = mode;
}

int CModel::ComputePartCounts(const CVector& size, const CVector& partSize, int32_t counts[3]) {
    const double sizes[3] = {size.x, size.y, size.z};
    const double parts[3] = {partSize.x, partSize.y, partSize.z};
    double total = 1.0;
    int32_t result[3];
    for (int i = 0; i < 3; ++i) {
        // Ruling out non-finite values and part sizes near zero first keeps the division below
        // from yielding NaN.
        if (!std::isfinite(sizes[i]) || !std::isfinite(parts[i]) || !IsGreaterTol(parts[i], 0.0))
            return 0;
        const double quotient = std::trunc(sizes[i] / parts[i]);
        // Tested before the cast, since converting a double beyond the int32_t range is undefined.
        // A quotient that overflowed to infinity is refused here as well.
        if (!(quotient <= kMaxParts))
            return 0;
        // A size of 100 with parts of 30 gives 3.33, truncated to 3; a size of 20 gives 0.67,
        // truncated to 0 and raised to 1.
        result[i] = quotient < 1.0 ? 1 : static_cast<int32_t>(quotient);
        total *= result[i];
    }
    // Each count may pass alone while the product does not: 4096 on all three axes would be 2^36
    // parts. The product is kept in a double, which holds that exactly where int32_t would
    // overflow.
    if (total > kMaxParts)
        return 0;
    // Written only once all checks have passed, so a refusal leaves the caller's array untouched.
    for (int i = 0; i < 3; ++i)
        counts[i] = result[i];
    return 1;
}

int CModel::IsValidPartGrid(const int32_t counts[3]) {
    int64_t total = 1;
    for (int i = 0; i < 3; ++i) {
        if (counts[i] < 1 || counts[i] > kMaxParts)
            return 0;
        // 64 bits are needed for the product of three counts of up to 4096. 16 x 16 x 16 is just
        // accepted with 4096, 17 x 16 x 16 is refused with 4352.
        total *= counts[i];
    }
    return total <= kMaxParts ? 1 : 0;
}

int CModel::SetUpPart(CDivPart& part, const TBox<double>& box) {
    // Passed on before SetPartModel at every set-up, new or refit, so that the part works with the
    // model's present origin and offsets.
    part.m_originCode = m_originCode;
    part.m_rotaryOffsets = m_rotaryOffsets;
    return part.SetPartModel(*m_geometry, box);
}

int CModel::Divide() {
    if (!m_geometry || !m_parts)
        return 0;
    int32_t counts[3];
    if (!ComputePartCounts(m_size, m_partSize, counts))
        return 0;
    // Stored only after the grid was accepted; a refused division leaves the counts and the parts
    // alone.
    m_partCounts[0] = counts[0];
    m_partCounts[1] = counts[1];
    m_partCounts[2] = counts[2];

    const CVector origin = m_geometry->displayBox.min;
    int index = 0;
    // X runs fastest, then Y, then Z. In a 2 x 3 x 1 grid the cell ix = 1, iy = 2 has index 1 + 2
    // * 2 = 5 and part number 6. Existing parts are matched to cells by this index.
    for (int iz = 0; iz < counts[2]; ++iz) {
        for (int iy = 0; iy < counts[1]; ++iy) {
            for (int ix = 0; ix < counts[0]; ++ix, ++index) {
                TBox<double> box;
                box.min = CVector(origin.x + ix * m_partSize.x, origin.y + iy * m_partSize.y,
                                  origin.z + iz * m_partSize.z);
                box.max = box.min + m_partSize;
                box.valid = 1;
                if (index < m_parts->GetSize()) {
                    // A refitted part keeps its processes and stays, also when
                    // its set-up fails.
                    CDivPart* part = m_parts->GetAt(index);
                    part->m_partNumber = index + 1;
                    if (!SetUpPart(*part, box))
                        return 0;
                    continue;
                }
                std::unique_ptr<CDivPart> part;
                try {
                    part = std::make_unique<CDivPart>();
                } catch (const std::bad_alloc& e) {
                    ReportProjectException(e);
                    return 0;
                }
                part->m_partNumber = index + 1;
                // SetRotaryMode reaches only parts that already exist, so a new one takes the mode
                // here.
                part->m_rotaryMode = m_rotaryMode;
                if (!SetUpPart(*part, box))
                    return 0;
                // The list takes ownership only of a part that is set up; until then the
                // unique_ptr frees it on a failure.
                if (!m_parts->Add(std::move(part)))
                    return 0;
            }
        }
    }
    // A grid that shrank: the parts left over would be stored beside part
    // counts that do not announce them, and lost on the next load.
    while (m_parts->GetSize() > index)
        m_parts->RemoveAt(m_parts->GetSize() - 1);
    if (m_currentPart >= m_parts->GetSize())
        m_currentPart = 0;
    return 1;
}

int CModel::EditModel() {
    CDivPart* part = GetCurrentPart();
    const tagMODELVALUES before{m_size,           m_scale,      m_keepRatio,  m_chordTolerance,
                                m_angleTolerance, m_topSurface, m_rotationZ,  m_originCode,
                                m_rotaryOffsets,  part ? part->m_workCoordinate : 1,
                                {m_partCounts[0], m_partCounts[1], m_partCounts[2]},
                                m_partSize};

    CModelSheet sheet(nullptr);
    CModelSizePage& size = sheet.m_sizePage;
    size.m_size = m_size;
    // The sheet shows percent: a factor of 1.0 appears as 100.
    size.m_scale = m_scale * 100.0;
    size.m_keepRatio = m_keepRatio;
    size.m_hasFreeForm = m_geometry ? m_geometry->HasFreeForm() : 0;
    size.m_surfaceTolerance = m_chordTolerance;
    size.m_angleTolerance = m_angleTolerance;
    size.m_topSurface = m_topSurface;
    size.m_rotationZ = m_rotationZ;
    sheet.m_originPage.m_originCode = m_originCode;
    sheet.m_orgCylPage.m_originCode = m_originCode;
    sheet.m_orgCylPage.m_offsets = m_rotaryOffsets;
    sheet.m_workCoordPage.m_workCoordinate = before.workCoordinate;
    sheet.m_modelGeometry = m_geometry.get();
    if (sheet.DoModal() != IDOK)
        return 0;

    // changed is the method's answer, reshape says that the geometry must be oriented again. The
    // ratio flag and the work coordinate set only changed.
    int changed = 0;
    int reshape = 0;
    auto takeReal = [&](double value, double& field) {
        if (!IsEqualTol(value, field)) {
            field = value;
            changed = reshape = 1;
        }
    };
    auto takeInt = [&](int value, int32_t& field) {
        if (value != field) {
            field = value;
            changed = reshape = 1;
        }
    };
    if (VectorDiffers(size.m_size, m_size)) {
        m_size = size.m_size;
        changed = reshape = 1;
    }
    const CVector scale(size.m_scale.x * 0.01, size.m_scale.y * 0.01, size.m_scale.z * 0.01);
    if (VectorDiffers(scale, m_scale)) {
        m_scale = scale;
        changed = reshape = 1;
    }
    changed |= TakeChanged(m_keepRatio, size.m_keepRatio);
    takeReal(size.m_surfaceTolerance, m_chordTolerance);
    takeReal(size.m_angleTolerance, m_angleTolerance);
    takeInt(size.m_topSurface, m_topSurface);
    takeReal(size.m_rotationZ, m_rotationZ);
    takeInt(sheet.m_originPage.m_originCode, m_originCode);
    // In rotary mode the cylinder page is taken after the origin page, so its origin code is the
    // one that stays.
    if (m_rotaryMode) {
        if (VectorDiffers(sheet.m_orgCylPage.m_offsets, m_rotaryOffsets)) {
            m_rotaryOffsets = sheet.m_orgCylPage.m_offsets;
            changed = reshape = 1;
        }
        takeInt(sheet.m_orgCylPage.m_originCode, m_originCode);
    }
    if (part && sheet.m_workCoordPage.m_workCoordinate != part->m_workCoordinate) {
        part->m_workCoordinate = sheet.m_workCoordPage.m_workCoordinate;
        changed = 1;
    }

    // The model becomes one part.
    m_partCounts[0] = m_partCounts[1] = m_partCounts[2] = 1;
    m_partSize = m_size;
    // Parts of an older division must follow, else the stored part counts
    // would not announce the stored parts.
    const bool regrid = GetPartCount() > 1;
    if (!reshape && !regrid)
        return changed;

    if (reshape && !Orient()) {
        m_size = before.size;
        m_scale = before.scale;
        m_keepRatio = before.keepRatio;
        m_chordTolerance = before.chordTolerance;
        m_angleTolerance = before.angleTolerance;
        m_topSurface = before.topSurface;
        m_rotationZ = before.rotationZ;
        m_originCode = before.originCode;
        m_rotaryOffsets = before.rotaryOffsets;
        if (part)
            part->m_workCoordinate = before.workCoordinate;
        for (int i = 0; i < 3; ++i)
            m_partCounts[i] = before.partCounts[i];
        m_partSize = before.partSize;
        // The failed attempt may have left the geometry half turned: orient
        // it again with the restored values so that geometry and values agree.
        Orient();
        return 0;
    }
    // Without a reshape the geometry is still oriented and only the grid is redone. Divide drops
    // every part but the first, so the pointer taken at the top may be dangling afterwards and
    // must not be used.
    return Divide() ? (changed || regrid ? 1 : 0) : 0;
}

int CModel::BackupGeometry() {
    if (!m_geometry)
        return 0;
    try {
        // The name is made once and used again by later backups, until DeleteGeometryBackup clears
        // it.
        if (m_backupPath.empty()) {
            const CAppSettings* settings = Settings();
            // A private name of this process: a fixed name in a folder that
            // every user can write would let one user's backup be restored
            // into another user's model.
            m_backupPath = MakePrivateTempFile(settings ? settings->TempFolder : std::string(), "$Model$", ".tmp");
            if (m_backupPath.empty())
                throw CFileException(CFileException::OsErrorToException(errno), "$Model$.tmp", errno);
        }
        CAtomicFile file;
        CFileException error(CFileException::none, m_backupPath);
        if (!file.Open(m_backupPath, CFile::modeCreate | CFile::modeWrite, &error))
            throw error;
        CArchive ar(&file, CArchive::store);
        const int written = m_geometry->Serialize(ar, nullptr);
        // Closing the archive flushes its buffer into the file, so it has to come before Commit.
        // Commit is reached only when the geometry reported a full write.
        ar.Close();
        if (!written)
            return 0;
        if (!file.Commit(&error))
            throw error;
        return 1;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}

int CModel::RestoreGeometry() {
    if (!m_geometry)
        return 0;
    try {
        // The file is opened before the reset, so an exception from opening it leaves the geometry
        // as it was.
        CFile file(m_backupPath, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        m_geometry->Reset();
        return m_geometry->Serialize(ar, nullptr);
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}

int CModel::DeleteGeometryBackup() {
    if (m_backupPath.empty())
        return 1;
    // A file that is already gone counts as deleted. After any other error the path is kept, so
    // that the call can be repeated and the destructor still tries.
    if (std::remove(m_backupPath.c_str()) != 0 && errno != ENOENT) {
        // Saved at once, because later library calls may overwrite errno.
        const int osError = errno;
        ReportProjectException(
            CFileException(CFileException::OsErrorToException(osError), m_backupPath, osError));
        return 0;
    }
    m_backupPath.clear();
    return 1;
}
