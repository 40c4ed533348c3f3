/*
 * Sends the program text to a printer queue as one raw job. The job object exists from a
 * successful Open until Close, and its presence is what marks the channel as open.
 */
#include "output/PrintSpool.h"

#include <climits>

namespace {
const char* const kDefaultDocumentName = "OutputData";
}

CPrintSpool::~CPrintSpool() = default;  // releasing an unfinished job cancels it

int CPrintSpool::Open(const char* name) {
    // A document still open is finished and sent, not cancelled, before the new one starts.
    if (m_job)
        Close();
    const std::string document = name && *name ? name : kDefaultDocumentName;
    if (m_printerName.empty()) {
        // The name found is kept, so later calls of Open use the same printer even if the system
        // default changes.
        m_printerName = PrinterSystem().GetDefaultPrinter();
        if (m_printerName.empty())
            return 0;
    }
    m_job = PrinterSystem().StartRawJob(m_printerName, document);
    return m_job ? 1 : 0;
}

int CPrintSpool::Close() {
    if (!m_job)
        return 1;
    const int result = m_job->Finish();
    m_job.reset();
    return result;
}

int CPrintSpool::WriteString(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX))
        return 0;
    return Write(text.data(), static_cast<int>(text.size()));
}

int CPrintSpool::Write(const char* data, int count) {
    if (count == 0)
        return 1;
    if (count < 0 || !data || !m_job)
        return 0;
    return m_job->Write(data, static_cast<size_t>(count));
}
