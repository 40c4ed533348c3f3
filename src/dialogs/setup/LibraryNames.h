#pragma once
// Names of user-defined tools and materials: the checks a typed name must
// pass and the names New and Copy make. Names live in 32-byte record fields,
// so they hold at most 31 bytes.

#include <functional>
#include <string>

constexpr size_t kMaxLibraryName = 31;

// 0 when name may be used; else the message to show: 3010 for an empty name
// or one with \ / : * ? " < > |, the length message for more than 31 bytes.
unsigned CheckLibraryName(const std::string& name);

// "<base> -<n>" with the smallest n >= 1 that taken() refuses.
std::string NewLibraryName(const std::string& base, const std::function<bool(const std::string&)>& taken);

// prefix + name, with prefix put in front again while taken; each candidate
// is cut to 31 bytes (never inside a UTF-8 character) before it is tested,
// so the name given is free after the cut.
std::string CopyLibraryName(const std::string& prefix, const std::string& name,
                            const std::function<bool(const std::string&)>& taken);

// text cut to at most max bytes, never inside a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t max);
