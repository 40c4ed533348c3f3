#pragma once
// An in-memory printer system for tests: a list of printers the test sets up
// and a record of every raw job with the bytes written to it. Install it with
// SetPrinterSystem for the duration of a test (FakePrinterSystemScope).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"

class FakePrinterSystem : public IPrinterSystem {
public:
    struct Job {
        std::string printer;
        std::string title;
        std::string bytes;
        int writeCalls = 0;
        bool finished = false;
        bool cancelled = false;  // released without Finish
    };

    std::vector<PrinterInfo> printers;
    std::string defaultPrinter;
    // Every job started, in order; they stay here after the job object is gone.
    std::vector<std::shared_ptr<Job>> jobs;
    // The page of every printer (an unknown printer has none).
    PrinterPageMetrics page{800, 1000, 100, 100};
    // Every page image printed (one job each), with its printer, title and
    // number of copies.
    struct Page {
        std::string printer;
        std::string title;
        PrinterPageImage image;
        int copies = 1;
    };
    std::vector<Page> pages;
    bool failPages = false;
    // Makes writes fail once a job holds this many bytes (-1: never).
    long failAfterBytes = -1;
    bool failFinish = false;

    void AddPrinter(const std::string& name, bool isDefault = false);

    std::vector<PrinterInfo> EnumPrinters() override;
    std::string GetDefaultPrinter() override;
    int GetPrinterInfo(const std::string& name, PrinterInfo& out) override;
    std::unique_ptr<IRawPrintJob> StartRawJob(const std::string& printer, const std::string& title) override;
    int GetPageMetrics(const std::string& printer, PrinterPageMetrics& out) override;
    int PrintPageImage(const std::string& printer, const std::string& title, const PrinterPageImage& image,
                       int copies) override;
};

// Installs a fake printer system and restores the previous one on leaving.
class FakePrinterSystemScope {
public:
    explicit FakePrinterSystemScope(FakePrinterSystem& fake) : m_previous(SetPrinterSystem(&fake)) {}
    ~FakePrinterSystemScope() { SetPrinterSystem(m_previous); }
    FakePrinterSystemScope(const FakePrinterSystemScope&) = delete;
    FakePrinterSystemScope& operator=(const FakePrinterSystemScope&) = delete;

private:
    IPrinterSystem* m_previous;
};
