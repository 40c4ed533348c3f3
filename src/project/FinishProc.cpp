/*
 * Stores, edits and copies the settings that finishing adds to the common process data. Loading
 * fills in whatever an older record lacks, so the rest of the code never has to look at the
 * version. Both edit methods work alike: the dialog starts from the current values, a cancel
 * returns 0, and accepted values are compared with the stored ones so that the tool path is reset
 * only when something really changed.
 */
#include "project/FinishProc.h"

#include "dialogs/process/SetFinishAreaCylDlg.h"
#include "dialogs/process/SetFinishAreaDlg.h"
#include "dialogs/process/SetPathTypeDlg.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/ProjectIds.h"
#include "project/TakeChanged.h"

namespace {

constexpr int32_t kVersionWithOutline = 110;
constexpr int32_t kVersionWithPitch = 210;

}  // namespace

CFinishProc::CFinishProc(const char* name) : CCutProc(name) {
    m_kind = PROC_FINISHING;
    if (!name)
        m_name = LoadString(IDS_PROC_FINISHING);
}

// The order of the fields is the file format. Storing writes all four whatever version is passed,
// so a record reads back correctly only if it carries version 210 or later.
void CFinishProc::SerializeFinishTail(CArchive& ar, int32_t version) {
    if (ar.IsStoring()) {
        ar << m_partial << m_outlineOnly << m_reserved << m_optimizedPitch;
        return;
    }
    ar >> m_partial;
    if (version >= kVersionWithOutline) {
        ar >> m_outlineOnly >> m_reserved;
    } else {
        // The oldest contour paths always followed the outline only.
        m_outlineOnly = 1;
        m_reserved = kDefaultReserved;
    }
    // Records between the two versions have no pitch flag but count as optimized. Version 109
    // gives outline 1 and pitch 0, version 150 reads the outline and gives pitch 1, and version
    // 210 reads both.
    if (version >= kVersionWithPitch)
        ar >> m_optimizedPitch;
    else
        m_optimizedPitch = version >= kVersionWithOutline ? 1 : 0;
}

int CFinishProc::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    if (!CCutProc::Serialize(ar, folder, progress))
        return 0;
    // The tail lies behind the common part in the record, so the base class must have run first.
    SerializeFinishTail(ar, m_version);
    // The kind test keeps a process of another kind that loads through here from having its amount
    // replaced. For finishing, a cutting-in amount of 0 with an interval of 0.2 becomes 0.2.
    if (ar.IsLoading() && m_kind == PROC_FINISHING && !IsGreaterTol(m_cutParam.cutIn, 0.0)) {
        // Finishing records without a cutting-in amount step down by the pitch.
        m_cutParam.cutIn = m_cutParam.interval;
    }
    return 1;
}

int CFinishProc::EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) {
    (void)surfaceCount;
    // Both dialogs deliver into these locals, so the comparison below is shared and a cancel
    // returns before it assigns anything.
    int partial = m_partial;
    CVector c1;
    CVector c2;
    if (m_cylindrical) {
        CSetFinishAreaCylDlg dlg;
        dlg.m_process = this;
        dlg.m_kind = m_kind;
        dlg.m_areaKind = m_partial;
        dlg.m_corner1 = m_corner1;
        dlg.m_corner2 = m_corner2;
        dlg.m_sideGeometry = sideGeometry;
        dlg.m_frame = frame;
        TakeCylForm(dlg, frame);
        dlg.m_rotaryOffsets = ActiveRotaryOffsets();
        if (dlg.DoModal() != IDOK)
            return 0;
        partial = dlg.m_areaKind;
        c1 = dlg.m_corner1;
        c2 = dlg.m_corner2;
    } else {
        CSetFinishAreaDlg dlg;
        dlg.m_process = this;
        dlg.m_kind = m_kind;
        dlg.m_partial = m_partial;
        dlg.m_corner1 = m_corner1;
        dlg.m_corner2 = m_corner2;
        dlg.m_sideGeometry = sideGeometry;
        dlg.m_rotary = ActiveRotaryMode();
        dlg.m_indexAngle = m_indexAngle;
        dlg.m_frame = frame;
        dlg.m_toolName = m_toolName;
        AreaFormInfo(frame, dlg.m_rotary, dlg.m_formInfo);
        if (dlg.DoModal() != IDOK)
            return 0;
        partial = dlg.m_partial;
        c1 = dlg.m_corner1;
        c2 = dlg.m_corner2;
    }
    int changed = 0;
    changed |= TakeChanged(m_partial, partial);
    // The corners are taken as a pair, and only when they differ; otherwise the stored ones stay
    // untouched.
    if (CornersDiffer(c1, c2)) {
        TakeCorners(c1, c2);
        changed = 1;
    }
    if (changed)
        ResetToolPath();
    return changed;
}

int CFinishProc::EditPathType() {
    CSetPathTypeDlg dlg;
    dlg.m_kind = m_kind;
    dlg.m_pathType = m_pathType;
    dlg.m_startCorner = m_startCorner;
    dlg.m_outlineOnly = m_outlineOnly;
    dlg.m_optimizedPitch = m_optimizedPitch;
    dlg.m_cylindrical = m_cylindrical;
    if (dlg.DoModal() != IDOK)
        return 0;
    // The results are joined with |= so that every TakeChanged runs; with || the first change
    // would skip the later ones and lose their values.
    int changed = 0;
    changed |= TakeChanged(m_pathType, dlg.m_pathType);
    changed |= TakeChanged(m_startCorner, dlg.m_startCorner);
    changed |= TakeChanged(m_outlineOnly, dlg.m_outlineOnly);
    changed |= TakeChanged(m_optimizedPitch, dlg.m_optimizedPitch);
    if (changed)
        ResetToolPath();
    return changed;
}

void CFinishProc::CopyFrom(const CCutProc& src) {
    CCutProc::CopyFrom(src);
    // A source that is not a finishing process, or derived from one, passes on only the common
    // data; the four fields here then keep their values.
    if (const auto* finish = dynamic_cast<const CFinishProc*>(&src)) {
        m_partial = finish->m_partial;
        m_outlineOnly = finish->m_outlineOnly;
        m_reserved = finish->m_reserved;
        m_optimizedPitch = finish->m_optimizedPitch;
    }
}
