// The part's side of the stock and process commands: the modeling-form
// sheet and the new-process wizard run on copies of the part's values, the
// edits of the selected process, and the changes of the process list.

#include <cmath>
#include <exception>
#include <memory>

#include "ui/Dialog.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/setup/ModelFrameSheet.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineInfoIds.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/ModelIds.h"
#include "project/ProjectErrors.h"
#include "project/ProjectIds.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "project/TakeChanged.h"

namespace {

constexpr int kAllSides = 7;
// Contour-line path types: they take the outline and pitch options.
constexpr int32_t kContourPath = 31;
constexpr int32_t kContourPathReversed = 32;

bool HasRotaryUnit() {
    const CMachineInfo* info = ProcMachineInfo();
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    return option && option->m_hasRotary;
}

// Slopes travel as whole degrees; a stored fraction is cut off.
int WholeDegrees(double slope) {
    return static_cast<int>(std::trunc(slope));
}

// The forms the sheet shows, by cutting surface 1..4 (index surface - 1);
// in rotary mode the cylindrical form in the first slot.
void SheetFrames(CDivPart& part, CModelFrame* frames[4]) {
    for (int i = 0; i < 4; ++i)
        frames[i] = nullptr;
    if (part.m_rotaryMode) {
        frames[0] = part.GetCylFrame();
        return;
    }
    const int used = part.m_surfaceCount == 4   ? 4
                     : part.m_surfaceCount == 2 ? 2
                     : part.m_surfaceCount == 1 ? 1
                                                : 0;
    for (int surface = 1; surface <= used; ++surface)
        frames[surface - 1] = part.GetFrame(surface);
}

void TakeArea(CCutProc& proc, const CNewProcAreaPage& page) {
    proc.m_corner1 = page.m_corner1;
    proc.m_corner2 = page.m_corner2;
    proc.m_areaSet = 1;
}

// The area and its options from the wizard's page of the kind and mode; the
// holes for drilling. Indexed roughing, finishing and drilling use the flat
// pages.
void TakeAreaOrHoles(CCutProc& proc, const CNewProcSheet& sheet) {
    const bool cylindrical = sheet.IsCylindrical() != 0;
    if (auto* surf = dynamic_cast<CSurfProc*>(&proc)) {
        if (cylindrical) {
            TakeArea(proc, sheet.m_surfCylPage);
            surf->m_areaKind = sheet.m_surfCylPage.m_areaKind;
            surf->m_setZ0 = 0;  // levelling on the rotary axis never sets Z0
        } else if (sheet.m_rotary) {
            // Indexed work keeps the process's own set-Z0 choice.
            TakeArea(proc, sheet.m_surfIndexPage);
            surf->m_areaKind = sheet.m_surfIndexPage.m_areaKind;
        } else {
            TakeArea(proc, sheet.m_surfacePage);
            surf->m_areaKind = sheet.m_surfacePage.m_areaKind;
            surf->m_setZ0 = sheet.m_surfacePage.m_setZ0;
        }
    } else if (auto* rough = dynamic_cast<CRoughProc*>(&proc)) {
        if (cylindrical) {
            TakeArea(proc, sheet.m_roughAreaCylPage);
            rough->m_partial = sheet.m_roughAreaCylPage.m_partial;
            rough->m_marginOnly = 0;
            rough->m_cutFromTop = 0;
        } else {
            TakeArea(proc, sheet.m_roughAreaPage);
            rough->m_partial = sheet.m_roughAreaPage.m_partial;
            rough->m_marginOnly = sheet.m_roughAreaPage.m_marginOnly;
            rough->m_cutFromTop = sheet.m_roughAreaPage.m_cutFromTop;
        }
    } else if (auto* finish = dynamic_cast<CFinishProc*>(&proc)) {
        if (cylindrical) {
            TakeArea(proc, sheet.m_finishAreaCylPage);
            finish->m_partial = sheet.m_finishAreaCylPage.m_partial;
        } else {
            TakeArea(proc, sheet.m_finishAreaPage);
            finish->m_partial = sheet.m_finishAreaPage.m_partial;
        }
    } else if (auto* drill = dynamic_cast<CDrillProc*>(&proc)) {
        const CHoleArray& holes = sheet.m_drillPage.m_holes;
        for (int i = 0; i < holes.GetSize(); ++i)
            drill->AddHole(holes[i]);
    }
}

}  // namespace

