#pragma once
// The printer-queue channel: the machine's queue receives the lines as one
// raw document, byte for byte (bare line feeds).

#include <memory>
#include <string>

#include "output/PrintStream.h"
#include "platform/PrinterSystem.h"

class CPrintSpool : public CPrintStream {
public:
    CPrintSpool() = default;
    // A document still open here was not closed after a complete program: it
    // is cancelled rather than sent, so that no unfinished program reaches
    // the machine.
    ~CPrintSpool() override;
    CPrintSpool(const CPrintSpool&) = delete;
    CPrintSpool& operator=(const CPrintSpool&) = delete;

    // Starts a raw document named name ("OutputData" when none is given) on
    // the printer set by SetPrinterName, or on the default printer when no
    // name was set. 0 when there is no such printer or the job cannot start.
    int Open(const char* name) override;
    // Ends the document and hands it to the queue; 0 when that failed.
    int Close() override;
    int WriteString(const std::string& text) override;
    // 1 for count 0 without touching the queue; 0 while no document is open.
    int Write(const char* data, int count) override;

    void SetPrinterName(const std::string& name) { m_printerName = name; }
    const std::string& GetPrinterName() const { return m_printerName; }
    int IsOpen() const { return m_job ? 1 : 0; }

private:
    std::unique_ptr<IRawPrintJob> m_job;  // null while closed
    std::string m_printerName;
};
