// prepfold-setup: what the setup program does with Prepfold once it has
// copied the product into the installation folder.
//
//   prepfold-setup <installation folder>     DoIt
//   prepfold-setup --modify <folder>         ModifyAccessPermission
//
// Without a folder the call is made with none (the library says so). The
// library is the libprepfold.so beside this program, never one found through
// a search path. Exit status 0 when the call returned 1, else 1; messages go
// to standard error.

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

using Export = unsigned char (*)(const char*);

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

}  // namespace

int main(int argc, char** argv) {
    const bool modify = argc > 1 && std::strcmp(argv[1], "--modify") == 0;
    const int folderArg = modify ? 2 : 1;
    const char* folder = argc > folderArg ? argv[folderArg] : nullptr;

    const std::string folderOfProgram = ProgramFolder();
    if (folderOfProgram.empty()) {
        std::fprintf(stderr, "prepfold-setup: cannot find its own folder\n");
        return 1;
    }
    const std::string library = folderOfProgram + "/libprepfold.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "prepfold-setup: %s\n", ::dlerror());
        return 1;
    }
    const char* name = modify ? "ModifyAccessPermission" : "DoIt";
    auto call = reinterpret_cast<Export>(::dlsym(handle, name));
    if (!call) {
        std::fprintf(stderr, "prepfold-setup: %s\n", ::dlerror());
        ::dlclose(handle);
        return 1;
    }
    const unsigned char result = call(folder);
    ::dlclose(handle);
    return result == 1 ? 0 : 1;
}
