#pragma once
// Printer information through the printer system in force.

#include <cstddef>
#include <string>

struct PrinterInfo;

// The information of printer. With info null it only asks whether the
// printer is there: 1 and *size (when given) set to the size of the record to
// pass. With info it fills the record. 0 when the printer is unknown, the
// name is empty or longer than 255 characters, or no print service answers.
int GetPrinterInfo(const std::string& printer, PrinterInfo* info, size_t* size = nullptr);
