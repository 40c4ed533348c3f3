/*
 * Keeps the hole list of a drilling process on top of the common process data: it stores and loads
 * the holes, lets a dialog edit them and checks the cutting condition against the current machine.
 * A computed tool path is valid only for the holes and tool it was made with, so an edit that
 * changes the holes and the choice of a default tool both end in ResetToolPath. AddHole does not
 * reset it.
 */
#include "project/DrillProc.h"

#include "dialogs/process/SetDrillDlg.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/ModelFrame.h"
#include "project/ProjectIds.h"

namespace {

constexpr uint64_t kHoleRecordSize = 32;  // position (3 doubles) and depth

// Holes are compared pairwise by index and within tolerance: the same holes in another order count
// as different, while a rounding difference does not.
bool SameHoles(const CHoleArray& a, const CHoleArray& b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (!a[i].position.IsEqual(b[i].position) || !IsEqualTol(a[i].depth, b[i].depth))
            return false;
    return true;
}

}  // namespace

CDrillProc::CDrillProc(const char* name) : CCutProc(name) {
    m_kind = PROC_DRILLING;
    // Only a null name gets the default from the string table; an empty one is kept.
    if (!name)
        m_name = LoadString(IDS_PROC_DRILLING);
}

int CDrillProc::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    if (!CCutProc::Serialize(ar, folder, progress))
        return 0;
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_holes.GetSize());
        for (int i = 0; i < m_holes.GetSize(); ++i) {
            const tagHOLEPROPERTY& h = m_holes[i];
            ar << h.position.x << h.position.y << h.position.z << h.depth;
        }
        return 1;
    }
    int32_t count = 0;
    ar >> count;
    // The count comes from the file, so it is checked against the record size before the array is
    // sized by it: 1000 holes need 32000 bytes.
    ar.CheckCount(count, kHoleRecordSize);
    // Loading into a local list keeps m_holes as it was if sizing or reading fails halfway.
    CHoleArray holes;
    if (!holes.SetSize(count))
        return 0;
    for (int i = 0; i < count; ++i) {
        tagHOLEPROPERTY& h = holes[i];
        ar >> h.position.x >> h.position.y >> h.position.z >> h.depth;
    }
    m_holes = std::move(holes);
    return 1;
}

int CDrillProc::EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) {
    (void)surfaceCount;
    CSetDrillDlg dlg;
    if (!dlg.m_holes.Copy(m_holes))
        return 0;
    dlg.m_sideGeometry = sideGeometry;
    dlg.m_frame = frame;
    dlg.m_formGeometry = frame ? frame->GetDisplayGeometry() : nullptr;
    dlg.m_rotary = ActiveRotaryMode();
    dlg.m_indexAngle = m_indexAngle;
    if (dlg.DoModal() != IDOK)
        return 0;
    // The comparison must come before the move, which empties the dialog's list into this one.
    // Within tolerance the new values are still taken, but the path is kept and 0 is returned.
    const int changed = SameHoles(dlg.m_holes, m_holes) ? 0 : 1;
    m_holes = std::move(dlg.m_holes);
    if (changed)
        ResetToolPath();
    return changed;
}

int CDrillProc::EditPathType() {
    return 1;
}

void CDrillProc::CopyFrom(const CCutProc& src) {
    CCutProc::CopyFrom(src);
    if (const auto* drill = dynamic_cast<const CDrillProc*>(&src))
        m_holes.Copy(drill->m_holes);
}

int CDrillProc::ChooseDefaultTool(const std::string& material) {
    if (!ChooseTool(material, 1))
        return 0;
    LoadCutParam(material);
    ResetToolPath();
    return 1;
}

int CDrillProc::IsCutParamInRange() {
    CMachineInfo* info = ProcMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    const tagSPINDLESPEC* spindle = info ? info->GetCurrentSpindle() : nullptr;
    if (!machine || !spindle)
        return 0;
    // Limits are inclusive. Speeds and lengths are compared with a tolerance, the spindle speed
    // exactly. With a resolution of 0.01, a cutting-in amount of 0.005 is refused.
    const tagCUTPARAM& p = m_cutParam;
    if (IsLessTol(p.zSpeed, machine->m_minZSpeed) || IsGreaterTol(p.zSpeed, machine->m_maxZSpeed))
        return 0;
    if (p.spindle < spindle->minRev || p.spindle > spindle->maxRev)
        return 0;
    if (IsLessTol(p.cutIn, machine->m_resolution) || IsGreaterTol(p.cutIn, machine->m_workZ))
        return 0;
    return 1;
}

void CDrillProc::AddHole(const tagHOLEPROPERTY& hole) {
    m_holes.Add(hole);
}
