#pragma once
// Small helpers of the library tests: fixtures of tests/data/libraries and
// little-endian byte building for hand-made variants.

#include <cstdint>
#include <cstring>
#include <string>

#include "support/TempDir.h"

inline std::string LibFixturePath(const std::string& name) {
    return std::string(KV4_TEST_DATA_DIR) + "/libraries/" + name;
}

inline std::string LibFixture(const std::string& name) {
    return TempDir::Read(LibFixturePath(name));
}

inline std::string LeInt(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

inline std::string LeDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
}

// The 52 header bytes and a version.
inline std::string LibFront(double version) {
    std::string front = "Veltor KS Corporation CutLibrary";
    front += std::string(16, '\0');
    front += std::string(4, '\x49');
    return front + LeDouble(version);
}

// Replaces the version double of a library file.
inline std::string WithVersion(std::string bytes, double version) {
    return bytes.replace(52, 8, LeDouble(version));
}
