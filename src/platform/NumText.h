#pragma once
// Numbers as text, always in the C locale whatever the user's locale: a
// German desktop must not turn "10.5" into "10,5" in files, cutting data or
// the profile.

#include <cstdarg>
#include <string>

// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args);

// strtod in the C locale. Returns the value; *end (when given) receives the
// number of characters used (0 when no number was read).
double StrToDoubleC(const char* text, size_t* used = nullptr);
// strtol (base 10) in the C locale, clamped to the int range.
int StrToIntC(const char* text, size_t* used = nullptr);
