#include "import/ImportReport.h"

#include <new>
#include <string>

#include "geometry/GeoMemory.h"
#include "platform/File.h"
#include "platform/Messages.h"

namespace {

// Ids of the standard framework texts, so that a recording sink (or a
// translated table) can tell the reports apart.
constexpr unsigned kIdsFileNotFound = 61858;  // "%1 was not found."
constexpr unsigned kIdsAccessDenied = 61861;  // "Access to %1 was denied."
constexpr unsigned kIdsEndOfFile = 61875;     // "An attempt was made to access %1 past its end."

unsigned FileMessageId(int cause) {
    switch (cause) {
        case CFileException::fileNotFound:
            return kIdsFileNotFound;
        case CFileException::accessDenied:
            return kIdsAccessDenied;
        case CFileException::endOfFile:
            return kIdsEndOfFile;
        default:
            return 0;
    }
}

}  // namespace

void ReportImportException(const std::exception& e) {
    try {
        if (const auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
            if (archive->m_cause == CArchiveException::endOfFile) {
                // A read past the end of a model file is worded as the file error.
                CFileException asFile(CFileException::endOfFile, archive->m_fileName);
                ShowMessageText(ExceptionText(asFile), MB_OK | MB_ICONEXCLAMATION, kIdsEndOfFile);
            } else {
                ShowMessageText(ExceptionText(*archive), MB_OK | MB_ICONEXCLAMATION, 0);
            }
        } else if (const auto* file = dynamic_cast<const CFileException*>(&e)) {
            ShowMessageText(ExceptionText(*file), MB_OK | MB_ICONEXCLAMATION, FileMessageId(file->m_cause));
        } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
            ReportMemoryException();
        } else {
            ShowMessageText(e.what(), MB_OK | MB_ICONEXCLAMATION, 0);
        }
    } catch (...) {
        // Reporting must never turn a handled failure into a new one.
    }
}
