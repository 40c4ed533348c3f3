#pragma once
// CCutProc: one cutting process of a part (surfacing, roughing, finishing or
// drilling) with its own copy of everything the tool-path generators and the
// cutting-data writers need: cutting surface, area, tool (id, name and a full
// copy of the tool record), path type and start corner, cutting condition
// with the cutting-parameter record it came from, rotary-axis settings and
// the computed tool path.
//
// The edit operations run the process settings dialogs on copies of the
// process's values and copy back on OK; whatever makes the computed path
// stale empties it (ResetToolPath), so that the part recomputes it.
//
// Stored record (after the version int32 that the process list writes):
// kind, name, enabled, cutting surface, corner 1, corner 2 (3 doubles each),
// area-set flag, tool id, tool name, runout, path type, path present, start
// corner, cutting condition (56 bytes, 4 bytes of padding after the spindle
// speed), common block (32 bytes, 4 bytes of padding after the number),
// from version 200 the tool and cutting-parameter records, from 220 the
// cylindrical flag and the index angle, from 230 the tool-up height, the
// tool path when present, then the kind's tail.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/Geometry.h"
#include "geometry/Vector.h"
#include "libraries/CutParamLib.h"
#include "libraries/ToolLib.h"

class CArchive;
class CCylAreaDlg;
class CMachineInfo;
class CModelFrame;
class IProgress;

// Process kinds.
enum : int32_t {
    PROC_SURFACING = 1,
    PROC_ROUGHING = 2,
    PROC_FINISHING = 3,
    PROC_DRILLING = 4,
};

class CCutProc {
public:
    // Record versions a process list may hold; the newest is written.
    static constexpr int32_t kVersion = 230;
    static constexpr int32_t kOldestVersion = 90;
    // Display colour of a computed path (blue).
    static constexpr int32_t kDefaultPathColor = 0xFF0000;

    explicit CCutProc(const char* name);
    virtual ~CCutProc();
    CCutProc(const CCutProc&) = delete;
    CCutProc& operator=(const CCutProc&) = delete;

    // The process record in the layout of m_version (loading; the process
    // list sets it first and has read the kind) or the newest one (storing).
    // With a folder an older record's path is read from "<name>.tlp" there.
    // 0 after a reported failure; archive exceptions of the record itself
    // pass to the caller.
    virtual int Serialize(CArchive& ar, const char* folder, IProgress* progress);
    // The cutting-area dialog of the process; 1 when something changed.
    virtual int EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) = 0;
    // The path-type dialog; 1 when something changed.
    virtual int EditPathType() = 0;
    // Duplicate: the values of src under the name "Copy of <name>", with an
    // empty path and the area marked as set.
    virtual void CopyFrom(const CCutProc& src);
    // Takes the listed tool of the process tool's type nearest in diameter
    // (a tie goes to the larger tool), else the machine's default tool. 0
    // when there is none; the process then keeps its tool.
    virtual int ChooseDefaultTool(const std::string& material);
    // Copies the condition of the process's kind from the cutting-parameter
    // record of the material and the tool; 0 when there is none. The path is
    // not emptied.
    virtual int LoadCutParam(const std::string& material);
    // 1 when the condition lies within the current machine's and spindle's
    // limits (each bound exceeded only beyond the tolerance).
    virtual int IsCutParamInRange();

    std::string GetName() const { return m_name; }
    std::string GetToolName() const { return m_toolName; }
    // The runout of a roughing or finishing process with a ball tool, else 0.
    double GetBallRunout() const;
    void ResetToolPath();
    void SetToolRecord(const CToolLib& tool);
    void SetCutParamRecord(const CCutParamLib& record);
    // 1 when the tool has cutting parameters for the current spindle and the material.
    int IsToolRegistered(const std::string& material) const;
    // The tool dialog. A tool missing from the library, or one without
    // cutting parameters for the material, cancels the edit (0, process
    // unchanged).
    int EditTool(const std::string& material, int surfaceCount, CGeometry* frameGeometry);
    // The cutting-surface dialog (indexed: index angle and tool-up height).
    // 1 on OK whether or not something changed; 0 for a cylindrical process.
    int EditCutSide(int surfaceCount);
    // The cutting-parameter dialog; 1 when the condition changed.
    int EditCutParam(const std::string& material);

    CGeometry* GetToolPath() const { return m_toolPath.get(); }

    int32_t m_version = kVersion;
    std::string m_name;
    int32_t m_kind = PROC_SURFACING;
    int32_t m_enabled = 1;
    int32_t m_cutSide = 1;  // cutting surface 1..6
    CVector m_corner1;      // lower left; z = end height
    CVector m_corner2;      // upper right; z = start height
    int32_t m_areaSet = 0;
    int32_t m_toolId = 0;
    std::string m_toolName;
    double m_runout = 0.0;  // mm
    int32_t m_pathType = 0;
    std::unique_ptr<CGeometry> m_toolPath;
    int32_t m_pathColor = kDefaultPathColor;  // not stored
    int32_t m_startCorner = 1;
    tagCUTPARAM m_cutParam{};
    tagCUTPARAMCOMMON m_common{};
    std::unique_ptr<CToolLib> m_toolRecord;
    std::unique_ptr<CCutParamLib> m_cutParamRecord;
    int32_t m_cylindrical = 0;
    double m_indexAngle = 0.0;    // degrees
    double m_toolUpHeight = 1.0;  // mm

protected:
    // The tool choice with the default tool of defaultKind (1 drilling).
    int ChooseTool(const std::string& material, int defaultKind);
    // 1 when the corners differ beyond the tolerance in any coordinate.
    int CornersDiffer(const CVector& c1, const CVector& c2) const;
    // Takes the corners and marks the area as set.
    void TakeCorners(const CVector& c1, const CVector& c2);
};

// The library manager of the application context in force, null without one.
CMachineInfo* ProcMachineInfo();
// The active project's model rotary mode (0 without a model) and offsets.
int ActiveRotaryMode();
CVector ActiveRotaryOffsets();
CGeometry* ActiveModelGeometry();
// What the roughing and finishing area dialogs read of their form: the plan
// rectangle (the rotary form's in rotary mode), bottom, top and display
// geometry; an empty record without a form.
struct tagCUTAREAFORMINFO;
void AreaFormInfo(const CModelFrame* frame, int rotary, tagCUTAREAFORMINFO& out);

// The rotary form's rectangles and outline into a cylindrical area dialog
// (nothing without a form).
void TakeCylForm(CCylAreaDlg& dlg, const CModelFrame* frame);
