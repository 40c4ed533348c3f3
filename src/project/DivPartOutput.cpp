// The output of a part: the preparation of a Cut (tool paths, tool changer,
// cutting position, Cut dialog) and the three roads to the machine's print
// queue, to one ".prn" file per process and to the simulator file, with the
// settings record of each process.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/AppContext.h"
#include "core/FileUtil.h"
#include "ui/MyProgDlg.h"
#include "ui/OutputFileDlg.h"
#include "ui/Wnd.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/Magazine.h"
#include "libraries/ToolLib.h"
#include "output/CutDlg.h"
#include "output/CutProgDlg.h"
#include "output/OutputJob.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "platform/TempFiles.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/OutputRequest.h"
#include "project/PartOutput.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "toolpath/ToolShape.h"

namespace {

// Numbers of the texts and messages shown while outputting. IDS_OUTPUT_FAILED and IDS_NO_MODEL_TOP
// also travel as the reason of a refusal from FillProcessOutputSettings to OutputProcess, which
// shows it.
enum : unsigned {
    IDS_OUTPUT_IN_PROGRESS = 105,
    IDS_PROCESSING = 107,
    IDS_OUTPUTTING_DATA = 184,
    IDS_OUTPUT_FAILED = 3004,
    IDS_NO_TOOL_IN_MAGAZINE = 3030,
    IDS_SET_WORKPIECE_LENGTH = 3053,
    IDS_BEYOND_TRAVEL = 20100,
    IDS_NC_CANNOT_TURN = 20101,
    IDS_NO_MODEL_TOP = 20102,
};

// One step of the cut-position set-up (machine positions), in mm.
constexpr double kStep = 0.01;
constexpr int kMachineWithLengthPanel = 52;
constexpr int kMachineWithLegacyCommands = 431;
// The tool type whose blade width and angle FillSimulatorData passes on as the tip; other types
// get fixed tip values there.
constexpr int kConicalTool = 21;

// The launcher is a function-local static, so it is constructed at first use whatever the order of
// initialisation. It is handed out by reference so that SetSimulatorLauncher can replace it.
SimulatorLauncher& Launcher() {
    static SimulatorLauncher launcher;
    return launcher;
}

// NC code has no form for cutting while the rotary axis turns: its moves
// would carry the turn in degrees as a Y length, so the machine would travel
// along Y at cutting height. Such a process is never output in NC code;
// indexed work (the axis turned once, then flat cutting) is.
int NcCannotCut(const CMachineOption& option, const CCutProc& proc) {
    return option.m_commandMode == CMDMODE_NC && proc.m_cylindrical == 1 ? 1 : 0;
}

// An enabled process that the current command mode can write.
int IsOutput(const CMachineOption& option, const CCutProc& proc) {
    return proc.m_enabled && !NcCannotCut(option, proc) ? 1 : 0;
}

// A missing path and an empty one count the same. Cut calculates just these, so a path that
// already exists is output as it stands. proc must not be null.
int IsPathEmpty(const CCutProc* proc) {
    const CGeometry* path = proc->GetToolPath();
    return !path || path->IsEmpty() ? 1 : 0;
}

// Null when there is no application context. Cut and OutputToFiles then refuse to run, while
// OutputToMachine goes on with the pause between processes off.
CAppSettings* Settings() {
    CAppContext* context = GetAppContext();
    return context ? &context->Settings() : nullptr;
}

// A process name as a file name in the workspace folder: a name must not
// reach another folder, so separators become '_' (and with them "..");
// the other characters a file name cannot hold as well, so that the file
// dialog accepts the proposal.
std::string FileNameOf(const std::string& processName) {
    std::string name = processName;
    for (char& c : name) {
        // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative,
        // pass for control characters and be replaced. "Top/Side:1" becomes "Top_Side_1".
        if (std::string("\\/:*?\"<>|").find(c) != std::string::npos || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    // An empty name would leave the proposed file with nothing but its ".prn".
    if (name.empty())
        name = "_";
    return name;
}

// The machine's stocker that holds the tool; 0 when none of 1..n does.
int FindStocker(const CMagazine* magazine, const std::string& toolName) {
    if (!magazine || !magazine->GetStockers())
        return 0;
    // A place beyond the machine's own stocker count is treated like a tool that is not found, so
    // a result other than 0 lies within 1..n.
    int n = magazine->GetStockers()->FindTool(toolName);
    return n >= 1 && n <= magazine->GetStockerCount() ? n : 0;
}

}  // namespace

// Installs a launcher and returns the one it replaces, so that a caller can put the old one back
// later.
SimulatorLauncher SetSimulatorLauncher(SimulatorLauncher launcher) {
    SimulatorLauncher previous = std::move(Launcher());
    Launcher() = std::move(launcher);
    return previous;
}

// Returns 0 without launching when no launcher is installed or no program is named; otherwise the
// launcher's own result is passed on.
int LaunchSimulator(const std::string& program, const std::string& file) {
    if (!Launcher() || program.empty())
        return 0;
    return Launcher()(program, file);
}

// Makes a private folder with one file in it and returns the file's path, or an empty string on
// failure. The caller then owns both and gives the path to RemoveSimulatorTempFile when it is no
// longer needed.
std::string MakeSimulatorTempFile() {
    std::string dir = MakePrivateTempDir("", "kv4-preview-");
    if (dir.empty())
        return std::string();
    std::string file = MakePrivateTempFile(dir, "preview-", ".tmp");
    // The caller gets no path in this case and could not remove the folder itself.
    if (file.empty())
        rmdir(dir.c_str());
    return file;
}

void RemoveSimulatorTempFile(const std::string& path) {
    if (path.empty())
        return;
    // The file goes first because rmdir removes only an empty folder. As the folder goes too, the
    // path should be one that MakeSimulatorTempFile returned.
    std::remove(path.c_str());
    std::string dir = GetFolderPart(path);
    if (!dir.empty())
        rmdir(dir.c_str());
}

// Makes the checks that can stop an output and then hands over to one of three output methods.
// Returns 1 when the output is complete and 0 on a refusal, cancel or failure. The destination
// tells a preview from a real output on entry; for a real output it is replaced by the choice made
// in the dialog.
int CDivPart::Cut(tagOUTPUTREQUEST& request) {
    CMachineInfo* machines = ProcMachineInfo();
    CAppSettings* settings = Settings();
    if (!machines || !settings || !machines->GetCurrentOption())
        return 0;
    CMachineOption* option = machines->GetCurrentOption();

    // 1. Tool paths of what is to be output.
    std::vector<CCutProc*> procs;
    if (request.destination == OUTPUT_TO_SIMULATOR) {
        CCutProc* proc = GetCurrentProcess();
        if (!proc)
            return 0;
        // The preview takes the current process even when it is switched off; the other
        // destinations look at m_enabled.
        procs.push_back(proc);
    } else {
        CCutProcArray side;
        GetSideProcesses(side);
        for (int i = 0; i < side.GetSize(); ++i) {
            if (side[i]->m_enabled)
                procs.push_back(side[i]);
        }
        // Nothing to output: refused before any dialog.
        if (procs.empty())
            return 0;
    }
    // Processes the command mode cannot write are named once, before
    // anything is computed or asked; the others are output as usual.
    std::string refused;
    for (const CCutProc* proc : procs) {
        if (NcCannotCut(*option, *proc))
            refused += (refused.empty() ? "[" : "\n[") + proc->m_name + "]";
    }
    if (!refused.empty()) {
        ShowMessage(IDS_NC_CANNOT_TURN, MB_OK | MB_ICONEXCLAMATION, {refused});
        // This list serves the checks below. OutputToMachine and OutputToFiles gather the side's
        // processes again and skip the same ones through IsOutput. OutputPreview makes no such
        // test and relies on the return below for an empty list.
        procs.erase(std::remove_if(procs.begin(), procs.end(),
                                   [&](const CCutProc* proc) { return NcCannotCut(*option, *proc); }),
                    procs.end());
        if (procs.empty())
            return 0;
    }
    for (CCutProc* proc : procs) {
        // A path that cannot be made ends the Cut. Those calculated before it stay with their
        // processes, so the next Cut does not have to make them again while they remain filled.
        if (IsPathEmpty(proc) && !CreateToolPath(proc))
            return 0;
    }

    // 2. Every tool must sit in the changer.
    if (option->m_hasAtc) {
        // This runs for a preview as well, so a tool missing from the changer stops that too. The
        // first missing tool is named and ends the Cut.
        for (CCutProc* proc : procs) {
            if (!FindStocker(machines->GetMagazine(), proc->m_toolName)) {
                ShowMessage(IDS_NO_TOOL_IN_MAGAZINE, MB_OK | MB_ICONEXCLAMATION, {proc->m_toolName});
                return 0;
            }
        }
    }

    // 3. Cutting position.
    if (!m_cutPositionSet && EditCutPosition() != 1)
        return 0;

    // A program that needs more travel than the machine has must not reach
    // it unannounced.
    if (!CheckTravel(procs))
        return 0;

    // 4. Machine or files.
    if (request.destination != OUTPUT_TO_SIMULATOR) {
        CCutDlg dlg(request.printerName, GetMainWnd());
        // The dialog opens with the last choice. The new one is stored before the output starts,
        // so it is kept even if the output then fails.
        dlg.m_outputToFile = settings->OutputToFile;
        if (dlg.DoModal() != IDOK)
            return 0;
        request.destination = dlg.m_outputToFile ? OUTPUT_TO_FILE : OUTPUT_TO_PRINTER;
        settings->OutputToFile = dlg.m_outputToFile ? 1 : 0;
    }

    // 5. The workpiece length of this machine's rotary unit is set at its panel.
    CMachineLib* machine = machines->GetCurrentMachine();
    // The message is a reminder and stops nothing. Files and previews do not get it, since no
    // machine is about to run.
    if (request.destination == OUTPUT_TO_PRINTER && machine &&
        machine->m_machineId == kMachineWithLengthPanel && option->m_hasRotary)
        ShowMessage(IDS_SET_WORKPIECE_LENGTH, MB_OK | MB_ICONINFORMATION);

    switch (request.destination) {
        case OUTPUT_TO_PRINTER:
            return OutputToMachine(request);
        case OUTPUT_TO_FILE:
            return OutputToFiles(request);
        case OUTPUT_TO_SIMULATOR:
            return OutputPreview(request);
        default:
            return 0;
    }
}

// Sends the side's processes one after another under one progress window. The processes that are
// not output get an item too, so that index i means the same process in the window and in side;
// BeginProcess(i) depends on this.
int CDivPart::OutputToMachine(tagOUTPUTREQUEST& request) {
    CMachineInfo* machines = ProcMachineInfo();
    if (!machines || !machines->GetCurrentOption())
        return 0;
    CMachineOption* option = machines->GetCurrentOption();
    CCutProcArray side;
    GetSideProcesses(side);
    int last = -1;
    std::vector<CutProgItem> items;
    for (int i = 0; i < side.GetSize(); ++i) {
        CCutProc* proc = side[i];
        CutProgItem item;
        item.name = proc->m_name;
        item.enabled = IsOutput(*option, *proc);
        item.surface = proc->m_cutSide;
        item.toolName = proc->m_toolName;
        // Without a library tool hasTool keeps its initial value. The window still opens, and
        // FillProcessOutputSettings refuses the process when its turn comes.
        if (const CToolLib* tool = machines->FindTool(proc->m_toolName)) {
            item.hasTool = 1;
            item.tool.name = tool->GetName();
            item.tool.type = tool->m_type;
            item.tool.material = tool->m_material;
            item.tool.diameter = tool->m_diameter;
        }
        items.push_back(item);
        // Remembers the last process that is really output, which is the one to put its tool back
        // when there is a changer. With four processes of which the fourth is disabled, last is 2:
        // processes 0 and 1 pass returnTool 0 and process 2 passes 1.
        if (item.enabled)
            last = i;
    }
    if (last < 0)
        return 0;

    std::unique_ptr<CCutProgDlg> dlg;
    try {
        dlg = std::make_unique<CCutProgDlg>(IDS_OUTPUT_IN_PROGRESS);
    } catch (const std::exception&) {
        return 0;
    }
    if (!dlg->Create(GetMainWnd()))
        return 0;
    const CAppSettings* settings = Settings();
    dlg->SetProcesses(items);
    dlg->SetOptions(option->m_hasRotary, option->m_hasAtc, settings ? settings->PauseByProc : 0);
    if (!dlg->WaitForStart()) {
        dlg->Destroy();
        return 0;
    }
    int result = 1;
    for (int i = 0; i < side.GetSize(); ++i) {
        CCutProc* proc = side[i];
        if (!IsOutput(*option, *proc))
            continue;
        // On the way to the machine the process's name serves as the output name; OutputToFiles
        // puts a path in the same field.
        request.outputName = proc->m_name;
        if (!dlg->BeginProcess(i)) {
            result = 0;
            break;
        }
        // With a changer only the last process puts its tool back.
        int returnTool = option->m_hasAtc ? (i == last ? 1 : 0) : 1;
        if (!OutputProcess(proc, request, dlg.get(), returnTool)) {
            result = 0;
            break;
        }
    }
    // The window waits for the end after a full success only; a refusal or failure closes it at
    // once. Processes already sent are not taken back.
    if (result)
        dlg->WaitForEnd();
    dlg->Destroy();
    return result;
}

// Asks for a file name and writes a separate program for each process that is output. Cancelling a
// file dialog ends the run with 0, and the files finished before it stay.
int CDivPart::OutputToFiles(tagOUTPUTREQUEST& request) {
    CAppSettings* settings = Settings();
    CMachineInfo* machines = ProcMachineInfo();
    if (!settings || !machines || !machines->GetCurrentOption())
        return 0;
    const CMachineOption& option = *machines->GetCurrentOption();
    CCutProcArray side;
    GetSideProcesses(side);
    int enabled = 0;
    for (int i = 0; i < side.GetSize(); ++i)
        enabled += IsOutput(option, *side[i]);
    // Without this test a side with nothing to output would pass through the loop and be reported
    // as a success.
    if (!enabled)
        return 0;
    for (int i = 0; i < side.GetSize(); ++i) {
        CCutProc* proc = side[i];
        if (!IsOutput(option, *proc))
            continue;
        COutputFileDlg fileDlg(GetMainWnd());
        std::string folder = settings->WorkSpace.empty() ? std::string(".") : settings->WorkSpace;
        // A trailing slash is dropped, so "/work/" and a process named "Rough" make
        // "/work/Rough.prn". The length test keeps a lone "/" from becoming an empty folder.
        if (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        fileDlg.m_path = folder + "/" + FileNameOf(proc->m_name) + ".prn";
        if (fileDlg.DoModal() != IDOK)
            return 0;
        request.outputName = fileDlg.m_path;
        // The folder chosen for one process is proposed for the next one, and stays in the
        // settings for later runs.
        settings->WorkSpace = GetFolderPart(fileDlg.m_path);

        std::unique_ptr<CMyProgDlg> progress;
        try {
            progress = std::make_unique<CMyProgDlg>(IDS_PROCESSING);
        } catch (const std::exception&) {
            return 0;
        }
        if (!progress->Create(GetMainWnd(), 1))
            return 0;
        progress->SetText(IDS_OUTPUTTING_DATA);
        // Each file is a program of its own and so puts its tool back, unlike the earlier
        // processes of a changer run in OutputToMachine.
        int ok = OutputProcess(proc, request, progress.get(), 1);
        // Asked while the window still exists; the answer decides below whether the incomplete
        // file is removed.
        int cancelled = progress->WasCancelled();
        progress->Destroy();
        if (!ok) {
            // A cancelled file is incomplete: it must not be taken for a
            // program and sent to the machine later.
            if (cancelled)
                std::remove(request.outputName.c_str());
            return 0;
        }
    }
    return 1;
}

// Writes the current process under the output name the caller has put in the request. It tests
// neither m_enabled nor the command mode; Cut has dealt with the latter before coming here.
int CDivPart::OutputPreview(tagOUTPUTREQUEST& request) {
    CCutProc* proc = GetCurrentProcess();
    if (!proc)
        return 0;
    std::unique_ptr<CMyProgDlg> progress;
    try {
        progress = std::make_unique<CMyProgDlg>(IDS_PROCESSING);
    } catch (const std::exception&) {
        return 0;
    }
    if (!progress->Create(GetMainWnd(), 1))
        return 0;
    progress->SetText(IDS_OUTPUTTING_DATA);
    int result = OutputProcess(proc, request, progress.get(), 1);
    progress->Destroy();
    return result;
}

// Turns the process, the part and the current machine into the settings of one output job. Returns
// 0 when something needed is missing, with the reason in *message if message is not null; s may
// then be partly filled and must not be used. The reason is preset to the general failure, so
// *message means nothing after a success.
int FillProcessOutputSettings(CDivPart& part, CCutProc* proc, const tagOUTPUTREQUEST& request, int returnTool,
                              OutputSettings& s, unsigned* message) {
    if (message)
        *message = IDS_OUTPUT_FAILED;
    CMachineInfo* machines = ProcMachineInfo();
    if (!proc || !machines)
        return 0;
    CMachineOption* option = machines->GetCurrentOption();
    CMachineLib* machine = machines->GetCurrentMachine();
    const tagSPINDLESPEC* spindle = machines->GetCurrentSpindle();
    const CToolLib* tool = machines->FindTool(proc->m_toolName);
    if (!option || !machine || !spindle || !tool)
        return 0;

    // Top of the model as the process's surface faces up: the tool-up
    // heights of a flat part are measured from it. Taking 0 for a top that
    // could not be found would let the program travel through the model, so
    // the process is refused instead. On the rotary unit the heights are
    // distances from the axis and the top is not used.
    double modelTop = 0.0;
    {
        CGeometry side;
        int found = 0;
        if (part.GetSideGeometry(proc->m_cutSide, side)) {
            // The box is brought up to date before its highest Z is read as the model's top.
            side.UpdateBox();
            if (side.geometryBox.valid) {
                modelTop = side.geometryBox.max.z;
                found = 1;
            }
        }
        if (!found && !part.m_rotaryMode) {
            if (message)
                *message = IDS_NO_MODEL_TOP;
            return 0;
        }
    }

    // Tool changer.
    int toolNumber = 0;
    int toolOffsetNumber = 0;
    if (option->m_hasAtc) {
        // A tool that is not in the changer gives number 0 but no refusal here; Cut has already
        // stopped such a run.
        toolNumber = FindStocker(machines->GetMagazine(), proc->m_toolName);
        if (toolNumber)
            toolOffsetNumber = machines->GetMagazine()->GetStockers()->GetToolLenOffset(toolNumber);
    }

    // Tool-up height.
    const tagCUTPOSITION& position = part.m_cutPosition;
    double toolUp;
    if (part.m_rotaryMode) {
        double radius = part.GetPartModelGeometry() ? MaxRadiusAboutX(*part.GetPartModelGeometry()) : 0.0;
        // Heights count from the axis, so the model's largest radius is added: radius 25 and a
        // clearance of 5 give 30. A cylindrical process takes the clearance from the cutting
        // position, an indexed one has its own.
        toolUp = (proc->m_cylindrical ? position.rotaryToolUp : proc->m_toolUpHeight) + radius;
    } else if (option->m_hasRotary) {
        toolUp = position.rotaryToolUp;
    } else {
        toolUp = position.toolUpHeight;
    }

    // Approach distance: a finishing pass comes down to what the roughing
    // of its surface left.
    double approach;
    if (proc->m_kind == PROC_FINISHING) {
        double largest = 0.0;
        int found = 0;
        CCutProcArray* all = part.GetProcesses();
        for (int i = 0; all && i < all->GetSize(); ++i) {
            const CCutProc* other = all->GetAt(i);
            if (other->m_kind == PROC_ROUGHING && other->m_cutSide == proc->m_cutSide) {
                // The largest margin among the roughings of the same surface counts, whether or
                // not they are enabled. Margins of 0.2 and 0.5 with toolUp 5 give an approach of
                // 5.5. If the largest is zero, or there is no roughing, the machine's Z travel is
                // used instead.
                if (!found || other->m_cutParam.margin > largest)
                    largest = other->m_cutParam.margin;
                found = 1;
            }
        }
        approach = IsZeroTol(largest) ? machine->m_workZ : largest + toolUp;
    } else {
        approach = toolUp + proc->m_cutParam.cutIn;
    }

    s.commandMode = option->m_commandMode;
    s.partRotary = part.m_rotaryMode;
    s.rotaryCutting = proc->m_cylindrical;
    s.processKind = proc->m_kind;
    s.pathType = proc->m_pathType;
    s.startCorner = proc->m_startCorner;
    s.destination = request.destination;
    s.printerName = request.printerName;
    s.outputName = request.outputName;
    s.xySpeed = proc->m_kind == PROC_DRILLING ? machine->m_maxXYSpeed : proc->m_cutParam.xySpeed;
    s.zSpeed = proc->m_cutParam.zSpeed;
    s.moveSpeed = machine->m_maxXYSpeed;
    s.zStep = proc->m_cutParam.cutIn;
    s.finishMargin = proc->m_cutParam.margin;
    s.clearanceHeight = toolUp;
    s.approachDistance = approach;
    // Lowers the program by the material above the model: an upper depth of 2 gives -2.
    // CheckTravel applies the same shift to the boxes it compares, so the two have to change
    // together.
    s.zShift = proc->m_kind == PROC_DRILLING ? 0.0 : -part.GetUpperDepth(proc);
    s.modelTop = modelTop;
    s.workArea = CVector(machine->m_workX, machine->m_workY, machine->m_workZ);
    s.resolution = machine->m_resolution;
    s.toolRadius = tool->m_diameter / 2.0;
    s.pathInterval = proc->m_cutParam.interval;
    s.dwellTime = proc->m_cutParam.stay;
    s.legacyCommands = machine->m_machineId == kMachineWithLegacyCommands ? 1 : 0;
    s.spindleControl = machine->m_enableRevolution;
    s.spindleSpeed = proc->m_cutParam.spindle;
    s.spindleMin = spindle->minRev;
    s.spindleMax = spindle->maxRev;
    s.toolNumber = toolNumber;
    s.toolOffsetNumber = toolOffsetNumber;
    s.returnTool = returnTool;
    s.cutBox = part.GetCutBox(proc);
    part.GetOriginOffset(s.originOffset, proc);
    s.rotaryAxis = 0;
    if (option->m_rotaryId != 0) {
        const tagROTARYSPEC* rotary = machines->GetCurrentRotary();
        s.rotaryAxis = rotary ? rotary->rotaryAxis : 0;
    }
    if (option->m_rotaryId == 0) {
        s.rotaryAngle = 0.0;
    } else if (part.m_rotaryMode) {
        s.rotaryAngle = proc->m_indexAngle;
    } else {
        // A flat part on the rotary unit is turned from side to side by the same angles that
        // SideAngle gives for the drawing.
        switch (proc->m_cutSide) {
            case 1:
                s.rotaryAngle = 0.0;
                break;
            case 2:
                s.rotaryAngle = 180.0;
                break;
            case 3:
                s.rotaryAngle = 270.0;
                break;
            case 4:
                s.rotaryAngle = 90.0;
                break;
            default:
                // Surfaces 5 and 6 cannot face the tool on the rotary unit.
                return 0;
        }
    }
    const auto* surf = dynamic_cast<const CSurfProc*>(proc);
    s.setZOrigin = proc->m_kind == PROC_SURFACING && surf ? surf->m_setZ0 : 0;
    s.workCoordinate = part.m_workCoordinate;
    // A preview gets no reference return; for the other destinations the machine's id decides.
    if (request.destination == OUTPUT_TO_SIMULATOR) {
        s.referenceReturn = 0;
    } else {
        int id = machine->m_machineId;
        s.referenceReturn = (id == 101 || id == 121 || id == 2001) ? 1 : 0;
    }
    for (int i = 0; i < MARGIN_COUNT; ++i)
        s.margins[i] = part.m_margins[i];
    s.cuttingSurface = part.m_currentSide;
    return 1;
}

// The common last step of the three outputs: the settings, the simulator's header for a preview,
// the form where it applies, then the job itself. Failures are reported here, so the callers just
// stop on 0 and show no message of their own.
int CDivPart::OutputProcess(CCutProc* proc, tagOUTPUTREQUEST& request, IProgress* progress, int returnTool) {
    OutputJob job;
    unsigned refused = IDS_OUTPUT_FAILED;
    if (!FillProcessOutputSettings(*this, proc, request, returnTool, job.settings, &refused)) {
        ShowMessage(refused, MB_OK | MB_ICONEXCLAMATION, {proc ? proc->m_name : std::string()});
        return 0;
    }
    // The simulator's header.
    if (request.destination == OUTPUT_TO_SIMULATOR && !FillSimulatorData(job.simulatorData, proc, request)) {
        ShowMessage(IDS_OUTPUT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    // The form is cleared around the model only by a whole-area roughing.
    CGeometry* frameGeometry = nullptr;
    if (const auto* rough = dynamic_cast<const CRoughProc*>(proc)) {
        // dynamic_cast also accepts classes derived from CRoughProc, so the kind is tested as
        // well. In other cases frameGeometry stays null and the job runs without a form.
        if (proc->m_kind == PROC_ROUGHING && !rough->m_partial && !rough->m_marginOnly) {
            if (CModelFrame* frame = GetFrame(proc->m_cutSide))
                frameGeometry = frame->GetDisplayGeometry();
        }
    }

    if (!job.Run(proc->GetToolPath(), frameGeometry, progress)) {
        // A cancel is the user's own choice and gets no failure message.
        if (!progress || !progress->WasCancelled())
            ShowMessage(IDS_OUTPUT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

// The box the process cuts, before the origin offset and the Z shift are applied. A null process
// and drilling return before valid is set here, and CheckTravel passes over a box that is not
// valid.
TBox<double> CDivPart::GetCutBox(CCutProc* proc) {
    TBox<double> box(0.0);
    if (!proc || proc->m_kind == PROC_DRILLING)
        return box;
    box.min = proc->m_corner1;
    box.max = proc->m_corner2;
    box.valid = 1;
    const auto* rough = dynamic_cast<const CRoughProc*>(proc);
    // Roughing from the workpiece top also cuts the material above the model. With corner2.z at 0
    // and an upper depth of 3 the box reaches up to 3, and the shift of -3 then brings its top to
    // 0.
    if (rough && proc->m_kind == PROC_ROUGHING && rough->m_cutFromTop)
        box.max.z += GetUpperDepth(proc);
    return box;
}

// Returns 1 to go on and 0 when the user declines after the warning. Without a current machine
// there is no travel to compare with, and the result is 1.
int CDivPart::CheckTravel(const std::vector<CCutProc*>& procs) {
    CMachineInfo* machines = ProcMachineInfo();
    const CMachineLib* machine = machines ? machines->GetCurrentMachine() : nullptr;
    if (!machine)
        return 1;
    // The union of the placed boxes, axis by axis: the processes of one Cut
    // share the origin set at the machine.
    double lo[3] = {0.0, 0.0, 0.0};
    double hi[3] = {0.0, 0.0, 0.0};
    // Marks the axes that already hold a value. Without it the starting zeros would join the
    // union, and a cut from 100 to 150 would count as 0 to 150.
    bool seen[3] = {false, false, false};
    for (CCutProc* proc : procs) {
        const TBox<double> box = GetCutBox(proc);
        if (!box.valid)
            continue;
        CVector offset;
        GetOriginOffset(offset, proc);
        const double zShift = -GetUpperDepth(proc);
        const double from[3] = {box.min.x + offset.x, box.min.y + offset.y, box.min.z + offset.z + zShift};
        const double to[3] = {box.max.x + offset.x, box.max.y + offset.y, box.max.z + offset.z + zShift};
        for (int axis = 0; axis < 3; ++axis) {
            // A cylindrical process's Y is the turn of the rotary axis in
            // degrees, not a length.
            if (axis == 1 && proc->m_cylindrical)
                continue;
            // The two corners may come in either order, so they are sorted on this axis before
            // they join the union.
            const double a = std::min(from[axis], to[axis]);
            const double b = std::max(from[axis], to[axis]);
            lo[axis] = seen[axis] ? std::min(lo[axis], a) : a;
            hi[axis] = seen[axis] ? std::max(hi[axis], b) : b;
            seen[axis] = true;
        }
    }
    const double travel[3] = {machine->m_workX, machine->m_workY, machine->m_workZ};
    const char* const names[3] = {"X", "Y", "Z"};
    std::string overruns;
    for (int axis = 0; axis < 3; ++axis) {
        // Boxes of 10..200 and 150..330 in X need 320; with 305 of travel the text reports 15
        // over. The span alone is compared, not where it lies on the table.
        const double needed = hi[axis] - lo[axis];
        if (seen[axis] && IsGreaterTol(needed, travel[axis]))
            overruns += FormatC("%s: %.3f mm needed, %.3f mm of travel, %.3f mm over\n", names[axis], needed,
                                travel[axis], needed - travel[axis]);
    }
    if (overruns.empty())
        return 1;
    // Cancel is the default button, so pressing Enter without reading does not let the program
    // through.
    return ShowMessage(IDS_BEYOND_TRAVEL, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {overruns}) ==
                   IDOK
               ? 1
               : 0;
}

// How much material lies above the model on the process's surface. Surfacing counts none. Without
// a rotary unit the value of the cutting position is used; with one and several surfaces it
// follows from the workpiece, the model and the reference positions.
double CDivPart::GetUpperDepth(CCutProc* proc) {
    if (!proc || proc->m_kind == PROC_SURFACING)
        return 0.0;
    CMachineInfo* machines = ProcMachineInfo();
    CMachineOption* option = machines ? machines->GetCurrentOption() : nullptr;
    if (!option || !option->m_hasRotary)
        return m_cutPosition.topEdgeDepth;
    CVector m;
    // The size is taken as seen on surface 1 whatever surface is cut, so m.y and m.z keep one
    // meaning in the formulas below.
    GetModelSize(m, 1);
    const CVector& w = m_cutPosition.workSize;
    // The reference positions are kept in steps of 0.01 mm: 1250 becomes 12.5.
    double a = m_cutPosition.reference0.y * kStep;
    double b = m_cutPosition.reference90.z * kStep;
    int surface = proc->m_cutSide;
    if (m_surfaceCount == 1)
        return m_cutPosition.upperDepth;
    // The model is taken as centred in the workpiece, so half the excess lies on either side:
    // heights of 30 and 20 leave 5.
    if (surface == 1 || surface == 2)
        return (w.z - m.z) / 2.0;
    if (m_surfaceCount == 2)
        return (surface == 3 || surface == 4) ? (w.y - m.y) / 2.0 : 0.0;
    // With four surfaces the model may lie off centre in Y, so the measured positions decide. For
    // origin codes 0 to 4 the depths of surfaces 3 and 4 add up to w.y - m.y. With w.y 50, m.y 38,
    // a 10, b 55 and code 0 they are 5 and 7, together 12.
    if (surface == 3) {
        switch (m_originCode) {
            case 0:
            case 1:
                return w.y - b + a;
            case 2:
            case 3:
                return w.y - b - m.y + a;
            case 4:
                return w.y - b - m.y / 2.0 + a;
            default:
                return 0.0;
        }
    }
    if (surface == 4) {
        switch (m_originCode) {
            case 0:
            case 1:
                return b - (a + m.y);
            case 2:
            case 3:
                return b - a;
            case 4:
                return b - (m.y / 2.0 + a);
            default:
                return 0.0;
        }
    }
    return 0.0;
}

// Gives the place of the program's origin for the process's surface. Without a rotary unit that is
// the table position, whatever the surface. With one, surfaces 1 and 4 use the two measured
// positions directly, and 2 and 3 are derived from them by a half turn.
void CDivPart::GetOriginOffset(CVector& out, CCutProc* proc) {
    CMachineInfo* machines = ProcMachineInfo();
    CMachineOption* option = machines ? machines->GetCurrentOption() : nullptr;
    if (!option || !option->m_hasRotary) {
        out = m_cutPosition.tablePosition;
        return;
    }
    CVector m;
    GetModelSize(m, 1);
    const CVector& w = m_cutPosition.workSize;
    CVector p(m_cutPosition.reference0.x * kStep, m_cutPosition.reference0.y * kStep,
              m_cutPosition.reference0.z * kStep);
    CVector q(m_cutPosition.reference90.x * kStep, m_cutPosition.reference90.y * kStep,
              m_cutPosition.reference90.z * kStep);
    int code = m_originCode;
    switch (proc ? proc->m_cutSide : 0) {
        case 1:
            out = p;
            return;
        // The half turn from surface 1 negates Y, so the edge that was high in Y becomes the low
        // one. With code 0, m.y 40 and p.y 10 the model spans 10..50 before the turn and -50..-10
        // after it, which gives y = -50. Z is then measured from the opposite face of the
        // workpiece.
        case 2: {
            double y = 0.0;
            if (code == 0 || code == 1)
                y = -(m.y + p.y);
            else if (code == 2 || code == 3)
                y = m.y - p.y;
            else if (code == 4)
                y = -p.y;
            out = CVector(p.x, y, w.z - p.z);
            return;
        }
        // The same half turn, but starting from surface 4. The model lies on its side here, so m.z
        // takes the place of m.y, and w.y that of w.z.
        case 3: {
            double y = 0.0;
            if (code == 0 || code == 1)
                y = -(q.y + m.z);
            else if (code == 2 || code == 3)
                y = m.z - q.y;
            else if (code == 4)
                y = -q.y;
            out = CVector(q.x, y, w.y - q.z);
            return;
        }
        case 4:
            out = q;
            return;
        default:
            out = CVector();
            return;
    }
}

// Fills the header of the preview file with the cutter, the names, the workpiece and the machine.
// It also records the surface in m_lastPreviewSurface, so one call affects what the next one
// reports; when the machine, tool or form is missing it returns 0 before that.
int CDivPart::FillSimulatorData(tagSIMULATORDATA& out, CCutProc* proc, const tagOUTPUTREQUEST& request) {
    CMachineInfo* machines = ProcMachineInfo();
    if (!proc || !machines)
        return 0;
    CMachineLib* machine = machines->GetCurrentMachine();
    const CToolLib* tool = machines->FindTool(proc->m_toolName);
    CModelFrame* frame = GetFrame(proc->m_cutSide);
    // Size and origin of the workpiece come from the form of the surface.
    if (!machine || !tool || !frame)
        return 0;

    // 1. The cutter's outline.
    out.toolOutline.clear();
    if (std::unique_ptr<CToolShape> cutter = CreateToolShape(tool->m_type)) {
        cutter->CopyToolBlock(*tool);
        CGeometry outline;
        // Setup has to succeed before the outline is made. If either step fails the outline stays
        // empty, and the rest of the header is filled all the same.
        if (cutter->Setup() && cutter->MakeOutline(&outline)) {
            for (int i = 0; i < outline.GetCount(); ++i) {
                if (const auto* line = dynamic_cast<const CGeoPolyline*>(outline.GetAt(i))) {
                    for (int k = 0; k < line->GetCount(); ++k)
                        out.toolOutline.push_back(line->GetPoint(k));
                }
            }
        }
    }

    // 2, 3.
    out.appName = request.appName;
    out.docName = request.docTitle;
    out.materialName = request.materialName;
    out.toolType = tool->m_type;
    out.toolDiameter = tool->m_diameter;
    out.tipDiameter = tool->m_type == kConicalTool ? tool->m_bladeWidth : 0.25;
    out.tipAngle = tool->m_type == kConicalTool ? tool->m_bladeAngle : 30.0;

    // 4. A new workpiece whenever the previewed surface changes.
    out.newWorkpiece = proc->m_cutSide != m_lastPreviewSurface ? 1 : 0;
    // Stored after the comparison, which would otherwise find no change. Previewing surface 1 and
    // then surface 3 twice reports a new workpiece for the first preview of 3 and not for the
    // second.
    m_lastPreviewSurface = proc->m_cutSide;

    // 5. Size.
    CVector m;
    GetModelSize(m, proc->m_cutSide);
    tagRECT2D r;
    frame->GetSlopeRect(r);
    double rw = r.x1 - r.x0;
    double rd = r.y1 - r.y0;
    // The workpiece is as wide and deep as the form's slope rectangle, and as high as the model
    // plus the material above it: 20 and 5 give 25.
    out.size = CVector(rw, rd, m.z + GetUpperDepth(proc));

    // 6. Origin.
    switch (m_originCode) {
        // The origin starts as the model's corner with the lowest X and Y on its top face, seen
        // from the program's zero. For size (100, 60, 20) code 1 gives (-100, 0, 0). Codes 5 to 9
        // have their zero at the bottom, so the top lies m.z higher: code 9 gives (-50, -30, 20).
        case 0:
            out.origin = CVector(0.0, 0.0, 0.0);
            break;
        case 1:
            out.origin = CVector(-m.x, 0.0, 0.0);
            break;
        case 2:
            out.origin = CVector(-m.x, -m.y, 0.0);
            break;
        case 3:
            out.origin = CVector(0.0, -m.y, 0.0);
            break;
        case 4:
            out.origin = CVector(-m.x / 2.0, -m.y / 2.0, 0.0);
            break;
        case 5:
            out.origin = CVector(0.0, 0.0, m.z);
            break;
        case 6:
            out.origin = CVector(-m.x, 0.0, m.z);
            break;
        case 7:
            out.origin = CVector(-m.x, -m.y, m.z);
            break;
        case 8:
            out.origin = CVector(0.0, -m.y, m.z);
            break;
        case 9:
            out.origin = CVector(-m.x / 2.0, -m.y / 2.0, m.z);
            break;
        default:
            out.origin = CVector();
            break;
    }
    // The slope rectangle can differ in size from the form, and half the difference goes to either
    // side: widths of 130 and 120 give gx = 5.
    double gx = (rw - frame->m_size.x) / 2.0;
    double gy = (rd - frame->m_size.y) / 2.0;
    double front = 0.0;
    // Which margin lies on the low Y side depends on the surface that is up: for surface 2 it is
    // the back one, for surface 4 the top one. Other surfaces count no margin here.
    switch (proc->m_cutSide) {
        case 1:
            front = m_margins[MARGIN_FRONT];
            break;
        case 2:
            front = m_margins[MARGIN_BACK];
            break;
        case 3:
            front = m_margins[MARGIN_BOTTOM];
            break;
        case 4:
            front = m_margins[MARGIN_TOP];
            break;
        default:
            break;
    }
    // Moves the origin from the model's corner out to the corner of the workpiece. With code 0, a
    // left margin of 5 and gx = 5, x ends at -10.
    out.origin.x -= m_margins[MARGIN_LEFT] + gx;
    out.origin.y -= front + gy;

    // 7, 8.
    GetOriginOffset(out.originShift, proc);
    out.machineName = machine->GetName();
    out.resolution = machine->m_resolution;
    out.acceleration = 1.0;
    out.maxSpeed = machine->m_maxXYSpeed;
    return 1;
}
