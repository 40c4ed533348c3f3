/*
 * Gives a test a private folder and temporary environment settings, both undone by destructors. A
 * folder that cannot be made, written or read throws, while errors during removal are ignored.
 * ScopedEnv objects for the same name must end in reverse order of creation, or an older value is
 * put back too late.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/TempFiles.h"

TempDir::TempDir() : m_path(MakePrivateTempDir(SystemTempDir(), "kv4test-")) {
    if (m_path.empty())
        throw std::runtime_error("TempDir: cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::string path = File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers it too.
    if (!out)
        throw std::runtime_error("TempDir: cannot write " + path);
    return path;
}

std::string TempDir::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("TempDir: cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file gives an empty string, not an error.
    return bytes.str();
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name.c_str())) {
        // Copied before the variable changes, since getenv's pointer may not survive setenv. The
        // flag tells a variable set to empty from one not set.
        m_previous = old;
        m_hadPrevious = true;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::ScopedEnv(const std::string& name) : m_name(name) {
    if (const char* old = std::getenv(name.c_str())) {
        m_previous = old;
        m_hadPrevious = true;
    }
    ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (m_hadPrevious)
        ::setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}
