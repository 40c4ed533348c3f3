#pragma once
// Helpers of the output tests: a channel that keeps what it receives, and
// golden files compared byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/PrintStream.h"

// Keeps every text handed to it; refuses the write numbered failAt (counted
// from 0) and every later one, as a full disk or a broken queue would.
class CMemoryStream : public CPrintStream {
public:
    explicit CMemoryStream(int failAt = -1) : m_failAt(failAt) {}
    int Write(const char* data, int count) override {
        if (m_failAt >= 0 && static_cast<int>(writes.size()) >= m_failAt)
            return 0;
        writes.emplace_back(data, static_cast<size_t>(count));
        text.append(data, static_cast<size_t>(count));
        return 1;
    }
    std::string text;
    std::vector<std::string> writes;

private:
    int m_failAt;
};

// text with every line feed preceded by a carriage return, as the file
// channel stores it.
inline std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(KV4_TEST_DATA_DIR) + "/output/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Compares bytes with the golden file. Regenerating the golden files is a
// deliberate act: run the tests with KV4_UPDATE_GOLDEN=1 and review the diff.
inline void ExpectGolden(const std::string& name, const std::string& bytes) {
    const std::string path = GoldenPath(name);
    const char* update = std::getenv("KV4_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(static_cast<bool>(out)) << "cannot write " << path;
        std::cout << "[ golden  ] rewrote " << path << "\n";
        return;
    }
    std::ifstream probe(path, std::ios::binary);
    ASSERT_TRUE(static_cast<bool>(probe))
        << "missing golden file " << path << " (KV4_UPDATE_GOLDEN=1 creates it)";
    EXPECT_EQ(ReadBytes(path), bytes) << "differs from " << path;
}
