#pragma once
// The application's printer: the printer through which the machine is
// reached, kept between runs as the profile text "driver,device,port".

#include <string>

class CAppPrinter {
public:
    // Selects the printer a profile text names: driver, device and port
    // separated by commas (the port is the rest of the text and may hold
    // commas itself). 0, with the selection unchanged, for an empty text, a
    // text without three parts or a device the printer system does not know.
    int SetFromProfile(const std::string& text);

    // "driver,device,port" of the selected printer; empty when none is.
    std::string GetProfileString() const;

    // The device name of the selected printer. With none selected, the
    // system's default printer becomes the selection; empty when there is no
    // printer at all.
    std::string GetDefaultPrinterName();

    int HasPrinter() const { return m_device.empty() ? 0 : 1; }
    const std::string& GetDriver() const { return m_driver; }
    const std::string& GetDevice() const { return m_device; }
    const std::string& GetPort() const { return m_port; }
    void Clear();

private:
    std::string m_driver;
    std::string m_device;
    std::string m_port;
};
