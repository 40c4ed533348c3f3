#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileUtil.h"
#include "support/TempDir.h"

// The version record of this test program, found the way the About box finds
// the program's own.
extern "C" __attribute__((visibility("default")))
const KV4VersionResource kv4_version_resource = {0x00040002u, 0x00000007u, "Copyright (C) Test Makers"};

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST(FileUtil, NameAndFolderParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"part.kvs", "part.kvs", ""},
        {"", "", ""},
        {"/home/u/work/part.kvs", "part.kvs", "/home/u/work"},
        {"work/part.kvs", "part.kvs", "work"},
        {"/home/u/work/", "", "/home/u/work"},
        {"/part.kvs", "part.kvs", "/"},
        {"/", "", "/"},
        {"a\\b.kvs", "a\\b.kvs", ""},  // a backslash is part of a Linux name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
    }
}

TEST(FileUtil, CreateFolderPathCreatesMissingLevels) {
    TempDir temp;
    ASSERT_FALSE(temp.Path().empty());
    const std::string base = temp.Path();

    // Trailing separator: the whole chain of three new folders.
    EXPECT_EQ(CreateFolderPath(base + "/a/b/c/"), 1);
    EXPECT_TRUE(IsFolder(base + "/a/b/c"));

    // A file path makes the folder that would hold the file, not the file.
    EXPECT_EQ(CreateFolderPath(base + "/x/y/out.nc"), 1);
    EXPECT_TRUE(IsFolder(base + "/x/y"));
    EXPECT_FALSE(Exists(base + "/x/y/out.nc"));

    // Existing folders, doubled separators.
    EXPECT_EQ(CreateFolderPath(base + "/a/b/c/"), 1);
    EXPECT_EQ(CreateFolderPath(base + "//a//n/"), 1);
    EXPECT_TRUE(IsFolder(base + "/a/n"));
    EXPECT_EQ(CreateFolderPath("/part.kvs"), 1);  // the root holds it

    // A bare name has no folder to make.
    EXPECT_EQ(CreateFolderPath("part.kvs"), 0);

    // A file where a folder must go fails instead of claiming success.
    std::ofstream(base + "/blocker") << "x";
    EXPECT_EQ(CreateFolderPath(base + "/blocker/"), 0);
    EXPECT_EQ(CreateFolderPath(base + "/blocker/deeper/"), 0);
    EXPECT_FALSE(IsFolder(base + "/blocker"));
}

TEST(FileUtil, ModulePathAndVersion) {
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    EXPECT_EQ(GetModulePath(nullptr), exe);

    std::uint32_t majorMinor = 0, revision = 0;
    std::string text;
    ASSERT_EQ(GetModuleVersion(nullptr, &majorMinor, &revision, &text), 1);
    EXPECT_EQ(majorMinor >> 16, 4u);
    EXPECT_EQ(majorMinor & 0xFFFF, 2u);
    EXPECT_EQ(revision, 7u);
    EXPECT_EQ(text, "Copyright (C) Test Makers");

    // A library without a version record: 0 and the outputs untouched.
    void* libm = ::dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!libm)
        libm = ::dlopen("libm.so.6", RTLD_LAZY);
    ASSERT_NE(libm, nullptr);
    EXPECT_NE(GetModulePath(libm).find("libm"), std::string::npos);
    majorMinor = 11;
    revision = 12;
    text = "unchanged";
    EXPECT_EQ(GetModuleVersion(libm, &majorMinor, &revision, &text), 0);
    EXPECT_EQ(majorMinor, 11u);
    EXPECT_EQ(revision, 12u);
    EXPECT_EQ(text, "unchanged");
    ::dlclose(libm);
}

}  // namespace
