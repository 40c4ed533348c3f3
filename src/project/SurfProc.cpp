/*
 * Sets up, stores, edits and copies a surfacing step. The area is edited in one of three dialogs,
 * chosen by the cylindrical flag first and the active rotary mode second, and the path type in a
 * fourth. Dialog values reach the record after IDOK, and changes that affect the cutting path
 * reset it. The edit methods return 1 when something changed and 0 when nothing did or the dialog
 * was cancelled.
 */
#include "project/SurfProc.h"

#include "dialogs/process/SetPathTypeDlg.h"
#include "dialogs/process/SetSurfAreaCylDlg.h"
#include "dialogs/process/SetSurfAreaDlg.h"
#include "dialogs/process/SetSurfAreaIndexDlg.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/ModelFrame.h"
#include "project/ProjectIds.h"
#include "project/TakeChanged.h"

namespace {

constexpr int32_t kVersionWithTailCorners = 200;

}  // namespace

CSurfProc::CSurfProc(const char* name) : CCutProc(name) {
    // Assigned after the base constructor has run, so this kind replaces whatever the base set.
    m_kind = PROC_SURFACING;
    if (!name)
        m_name = LoadString(IDS_PROC_SURFACING);
}

int CSurfProc::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    if (!CCutProc::Serialize(ar, folder, progress))
        return 0;
    if (ar.IsStoring()) {
        ar << m_areaKind << m_setZ0;
        ar << m_corner1.x << m_corner1.y << m_corner1.z << m_corner2.x << m_corner2.y << m_corner2.z
           << m_areaSet;
        return 1;
    }
    ar >> m_areaKind >> m_setZ0;
    // The two values above are in every record, the corners and flag from version 200 on. A
    // version 199 record ends its tail here, and the corners stay as the common part left them.
    if (m_version >= kVersionWithTailCorners) {
        // The tail's copy of the area is the one that counts.
        ar >> m_corner1.x >> m_corner1.y >> m_corner1.z >> m_corner2.x >> m_corner2.y >> m_corner2.z >>
            m_areaSet;
    }
    return 1;
}

int CSurfProc::EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) {
    (void)surfaceCount;
    int kind = m_areaKind;
    // Only the plain dialog at the end edits this flag; in the other two branches it keeps its
    // current value and counts as unchanged.
    int setZ0 = m_setZ0;
    CVector c1;
    CVector c2;
    if (m_cylindrical) {
        CSetSurfAreaCylDlg dlg;
        dlg.m_areaKind = m_areaKind;
        dlg.m_corner1 = m_corner1;
        dlg.m_corner2 = m_corner2;
        dlg.m_sideGeometry = sideGeometry;
        dlg.m_frame = frame;
        TakeCylForm(dlg, frame);
        if (dlg.DoModal() != IDOK)
            return 0;
        kind = dlg.m_areaKind;
        c1 = dlg.m_corner1;
        c2 = dlg.m_corner2;
    } else if (ActiveRotaryMode()) {
        CSetSurfAreaIndexDlg dlg;
        dlg.m_areaKind = m_areaKind;
        dlg.m_corner1 = m_corner1;
        dlg.m_corner2 = m_corner2;
        dlg.m_sideGeometry = sideGeometry;
        dlg.m_indexAngle = m_indexAngle;
        dlg.m_frame = frame;
        if (frame) {
            dlg.m_formGeometry = frame->GetDisplayGeometry();
            // The callback holds the frame's pointer, not a copy, so the frame must stay alive
            // while the dialog can call it. Without a frame no callback is set.
            dlg.m_formRectAt = [frame](double z, tagRECT2D& out) {
                frame->GetCylRectAt(z, out);
                return 1;
            };
        }
        if (dlg.DoModal() != IDOK)
            return 0;
        kind = dlg.m_areaKind;
        c1 = dlg.m_corner1;
        c2 = dlg.m_corner2;
    } else {
        CSetSurfAreaDlg dlg;
        dlg.m_areaKind = m_areaKind;
        dlg.m_setZ0 = m_setZ0;
        dlg.m_corner1 = m_corner1;
        dlg.m_corner2 = m_corner2;
        dlg.m_sideGeometry = sideGeometry;
        dlg.m_frame = frame;
        if (frame) {
            frame->GetSlopeRect(dlg.m_slopeRect);
            dlg.m_formGeometry = frame->GetDisplayGeometry();
        }
        if (dlg.DoModal() != IDOK)
            return 0;
        kind = dlg.m_areaKind;
        setZ0 = dlg.m_setZ0;
        c1 = dlg.m_corner1;
        c2 = dlg.m_corner2;
    }

    // Two results are kept apart: whether the path must be dropped, and whether the record changed
    // at all. Switching just the Z0 flag from 1 to 0 gives pathStale 0 and changed 1, so the path
    // stays and the method still returns 1.
    int pathStale = 0;
    int changed = 0;
    if (kind != m_areaKind) {
        m_areaKind = kind;
        pathStale = 1;
    }
    if (CornersDiffer(c1, c2)) {
        TakeCorners(c1, c2);
        pathStale = 1;
    }
    // Set Z0 acts only when the cutting data is written, not on the path.
    changed |= TakeChanged(m_setZ0, setZ0);
    if (pathStale)
        ResetToolPath();
    return pathStale || changed ? 1 : 0;
}

int CSurfProc::EditPathType() {
    CSetPathTypeDlg dlg;
    dlg.m_kind = m_kind;
    dlg.m_pathType = m_pathType;
    dlg.m_startCorner = m_startCorner;
    dlg.m_cylindrical = m_cylindrical;
    if (dlg.DoModal() != IDOK)
        return 0;
    int changed = 0;
    // Both values shape the path, so a change in either one resets it, unlike the Z0 flag in the
    // area dialog.
    changed |= TakeChanged(m_pathType, dlg.m_pathType);
    changed |= TakeChanged(m_startCorner, dlg.m_startCorner);
    if (changed)
        ResetToolPath();
    return changed;
}

void CSurfProc::CopyFrom(const CCutProc& src) {
    CCutProc::CopyFrom(src);
    // The base copy runs for any source; these two fields are taken only from another surfacing
    // step and otherwise keep their values.
    if (const auto* surf = dynamic_cast<const CSurfProc*>(&src)) {
        m_areaKind = surf->m_areaKind;
        m_setZ0 = surf->m_setZ0;
    }
}
