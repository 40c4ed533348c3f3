/*
 * Chooses the writer for the command mode, hands it the settings and the simulator record, and
 * lets it produce the whole program. The writer lives for a single Run and is destroyed on every
 * way out, exceptions included.
 */
#include "output/OutputJob.h"

#include <exception>
#include <memory>

#include "output/CutData.h"
#include "output/NcCode.h"
#include "output/Qpl1.h"

OutputJob::OutputJob() {
    simulatorData.machineName = "KRX-420";
}

int OutputJob::Run(CGeometry* path, CGeometry* frameGeometry, IProgress* progress) {
    if (!path || settings.commandMode <= 0)
        return 0;
    try {
        std::unique_ptr<CCutData> writer;
        switch (settings.commandMode) {
            case OUTPUT_MODE_QPL1:
            case OUTPUT_MODE_QPL1_2:
                writer = std::make_unique<CQpl1>();
                break;
            case OUTPUT_MODE_NC:
                // NC code has no rotary-cutting form: the turn would be
                // written as a Y travel. The caller leaves such work out.
                if (settings.rotaryCutting == 1)
                    return 0;
                writer = std::make_unique<CNcCode>();
                break;
            default:
                return 0;
        }
        // Must precede OutputCutData, which has no other source for these values here. The
        // assignment also marks the writer's cutting box valid.
        writer->Settings() = settings;
        writer->SimulatorData() = simulatorData;
        return writer->OutputCutData(path, frameGeometry, progress);
    } catch (const std::exception& e) {
        ReportOutputException(e);
        return 0;
    }
}
