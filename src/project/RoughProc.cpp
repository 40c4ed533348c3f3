/*
 * Sets up, stores, edits and copies a roughing step, which adds two flags to a finishing step.
 * Editing works on local copies: a dialog is filled from the record, and its values are taken back
 * once it closes with IDOK. A value that differs is stored and the tool path is reset, so a path
 * computed from the old area is not kept. A cancelled dialog returns 0 and leaves the record as it
 * was.
 */
#include "project/RoughProc.h"

#include "dialogs/process/SetRoughAreaCylDlg.h"
#include "dialogs/process/SetRoughAreaDlg.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/ProjectIds.h"
#include "project/TakeChanged.h"

CRoughProc::CRoughProc(const char* name) : CFinishProc(name) {
    m_kind = PROC_ROUGHING;
    if (!name)
        m_name = LoadString(IDS_PROC_ROUGHING);
    m_marginOnly = 0;
    m_cutFromTop = 0;
}

int CRoughProc::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    // The common record comes first, then the finishing tail, then the two flags. Reading must
    // follow this same order, or later values land in the wrong fields.
    if (!CCutProc::Serialize(ar, folder, progress))
        return 0;
    SerializeFinishTail(ar, m_version);
    if (ar.IsStoring())
        ar << m_marginOnly << m_cutFromTop;
    else
        ar >> m_marginOnly >> m_cutFromTop;
    return 1;
}

int CRoughProc::EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) {
    int partial = m_partial;
    // The cylindrical dialog does not offer these two flags, so they start from the current values
    // and compare as unchanged below.
    int marginOnly = m_marginOnly;
    int cutFromTop = m_cutFromTop;
    CVector c1;
    CVector c2;
    if (m_cylindrical) {
        CSetRoughAreaCylDlg dlg;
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
        CSetRoughAreaDlg dlg;
        dlg.m_process = this;
        dlg.m_kind = m_kind;
        dlg.m_partial = m_partial;
        dlg.m_marginOnly = m_marginOnly;
        dlg.m_cutFromTop = m_cutFromTop;
        dlg.m_corner1 = m_corner1;
        dlg.m_corner2 = m_corner2;
        dlg.m_surfaceCount = surfaceCount;
        dlg.m_sideGeometry = sideGeometry;
        dlg.m_rotary = ActiveRotaryMode();
        dlg.m_indexAngle = m_indexAngle;
        dlg.m_frame = frame;
        dlg.m_toolName = m_toolName;
        AreaFormInfo(frame, dlg.m_rotary, dlg.m_formInfo);
        if (dlg.DoModal() != IDOK)
            return 0;
        partial = dlg.m_partial;
        marginOnly = dlg.m_marginOnly;
        cutFromTop = dlg.m_cutFromTop;
        c1 = dlg.m_corner1;
        c2 = dlg.m_corner2;
    }
    int changed = 0;
    // The |= form runs each call even after an earlier one has returned 1; a short-circuiting ||
    // would leave later fields untaken.
    changed |= TakeChanged(m_partial, partial);
    changed |= TakeChanged(m_marginOnly, marginOnly);
    if (CornersDiffer(c1, c2)) {
        TakeCorners(c1, c2);
        changed = 1;
    }
    changed |= TakeChanged(m_cutFromTop, cutFromTop);
    if (changed)
        ResetToolPath();
    return changed;
}

void CRoughProc::CopyFrom(const CCutProc& src) {
    CFinishProc::CopyFrom(src);
    // A source of another kind has no such flags, so this object keeps its own.
    if (const auto* rough = dynamic_cast<const CRoughProc*>(&src)) {
        m_marginOnly = rough->m_marginOnly;
        m_cutFromTop = rough->m_cutFromTop;
    }
}
