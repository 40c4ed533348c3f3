/*
 * Keeps one printer selection as driver, device and port, filled either from profile text or from
 * the system default. A non-empty device name is what marks a selection as present.
 */
#include "core/AppPrinter.h"

#include <algorithm>

#include "core/PrinterUtil.h"
#include "platform/PrinterSystem.h"

int CAppPrinter::SetFromProfile(const std::string& text) {
    size_t first = text.find(',');
    if (first == std::string::npos)
        return 0;
    size_t second = text.find(',', first + 1);
    if (second == std::string::npos)
        return 0;
    // "drv,Office,usb,1" gives driver "drv", device "Office" and port "usb,1".
    std::string device = text.substr(first + 1, second - first - 1);
    // The device is checked before any member is assigned, so a refused text leaves the old
    // selection whole.
    if (!GetPrinterInfo(device, nullptr))
        return 0;
    m_driver = text.substr(0, first);
    m_device = device;
    m_port = text.substr(second + 1);
    return 1;
}

std::string CAppPrinter::GetProfileString() const {
    if (!HasPrinter())
        return std::string();
    return m_driver + "," + m_device + "," + m_port;
}

std::string CAppPrinter::GetDefaultPrinterName() {
    if (HasPrinter())
        return m_device;
    std::string name = PrinterSystem().GetDefaultPrinter();
    // The default is stored as the selection, so later calls return it without asking the system
    // again.
    PrinterInfo info;
    if (name.empty() || !GetPrinterInfo(name, &info))
        return std::string();
    // A make-and-model text often holds commas ("..., driver 3.2"); the
    // profile text could not be split back into its parts with them.
    std::replace(info.driver.begin(), info.driver.end(), ',', ' ');
    m_driver = info.driver;
    m_device = name;
    m_port = info.port;
    return m_device;
}

void CAppPrinter::Clear() {
    m_driver.clear();
    m_device.clear();
    m_port.clear();
}
