// The printer system on top of CUPS. Every request runs on its own
// connection with bounded connect and I/O timeouts, so that a missing or
// stuck print service gives "no printers" or a failed job, never a hang.

#include <cups/cups.h>
#include <strings.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr double kIoTimeoutSeconds = 15.0;

// Returning 0 ends the waiting operation with an error instead of waiting on.
int GiveUpOnTimeout(http_t*, void*) {
    return 0;
}

// Never prompt for a password: the caller may have no terminal, and a prompt
// would block the program.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// Lets HttpPtr close the connection on every early return; reset() closes it sooner where the
// order matters.
struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using HttpPtr = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// Returns null when the service cannot be reached in time. CUPS keeps the password callback and
// the server name per thread, so both are set on each call and not once at start.
HttpPtr Connect() {
    cupsSetPasswordCB2(NoPassword, nullptr);
    // Forget the server chosen before: the environment or client.conf may
    // name another one since.
    cupsSetServer(nullptr);
    // AF_UNSPEC allows IPv4 and IPv6 alike; the 1 asks for a blocking connection, which the
    // timeout below then bounds.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (http)
        httpSetTimeout(http, kIoTimeoutSeconds, GiveUpOnTimeout, nullptr);
    return HttpPtr(http);
}

// Takes the first value only; an attribute without a text value gives an empty string.
std::string AttrText(ipp_attribute_t* attr) {
    const char* text = ippGetString(attr, 0, nullptr);
    return text ? text : "";
}

// Maps the IPP states to the codes of PrinterInfo. Idle, and a value that is not known, both
// become 0.
int StateCode(int ippState) {
    switch (ippState) {
        case IPP_PSTATE_PROCESSING:
            return 1;
        case IPP_PSTATE_STOPPED:
            return 2;
        default:
            return 0;
    }
}

// A raw job whose document is already open on m_http. Write may be called repeatedly, then Finish
// once. A failure sets m_failed but keeps m_http, and that non-null pointer is what tells the
// destructor to cancel; only a successful Finish clears it.
class CCupsRawJob : public IRawPrintJob {
public:
    CCupsRawJob(HttpPtr http, std::string printer, int jobId)
        : m_http(std::move(http)), m_printer(std::move(printer)), m_jobId(jobId) {}

    ~CCupsRawJob() override {
        if (!m_http)
            return;
        // Closing the connection in the middle of the document aborts it; the
        // job itself is then cancelled on a fresh connection so that no part
        // of an unfinished program reaches the device.
        m_http.reset();
        if (HttpPtr http = Connect())
            cupsCancelJob2(http.get(), m_printer.c_str(), m_jobId, 0);
    }

    int Write(const void* data, size_t size) override {
        if (!m_http || m_failed)
            return 0;
        const char* bytes = static_cast<const char*>(data);
        // Sends at most 64 KiB at a time: 150000 bytes go as 65536, 65536 and 18928. A size of 0
        // succeeds without sending.
        while (size > 0) {
            const size_t chunk = size > 65536 ? 65536 : size;
            if (cupsWriteRequestData(m_http.get(), bytes, chunk) != HTTP_STATUS_CONTINUE) {
                m_failed = true;
                return 0;
            }
            bytes += chunk;
            size -= chunk;
        }
        return 1;
    }

    int Finish() override {
        if (!m_http)
            return 0;
        if (m_failed)
            return 0;  // the destructor cancels the job
        const ipp_status_t status = cupsFinishDocument(m_http.get(), m_printer.c_str());
        // IPP numbers its success codes from 0 upwards and its errors from 0x0400, so a greater
        // status means the document was refused.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            m_failed = true;
            return 0;
        }
        // Marks the job as done. Without this reset the destructor would cancel a job that was
        // handed over completely.
        m_http.reset();
        return 1;
    }

private:
    HttpPtr m_http;  // null once the document was finished
    std::string m_printer;
    int m_jobId;
    // Sticky: after one failed write the document has a gap, so later writes and Finish are
    // refused.
    bool m_failed = false;
};

