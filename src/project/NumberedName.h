#pragma once
// The name under which a project's record is registered when a different
// record of the library already has its name: "<name>(n)" with the first n
// from 2 on that no record has.

#include <cstddef>
#include <functional>
#include <string>

// "<base>(n)" in at most maxBytes bytes: the base is shortened, never inside
// a UTF-8 character, so that the suffix always fits.
std::string NumberedName(const std::string& base, int n, size_t maxBytes);

// The first NumberedName(base, n, maxBytes), n = 2, 3, ..., that taken
// refuses; the check runs on the shortened name, as it will be stored.
std::string FirstFreeNumberedName(const std::string& base, size_t maxBytes,
                                  const std::function<bool(const std::string&)>& taken);