int CDivPart::EditModelingForm() {
    if (m_rotaryMode && !GetCylFrame())
        BuildFrames();
    CModelFrame* frames[4];
    SheetFrames(*this, frames);

    CModelFrameSheet sheet(this);
    sheet.m_rotary = m_rotaryMode;
    for (int i = 0; i < MARGIN_COUNT; ++i)
        sheet.m_margins[i] = m_margins[i];
    sheet.m_autoMargin = m_autoMargin;
    sheet.m_leaveCorner = m_leaveCorner;
    sheet.m_makeSloped = m_makeSloped;
    for (int i = 0; i < 4; ++i) {
        if (!frames[i])
            continue;
        sheet.m_depths[i] = frames[i]->m_size.z;
        sheet.m_slopes[i] = WholeDegrees(frames[i]->m_slope);
    }
    if (sheet.DoModal() != IDOK)
        return 0;

    // The flags alone change no form, but they are the part's data: the
    // document must count them as modified or closing would lose them.
    const int flagsChanged = m_autoMargin != sheet.m_autoMargin || m_leaveCorner != sheet.m_leaveCorner ||
                             m_makeSloped != sheet.m_makeSloped;
    m_autoMargin = sheet.m_autoMargin;
    m_leaveCorner = sheet.m_leaveCorner;
    m_makeSloped = sheet.m_makeSloped;
    int changed = 0;
    for (int i = 0; i < MARGIN_COUNT; ++i) {
        if (!IsEqualTol(sheet.m_margins[i], m_margins[i])) {
            m_margins[i] = sheet.m_margins[i];
            changed = 1;
        }
    }
    for (int i = 0; i < 4; ++i) {
        CModelFrame* frame = frames[i];
        if (!frame)
            continue;
        if (!IsEqualTol(sheet.m_depths[i], frame->m_size.z)) {
            frame->m_size.z = sheet.m_depths[i];
            changed = 1;
        }
        // A stored 12.7 comes back as 12: the form changes with it.
        if (!IsEqualTol(static_cast<double>(sheet.m_slopes[i]), frame->m_slope)) {
            frame->m_slope = sheet.m_slopes[i];
            changed = 1;
        }
    }
    if (!changed)
        return flagsChanged;
    BuildFrames();
    if (FitProcessAreas())
        ShowMessage(IDS_PART_PROCESSES_CHANGED, MB_OK | MB_ICONINFORMATION);
    RememberMargins(m_margins, m_autoMargin, 1);
    return 1;
}

