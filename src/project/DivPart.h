#pragma once
// CDivPart: one cell of the grid into which the model is divided (a model
// that fits is one part). The part owns everything needed to cut that cell:
// its part model, one modeling form per used cutting surface (or the one
// cylindrical form on the rotary unit), the ordered list of cutting processes
// and the cutting-position set-up that places it on the machine.
//
// Invariants: the current process index is -1 or a valid index; only
// processes on surfaces 1..surface count exist; a flat part holds the forms
// of surfaces 1..surface count, a rotary part only the cylindrical form.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "geometry/GeoEntity.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"
#include "dialogs/process/ProcessPart.h"
#include "project/CutProcArray.h"
#include "project/ModelFrameArray.h"
#include "project/PartModel.h"
#include "project/SupportStay.h"

class CArchive;
class CCutProc;
class CModelFrame;
class IGLViewVertexBufferCtrl;
class IProgress;
struct tagOUTPUTREQUEST;
struct tagSIMULATORDATA;

// Margin slots, in the order of the cutting surfaces 1..6.
enum : int {
    MARGIN_TOP = 0,
    MARGIN_BOTTOM = 1,
    MARGIN_FRONT = 2,
    MARGIN_BACK = 3,
    MARGIN_LEFT = 4,
    MARGIN_RIGHT = 5,
    MARGIN_COUNT = 6,
};

// A machine position in steps of 0.01 mm.
struct tagSTEPVECTOR {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// Where the part lies on the machine.
struct tagCUTPOSITION {
    CVector workSize;             // rotary set-up; zero = the part model's size
    tagSTEPVECTOR reference0;     // tool-tip reference with the axis at 0 degrees
    tagSTEPVECTOR reference90;    // after turning the workpiece by 90 degrees
    double upperDepth = 0.0;      // rotary: workpiece edge above the model, mm
    double rotaryToolUp = 1.0;    // rotary and cylindrical cutting, mm
    int32_t spindleRotation = 1;  // the spindle turns while jogging
    int32_t raiseTool = 1;        // the tool rises before a jog move
    double movementUnit = 0.1;    // mm per jog press
    CVector tablePosition;        // flat work: the part's origin on the table
    double topEdgeDepth = 0.0;    // flat work, mm
    double toolUpHeight = 1.0;    // flat work, mm
    CVector moveTarget;           // target of the last explicit head move
};

// The margins new parts start with, for one program run: taken from the
// settings record when first needed; a new part's automatic adjustment
// changes them here only, an accepted modeling-form edit also in the
// settings record (persist 1).
struct tagPARTMARGINS {
    double margins[MARGIN_COUNT] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int autoMargin = 0;
};
tagPARTMARGINS& RememberedMargins();
void RememberMargins(const double margins[MARGIN_COUNT], int autoMargin, int persist);
// Forgets the remembered values; the next part reads the settings again.
void ResetRememberedMargins();

class CDivPart : public IProcessPart {
public:
    static constexpr int32_t kVersion = 210;
    static constexpr COLORREF kDefaultModelColor1 = 0x000000;
    static constexpr COLORREF kDefaultModelColor2 = 0xFF8000;

    // Margins from the remembered values, then AdjustMargins; automatic
    // margins become the remembered ones. The current side is 7 (all) when
    // the machine option has a rotary unit, else 1.
    CDivPart();
    virtual ~CDivPart();
    CDivPart(const CDivPart&) = delete;
    CDivPart& operator=(const CDivPart&) = delete;

    // Rebuilds the part model for the box, the forms' depths and the forms,
    // fits the process areas and drops every tool path. 0 when the part
    // model or the forms cannot be built.
    int SetPartModel(const CGeometry& model, const TBox<double>& box);
    // The forms for the surface count (or the cylindrical form); 0 for a
    // surface count other than 1, 2 or 4, or a side geometry that cannot be
    // made.
    int BuildFrames();
    // The automatic margins; 1 when the margins were set.
    int AdjustMargins();
    // Fits a process's area to the forms, the model and the machine's Z
    // range; 1 when the area or a hole changed.
    int FitProcessArea(CCutProc* proc);
    // FitProcessArea for every process; a changed one loses its tool path.
    int FitProcessAreas();
    void InitCutPosition();
    // The part record of the project file. 0 after a reported failure.
    int Serialize(CArchive& ar, IProgress* progress);

