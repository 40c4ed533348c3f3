#pragma once
// The numbers of the text formats (DXF groups, IGES parameters), read
// strictly: the whole value must be the number, blanks around it allowed.
// Trailing text ("1.0.0", "8x", "1,5"), a word ("NaN", "inf"), a count given
// as a fraction ("4.5") and a number beyond the range of a double ("1e999")
// are damage, never read as their numeric prefix, 0 or infinity.

#include <string>

// A whole decimal integer within the int range.
bool ReadStrictInt(const std::string& value, int& out);
// A decimal number (digits with an optional point and exponent) that is
// finite as a double.
bool ReadStrictReal(const std::string& value, double& out);
