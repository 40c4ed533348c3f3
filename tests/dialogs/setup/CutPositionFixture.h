#pragma once
// The world of the cutting-position tests: a current machine with its
// option and spindle, the output driver of the settings, a recorder of head
// moves in place of the machine, and a printer system that fails the test
// when a move reaches it unasked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "core/AppSettings.h"
#include "dialogs/setup/HeadMove.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "output/CursorKey.h"
#include "platform/PrinterSystem.h"

struct MachineSpec {
    int id = 121;
    int series = 1;
    int commandMode = 1;
    double resolution = 0.025;
    double minXY = 0.5, maxXY = 85.0, minZ = 0.5, maxZ = 85.0;
    int minRev = 3000, maxRev = 8001;
    CVector work{300.0, 200.0, 100.0};
};

class CutPositionWorld {
public:
    explicit CutPositionWorld(const MachineSpec& spec = MachineSpec()) : m_scope(context) {
        context.SetMachineInfo(&info);
        context.Settings().Driver = "Mill on USB";
        auto mill = std::make_unique<CMachineLib>();
        mill->m_machineId = spec.id;
        mill->m_series = spec.series;
        mill->m_resolution = spec.resolution;
        mill->m_minXYSpeed = spec.minXY;
        mill->m_maxXYSpeed = spec.maxXY;
        mill->m_minZSpeed = spec.minZ;
        mill->m_maxZSpeed = spec.maxZ;
        mill->m_workX = spec.work.x;
        mill->m_workY = spec.work.y;
        mill->m_workZ = spec.work.z;
        tagSPINDLESPEC spindle{};
        spindle.id = 5;
        spindle.minRev = spec.minRev;
        spindle.maxRev = spec.maxRev;
        mill->m_spindles.Add(spindle);
        mill->m_spindleCount = mill->m_spindles.GetSize();
        auto opt = std::make_unique<CMachineOption>(mill.get());
        opt->m_machineId = spec.id;
        opt->m_commandMode = spec.commandMode;
        opt->m_spindleId = 5;
        info.GetMachines().Add(mill.release());
        info.GetOptions()->Add(opt.release());
        info.SetCurrentMachineId(spec.id);
    }

    CAppContext context;
    CMachineInfo info;

private:
    CAppContextScope m_scope;
};

// Every move the page sends, with the key's settings and flags; answers
// with result.
class HeadMoveRecorder {
public:
    struct Move {
        OutputSettings settings;
        int raiseTool = 0, spindleOn = 0;
        CVector target;
    };

    explicit HeadMoveRecorder(int result = 1) : m_result(result) {
        m_previous = SetHeadMoveRunner([this](CCursorKey& key, const CVector& target) {
            moves.push_back(Move{key.settings, key.raiseTool, key.spindleOn, target});
            return m_result;
        });
    }
    ~HeadMoveRecorder() { SetHeadMoveRunner(m_previous); }
    HeadMoveRecorder(const HeadMoveRecorder&) = delete;
    HeadMoveRecorder& operator=(const HeadMoveRecorder&) = delete;

    std::vector<Move> moves;

private:
    int m_result;
    HeadMoveRunner m_previous;
};

// Installed while a test runs: any use of the printer system fails it, so
// that no test ever reaches the real print queue.
class PrinterGuard : public IPrinterSystem {
public:
    PrinterGuard() : m_previous(SetPrinterSystem(this)) {}
    ~PrinterGuard() override { SetPrinterSystem(m_previous); }
    PrinterGuard(const PrinterGuard&) = delete;
    PrinterGuard& operator=(const PrinterGuard&) = delete;

    std::vector<PrinterInfo> EnumPrinters() override { return Reached(), std::vector<PrinterInfo>(); }
    std::string GetDefaultPrinter() override { return Reached(), std::string(); }
    int GetPrinterInfo(const std::string&, PrinterInfo&) override { return Reached(), 0; }
    std::unique_ptr<IRawPrintJob> StartRawJob(const std::string&, const std::string&) override {
        Reached();
        return nullptr;
    }
    int GetPageMetrics(const std::string&, PrinterPageMetrics&) override { return Reached(), 0; }
    int PrintPageImage(const std::string&, const std::string&, const PrinterPageImage&, int) override {
        return Reached(), 0;
    }

private:
    static void Reached() { ADD_FAILURE() << "a head move reached the printer system"; }
    IPrinterSystem* m_previous;
};
