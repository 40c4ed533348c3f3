/*
 * Chooses the printer system in force and encodes page images. An atomic pointer holds an
 * installed system; while it is null, calls go to the CUPS one, which is built on first use and
 * kept until the program ends.
 */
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

// Returns an empty string when the pixel count does not match the size. A 2 by 1 page gives 11
// header bytes and 6 colour bytes, 17 in all.
std::string EncodePageImage(const PrinterPageImage& page) {
    if (page.width <= 0 || page.height <= 0 ||
        page.pixels.size() != static_cast<size_t>(page.width) * static_cast<size_t>(page.height))
        return std::string();
    std::string bytes = "P6\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n255\n";
    const size_t head = bytes.size();
    bytes.resize(head + page.pixels.size() * 3);
    char* out = &bytes[head];
    for (const uint32_t pixel : page.pixels) {
        *out++ = static_cast<char>((pixel >> 16) & 0xFF);
        *out++ = static_cast<char>((pixel >> 8) & 0xFF);
        *out++ = static_cast<char>(pixel & 0xFF);
    }
    return bytes;
}
