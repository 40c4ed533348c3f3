#pragma once
// Test helpers for files and the environment.

#include <string>

// A private temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of name inside the folder (the file is not created).
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    // Helpers for small fixtures: write a whole file, read one back.
    std::string Write(const std::string& name, const std::string& bytes) const;
    static std::string Read(const std::string& path);

private:
    std::string m_path;
};

// Sets (or, with unset, removes) an environment variable for its lifetime and
// restores the previous state afterwards.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value);
    explicit ScopedEnv(const std::string& name);  // unsets name
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_previous;
    bool m_hadPrevious = false;
};
