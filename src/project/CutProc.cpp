/*
 * Stores, loads, duplicates and edits one cutting process, and picks its tool and cutting
 * condition from the machine library. The edit methods fill a dialog from the members, take values
 * back only on OK and empty the tool path when a value that shapes it has changed. ChooseTool and
 * EditTool set the tool's id, name and record together, because later steps read all three.
 * LoadCutParam looks the condition up by tool name, so a new tool must be in place before it runs.
 */
#include "project/CutProc.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/AppContext.h"
#include "dialogs/process/CylAreaDlg.h"
#include "dialogs/process/SetCutParamDlg.h"
#include "dialogs/process/SetCutSideDlg.h"
#include "dialogs/process/SetCutSideIndexDlg.h"
#include "dialogs/process/SetRoughAreaDlg.h"
#include "dialogs/process/SetToolDlg.h"
#include "geometry/Tolerance.h"
#include "import/FileIO.h"
#include "libraries/MachineInfo.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/ModelFrame.h"
#include "project/Project.h"
#include "project/ProjectErrors.h"
#include "project/ProjectIds.h"

namespace {

// First versions of the record parts that older files lack.
constexpr int32_t kVersionWithRecords = 200;
constexpr int32_t kVersionWithRotary = 220;
// Serialize tests each of these limits on its own. A record of version 225 has the tool records
// and the rotary fields but no tool-up height, which then becomes 1.0.
constexpr int32_t kVersionWithToolUp = 230;

// The fields go out one by one, so the gap after the spindle speed has to be written by hand to
// keep the record at 56 bytes. ReadCutParam must use the same order, or every later field of the
// process shifts.
void WriteCutParam(CArchive& ar, const tagCUTPARAM& p) {
    const int32_t padding = 0;  // the record's alignment gap, always zero when written
    ar << p.xySpeed << p.zSpeed << p.cutIn << p.interval << p.spindle << padding << p.margin << p.stay;
}

void ReadCutParam(CArchive& ar, tagCUTPARAM& p) {
    int32_t padding = 0;
    // The gap is read only to move past it; its value is not checked.
    ar >> p.xySpeed >> p.zSpeed >> p.cutIn >> p.interval >> p.spindle >> padding >> p.margin >> p.stay;
}

// Pairs with ReadCommon: the four bytes after the number keep the three values at their place in
// the 32-byte block.
void WriteCommon(CArchive& ar, const tagCUTPARAMCOMMON& c) {
    const int32_t padding = 0;
    ar << c.number << padding << c.value1 << c.value2 << c.value3;
}

void ReadCommon(CArchive& ar, tagCUTPARAMCOMMON& c) {
    int32_t padding = 0;
    ar >> c.number >> padding >> c.value1 >> c.value2 >> c.value3;
}

void WriteVector(CArchive& ar, const CVector& v) {
    ar << v.x << v.y << v.z;
}

void ReadVector(CArchive& ar, CVector& v) {
    ar >> v.x >> v.y >> v.z;
}

// The name of an older record's path file, refused when the process name
// (read from the file) could lead out of the part's folder.
int OldPathFile(const char* folder, const std::string& name, std::string& out) {
    // Any ".." is refused, even inside a harmless name such as "a..b". "Rough1" passes and becomes
    // "Rough1.tlp" in the folder.
    if (name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return 0;
    out = (std::filesystem::path(folder) / (name + ".tlp")).string();
    return 1;
}

// The tool path from an older record's own file.
int ReadOldPath(CGeometry& path, const char* folder, const std::string& name, IProgress* progress) {
    std::string file;
    if (!OldPathFile(folder, name, file)) {
        ReportBadProjectFormat();
        return 0;
    }
    CFileIO io;
    try {
        io.Open(file, 1);
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
    if (!io.GetArchive())
        return 0;
    int result = 0;
    // Exceptions are turned into result 0 here, so that Close below still runs after a failed
    // read.
    try {
        result = path.Serialize(*io.GetArchive(), progress);
    } catch (const std::exception& e) {
        ReportProjectException(e);
        result = 0;
    }
    io.Close();
    return result;
}

}  // namespace

// The library methods here test the result for null and give up with 0.
CMachineInfo* ProcMachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

int ActiveRotaryMode() {
    const CModel* model = ActiveModel();
    return model ? model->GetRotaryMode() : 0;
}

CVector ActiveRotaryOffsets() {
    const CModel* model = ActiveModel();
    return model ? model->GetRotaryOffsets() : CVector();
}

void AreaFormInfo(const CModelFrame* frame, int rotary, tagCUTAREAFORMINFO& out) {
    // Cleared before the test for a frame, so a caller never sees values left from an earlier
    // call.
    out = tagCUTAREAFORMINFO();
    if (!frame)
        return;
    if (rotary)
        frame->GetCylRect(out.rect);
    else
        frame->GetRect(out.rect);
    // The origin's z is the top face and the size extends downwards: an origin z of 0 and a height
    // of 30 give top 0 and bottom -30.
    out.bottom = frame->m_origin.z - frame->m_size.z;
    out.top = frame->m_origin.z;
    out.geometry = frame->GetDisplayGeometry();
}

CGeometry* ActiveModelGeometry() {
    const CModel* model = ActiveModel();
    return model ? model->GetGeometry() : nullptr;
}

// A null name becomes an empty one. The path and both records are created here and used by the
// other methods without a null test, so these pointers must stay set for the life of the process.
CCutProc::CCutProc(const char* name)
    : m_name(name ? name : ""),
      m_toolPath(std::make_unique<CGeometry>()),
      m_toolRecord(std::make_unique<CToolLib>()),
      m_cutParamRecord(std::make_unique<CCutParamLib>()) {}

CCutProc::~CCutProc() = default;

// Storing and loading must list the fields in the same order; the one difference is the kind,
// which storing writes and the caller has already read when loading. Only exceptions from the tool
// path are caught and reported here.
int CCutProc::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    if (ar.IsStoring()) {
        // This flag is the only sign for the reader that a path follows, so it is taken from the
        // path itself at the time of writing.
        const int32_t pathPresent = m_toolPath->IsEmpty() ? 0 : 1;
        ar << m_kind << m_name << m_enabled << m_cutSide;
        WriteVector(ar, m_corner1);
        WriteVector(ar, m_corner2);
        ar << m_areaSet << m_toolId << m_toolName << m_runout << m_pathType << pathPresent << m_startCorner;
        WriteCutParam(ar, m_cutParam);
        WriteCommon(ar, m_common);
        m_toolRecord->Serialize(ar);
        m_cutParamRecord->Serialize(ar);
        ar << m_cylindrical << m_indexAngle << m_toolUpHeight;
        if (!pathPresent)
            return 1;
        try {
            return m_toolPath->Serialize(ar, progress);
        } catch (const std::exception& e) {
            ReportProjectException(e);
            return 0;
        }
    }

    const int32_t v = m_version;
    // Checked before any field is read, since the version decides the layout: 90 and 230 are
    // accepted, 89 and 231 are refused.
    if (v < kOldestVersion || v > kVersion) {
        ReportBadProjectFormat();
        return 0;
    }
    int32_t pathPresent = 0;
    ar >> m_name >> m_enabled >> m_cutSide;
    ReadVector(ar, m_corner1);
    ReadVector(ar, m_corner2);
    ar >> m_areaSet >> m_toolId >> m_toolName >> m_runout >> m_pathType >> pathPresent >> m_startCorner;
    ReadCutParam(ar, m_cutParam);
    ReadCommon(ar, m_common);
    if (v >= kVersionWithRecords) {
        m_toolRecord->Serialize(ar);
        m_cutParamRecord->Serialize(ar);
    } else {
        // Older records carry no tool record: an empty one stands for it
        // until the library checks find the tool again.
        m_toolRecord->m_toolId = 0;
        // The whole name buffer is cleared, so no part of an earlier name stays behind the
        // terminator.
        std::memset(m_toolRecord->m_name, 0, sizeof m_toolRecord->m_name);
    }
    if (v >= kVersionWithRotary) {
        ar >> m_cylindrical >> m_indexAngle;
    } else {
        m_cylindrical = 0;
        m_indexAngle = 0.0;
    }
    if (v >= kVersionWithToolUp)
        ar >> m_toolUpHeight;
    else
        m_toolUpHeight = 1.0;

    if (pathPresent == 0)
        return 1;
    // The folder argument, not the version, decides where the path comes from. A caller that
    // passes a folder gets the path from the separate file, and nothing more is read from this
    // archive.
    if (folder)
        return ReadOldPath(*m_toolPath, folder, m_name, progress);
    try {
        return m_toolPath->Serialize(ar, progress);
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}

// Duplicates into the objects this process already owns; the pointers themselves are not
// exchanged. The source's path is not taken over, only its display colour.
void CCutProc::CopyFrom(const CCutProc& src) {
    m_version = src.m_version;
    m_name = LoadString(IDS_PROC_COPY_OF) + src.m_name;
    m_kind = src.m_kind;
    m_enabled = src.m_enabled;
    m_cutSide = src.m_cutSide;
    m_corner1 = src.m_corner1;
    m_corner2 = src.m_corner2;
    m_areaSet = 1;
    m_toolId = src.m_toolId;
    m_toolName = src.m_toolName;
    m_runout = src.m_runout;
    m_pathType = src.m_pathType;
    ResetToolPath();
    m_pathColor = src.m_pathColor;
    m_startCorner = src.m_startCorner;
    m_cutParam = src.m_cutParam;
    m_common = src.m_common;
    m_toolRecord->CopyFrom(*src.m_toolRecord);
    m_cutParamRecord->CopyFrom(*src.m_cutParamRecord);
    m_cylindrical = src.m_cylindrical;
    m_indexAngle = src.m_indexAngle;
    m_toolUpHeight = src.m_toolUpHeight;
}

int CCutProc::ChooseDefaultTool(const std::string& material) {
    return ChooseTool(material, 0);
}

// Looks only at tools that have cutting parameters for the material and share the type of the
// current tool record, so that record must be filled beforehand. On success the id, name and
// record change, but the path and the cutting condition do not: the caller has to deal with both.
int CCutProc::ChooseTool(const std::string& material, int defaultKind) {
    CMachineInfo* info = ProcMachineInfo();
    if (!info)
        return 0;
    std::vector<CToolLib*> listed;
    info->GetToolsWithCutParam(listed, material.c_str());

    CToolLibArray sameType;  // borrows the library's records
    for (CToolLib* tool : listed)
        if (tool && tool->m_type == m_toolRecord->m_type)
            sameType.Add(tool);
    // The search below relies on ascending diameters: it stops at the first larger tool, and the
    // last smaller one seen is then the nearest from below.
    sameType.SortByDiameter();

    const CToolLib* chosen = nullptr;
    const int count = sameType.GetSize();
    if (count > 0) {
        const double d = m_toolRecord->m_diameter;
        // Both start at 0, which also covers a one-sided list. With 2, 3 and 4 and a wanted 10,
        // smaller ends at the 4 and larger stays at the 2; the 4 is nearer and wins. If all tools
        // are larger, both stay on the first, which is the nearest.
        int smaller = 0;
        int larger = 0;
        for (int i = 0; i < count; ++i) {
            const double di = sameType[i]->m_diameter;
            if (IsEqualTol(di, d)) {
                chosen = sameType[i];
                break;
            }
            if (di < d) {
                smaller = i;
            } else {
                larger = i;
                break;
            }
        }
        // With 3, 6 and 10 and a wanted 7, the distances are 1 and 3 and the 6 is taken. For a
        // wanted 8 both are 2 and the 10 is taken.
        if (!chosen) {
            const double dl = sameType[larger]->m_diameter;
            const double ds = sameType[smaller]->m_diameter;
            // A tie goes to the larger tool.
            chosen =
                IsGreaterTol(std::fabs(dl - d), std::fabs(d - ds)) ? sameType[smaller] : sameType[larger];
        }
    } else {
        // Reached only when no listed tool has the right type; the default tool may be of another
        // type.
        chosen = info->GetDefaultTool(defaultKind);
    }
    // Only the list is emptied; chosen refers to a library record and is still read below.
    sameType.RemoveAll();
    if (!chosen)
        return 0;
    m_toolId = chosen->m_toolId;
    m_toolName = chosen->GetName();
    SetToolRecord(*chosen);
    return 1;
}

int CCutProc::LoadCutParam(const std::string& material) {
    CMachineInfo* info = ProcMachineInfo();
    const CCutParamLib* record = info ? info->FindCutParam(material, m_toolName) : nullptr;
    if (!record)
        return 0;
    // Surfacing, and any kind not named below, uses the surface block.
    int block = CCutParamLib::kSurface;
    if (m_kind == PROC_ROUGHING)
        block = CCutParamLib::kRough;
    else if (m_kind == PROC_FINISHING)
        block = CCutParamLib::kFinish;
    else if (m_kind == PROC_DRILLING)
        block = CCutParamLib::kDrill;
    m_cutParam = record->m_params[block];
    m_common = record->m_common;
    m_cutParamRecord->CopyFrom(*record);
    return 1;
}

namespace {

// lo <= value <= hi, each bound broken only beyond the tolerance.
bool InRange(double value, double lo, double hi) {
    return !IsLessTol(value, lo) && !IsGreaterTol(value, hi);
}

}  // namespace

// Without a current machine or spindle there are no limits to test against, and the condition
// counts as out of range.
int CCutProc::IsCutParamInRange() {
    CMachineInfo* info = ProcMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    const tagSPINDLESPEC* spindle = info ? info->GetCurrentSpindle() : nullptr;
    if (!machine || !spindle)
        return 0;
    const tagCUTPARAM& p = m_cutParam;
    if (!InRange(p.xySpeed, machine->m_minXYSpeed, machine->m_maxXYSpeed))
        return 0;
    if (!InRange(p.zSpeed, machine->m_minZSpeed, machine->m_maxZSpeed))
        return 0;
    // The spindle speed is compared exactly, without the tolerance used for the other values.
    if (p.spindle < spindle->minRev || p.spindle > spindle->maxRev)
        return 0;
    if (!InRange(p.cutIn, machine->m_resolution, machine->m_workZ))
        return 0;
    // The interval may not exceed the tool's diameter, as wider spacing would leave material
    // between neighbouring passes. The diameter comes from the process's own tool record, not from
    // the library.
    if (!InRange(p.interval, machine->m_resolution, m_toolRecord->m_diameter))
        return 0;
    return 1;
}

double CCutProc::GetBallRunout() const {
    // The stored runout is kept whatever the tool is; it is only left out of the result, and
    // counts again once a ball tool is chosen.
    if ((m_kind == PROC_ROUGHING || m_kind == PROC_FINISHING) && m_toolRecord->m_type == TOOL_BALL)
        return m_runout;
    return 0.0;
}

void CCutProc::ResetToolPath() {
    m_toolPath->Reset();
}

void CCutProc::SetToolRecord(const CToolLib& tool) {
    m_toolRecord->CopyFrom(tool);
}

void CCutProc::SetCutParamRecord(const CCutParamLib& record) {
    m_cutParamRecord->CopyFrom(record);
}

// Tools are matched by name, not by id, so a tool renamed in the library no longer counts as
// registered.
int CCutProc::IsToolRegistered(const std::string& material) const {
    CMachineInfo* info = ProcMachineInfo();
    if (!info)
        return 0;
    std::vector<CToolLib*> listed;
    info->GetToolsWithCutParam(listed, material.c_str());
    for (const CToolLib* tool : listed)
        if (tool && tool->GetName() == m_toolName)
            return 1;
    return 0;
}

int CCutProc::EditTool(const std::string& material, int surfaceCount, CGeometry* frameGeometry) {
    CSetToolDlg dlg;
    dlg.m_kind = m_kind;
    dlg.m_materialName = material;
    dlg.m_toolName = m_toolName;
    dlg.m_runoutOffset = m_runout;
    // The runout can be edited only for a part with four surfaces, and only when roughing or
    // finishing.
    dlg.m_runoutEnable = surfaceCount == 4 && (m_kind == PROC_ROUGHING || m_kind == PROC_FINISHING) ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return 0;

    int changed = 0;
    if (dlg.m_toolName != m_toolName) {
        // Both the tool and its cutting parameters must exist before the
        // process takes either: a half-taken tool would keep the old
        // tool's condition.
        CMachineInfo* info = ProcMachineInfo();
        const CToolLib* tool = info ? info->FindTool(dlg.m_toolName) : nullptr;
        // Returning here also drops a runout changed in the same dialog, so the process stays
        // entirely as it was.
        if (!tool || !info->FindCutParam(material, dlg.m_toolName))
            return 0;
        m_toolId = tool->m_toolId;
        m_toolName = tool->GetName();
        SetToolRecord(*tool);
        ShowMessage(IDS_PROC_CUTPARAM_RESET, MB_OK | MB_ICONINFORMATION);
        // Must follow the new tool name, which is the key of the lookup. It replaces the user's
        // own condition, hence the message before it.
        LoadCutParam(material);
        if (frameGeometry) {
            // Uses the new tool's diameter, as the record was replaced above. The end height is
            // raised to at most one diameter below the geometry: with a lowest point of -20 and a
            // diameter of 6 the limit is -26, so -30 becomes -26 while -25 stays.
            const double lowest = frameGeometry->displayBox.min.z - m_toolRecord->m_diameter;
            if (IsGreaterTol(lowest, m_corner1.z))
                m_corner1.z = lowest;
        }
        changed = 1;
    }
    if (!IsEqualTol(dlg.m_runoutOffset, m_runout)) {
        m_runout = dlg.m_runoutOffset;
        changed = 1;
    }
    if (changed)
        ResetToolPath();
    return changed;
}

int CCutProc::EditCutSide(int surfaceCount) {
    if (m_cylindrical)
        return 0;
    // In rotary mode the surface is given by an index angle, so m_cutSide is neither shown nor
    // changed.
    if (ActiveRotaryMode()) {
        CSetCutSideIndexDlg dlg;
        dlg.m_indexAngle = m_indexAngle;
        dlg.m_toolUpHeight = m_toolUpHeight;
        dlg.m_modelGeometry = ActiveModelGeometry();
        if (dlg.DoModal() != IDOK)
            return 0;
        if (!IsEqualTol(dlg.m_indexAngle, m_indexAngle)) {
            m_indexAngle = dlg.m_indexAngle;
            ResetToolPath();
        }
        // Unlike the index angle, a new tool-up height leaves the computed path in place.
        if (!IsEqualTol(dlg.m_toolUpHeight, m_toolUpHeight))
            m_toolUpHeight = dlg.m_toolUpHeight;
        return 1;
    }
    CSetCutSideDlg dlg;
    dlg.m_surfaceCount = surfaceCount;
    dlg.m_side = m_cutSide;
    if (dlg.DoModal() != IDOK)
        return 0;
    if (dlg.m_side != m_cutSide) {
        m_cutSide = dlg.m_side;
        ResetToolPath();
    }
    return 1;
}

// The path type is only handed to the dialog and not taken back. Confirming without a change
// returns 0 and keeps the path.
int CCutProc::EditCutParam(const std::string& material) {
    CSetCutParamDlg dlg;
    dlg.m_kind = m_kind;
    dlg.m_materialName = material;
    dlg.m_toolName = m_toolName;
    dlg.m_cutParam = m_cutParam;
    dlg.m_pathType = m_pathType;
    if (dlg.DoModal() != IDOK)
        return 0;
    const tagCUTPARAM& n = dlg.m_cutParam;
    // This is a reference to the member, not a copy, so all comparisons must be done before
    // m_cutParam is overwritten below. A new spindle speed alone is stored and keeps the path; a
    // new depth empties it as well.
    const tagCUTPARAM& o = m_cutParam;
    // Depth, pitch and margin shape the path; speeds and times only its output.
    const bool pathStale = !IsEqualTol(n.cutIn, o.cutIn) || !IsEqualTol(n.interval, o.interval) ||
                           !IsEqualTol(n.margin, o.margin);
    const bool changed = pathStale || !IsEqualTol(n.xySpeed, o.xySpeed) || !IsEqualTol(n.zSpeed, o.zSpeed) ||
                         n.spindle != o.spindle || !IsEqualTol(n.stay, o.stay);
    if (!changed)
        return 0;
    m_cutParam = n;
    if (pathStale)
        ResetToolPath();
    return 1;
}

int CCutProc::CornersDiffer(const CVector& c1, const CVector& c2) const {
    return c1.IsEqual(m_corner1) && c2.IsEqual(m_corner2) ? 0 : 1;
}

// Overwrites the values that CornersDiffer compares against, so that test has to come first. The
// path is not emptied here; that is left to the caller.
void CCutProc::TakeCorners(const CVector& c1, const CVector& c2) {
    m_corner1 = c1;
    m_corner2 = c2;
    m_areaSet = 1;
}

// Fills only the dialog's form fields; without a frame they keep the values they had.
void TakeCylForm(CCylAreaDlg& dlg, const CModelFrame* frame) {
    if (!frame)
        return;
    frame->GetCylRect(dlg.m_formRect);
    frame->GetCylSlopeRect(dlg.m_formSlopeRect);
    dlg.m_formGeometry = frame->GetDisplayGeometry();
}