// Holds no state of its own: each request opens a connection and drops it at the end, except that
// StartRawJob passes its connection on to the job.
class CCupsPrinterSystem : public IPrinterSystem {
public:
    // An unreachable service and a failed request both give an empty list, so callers cannot tell
    // them from a machine without printers.
    std::vector<PrinterInfo> EnumPrinters() override {
        std::vector<PrinterInfo> printers;
        HttpPtr http = Connect();
        if (!http)
            return printers;

        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        static const char* const requested[] = {"printer-name", "printer-make-and-model", "device-uri",
                                                "printer-state", "printer-info"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(sizeof requested / sizeof requested[0]), nullptr, requested);
        IppPtr response(cupsDoRequest(http.get(), request, "/"));  // frees request
        if (!response)
            return printers;

        ipp_attribute_t* attr = ippFirstAttribute(response.get());
        // The response is one flat list of attributes, with the printers set apart by entries of
        // another group. The inner while skips to the next printer group, and the for loop
        // collects attributes until that group ends, leaving attr on the separator for the next
        // round.
        while (attr) {
            while (attr && ippGetGroupTag(attr) != IPP_TAG_PRINTER)
                attr = ippNextAttribute(response.get());
            if (!attr)
                break;
            PrinterInfo info;
            for (; attr && ippGetGroupTag(attr) == IPP_TAG_PRINTER; attr = ippNextAttribute(response.get())) {
                const char* name = ippGetName(attr);
                if (!name)
                    continue;
                const std::string key = name;
                if (key == "printer-name")
                    info.name = AttrText(attr);
                else if (key == "printer-make-and-model")
                    info.driver = AttrText(attr);
                else if (key == "device-uri")
                    info.port = AttrText(attr);
                else if (key == "printer-info")
                    info.comment = AttrText(attr);
                else if (key == "printer-state")
                    info.state = StateCode(ippGetInteger(attr, 0));
            }
            // A queue without a name could not be addressed by later calls, so it is left out.
            if (!info.name.empty())
                printers.push_back(std::move(info));
        }

        // Asked on the same connection. With no default the name is empty and matches no entry, as
        // unnamed ones were dropped above.
        const std::string defaultName = DefaultOn(http.get());
        for (PrinterInfo& info : printers)
            info.isDefault = strcasecmp(info.name.c_str(), defaultName.c_str()) == 0 ? 1 : 0;
        return printers;
    }

    std::string GetDefaultPrinter() override {
        HttpPtr http = Connect();
        return http ? DefaultOn(http.get()) : std::string();
    }

    // Searches a fresh full list, so each call costs a whole enumeration. out is left untouched
    // when 0 is returned.
    int GetPrinterInfo(const std::string& name, PrinterInfo& out) override {
        if (name.empty())
            return 0;
        for (PrinterInfo& info : EnumPrinters()) {
            // Queue names are case-insensitive in CUPS.
            if (strcasecmp(info.name.c_str(), name.c_str()) == 0) {
                out = info;
                return 1;
            }
        }
        return 0;
    }

