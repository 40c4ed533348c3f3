#pragma once
// How the import code reports an exception it caught at an operation's
// boundary: once, through the message sink, with the standard text of the
// exception. Readers call it; it never throws.

#include <exception>

void ReportImportException(const std::exception& e);
