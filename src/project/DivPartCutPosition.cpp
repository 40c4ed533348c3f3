// Where the part lies on the machine: the manual sheet for flat work, the
// rotary wizard for indexed work on the rotary unit and the tool-up height
// of cylindrical work. The dialogs work on copies; only a confirmed set-up
// changes the part and marks its cutting position as set.

#include "ui/Wnd.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/RotaryCutPositionSheet.h"
#include "dialogs/setup/ToolUpHeightCylDlg.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/SurfProc.h"

namespace {

// What the previews show of a process.
tagCUTPOSPROCESS ProcessView(const CCutProc& proc, const CMachineInfo& machines) {
    // The fields that every process has are copied first; each cast below then adds what only that
    // kind carries. A process that is none of the three kinds keeps the view's initial values for
    // the rest.
    tagCUTPOSPROCESS view;
    view.name = proc.GetName();
    view.kind = proc.m_kind;
    view.areaSet = proc.m_areaSet;
    view.corner1 = proc.m_corner1;
    view.corner2 = proc.m_corner2;
    if (const auto* surf = dynamic_cast<const CSurfProc*>(&proc))
        view.setZ0 = surf->m_setZ0;
    if (const auto* finish = dynamic_cast<const CFinishProc*>(&proc))
        view.partialArea = finish->m_partial;
    if (const auto* drill = dynamic_cast<const CDrillProc*>(&proc)) {
        // The tool is looked up by name in the library. If it is not listed, the found mark and
        // the diameter keep their initial values, but the holes are still added.
        if (const CToolLib* tool = machines.FindTool(proc.GetToolName())) {
            view.toolFound = 1;
            view.toolDiameter = tool->m_diameter;
        }
        for (int i = 0; i < drill->m_holes.GetSize(); ++i)
            view.holes.push_back(tagCUTPOSPROCESS::Hole{drill->m_holes[i].position, drill->m_holes[i].depth});
    }
    return view;
}

}  // namespace

// The machine's current option picks the dialog, not the part's own rotary mode; the rotary method
// looks at that mode itself.
int CDivPart::EditCutPosition() {
    CMachineInfo* machines = ProcMachineInfo();
    CMachineOption* option = machines ? machines->GetCurrentOption() : nullptr;
    if (!option)
        return 0;
    int result = option->m_hasRotary ? EditRotaryCutPosition() : EditManualCutPosition();
    // Only a 1 touches the mark: cancelling a second visit returns 0 and leaves a position
    // confirmed earlier as set.
    if (result == 1)
        m_cutPositionSet = 1;
    return result;
}

int CDivPart::EditManualCutPosition() {
    CMachineInfo* machines = ProcMachineInfo();
    CMachineLib* machine = machines ? machines->GetCurrentMachine() : nullptr;
    if (!machine)
        return 0;
    CManualCutPositionSheet sheet(GetMainWnd());
    CCutProcArray side;
    GetSideProcesses(side);
    for (int i = 0; i < side.GetSize(); ++i) {
        // Processes with output switched off are left out. Both lists grow in the same step, so an
        // index means the same process in each.
        if (side[i]->m_enabled) {
            sheet.m_processes.push_back(side[i]);
            sheet.m_processViews.push_back(ProcessView(*side[i], *machines));
        }
    }

    // With every side on screen there is no single side to show, so the model and form are taken
    // as seen from surface 1.
    int surface = m_currentSide == 7 ? 1 : m_currentSide;
    TBox<double> modelBox(0.0);
    {
        // Only the box is needed, so the turned copy of the model lives in this inner block and is
        // freed before the dialog opens. If the copy fails, the box keeps its initial value and
        // the sheet still opens.
        CGeometry sideGeometry;
        if (GetSideGeometry(surface, sideGeometry)) {
            sideGeometry.UpdateBox();
            modelBox = sideGeometry.geometryBox;
        }
    }
    tagRECT2D frameRect;
    tagRECT2D slopeRect;
    // The form's corner and size become two corners: origin (-5, -5) with size 110 by 60 gives
    // (-5, -5) to (105, 55). Without a form both rectangles keep their initial values.
    if (CModelFrame* frame = GetFrame(surface)) {
        frameRect = tagRECT2D(frame->m_origin.x, frame->m_origin.y, frame->m_origin.x + frame->m_size.x,
                              frame->m_origin.y + frame->m_size.y);
        frame->GetSlopeRect(slopeRect);
    }
    CVector workArea(machine->m_workX, machine->m_workY, machine->m_workZ);

    // A reference to the sheet's own page, as is the Z page below: after the dialog closes, the
    // same names give the values the user left there.
    CXYCutPositionPage& xy = sheet.m_xyPage;
    xy.m_machineSeries = machine->m_series;
    xy.m_workArea = workArea;
    xy.m_resolution = machine->m_resolution;
    xy.m_workCoordinate = m_workCoordinate;
    xy.m_modelBox = modelBox;
    xy.m_frameRect = frameRect;
    xy.m_slopeRect = slopeRect;
    xy.m_spindleRotation = m_cutPosition.spindleRotation;
    xy.m_raiseTool = m_cutPosition.raiseTool;
    xy.m_movementUnit = m_cutPosition.movementUnit;
    xy.m_modelPosition = m_cutPosition.tablePosition;
    xy.m_toolPosition = m_cutPosition.moveTarget;

    CZCutPositionPage& z = sheet.m_zPage;
    z.m_machineSeries = machine->m_series;
    z.m_workArea = workArea;
    z.m_resolution = machine->m_resolution;
    z.m_modelBox = modelBox;
    z.m_frameRect = frameRect;
    z.m_slopeRect = slopeRect;
    z.m_topEdgeDepth = m_cutPosition.topEdgeDepth;
    z.m_toolUpHeight = m_cutPosition.toolUpHeight;

    if (sheet.DoModal() != IDOK)
        return 0;

    // Only flat-work values are written back; the rotary references, work size, upper depth and
    // rotary tool-up height stay as they were.
    m_cutPosition.spindleRotation = xy.m_spindleRotation;
    m_cutPosition.raiseTool = xy.m_raiseTool;
    m_cutPosition.movementUnit = xy.m_movementUnit;
    m_cutPosition.tablePosition = xy.m_modelPosition;
    m_cutPosition.moveTarget = xy.m_toolPosition;
    m_cutPosition.topEdgeDepth = z.m_topEdgeDepth;
    m_cutPosition.toolUpHeight = z.m_toolUpHeight;
    return 1;
}

