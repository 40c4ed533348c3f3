/*
 * Turns a caught exception into one message by testing its dynamic type: archive, then file, then
 * memory, and anything else by its own what() text. Callers catch by base reference, which keeps
 * the type these tests need.
 */
#include "project/ProjectErrors.h"

#include <new>

#include "geometry/GeoMemory.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "project/ProjectIds.h"

void ReportProjectException(const std::exception& e) {
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e))
        ShowMessageText(ExceptionText(*archive), MB_OK | MB_ICONEXCLAMATION);
    else if (const auto* file = dynamic_cast<const CFileException*>(&e))
        ShowMessageText(ExceptionText(*file), MB_OK | MB_ICONEXCLAMATION);
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        ReportMemoryException();
    else
        ShowMessageText(e.what(), MB_OK | MB_ICONEXCLAMATION);
}

void ReportBadProjectFormat() {
    ShowMessage(IDS_PROJECT_BAD_FORMAT, MB_OK | MB_ICONEXCLAMATION);
}
