#pragma once
// The world the process and modeling-form tests run in: an application
// context with an in-memory library manager (one machine, one spindle, an
// optional rotary unit, tools and cutting-parameter records) and an active
// project, and the scripted runs of the process settings dialogs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "geometry/Geometry.h"
#include "libraries/MachineInfo.h"
#include "platform/Messages.h"
#include "project/DivPart.h"
#include "project/Project.h"
#include "support/TestMill.h"

class ProcWorld {
public:
    // Machine 121 (XY and Z speeds 0.5..85 mm/s, resolution 0.01, work
    // area Z 155), spindle 1 (3000..9000 rpm), no rotary unit.
    ProcWorld();
    ~ProcWorld();

    CToolLib* AddTool(int id, const std::string& name, int type, double diameter);
    // A record of the current spindle; block k of the condition gets
    // cutting-in amount base + k and path interval base + k + 0.5.
    CCutParamLib* AddCutParam(const std::string& material, const std::string& tool, double base = 1.0);
    // A rotary unit (made current) with the mandrel diameter and centering.
    void AddRotary(double mandrelDiameter, int centering);

    CAppContext context;
    CMachineInfo info;
    CProject project;
    CMachineLib* machine = nullptr;
    CMachineOption* option = nullptr;

private:
    CAppContextScope m_scope;
};

// Registers a window of OK and Cancel for every process settings dialog
// that has none registered.
void RegisterProcessDialogTemplates();

// Queues one run of dialog Dlg: edit changes its members, then OK.
template <class Dlg>
void QueueOk(std::function<void(Dlg&)> edit) {
    DefaultHeadlessBackend().QueueDialogScript([edit](CHeadlessHost& host) {
        auto* dlg = dynamic_cast<Dlg*>(&host.Dialog());
        ASSERT_NE(dlg, nullptr) << "another dialog than expected was opened";
        if (edit)
            edit(*dlg);
        host.Click(IDOK);
    });
}

// Queues one run of dialog Dlg that ends with IDOK after edit changed its
// members, without the dialog's own OK exchange: for the callers' side of
// dialogs whose OK reads every value back from the controls.
template <class Dlg>
void QueueEndOk(std::function<void(Dlg&)> edit) {
    DefaultHeadlessBackend().QueueDialogScript([edit](CHeadlessHost& host) {
        auto* dlg = dynamic_cast<Dlg*>(&host.Dialog());
        ASSERT_NE(dlg, nullptr) << "another dialog than expected was opened";
        if (edit)
            edit(*dlg);
        dlg->EndDialog(IDOK);
    });
}

// Queues one run that the user cancels.
inline void QueueCancel() {
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) { host.Click(IDCANCEL); });
}

// The process added to the part's list, cutting by scan lines from corner
// 1 with the tool record of that name (it must be in info's library), the
// given cutting-in amount, interval and margin at 30 / 10 mm/s and 8000
// rpm, its area fitted to the part.
template <class Proc>
Proc* AddScanProcess(CDivPart& part, CMachineInfo& info, std::unique_ptr<Proc> proc, const char* tool,
                     double cutIn, double interval, double margin) {
    proc->m_toolName = tool;
    proc->SetToolRecord(*info.FindTool(tool));
    proc->m_pathType = 1;
    proc->m_startCorner = 1;
    proc->m_cutParam.xySpeed = 30.0;
    proc->m_cutParam.zSpeed = 10.0;
    proc->m_cutParam.cutIn = cutIn;
    proc->m_cutParam.interval = interval;
    proc->m_cutParam.margin = margin;
    proc->m_cutParam.spindle = 8000;
    part.FitProcessArea(proc.get());
    Proc* raw = proc.get();
    part.GetProcesses()->Add(proc.release());
    return raw;
}

// An ASCII STL text of the box from the origin to (x, y, z), 12 triangles.
std::string BoxStl(double x, double y, double z);

// A mesh entity with the points as vertices, its box valid.
std::unique_ptr<CGeometry> MeshGeometry(const std::vector<CVector>& points);
// A geometry whose display box is lo..hi (no entities).
std::unique_ptr<CGeometry> BoxGeometry(const CVector& lo, const CVector& hi);
// A tool path with one polyline, so that emptying it shows.
void GiveToolPath(CGeometry& path);
