#pragma once
// The world of the Model sheet's tests: an application context with a
// machine whose option sets the command mode and, on request, a rotary unit
// that centres the work; a box model of one mesh; and the sheet filled the
// way the model fills it before it runs the sheet.

#include <memory>

#include "core/AppContext.h"
#include "dialogs/setup/ModelSheet.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"

// A closed box lo..hi of six quads; both boxes measured.
inline std::unique_ptr<CGeometry> MakeBoxGeometry(const CVector& lo, const CVector& hi) {
    auto g = std::make_unique<CGeometry>();
    auto m = std::make_unique<CGeoPolyMesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.Add(CVector(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        m->faces.AddFace(CGeoIndexFace(4, q[0], q[1], q[2], q[3]));
    g->Add(m.release());
    g->UpdateBox();
    return g;
}

class ModelSheetWorld {
public:
    explicit ModelSheetWorld(int commandMode = 1, int workCentering = -1) : m_scope(context) {
        context.SetMachineInfo(&info);
        auto mill = std::make_unique<CMachineLib>();
        mill->m_machineId = 121;
        auto opt = std::make_unique<CMachineOption>(mill.get());
        opt->m_machineId = 121;
        opt->m_commandMode = commandMode;
        if (workCentering >= 0) {
            tagROTARYSPEC rotary{};
            rotary.id = 7;
            rotary.workCentering = workCentering;
            mill->m_rotaries.Add(rotary);
            mill->m_rotaryCount = mill->m_rotaries.GetSize();
            opt->m_rotaryId = 7;
            opt->m_hasRotary = 1;
        }
        info.GetMachines().Add(mill.release());
        info.GetOptions()->Add(opt.release());
        info.SetCurrentMachineId(121);
    }

    // What the model writes into the sheet before it runs it: the model at
    // its own size (100 %) in the model's orientation.
    void Fill(CModelSheet& sheet, const CGeometry& model, int topSurface = 1, double rotationZ = 0.0) const {
        CModelSizePage& size = sheet.m_sizePage;
        const TBox<double>& box = model.displayBox;
        size.m_size = box.max - box.min;
        size.m_scale = CVector(100.0, 100.0, 100.0);
        size.m_topSurface = topSurface;
        size.m_rotationZ = rotationZ;
        sheet.m_modelGeometry = const_cast<CGeometry*>(&model);
    }

    CAppContext context;
    CMachineInfo info;

private:
    CAppContextScope m_scope;
};
