// The tool-path runs of a part: the parameter block and the cutter from the
// process, the model turned to the process's surface, the stock of the
// modeling form, a progress window naming the process, and the generators
// of the tool-path library.

#include "project/DivPartPaths.h"

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "ui/MyProgDlg.h"
#include "ui/Wnd.h"
#include "geometry/GeoFrame.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/ToolLib.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/CutProc.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/ModelIds.h"
#include "project/SurfProc.h"
#include "toolpath/ToolShape.h"

namespace {

enum : unsigned {
    IDS_PATH_CREATING = 203,  // "Creating tool path for [%1]..."
};

// Characters of a process name that fit the progress window's text line.
constexpr size_t kShownNameLength = 14;
// The contour-line generator counts facets inclined up to this many degrees
// as flat areas of a part's processes.
constexpr double kFlatSlopeLimit = 15.0;
// Height of the drill's retract point above each hole's top, mm.
constexpr double kRetractClearance = 1.0;

// The progress window of one run. A window that cannot be made leaves the
// run without progress rather than stopping it.
class CPathRunProgress {
public:
    explicit CPathRunProgress(const std::string& processName) {
        try {
            m_dialog = std::make_unique<CMyProgDlg>(IDS_MODEL_PROCESSING);
            if (!m_dialog->Create(GetMainWnd(), 1)) {
                m_dialog.reset();
                return;
            }
            m_dialog->SetText(FormatText(LoadString(IDS_PATH_CREATING), {PathRunName(processName)}).c_str());
        } catch (const std::bad_alloc&) {
            m_dialog.reset();
        }
    }
    CPathRunProgress(const CPathRunProgress&) = delete;
    CPathRunProgress& operator=(const CPathRunProgress&) = delete;

    IProgress* Get() const { return m_dialog.get(); }

private:
    std::unique_ptr<CMyProgDlg> m_dialog;
};

// A run's result on the process's path: a finished path in the path colour,
// anything else leaves no path (also a cancelled run's partial one).
int FinishRun(CGeometry& path, int result) {
    if (result == 1) {
        path.colour1 = CCutProc::kDefaultPathColor;
        path.SyncAttributes();
        return 1;
    }
    path.Reset();
    return 0;
}

// 1 when the area is one the user marked out rather than the whole form.
int IsUserArea(const CCutProc& proc) {
    if (proc.m_kind == PROC_SURFACING) {
        const auto* surf = dynamic_cast<const CSurfProc*>(&proc);
        return surf && surf->m_areaKind == 1 ? 1 : 0;
    }
    // Roughing shares the finishing record's partial-area choice.
    const auto* finish = dynamic_cast<const CFinishProc*>(&proc);
    return finish && finish->m_partial == 1 ? 1 : 0;
}

}  // namespace

std::string PathRunName(const std::string& processName) {
    // Counted in characters, not bytes, so that a cut never splits one.
    size_t characters = 0;
    for (size_t i = 0; i < processName.size(); ++i) {
        if ((static_cast<unsigned char>(processName[i]) & 0xC0) == 0x80)
            continue;
        if (characters == kShownNameLength)
            return processName.substr(0, i) + "...";
        ++characters;
    }
    return processName;
}

int FillPathParam(const CDivPart& part, const CCutProc& proc, const CModelFrame& frame, tagPATHPARAM& param) {
    const int fourSurfaces = part.m_surfaceCount == 4 ? 1 : 0;

    // The tool stays inside the form's plan rectangle, except in surfacing,
    // which levels the stock's top wherever the area says.
    tagRECT2D limit(0.0, 0.0, 0.0, 0.0);
    if (part.m_rotaryMode) {
        limit = tagRECT2D(frame.m_origin.x, -frame.m_size.y / 2.0, frame.m_origin.x + frame.m_size.x,
                          frame.m_size.y / 2.0);
    } else {
        const CGeometry* display = frame.GetDisplayGeometry();
        const auto* entity =
            display && display->GetCount() > 0 ? dynamic_cast<const CGeoFrame*>(display->GetAt(0)) : nullptr;
        if (!entity)
            return 0;
        entity->GetRect(limit);
    }
    if (proc.m_kind == PROC_SURFACING)
        limit = tagRECT2D(0.0, 0.0, 0.0, 0.0);

    param.slopeAdaptive = 1;
    param.contoursOnly = 0;
    param.bottomClearing = 0;
    const auto* finish = dynamic_cast<const CFinishProc*>(&proc);
    if (proc.m_kind == PROC_FINISHING && !proc.m_cylindrical && finish) {
        param.slopeAdaptive = finish->m_optimizedPitch;
        param.contoursOnly = finish->m_outlineOnly;
        // The bottom is cleared only where the area reaches down to the form's
        // bottom; an area ending above it has no bottom of its own.
        const double frameBottom = frame.m_origin.z - frame.m_size.z;
        const double areaBottom = proc.m_corner1.z;
        if (finish->m_outlineOnly == 1)
            param.bottomClearing = 0;
        else
            param.bottomClearing =
                IsGreaterTol(frameBottom, areaBottom) || IsEqualTol(frameBottom, areaBottom) ? 1 : 0;
    }

    param.rotaryPart = part.m_rotaryMode;
    param.pathType = proc.m_pathType;
    param.passKind = proc.m_kind;
    param.startCorner = proc.m_startCorner;
    param.offsetMode = IsUserArea(proc) ? AREA_AS_GIVEN : AREA_SHRINK_BY_RADIUS;
    param.stepDown = proc.m_cutParam.cutIn;
    param.pitch = proc.m_cutParam.interval;
    param.allowance = proc.m_cutParam.margin;
    param.runoutOffset = fourSurfaces ? proc.m_runout : 0.0;
    param.ballRunoutOffset = fourSurfaces ? proc.GetBallRunout() : 0.0;
    param.flatSlopeLimit = kFlatSlopeLimit;
    param.area.min = proc.m_corner1;
    param.area.max = proc.m_corner2;
    param.area.valid = 1;
    param.limitRect = limit;
    param.zmap = part.m_rotaryMode ? proc.m_cylindrical : 0;
    param.zmapReference = part.m_rotaryOffsets;
    return 1;
}

