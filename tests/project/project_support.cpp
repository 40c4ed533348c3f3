/*
 * Sets up the surroundings that process and project tests share, and builds small inputs for them.
 * Constructing the world hooks its machine data and project into the context, adds a test mill and
 * clears leftover dialog scripts. The Add helpers then put tools, cutting data or a rotary unit
 * into that same machine data, so they are called after construction and before the step under
 * test. The free functions need no world: they write a box as STL text, register dialog templates,
 * and build or extend geometry without an import.
 */
#include <gtest/gtest.h>

#include "project/ProjectTestSupport.h"

#include "ui/DialogTemplate.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "libraries/LibraryFile.h"
#include "platform/NumText.h"

ProcWorld::ProcWorld() : m_scope(context) {
    context.SetMachineInfo(&info);
    context.SetProject(&project);
    const TestMill mill = AddTestMill(info);
    machine = mill.machine;
    option = mill.option;
    RegisterProcessDialogTemplates();
    DefaultHeadlessBackend().ClearScripts();
}

ProcWorld::~ProcWorld() {
    DefaultHeadlessBackend().ClearScripts();
}

CToolLib* ProcWorld::AddTool(int id, const std::string& name, int type, double diameter) {
    return AddLibraryTool(info, id, name, type, diameter);
}

std::string BoxStl(double x, double y, double z) {
    const CVector c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                          {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    // Two triangles per side, corners counterclockwise seen from outside when the sizes are
    // positive. The normals written below are zero, so this order alone tells outside from inside:
    // 0, 2, 1 on the bottom faces down.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::string out = "solid box\n";
    for (const auto& f : faces) {
        out += " facet normal 0 0 0\n  outer loop\n";
        // Seventeen significant digits let a double be read back unchanged.
        for (int k : f)
            out += "   vertex " + FormatC("%.17g", c[k].x) + ' ' + FormatC("%.17g", c[k].y) + ' ' +
                   FormatC("%.17g", c[k].z) + '\n';
        out += "  endloop\n endfacet\n";
    }
    return out + "endsolid box\n";
}

CCutParamLib* ProcWorld::AddCutParam(const std::string& material, const std::string& tool, double base) {
    auto record = std::make_unique<CCutParamLib>();
    record->m_machineId = 121;
    record->m_spindleId = 1;
    record->m_materialName = material;
    record->m_toolName = tool;
    // Each condition gets its own values, so a test can tell them apart: with base 1.0, index 2
    // would get a cut-in of 3.0 and an interval of 3.5. Speeds and spindle are left for the caller
    // to fill.
    for (int k = 0; k < CCutParamLib::kConditionCount; ++k) {
        record->m_params[k].cutIn = base + k;
        record->m_params[k].interval = base + k + 0.5;
    }
    record->m_common = tagCUTPARAMCOMMON{9, 1.0, 2.0, 3.0};
    CCutParamLib* raw = record.get();
    info.GetCutParams()->Add(record.release());
    return raw;
}

void ProcWorld::AddRotary(double mandrelDiameter, int centering) {
    tagROTARYSPEC rotary{};
    rotary.id = 7;
    rotary.mandrelDiameter = mandrelDiameter;
    rotary.workCentering = centering;
    machine->m_rotaries.Add(rotary);
    // The count is kept apart from the array, so it has to be renewed after the add. The option
    // then selects the unit through the same id, 7.
    machine->m_rotaryCount = machine->m_rotaries.GetSize();
    option->m_rotaryId = 7;
    option->m_hasRotary = 1;
}

void RegisterProcessDialogTemplates() {
    const unsigned ids[] = {IDD_SET_SURF_AREA,      IDD_SET_CUT_SIDE,       IDD_SET_TOOL,
                            IDD_SET_PATH_TYPE,      IDD_SET_CUT_PARAM,      IDD_SET_DRILL,
                            IDD_SET_FINISH_AREA,    IDD_SET_ROUGH_AREA,     IDD_SET_ROUGH_AREA_CYL,
                            IDD_SET_SURF_AREA_CYL,  IDD_SET_CUT_SIDE_INDEX, IDD_SET_FINISH_AREA_CYL,
                            IDD_SET_SURF_AREA_INDEX};
    for (unsigned id : ids) {
        if (FindDialogTemplate(id))
            continue;  // the dialog's own window is there
        CDialogTemplate t;
        t.id = id;
        t.caption = "Process settings";
        t.cx = 120;
        t.cy = 40;
        // With just OK and Cancel a script can close the dialog, but finds no other control in it.
        t.controls = {{IDOK, ControlKind::DefButton, 0, "OK", 5, 20, 50, 14, 0},
                      {IDCANCEL, ControlKind::Button, 0, "Cancel", 65, 20, 50, 14, 0}};
        RegisterDialogTemplate(t);
    }
}

// Stores the points as bare vertices without faces, and extends the display box by hand for each
// one.
std::unique_ptr<CGeometry> MeshGeometry(const std::vector<CVector>& points) {
    auto g = std::make_unique<CGeometry>();
    auto mesh = std::make_unique<CGeoPolyMesh>();
    for (const CVector& p : points) {
        mesh->vertices.Add(p);
        g->displayBox.Extend(p);
    }
    g->Add(mesh.release());
    return g;
}

std::unique_ptr<CGeometry> BoxGeometry(const CVector& lo, const CVector& hi) {
    auto g = std::make_unique<CGeometry>();
    g->displayBox.MakeEmpty();
    g->displayBox.Extend(lo);
    g->displayBox.Extend(hi);
    return g;
}

void GiveToolPath(CGeometry& path) {
    auto line = std::make_unique<CGeoPolyline>();
    line->AddPoint(CVector(0.0, 0.0, 0.0));
    line->AddPoint(CVector(1.0, 0.0, 0.0));
    path.Add(line.release());
}