// Serves two kinds of work: a part in rotary mode needs at most one height, any other part goes
// through the whole wizard for indexed cutting.
int CDivPart::EditRotaryCutPosition() {
    CMachineInfo* machines = ProcMachineInfo();
    CMachineLib* machine = machines ? machines->GetCurrentMachine() : nullptr;
    if (!machine)
        return 0;

    if (m_rotaryMode) {
        // Cylindrical work: only a cylindrical process needs a tool-up height.
        if (!HasEnabledCylProcess())
            return 1;
        CToolUpHeightCylDlg dlg(GetMainWnd());
        // The wizard's tool-up page below uses this same stored height, so a value confirmed in
        // one is the starting value in the other.
        dlg.m_toolUpHeight = m_cutPosition.rotaryToolUp;
        dlg.m_partGeometry = GetPartModelGeometry();
        if (dlg.DoModal() != IDOK)
            return 0;
        m_cutPosition.rotaryToolUp = dlg.m_toolUpHeight;
        return 1;
    }

    CRotaryCutPositionSheet sheet(nullptr);
    sheet.m_sheetMode = m_surfaceCount;
    CVector modelSize;
    if (CGeometry* geometry = GetPartModelGeometry()) {
        // The size is the extent per axis: X from -20 to 80 gives 100. Without a geometry or a
        // valid box it keeps its initial value.
        if (geometry->displayBox.valid)
            modelSize = geometry->displayBox.max - geometry->displayBox.min;
    }
    CVector& work = m_cutPosition.workSize;
    // The model's size is taken only when all three axes are zero within tolerance; a stored 0, 0,
    // 60 is kept as it is.
    if (IsZeroTol(work.x) && IsZeroTol(work.y) && IsZeroTol(work.z))
        work = modelSize;

    const tagROTARYSPEC* rotary = machines->GetCurrentRotary();
    // Without a rotary record for the current machine, axis kind 1 is used.
    sheet.m_workSizePage.m_rotaryAxisKind = rotary ? rotary->rotaryAxis : 1;
    sheet.m_workSizePage.m_modelSize = modelSize;
    sheet.m_workSizePage.m_workSize = work;
    sheet.m_position0Page.m_originCode = m_originCode;
    // The page takes the stored steps unconverted: 1250 steps are 12.5 mm.
    sheet.m_position0Page.m_x = m_cutPosition.reference0.x;
    sheet.m_position0Page.m_y = m_cutPosition.reference0.y;
    sheet.m_position0Page.m_z = m_cutPosition.reference0.z;
    sheet.m_position90Page.m_originCode = m_originCode;
    sheet.m_position90Page.m_resolution = machine->m_resolution;
    sheet.m_position90Page.m_x = m_cutPosition.reference90.x;
    sheet.m_position90Page.m_y = m_cutPosition.reference90.y;
    sheet.m_position90Page.m_z = m_cutPosition.reference90.z;
    sheet.m_upperDepthPage.m_workArea = CVector(machine->m_workX, machine->m_workY, machine->m_workZ);
    sheet.m_upperDepthPage.m_modelSize = modelSize;
    sheet.m_upperDepthPage.m_upperDepth = m_cutPosition.upperDepth;
    sheet.m_toolUpHeightPage.m_toolUpHeight = m_cutPosition.rotaryToolUp;

    // Here only the cancel code rejects the input; any other result, such as a wizard's finish
    // code, goes on to the write-back.
    if (sheet.DoModal() == IDCANCEL)
        return 0;

    m_cutPosition.reference0 = {sheet.m_position0Page.m_x, sheet.m_position0Page.m_y,
                                sheet.m_position0Page.m_z};
    m_cutPosition.workSize = sheet.m_workSizePage.m_workSize;
    m_cutPosition.reference90 = {sheet.m_position90Page.m_x, sheet.m_position90Page.m_y,
                                 sheet.m_position90Page.m_z};
    m_cutPosition.upperDepth = sheet.m_upperDepthPage.m_upperDepth;
    m_cutPosition.rotaryToolUp = sheet.m_toolUpHeightPage.m_toolUpHeight;
    return 1;
}
