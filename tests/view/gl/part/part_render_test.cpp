// kv_render --project end to end: a saved project whose part has a
// finishing path is drawn headless by either engine; the picture shows the
// shaded part model and the path in its colour.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "project/ProjectFile.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

int ReadPng(const std::string& path, Image* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return 0;
    image.format = PNG_FORMAT_RGB;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) ? 1 : 0;
}

TEST(KvRenderProject, ShowsTheModelAndThePath) {
    ModelWorld world;
    CModel& model = world.ImportBox(CVector(0, 0, 0), CVector(60, 40, 20));
    CDivPart* part = model.GetCurrentPart();
    auto proc = std::make_unique<CFinishProc>("Finishing");
    proc->m_toolPath = std::make_unique<CGeometry>();
    auto line = std::make_unique<CGeoPolyline>();
    for (int k = 0; k <= 8; ++k) {
        line->points.Add(CVector(k % 2 ? 60 : 0, 5.0 * k, 0.5));
        line->points.Add(CVector(k % 2 ? 0 : 60, 5.0 * k, 0.5));
    }
    line->UpdateBox();
    proc->m_toolPath->Add(line.release());
    part->GetProcesses()->Add(proc.release());
    part->m_currentProcess = 0;
    const std::string kvs = world.dir.File("part.kvs");
    ASSERT_EQ(SaveProjectFile(world.project, kvs), 1);

    for (const char* engine : {"soft", "gl"}) {
        const std::string png = world.dir.File(std::string(engine) + ".png");
        const std::string command = std::string(KV_RENDER_PATH) + " --project " + kvs + " --engine " +
                                    engine + " --size 320x240 --out " + png;
        ASSERT_EQ(std::system(command.c_str()), 0) << engine;
        Image im;
        ASSERT_EQ(ReadPng(png, &im), 1) << engine;
        int path = 0, model = 0;
        for (size_t i = 0; i + 2 < im.rgb.size(); i += 3) {
            const int r = im.rgb[i], g = im.rgb[i + 1], b = im.rgb[i + 2];
            path += b > 200 && r < 60 && g < 60;  // the default path colour, blue
            model += g > 60 && b > r + 60;        // the model shaded in its light blue
        }
        EXPECT_GT(path, 200) << engine;
        EXPECT_GT(model, 200) << engine;
    }
}

}  // namespace
