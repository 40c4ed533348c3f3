/*
 * Plays the printer system in memory, so tests can inspect what would have been printed and force
 * failures. Printers must be added first, because jobs, page metrics and page images all look the
 * name up and fail when it is unknown. A raw job's data sits in a record shared between the job
 * handle and the system's list, so it can still be read after the handle is gone.
 */
#include "support/FakePrinterSystem.h"

#include <strings.h>

namespace {

// Holds a plain reference to the system, which must therefore outlive the handle. The failure
// settings are read at each call, so a test can change them in the middle of a job.
class FakeRawJob : public IRawPrintJob {
public:
    FakeRawJob(FakePrinterSystem& owner, std::shared_ptr<FakePrinterSystem::Job> job)
        : m_owner(owner), m_job(std::move(job)) {}
    // A job dropped without a successful Finish counts as cancelled, also when Finish was made to
    // fail.
    ~FakeRawJob() override {
        if (!m_job->finished)
            m_job->cancelled = true;
    }

    int Write(const void* data, size_t size) override {
        if (m_job->finished)
            return 0;
        ++m_job->writeCalls;
        const char* bytes = static_cast<const char*>(data);
        // The limit counts bytes over the whole job, and a negative one means no limit. With a
        // limit of 5 and 3 bytes stored, a write of 4 keeps 2 and returns 0.
        for (size_t i = 0; i < size; ++i) {
            if (m_owner.failAfterBytes >= 0 &&
                static_cast<long>(m_job->bytes.size()) >= m_owner.failAfterBytes)
                return 0;
            m_job->bytes.push_back(bytes[i]);
        }
        return 1;
    }

    int Finish() override {
        if (m_job->finished || m_owner.failFinish)
            return 0;
        m_job->finished = true;
        return 1;
    }

private:
    FakePrinterSystem& m_owner;
    std::shared_ptr<FakePrinterSystem::Job> m_job;
};

}  // namespace

void FakePrinterSystem::AddPrinter(const std::string& name, bool isDefault) {
    PrinterInfo info;
    info.name = name;
    info.driver = "Raw";
    info.port = "socket://127.0.0.1:9100";
    info.isDefault = isDefault ? 1 : 0;
    printers.push_back(info);
    if (isDefault)
        defaultPrinter = name;
}

std::vector<PrinterInfo> FakePrinterSystem::EnumPrinters() {
    return printers;
}

std::string FakePrinterSystem::GetDefaultPrinter() {
    return defaultPrinter;
}

// Ignores case and takes the first match; out is left untouched when nothing matches.
int FakePrinterSystem::GetPrinterInfo(const std::string& name, PrinterInfo& out) {
    for (const PrinterInfo& info : printers) {
        if (strcasecmp(info.name.c_str(), name.c_str()) == 0) {
            out = info;
            return 1;
        }
    }
    return 0;
}

std::unique_ptr<IRawPrintJob> FakePrinterSystem::StartRawJob(const std::string& printer,
                                                             const std::string& title) {
    PrinterInfo info;
    if (!GetPrinterInfo(printer, info))
        return nullptr;
    auto job = std::make_shared<Job>();
    // Records the name as registered, which may differ in case from the one asked for.
    job->printer = info.name;
    job->title = title;
    jobs.push_back(job);
    return std::make_unique<FakeRawJob>(*this, job);
}

int FakePrinterSystem::GetPageMetrics(const std::string& printer, PrinterPageMetrics& out) {
    PrinterInfo info;
    if (!GetPrinterInfo(printer, info))
        return 0;
    out = page;
    return 1;
}

int FakePrinterSystem::PrintPageImage(const std::string& printer, const std::string& title,
                                      const PrinterPageImage& image, int copies) {
    PrinterInfo info;
    // The encoded image is thrown away: encoding only checks that the image can be encoded, and a
    // refused page leaves no record.
    if (failPages || copies < 1 || !GetPrinterInfo(printer, info) || EncodePageImage(image).empty())
        return 0;
    pages.push_back({info.name, title, image, copies});
    return 1;
}
