#pragma once
// The world of the modeling-form sheet's tests: a machine whose spindle takes
// tools up to a given diameter, on request with a rotary unit (its work
// centering and mandrel), and a part of one box seen through the view the
// dialogs have of a part.

#include <memory>

#include "core/AppContext.h"
#include "dialogs/process/ProcessPart.h"
#include "dialogs/setup/ModelSheetFixture.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"

struct FrameMachine {
    double maxTool = 6.0;
    int rotaryAxis = 0;  // the option has a rotary unit
    int workCentering = 0;
    double mandrel = 0.0;
};

class FrameWorld {
public:
    explicit FrameWorld(const FrameMachine& m = FrameMachine()) : m_scope(context) {
        context.SetMachineInfo(&info);
        auto mill = std::make_unique<CMachineLib>();
        mill->m_machineId = 121;
        tagSPINDLESPEC spindle{};
        spindle.id = 3;
        spindle.maxDiameter = m.maxTool;
        mill->m_spindles.Add(spindle);
        mill->m_spindleCount = mill->m_spindles.GetSize();
        auto opt = std::make_unique<CMachineOption>(mill.get());
        opt->m_machineId = 121;
        opt->m_commandMode = 1;
        opt->m_spindleId = 3;
        if (m.rotaryAxis) {
            tagROTARYSPEC rotary{};
            rotary.id = 7;
            rotary.workCentering = m.workCentering;
            rotary.mandrelDiameter = m.mandrel;
            mill->m_rotaries.Add(rotary);
            mill->m_rotaryCount = mill->m_rotaries.GetSize();
            opt->m_rotaryId = 7;
            opt->m_hasRotary = 1;
        }
        info.GetMachines().Add(mill.release());
        info.GetOptions()->Add(opt.release());
        info.SetCurrentMachineId(121);
    }

    CAppContext context;
    CMachineInfo info;

private:
    CAppContextScope m_scope;
};

// A part of one box lo..hi. Its top side is the box as it stands; its front
// side is the box turned so that the front faces up (Y and Z swapped), both
// with the origin at the lowest corner.
class FakeFramePart : public IProcessPart {
public:
    FakeFramePart(const CVector& lo, const CVector& hi, int surfaces = 1, int rotary = 0)
        : m_model(MakeBoxGeometry(lo, hi)), m_size(hi - lo), m_surfaces(surfaces), m_rotary(rotary) {}

    int GetSurfaceCount() const override { return m_surfaces; }
    int GetRotaryMode() const override { return m_rotary; }
    int GetSideGeometry(int side, CGeometry& out) override {
        ++sideRequests;
        const CVector size = side == 3 || side == 4 ? CVector(m_size.x, m_size.z, m_size.y) : m_size;
        out.Reset();
        return out.Copy(MakeBoxGeometry(CVector(0, 0, 0), size).get());
    }
    CGeometry* GetPartGeometry() const override { return m_model.get(); }
    int GetFormRect(int, tagRECT2D&) const override { return 0; }
    int GetFormSlopeRect(int, tagRECT2D&) const override { return 0; }
    int GetFormRectAt(int, double, tagRECT2D&) const override { return 0; }
    const CGeometry* GetFormGeometry(int) const override { return nullptr; }
    int GetProcessCount() const override { return 0; }
    std::string GetProcessName(int) const override { return {}; }
    int GetProcessKind(int) const override { return 0; }

    int sideRequests = 0;

private:
    std::unique_ptr<CGeometry> m_model;
    CVector m_size;
    int m_surfaces, m_rotary;
};
