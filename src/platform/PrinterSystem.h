#pragma once
// The printers of the machine and raw print jobs: the seam in front of the
// print service (CUPS on Linux). Cutting data goes to the machine as a raw
// job: the bytes reach the device unchanged. Tests install a fake.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PrinterInfo {
    std::string name;    // queue name
    std::string driver;  // make and model
    std::string port;    // device URI
    int state = 0;       // 0 idle/ready, 1 processing, 2 stopped
    int isDefault = 0;
    std::string comment;  // the queue's description
};

// The page a printer prints on by default: the printable area in device
// pixels and the density.
struct PrinterPageMetrics {
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};

// One page as an image: rows top down of 0xRRGGBB pixels, printed at the
// given density.
struct PrinterPageImage {
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    std::vector<uint32_t> pixels;
};

class IRawPrintJob {
public:
    virtual ~IRawPrintJob() = default;  // cancels a job that was not finished
    virtual int Write(const void* data, size_t size) = 0;  // 1, or 0 on failure
    virtual int Finish() = 0;  // ends the document and releases the job; 1 or 0
};

class IPrinterSystem {
public:
    virtual ~IPrinterSystem() = default;
    virtual std::vector<PrinterInfo> EnumPrinters() = 0;
    // Name of the default printer, empty when there is none.
    virtual std::string GetDefaultPrinter() = 0;
    virtual int GetPrinterInfo(const std::string& name, PrinterInfo& out) = 0;
    // Starts a raw document on printer; null when the job cannot be made.
    virtual std::unique_ptr<IRawPrintJob> StartRawJob(const std::string& printer, const std::string& title) = 0;
    // The page of printer's default paper at its default resolution; 0
    // when the printer is not known.
    virtual int GetPageMetrics(const std::string& printer, PrinterPageMetrics& out) = 0;
    // Prints one page image as a document of its own, copies times over
    // in that one job; 1, or 0 when the job could not be made or sent.
    virtual int PrintPageImage(const std::string& printer, const std::string& title,
                               const PrinterPageImage& page, int copies) = 0;
};

// The image in the portable pixmap form ("P6") that print services take
// as a picture.
std::string EncodePageImage(const PrinterPageImage& page);

// The printer system in force (the print service unless a test installed
// another); never null. No running print service means no printers.
IPrinterSystem& PrinterSystem();
IPrinterSystem* SetPrinterSystem(IPrinterSystem* system);  // not owned; null restores