int CDivPart::NewProcess(const char* material) {
    const std::string materialName = material ? material : "";
    CNewProcSheet sheet(this);
    sheet.m_materialName = materialName;
    sheet.m_rotary = m_rotaryMode;
    sheet.m_cutSidePage.m_inputSide = m_currentSide;
    const int result = sheet.DoModal();
    if (result != ID_WIZFINISH && result != IDOK)
        return 0;

    const int kind = sheet.GetCurrentKind();
    const std::string& toolName = sheet.m_toolPage.m_toolName;
    // A library edited while the wizard ran may have lost the tool or its
    // record: nothing is built from a name that no longer leads anywhere.
    CMachineInfo* info = ProcMachineInfo();
    const CToolLib* tool = info ? info->FindTool(toolName) : nullptr;
    const CCutParamLib* record = info ? info->FindCutParam(materialName, toolName) : nullptr;
    if (!tool || !record) {
        ShowMessage(IDS_REQUIRED_FILE_MISSING, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    CCutProc* added = nullptr;
    try {
        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(kind);
        if (!proc)
            return 0;
        proc->m_kind = kind;
        if (m_rotaryMode) {
            proc->m_cylindrical = sheet.m_typeCylPage.m_cylindrical ? 1 : 0;
            if (!proc->m_cylindrical) {
                proc->m_indexAngle = sheet.m_cutSideIndexPage.m_indexAngle;
                proc->m_toolUpHeight = sheet.m_cutSideIndexPage.m_toolUpHeight;
            }
        }
        proc->m_toolId = tool->m_toolId;
        proc->m_toolName = tool->GetName();
        proc->m_runout = sheet.m_toolPage.m_runout;
        proc->SetToolRecord(*tool);
        // Rotary work never shows the side page: its side stays 1.
        proc->m_cutSide = sheet.m_cutSidePage.m_side;
        TakeAreaOrHoles(*proc, sheet);
        const CNewProcPathTypePage& path = sheet.m_pathTypePage;
        if (kind != PROC_DRILLING) {
            proc->m_pathType = path.m_pathType;
            proc->m_startCorner = path.m_startCorner;
        }
        auto* finish = dynamic_cast<CFinishProc*>(proc.get());
        if (finish && !sheet.IsCylindrical() && kind == PROC_FINISHING &&
            (path.m_pathType == kContourPath || path.m_pathType == kContourPathReversed)) {
            finish->m_outlineOnly = path.m_outlineOnly;
            finish->m_optimizedPitch = path.m_optimizedPitch;
        }
        proc->m_cutParam = sheet.m_cutParamPage.m_cutParam;
        proc->SetCutParamRecord(*record);
        proc->m_name = sheet.m_makePathPage.m_name;
        m_processes->Add(proc.get());
        added = proc.release();
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
    m_currentProcess = m_processes->GetUpperBound();
    if (!HasRotaryUnit())
        m_currentSide = added->m_cutSide;
    if (sheet.m_makePathPage.m_createNow)
        CreateToolPath(added);
    return 1;
}

int CDivPart::EditCutSide() {
    CCutProc* proc = GetCurrentProcess();
    if (!proc || !proc->EditCutSide(m_surfaceCount))
        return 0;
    if (FitProcessArea(proc))
        proc->ResetToolPath();
    // The process may have left the side on screen.
    if (m_currentSide != kAllSides)
        m_currentProcess = -1;
    return 1;
}

int CDivPart::EditCutArea() {
    CCutProc* proc = GetCurrentProcess();
    if (!proc)
        return 0;
    if (m_rotaryMode)
        return proc->EditArea(m_surfaceCount, GetPartModelGeometry(), GetCylFrame());
    CGeometry side;
    if (!GetSideGeometry(proc->m_cutSide, side))
        return 0;
    return proc->EditArea(m_surfaceCount, &side, GetFrame(proc->m_cutSide));
}

int CDivPart::EditTool(const char* material) {
    CCutProc* proc = GetCurrentProcess();
    if (!proc)
        return 0;
    const CModelFrame* frame = m_rotaryMode ? GetCylFrame() : GetFrame(proc->m_cutSide);
    CGeometry copy;
    CGeometry* frameGeometry = nullptr;
    try {
        if (frame && frame->GetDisplayGeometry() && copy.Copy(frame->GetDisplayGeometry()))
            frameGeometry = &copy;
    } catch (const std::exception&) {
        // Without the form's copy the tool is still chosen; only the area's
        // lowest point is not adjusted to it.
        frameGeometry = nullptr;
    }
    return proc->EditTool(material ? material : "", m_surfaceCount, frameGeometry);
}

int CDivPart::EditPathType() {
    CCutProc* proc = GetCurrentProcess();
    return proc ? proc->EditPathType() : 0;
}

int CDivPart::EditCutParam(const char* material) {
    CCutProc* proc = GetCurrentProcess();
    return proc ? proc->EditCutParam(material ? material : "") : 0;
}

int CDivPart::ToggleProcessOutput() {
    if (CCutProc* proc = GetCurrentProcess()) {
        proc->m_enabled = proc->m_enabled ? 0 : 1;
        return 1;
    }
    CCutProcArray side;
    if (GetSideProcesses(side) == 0)
        return 0;
    const int32_t enable = AreAllProcessesEnabled() ? 0 : 1;
    for (int i = 0; i < side.GetSize(); ++i)
        side[i]->m_enabled = enable;
    return 1;
}

int CDivPart::DuplicateProcess() {
    const CCutProc* source = GetCurrentProcess();
    if (!source)
        return 0;
    try {
        std::unique_ptr<CCutProc> copy = CCutProcArray::CreateProcess(source->m_kind);
        if (!copy)
            return 0;
        copy->CopyFrom(*source);
        const std::string prefix = LoadString(IDS_PROC_COPY_OF);
        auto taken = [this](const std::string& name) {
            for (int i = 0; i < m_processes->GetSize(); ++i)
                if (const CCutProc* proc = m_processes->GetAt(i); proc && proc->m_name == name)
                    return true;
            return false;
        };
        while (taken(copy->m_name))
            copy->m_name = prefix + copy->m_name;
        const int index = m_currentProcess + 1;
        m_processes->InsertAt(index, copy.get());
        copy.release();
        m_currentProcess = index;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
    return 1;
}

int CDivPart::DeleteProcess() {
    if (!GetCurrentProcess())
        return 0;
    RemoveProcess(m_currentProcess);
    return 1;
}

int CDivPart::MoveProcess(int up) {
    CCutProc* proc = GetCurrentProcess();
    if (!proc)
        return 0;
    const int count = m_processes->GetSize();
    const int from = m_currentProcess;
    if (up ? from == 0 : from == count - 1)
        return 0;
    if (m_currentSide == kAllSides) {
        const int to = up ? from - 1 : from + 1;
        m_processes->Swap(from, to);
        m_currentProcess = to;
        return 1;
    }
    // The nearest process of the side on screen; those of other sides in
    // between keep their places.
    int to = -1;
    const int step = up ? -1 : 1;
    for (int i = from + step; i >= 0 && i < count; i += step) {
        const CCutProc* other = m_processes->GetAt(i);
        if (other && other->m_cutSide == m_currentSide) {
            to = i;
            break;
        }
    }
    if (to < 0)
        return 0;
    // Up: before that process; down: right after it, which is its index once
    // the process has left its old place. Removing first needs no memory.
    m_processes->RemoveAt(from);
    m_processes->InsertAt(to, proc);
    m_currentProcess = to;
    return 1;
}
