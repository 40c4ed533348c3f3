#include "platform/PrinterSystem.h"

#include <atomic>
#include <memory>

std::unique_ptr<IPrinterSystem> CreateCupsPrinterSystem();  // PrinterSystemCups.cpp

namespace {

std::atomic<IPrinterSystem*> g_installed{nullptr};

IPrinterSystem& DefaultPrinterSystem() {
    static const std::unique_ptr<IPrinterSystem> system = CreateCupsPrinterSystem();
    return *system;
}

}  // namespace

IPrinterSystem& PrinterSystem() {
    IPrinterSystem* installed = g_installed.load();
    return installed ? *installed : DefaultPrinterSystem();
}

IPrinterSystem* SetPrinterSystem(IPrinterSystem* system) {
    return g_installed.exchange(system);
}
