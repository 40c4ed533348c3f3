// kv_render end to end: a cube rendered by the software and by the OpenGL
// engine covers the same pixels (shading differs by design, so only the
// foreground masks are compared), and the capture is a bitmap file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TempFiles.h"
#include "view/gl/PngImage.h"

namespace {

using Image = PngImage;

// An axis-aligned cube of edge 100 about the origin as an ASCII STL.
void WriteCube(const std::string& path) {
    const float v[8][3] = {{-50, -50, -50}, {50, -50, -50}, {50, 50, -50}, {-50, 50, -50},
                           {-50, -50, 50},  {50, -50, 50},  {50, 50, 50},  {-50, 50, 50}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::ofstream f(path);
    f << "solid cube\n";
    for (const auto& q : quads) {
        const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tris) {
            f << " facet normal 0 0 0\n  outer loop\n";
            for (int k : t)
                f << "   vertex " << v[k][0] << " " << v[k][1] << " " << v[k][2] << "\n";
            f << "  endloop\n endfacet\n";
        }
    }
    f << "endsolid cube\n";
}

// The model's pixels: anything but the light grey of the background, with
// the corners of the name label and the axis triad left out of the count.
std::vector<bool> Foreground(const Image& im) {
    std::vector<bool> mask(static_cast<size_t>(im.width) * static_cast<size_t>(im.height), false);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            if ((x < 100 && y < 14) || (x < 64 && y > im.height - 64))
                continue;
            const uint8_t* p = &im.rgb[(static_cast<size_t>(y) * static_cast<size_t>(im.width) + x) * 3u];
            const bool grey = std::abs(p[0] - p[1]) <= 6 && std::abs(p[1] - p[2]) <= 6 && p[0] >= 150;
            mask[static_cast<size_t>(y) * static_cast<size_t>(im.width) + static_cast<size_t>(x)] = !grey;
        }
    return mask;
}

int RunKvRender(const std::string& args) {
    return std::system((std::string(KV_RENDER_PATH) + " " + args).c_str());
}

}  // namespace

TEST(KvRender, SoftAndOpenGLCoverTheSamePixels) {
    const std::string dir = MakePrivateTempDir("", "kv4-render-");
    const std::string stl = dir + "/cube.stl";
    WriteCube(stl);
    Image soft, gl;
    for (const char* engine : {"soft", "gl"}) {
        const std::string png = dir + "/" + engine + ".png";
        ASSERT_EQ(RunKvRender("--stl " + stl + " --engine " + engine +
                              " --layout single --style 3 --size 320x240 --out " + png + " --capture " + dir +
                              "/" + engine + ".bmp"),
                  0)
            << engine;
        ASSERT_EQ(ReadPng(png, std::string(engine) == "gl" ? &gl : &soft), 1) << engine;
        std::ifstream bmp(dir + "/" + engine + ".bmp", std::ios::binary);
        char magic[2] = {};
        bmp.read(magic, 2);
        EXPECT_EQ(std::string(magic, 2), "BM") << engine;
    }
    ASSERT_EQ(soft.width, 320);
    ASSERT_EQ(gl.height, 240);
    const std::vector<bool> a = Foreground(soft), b = Foreground(gl);
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    ASSERT_GT(either, 320 * 240 / 20);  // the cube is there
    const double iou = static_cast<double>(both) / static_cast<double>(either);
    EXPECT_GE(iou, 0.98) << both << " of " << either;
    for (const char* f : {"cube.stl", "soft.png", "gl.png", "soft.bmp", "gl.bmp"})
        std::remove((dir + "/" + f).c_str());
    std::remove(dir.c_str());
}

TEST(KvRender, RejectsBadArguments) {
    EXPECT_NE(RunKvRender("--stl x.stl --engine vulkan --out y.png 2>/dev/null"), 0);
    EXPECT_NE(RunKvRender("--stl x.stl --size 0x5 --out y.png 2>/dev/null"), 0);
    EXPECT_NE(RunKvRender("--stl /nonexistent.stl --out /tmp/kv4-none.png 2>/dev/null"), 0);
}