    // out := the part model turned so that the surface faces +Z and moved so
    // that the origin point is at zero. 0 when the copy fails: out is then
    // not to be used.
    int GetSideGeometry(int surface, CGeometry& out) override;
    // The same geometry for showing only: its meshes carry no ridges, which
    // the view never reads and which cost most of a large model's draw.
    int GetShownSideGeometry(int surface, CGeometry& out);
    CModelFrame* GetFrame(int surface) const;
    CModelFrame* GetCylFrame() const;
    CCutProc* GetCurrentProcess() const;
    int HasCurrentProcess() const { return GetCurrentProcess() ? 1 : 0; }
    // The processes of the current side (all for side 7), in list order.
    int GetSideProcesses(CCutProcArray& out) const;
    int IsSideEmpty() const;
    int HasEnabledProcess() const;
    int HasEnabledCylProcess() const;
    int CanSetCutPosition() const;
    int AreAllProcessesEnabled() const;
    void SetCurrentSide(int side);
    // 1 when the selection changed.
    int SelectProcess(CCutProc* proc);
    void SetModelColors(COLORREF colour1, COLORREF colour2);
    void SetFrameColor(COLORREF colour);
    // Extents of the part model as seen from the surface.
    void GetModelSize(CVector& out, int surface) const;

    // The number of cutting surfaces (1, 2 or 4); 1 when it changed or the
    // user kept the processes of the other surfaces.
    int SetSurfaceCount(int count);

    // Commands of the stock and the processes (DivPartCommands.cpp). Each
    // returns 1 when something changed. The edits of the selected process
    // return 0 at once without a selection.
    // The modeling-form sheet; changed margins, depths or slopes rebuild the
    // forms, refit the process areas and become the remembered margins.
    int EditModelingForm();
    // The new-process wizard; the process is appended and selected. 0 when
    // cancelled, or when the library lacks the tool or its cutting
    // parameters for the material.
    int NewProcess(const char* material);
    // Clears the selection unless every side is on screen.
    int EditCutSide();
    int EditCutArea();
    int EditTool(const char* material);
    int EditPathType();
    int EditCutParam(const char* material);
    // The selected process's output switch; without a selection every
    // process of the side on screen is switched on, or off when all are on.
    int ToggleProcessOutput();
    // A copy right after the selected process, selected, named with "Copy of "
    // in front as often as the name is taken.
    int DuplicateProcess();
    int DeleteProcess();
    // Every process is deleted; the selection is cleared. Always 1.
    int DeleteAllProcesses();
    // The selected process before the previous (up 1) or after the next
    // process of the side on screen; with every side on screen it changes
    // places with its neighbour.
    int MoveProcess(int up);

    // Library checks (DivPartLibraryChecks.cpp), run by the model on every
    // part with the project's material name. Each repairs what it can,
    // empties the paths that became stale, tells the user once and returns
    // 1 when a process changed. Forced (the model's material was replaced)
    // reloads every registered process's parameters without a message.
    // After a machine change: 1, or 0 when the forms cannot be built.
    int CheckProcessTools(const std::string& material);
    int OnMaterialLibraryChanged(const std::string& material, int forced);
    int OnToolLibraryChanged(const std::string& material, int forced);
    int OnCutParamLibraryChanged(const std::string& material, int forced);
    // The project's material changed: every process takes its parameters
    // for it (or a tool that has some). Always 1.
    int OnMaterialChanged(const std::string& material);
    // After a load: old tool ids, tools and parameter records the library
    // lacks are registered, name clashes renamed.
    int SyncProcessLibraries(const std::string& material, int forced);

    // Tool-path runs (DivPartPaths.cpp). CreateToolPath computes proc, else
    // the selected process, else every process of the current side until
    // one fails. A run leaves the path filled (1) or empty (0); a process
    // that cannot be run (no form or no tool) keeps its path and gives 0.
    int CreateToolPath(CCutProc* proc);
    int MakeToolPath(CCutProc* proc);
    int MakeDrillPath(CCutProc* proc);

