/*
 * Sets up a self-contained project for the model tests and gives them boxes to import and compare.
 * The constructor connects a machine library and a project to the application context, and a box
 * written as an STL file then enters through the model's real import. Sheets opened by an edit are
 * answered by scripts in the default headless backend. That queue and the remembered margins live
 * outside the world, so they are cleared at both ends and one test cannot affect the next.
 */
#include "project/ModelTestSupport.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "ui/DialogTemplate.h"
#include "ui/HeadlessBackend.h"
#include "ui/PropertySheet.h"
#include "dialogs/setup/ModelSheet.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "libraries/LibraryFile.h"
#include "geometry/GeoPolyline.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "project/Model.h"

ModelWorld::ModelWorld() : m_scope(context) {
    ResetRememberedMargins();
    context.SetMachineInfo(&info);
    context.SetProject(&project);
    context.Settings().TempFolder = dir.Path();
    const TestMill mill = AddTestMill(info, 6.0);
    machine = mill.machine;
    option = mill.option;
    RegisterModelSheetTemplates();
    DefaultHeadlessBackend().ClearScripts();
}

ModelWorld::~ModelWorld() {
    DefaultHeadlessBackend().ClearScripts();
    ResetRememberedMargins();
}

// The id 7 has to be the same in the record and in the option, since the option refers to its unit
// by id. The separate count is taken from the array after the addition so that the two agree.
void ModelWorld::AddRotary(double mandrelDiameter, int centering) {
    tagROTARYSPEC rotary{};
    rotary.id = 7;
    rotary.mandrelDiameter = mandrelDiameter;
    rotary.workCentering = centering;
    machine->m_rotaries.Add(rotary);
    machine->m_rotaryCount = machine->m_rotaries.GetSize();
    option->m_rotaryId = 7;
    option->m_hasRotary = 1;
}

void ModelWorld::AddMaterial(int id, const std::string& name) {
    auto material = std::make_unique<CMaterialLib>();
    material->m_materialId = id;
    material->m_displayName = name;
    SetTextField(material->m_userName, CMaterialLib::kUserNameSize, name);
    info.GetMaterials().Add(material.release());
}

// Corners 0 to 3 run round the bottom and 4 to 7 lie above them. Triangles are wound to face
// outwards: 0, 2, 1 on the bottom gives a normal along minus Z. The written normals are zero, so
// the winding alone tells the sides apart.
std::string ModelWorld::WriteBoxStl(const CVector& lo, const CVector& hi, const std::string& name) {
    const CVector c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged when the text is read.
    out.precision(17);
    out << "solid box\n";
    for (const auto& f : faces) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (int k = 0; k < 3; ++k)
            out << "   vertex " << c[f[k]].x << ' ' << c[f[k]].y << ' ' << c[f[k]].z << '\n';
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid box\n";
    return dir.Write(name, out.str());
}

CModel& ModelWorld::ImportBox(const CVector& lo, const CVector& hi) {
    CModel& model = *project.GetModel();
    EXPECT_EQ(1, model.ImportModel(WriteBoxStl(lo, hi).c_str()));
    return model;
}

void RegisterModelSheetTemplates() {
    RegisterModelDialogTemplates();
}

void QueueModelSheet(std::function<void(CModelSheet&)> edit, int button) {
    DefaultHeadlessBackend().QueueSheetScript([edit, button](CPropertySheet& sheet) {
        auto* modelSheet = dynamic_cast<CModelSheet*>(&sheet);
        // A failed assertion leaves the script here, before the button is clicked.
        ASSERT_NE(modelSheet, nullptr) << "another sheet than expected was opened";
        if (edit)
            edit(*modelSheet);
        ClickSheetButton(sheet, button);
    });
}

std::vector<uint8_t> StoredModel(CModel& model) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(1, model.Serialize(ar, nullptr));
    // Closing the archive first writes out what it still buffers.
    ar.Close();
    return file.Data();
}

TBox<double> MakeBox(const CVector& lo, const CVector& hi) {
    TBox<double> box;
    box.min = lo;
    box.max = hi;
    box.valid = 1;
    return box;
}

::testing::AssertionResult BoxNear(const TBox<double>& actual, const TBox<double>& expected) {
    const double a[6] = {actual.min.x, actual.min.y, actual.min.z, actual.max.x, actual.max.y, actual.max.z};
    const double e[6] = {expected.min.x, expected.min.y, expected.min.z,
                         expected.max.x, expected.max.y, expected.max.z};
    for (int i = 0; i < 6; ++i) {
        // Written as a negated comparison so that a NaN coordinate fails too.
        if (!(std::fabs(a[i] - e[i]) <= 1e-6)) {
            return ::testing::AssertionFailure()
                   << "box (" << a[0] << ", " << a[1] << ", " << a[2] << ")-(" << a[3] << ", " << a[4] << ", "
                   << a[5] << ") expected (" << e[0] << ", " << e[1] << ", " << e[2] << ")-(" << e[3] << ", "
                   << e[4] << ", " << e[5] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

CCutProc* AddZigZagFinishing(CDivPart& part, COLORREF pathColor) {
    auto proc = std::make_unique<CFinishProc>("Finishing");
    proc->m_toolPath = std::make_unique<CGeometry>();
    auto line = std::make_unique<CGeoPolyline>();
    // Nine rows, 5 apart in Y, with the direction alternating: row 0 runs from X 0 to 60, row 1
    // from 60 back to 0. That makes 18 points up to Y 40.
    for (int k = 0; k <= 8; ++k) {
        line->points.Add(CVector(k % 2 ? 60 : 0, 5.0 * k, 0.5));
        line->points.Add(CVector(k % 2 ? 0 : 60, 5.0 * k, 0.5));
    }
    line->UpdateBox();
    proc->m_toolPath->Add(line.release());
    proc->m_pathColor = static_cast<int32_t>(pathColor);
    // Taken before release, which empties the unique_ptr.
    CCutProc* raw = proc.get();
    part.GetProcesses()->Add(proc.release());
    part.m_currentProcess = part.GetProcesses()->GetSize() - 1;
    return raw;
}