std::unique_ptr<CToolShape> MakeProcessCutter(const CDivPart& part, const CCutProc& proc) {
    const CMachineInfo* info = ProcMachineInfo();
    const CToolLib* tool = info ? info->FindTool(proc.m_toolName) : nullptr;
    if (!tool)
        return nullptr;
    std::unique_ptr<CToolShape> cutter = CreateToolShape(tool->m_type);
    if (!cutter)
        return nullptr;
    cutter->CopyToolBlock(*tool);
    const int shaping = proc.m_kind == PROC_ROUGHING || proc.m_kind == PROC_FINISHING ? 1 : 0;
    cutter->allowance = shaping ? proc.m_cutParam.margin : 0.0;
    // Runout widens the cut only where the work is turned over to all four
    // sides; elsewhere it is not compensated.
    const int fourSurfaces = part.m_surfaceCount == 4 ? 1 : 0;
    cutter->runoutOffset = fourSurfaces ? proc.m_runout : 0.0;
    cutter->ballRunoutOffset = fourSurfaces ? proc.GetBallRunout() : 0.0;
    if (!cutter->Setup())
        return nullptr;
    return cutter;
}

int FillDrillHoles(const CDrillProc& proc, double minPeckStep, tagDRILLHOLES& holes) {
    const double peck = proc.m_cutParam.cutIn;
    if (IsLessTol(peck, minPeckStep))
        return 0;
    holes.positions.RemoveAll();
    holes.depths.RemoveAll();
    for (int i = 0; i < proc.m_holes.GetSize(); ++i) {
        const tagHOLEPROPERTY& hole = proc.m_holes[i];
        if (!holes.positions.Add(hole.position) || !holes.depths.Add(hole.depth))
            return 0;
    }
    holes.peckStep = peck;
    holes.clearance = kRetractClearance;
    return 1;
}

int CDivPart::CreateToolPath(CCutProc* proc) {
    auto run = [this](CCutProc* p) {
        return p->m_kind == PROC_DRILLING ? MakeDrillPath(p) : MakeToolPath(p);
    };
    if (!proc)
        proc = GetCurrentProcess();
    if (proc)
        return run(proc);

    // Every process of the side, in list order; the first failure stops the
    // run and the paths made before it stay.
    CCutProcArray side;
    GetSideProcesses(side);
    for (int i = 0; i < side.GetSize(); ++i)
        if (!run(side[i]))
            return 0;
    return 1;
}

int CDivPart::MakeToolPath(CCutProc* proc) {
    if (!proc || !proc->GetToolPath())
        return 0;
    CGeometry& path = *proc->GetToolPath();
    // Without its form or its tool the process cannot be computed; it keeps
    // what it has.
    const CModelFrame* frame = GetFrame(proc->m_cutSide);
    if (!frame)
        return 0;

    try {
        tagPATHPARAM param;
        if (!FillPathParam(*this, *proc, *frame, param))
            return 0;

        CGeometry* stock = nullptr;
        if (m_rotaryMode) {
            const CModelFrame* cylinder = GetCylFrame();
            stock = cylinder ? cylinder->GetDisplayGeometry() : nullptr;
        } else {
            stock = frame->GetDisplayGeometry();
        }

        CGeometry model;
        if (m_rotaryMode) {
            const CGeometry* partModel = GetPartModelGeometry();
            if (!partModel || !model.Copy(partModel))
                return 0;
            if (!proc->m_cylindrical)
                model.RotateX(proc->m_indexAngle * GEO_DEG_TO_RAD);
            model.UpdateBox();
        } else if (!GetSideGeometry(proc->m_cutSide, model)) {
            return 0;
        }

        std::unique_ptr<CToolShape> cutter = MakeProcessCutter(*this, *proc);
        if (!cutter)
            return 0;

        CPathRunProgress progress(proc->GetName());
        int result = 0;
        try {
            result = param.CreatePath(&model, &path, cutter.get(), progress.Get(), stock);
        } catch (const std::exception&) {
            result = 0;
        }
        return FinishRun(path, result);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the run was being set up, before the
        // generators touched the path.
        return 0;
    }
}

int CDivPart::MakeDrillPath(CCutProc* proc) {
    if (!proc || !proc->GetToolPath())
        return 0;
    CGeometry& path = *proc->GetToolPath();

    try {
        tagPATHPARAM param;
        if (const auto* drill = dynamic_cast<const CDrillProc*>(proc)) {
            const CMachineInfo* info = ProcMachineInfo();
            const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
            const double resolution = machine ? machine->m_resolution : 0.0;
            tagDRILLHOLES holes;
            if (!FillDrillHoles(*drill, resolution, holes) || !param.SetDrillHoles(holes))
                return FinishRun(path, 0);
        }

        CPathRunProgress progress(proc->GetName());
        int result = 0;
        try {
            result = param.CreateDrillPath(&path, progress.Get());
        } catch (const std::exception&) {
            result = 0;
        }
        return FinishRun(path, result);
    } catch (const std::bad_alloc&) {
        return FinishRun(path, 0);
    }
}