    // Output (DivPartOutput.cpp): Cut prepares the output (tool paths, tool
    // changer, cutting position, Cut dialog) and takes the road of the
    // request's destination. 1 on success; 0 on failure or cancel.
    int Cut(tagOUTPUTREQUEST& request);
    int OutputToMachine(tagOUTPUTREQUEST& request);
    int OutputToFiles(tagOUTPUTREQUEST& request);
    int OutputPreview(tagOUTPUTREQUEST& request);
    int OutputProcess(CCutProc* proc, tagOUTPUTREQUEST& request, IProgress* progress, int returnTool);
    double GetUpperDepth(CCutProc* proc);
    void GetOriginOffset(CVector& out, CCutProc* proc);
    int FillSimulatorData(tagSIMULATORDATA& out, CCutProc* proc, const tagOUTPUTREQUEST& request);
    // The cutting box of an area process in the part's coordinates (a
    // roughing cut from the workpiece top reaches up to it); empty for
    // drilling.
    TBox<double> GetCutBox(CCutProc* proc);
    // Before anything is written: the cutting boxes of procs, placed by the
    // origin offset and the Z shift of the output, must together fit the
    // machine's travel on X, Y and Z. When they do not, one message names
    // each axis and its overrun and asks (OK/Cancel, Cancel the default).
    // 1 to go on, 0 when the user cancelled.
    int CheckTravel(const std::vector<CCutProc*>& procs);

    // Cutting position (DivPartCutPosition.cpp): 1 when confirmed (or, for
    // cylindrical work without a cylindrical process, nothing to ask), 0
    // when cancelled. EditCutPosition marks the position as set on 1.
    int EditCutPosition();
    int EditRotaryCutPosition();
    int EditManualCutPosition();

    // Puts the part into the view's buffers: the part model (made again
    // only with rebuildModel 1, else the buffers kept from before are
    // placed again), the modeling form of the side looked at and the
    // selected process's tool path (DivPartDraw.cpp).
    void Draw(IGLViewVertexBufferCtrl* buffers, int rebuildModel);

    CGeometry* GetPartModelGeometry() const { return m_partModel ? m_partModel->GetGeometry() : nullptr; }

    // What the process pages and dialogs read of the part
    // (DivPartProcessView.cpp).
    int GetSurfaceCount() const override { return m_surfaceCount; }
    int GetRotaryMode() const override { return m_rotaryMode; }
    CGeometry* GetPartGeometry() const override { return GetPartModelGeometry(); }
    int GetFormRect(int form, tagRECT2D& out) const override;
    int GetFormSlopeRect(int form, tagRECT2D& out) const override;
    int GetFormRectAt(int form, double z, tagRECT2D& out) const override;
    int GetFormBox(int form, CVector& origin, CVector& size) const override;
    const CGeometry* GetFormGeometry(int form) const override;
    int GetProcessCount() const override;
    std::string GetProcessName(int index) const override;
    int GetProcessKind(int index) const override;
    CCutProcArray* GetProcesses() const { return m_processes.get(); }
    CModelFrameArray* GetFrames() const { return m_frames.get(); }

    int32_t m_version = kVersion;
    int32_t m_partNumber = 1;
    std::unique_ptr<CPartModel> m_partModel;
    int32_t m_surfaceCount = 1;
    int32_t m_currentSide = 1;  // 1..6, 7 = all
    double m_margins[MARGIN_COUNT] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int32_t m_autoMargin = 0;
    int32_t m_originCode = 0;  // 0..9; 10..12 of older files become 0, 1, 4
    int32_t m_workCoordinate = 1;
    int32_t m_leaveCorner = 0;
    int32_t m_makeSloped = 0;
    int32_t m_reserved[4] = {0, 0, 0, 0};
    std::unique_ptr<CModelFrameArray> m_frames;
    std::unique_ptr<CSupportStayArray> m_supportStays;
    std::unique_ptr<CCutProcArray> m_processes;
    int32_t m_currentProcess = -1;
    COLORREF m_modelColor1 = kDefaultModelColor1;
    COLORREF m_modelColor2 = kDefaultModelColor2;
    int32_t m_lastPreviewSurface = 1;
    tagCUTPOSITION m_cutPosition;
    int32_t m_cutPositionSet = 0;
    int32_t m_modelBufferCount = 0;
    int32_t m_rotaryMode = 0;
    CVector m_rotaryOffsets;

private:
    int MakeSideGeometry(int surface, CGeometry& out, int withRidges);
    // The library-edit checks: unlisted tools replaced, listed ones reloaded
    // when forced and, for a tool-library edit, given the library's record
    // of a tool the edit marked as changed.
    int CheckListedTools(const std::string& material, int forced, int takeMarkedTools);
    // The clearing of processes that the surface count no longer allows.
    void RemoveProcess(int index);
};
