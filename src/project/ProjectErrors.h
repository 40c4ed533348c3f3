#pragma once
// Reporting of the framework exceptions (file, archive, memory) that the
// project's operations catch at their boundary.

#include <exception>

// Shows the standard message of the exception through the message sink.
void ReportProjectException(const std::exception& e);
// Shows "Unexpected file format.".
void ReportBadProjectFormat();
