// Writes the sample project that ships beside the program: the sample model
// imported for the sample library's machine and first material, as File >
// Open of the model and Save would keep it on a computer without a print
// queue (no printer named). Its model refers to the model file by name
// only, so that a re-import looks for it where the project lies.
//
//   kv4_make_sample_project <model.stl> <out.kvs> <scratch folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/AppContext.h"
#include "libraries/MachineInfo.h"
#include "libraries/MaterialLib.h"
#include "libraries/StarterLibrary.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/ProjectFile.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kv4_make_sample_project <model.stl> <out.kvs> <scratch folder>\n");
        return 2;
    }
    const std::string model = argv[1], out = argv[2], scratch = argv[3];
    std::error_code ec;
    fs::remove_all(scratch, ec);

    CAppContext context;
    CAppContextScope scope(context);
    CAppSettings& settings = context.Settings();
    settings.DataFolder = scratch;
    settings.LibFolder = scratch + "/Lib";
    settings.UserFolder = scratch + "/User";
    fs::create_directories(settings.UserFolder, ec);
    CMachineInfo info;
    context.SetMachineInfo(&info);
    if (!InstallStarterLibrary(settings.LibFolder) || !info.Load(settings.MachineType, "")) {
        std::fprintf(stderr, "kv4_make_sample_project: the sample library does not load\n");
        return 1;
    }
    if (const CMaterialLib* first = info.GetMaterials().FindById(1)) {
        settings.Type = first->m_materialId;
        settings.Name = first->GetName();
    }

    CProject project;
    context.SetProject(&project);
    const int imported = project.ImportModel(model.c_str());
    context.SetProject(nullptr);
    if (!imported) {
        std::fprintf(stderr, "kv4_make_sample_project: cannot import %s\n", model.c_str());
        return 1;
    }
    project.GetModel()->m_sourcePath = fs::path(model).filename().string();
    const int saved = SaveProjectFile(project, out);
    context.SetMachineInfo(nullptr);
    fs::remove_all(scratch, ec);
    if (!saved) {
        std::fprintf(stderr, "kv4_make_sample_project: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