    // Creates the job first, then opens its one document as raw data. The bytes must follow on the
    // connection that opened the document, which is why it moves into the returned object.
    std::unique_ptr<IRawPrintJob> StartRawJob(const std::string& printer, const std::string& title) override {
        if (printer.empty())
            return nullptr;
        HttpPtr http = Connect();
        if (!http)
            return nullptr;
        const int jobId = cupsCreateJob(http.get(), printer.c_str(), title.c_str(), 0, nullptr);
        if (jobId <= 0)
            return nullptr;
        if (cupsStartDocument(http.get(), printer.c_str(), jobId, title.c_str(), CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE) {
            // The job already exists on the server although its document could not be opened, so
            // it is cancelled, on a new connection since this one may be unusable.
            http.reset();
            if (HttpPtr again = Connect())
                cupsCancelJob2(again.get(), printer.c_str(), jobId, 0);
            return nullptr;
        }
        return std::make_unique<CCupsRawJob>(std::move(http), printer, jobId);
    }

    // out is meaningful only when 1 is returned: it stays unchanged if no default paper is found,
    // but is already filled when the printable area turns out empty.
    int GetPageMetrics(const std::string& printer, PrinterPageMetrics& out) override {
        if (printer.empty())
            return 0;
        HttpPtr http = Connect();
        if (!http)
            return 0;
        cups_dest_t* dest = cupsGetNamedDest(http.get(), printer.c_str(), nullptr);
        if (!dest)
            return 0;
        int result = 0;
        if (cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest)) {
            // These values stand unless the printer reports a resolution that is positive in both
            // directions.
            int dpiX = kDefaultDpi, dpiY = kDefaultDpi;
            if (ipp_attribute_t* res = cupsFindDestDefault(http.get(), dest, info, "printer-resolution")) {
                ipp_res_t units = IPP_RES_PER_INCH;
                int y = 0;
                int x = ippGetResolution(res, 0, &y, &units);
                if (units == IPP_RES_PER_CM) {
                    // Converts dots per centimetre to dots per inch, rounding down: 118 becomes
                    // 299.
                    x = x * 254 / 100;
                    y = y * 254 / 100;
                }
                if (x > 0 && y > 0) {
                    dpiX = x;
                    dpiY = y;
                }
            }
            cups_size_t size;
            if (cupsGetDestMediaDefault(http.get(), dest, info, 0, &size)) {
                // Hundredths of millimetres, less the margins the device cannot print.
                const long long w = size.width - size.left - size.right;
                const long long h = size.length - size.top - size.bottom;
                // An inch has 2540 hundredths of a millimetre. A sheet 21000 wide with margins of
                // 500 on both sides leaves 20000, which at 300 dpi gives 2362 pixels.
                out.width = static_cast<int>(w * dpiX / 2540);
                out.height = static_cast<int>(h * dpiY / 2540);
                out.dpiX = dpiX;
                out.dpiY = dpiY;
                result = out.width > 0 && out.height > 0 ? 1 : 0;
            }
            cupsFreeDestInfo(info);
        }
        // dest is a copy owned by this call, so it is freed on success and failure alike, after
        // the info that was made from it.
        cupsFreeDests(1, dest);
        return result;
    }

    int PrintPageImage(const std::string& printer, const std::string& title, const PrinterPageImage& page,
                       int copies) override {
        // Encoding comes first so that an image of the wrong size, which encodes to nothing, is
        // refused before any job is made.
        const std::string bytes = EncodePageImage(page);
        if (printer.empty() || bytes.empty() || copies < 1)
            return 0;
        HttpPtr http = Connect();
        if (!http)
            return 0;
        // Printed at its own density, so the picture keeps the page's size.
        cups_option_t* options = nullptr;
        // cupsAddOption copies the strings, so the temporaries may go, and returns the new number
        // of options, which the next call needs as its start.
        int count = cupsAddOption("ppi", std::to_string(page.dpiX).c_str(), 0, &options);
        count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
        const int jobId = cupsCreateJob(http.get(), printer.c_str(), title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (jobId <= 0)
            return 0;
        // The picture type, unlike the raw format, lets the print service convert the page for the
        // device.
        bool sent = cupsStartDocument(http.get(), printer.c_str(), jobId, title.c_str(), "image/x-portable-anymap",
                                      1) == HTTP_STATUS_CONTINUE;
        // Stops at the first refused chunk; sent then stays false and the document is not finished
        // below.
        for (size_t done = 0; sent && done < bytes.size();) {
            const size_t chunk = bytes.size() - done > 65536 ? 65536 : bytes.size() - done;
            sent = cupsWriteRequestData(http.get(), bytes.data() + done, chunk) == HTTP_STATUS_CONTINUE;
            done += chunk;
        }
        if (sent && cupsFinishDocument(http.get(), printer.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return 1;
        // Reached whenever the document was not sent whole. The broken connection is closed before
        // the cancel, as in the raw job, so that no partial page is left queued.
        http.reset();
        if (HttpPtr again = Connect())
            cupsCancelJob2(again.get(), printer.c_str(), jobId, 0);
        return 0;
    }

private:
    static constexpr int kDefaultDpi = 300;

    // Returns an empty name when CUPS knows no default, since a std::string must not be built from
    // null.
    static std::string DefaultOn(http_t* http) {
        const char* name = cupsGetDefault2(http);
        return name ? name : "";
    }
};

}  // namespace

// Lies outside the unnamed namespace because DefaultPrinterSystem in PrinterSystem.cpp links to it
// by its own declaration; the two signatures must stay the same.
std::unique_ptr<IPrinterSystem> CreateCupsPrinterSystem() {
    return std::make_unique<CCupsPrinterSystem>();
}
