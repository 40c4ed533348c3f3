#include "core/PrinterUtil.h"

#include "platform/PrinterSystem.h"

namespace {
// Printer names have always been held in 256-character buffers; a longer
// name is refused rather than cut, which could name another printer.
constexpr size_t kMaxPrinterName = 255;
}  // namespace

int GetPrinterInfo(const std::string& printer, PrinterInfo* info, size_t* size) {
    if (printer.empty() || printer.size() > kMaxPrinterName)
        return 0;
    PrinterInfo found;
    if (!PrinterSystem().GetPrinterInfo(printer, found))
        return 0;
    if (size)
        *size = sizeof(PrinterInfo);
    if (info)
        *info = found;
    return 1;
}
