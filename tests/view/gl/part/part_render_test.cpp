// kv_render --project end to end: a saved project whose part has a
// finishing path is drawn headless by either engine; the picture shows the
// shaded part model and the path in its colour.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "project/ProjectFile.h"
#include "view/gl/PngImage.h"

namespace {

using Image = PngImage;

TEST(KvRenderProject, ShowsTheModelAndThePath) {
    ModelWorld world;
    CModel& model = world.ImportBox(CVector(0, 0, 0), CVector(60, 40, 20));
    CDivPart* part = model.GetCurrentPart();
    AddZigZagFinishing(*part, CCutProc::kDefaultPathColor);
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
