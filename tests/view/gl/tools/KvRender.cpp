// kv_render: renders an STL model, or the current part of a project, to a
// PNG with either draw engine, without a display (the OpenGL engine draws
// into an off-screen context).
//
//   kv_render --stl f | --project p.kvs  --engine soft|gl
//             --layout single|four --style 0..4 --size WxH --out x.png
//             [--capture x.bmp]
//
// The model goes through the import and the view's scene builder (a
// project draws its current part: model, then the modeling form and tool
// path of the first process that has a path), the
// device lays it out and fits it into every pane, one full frame is drawn
// and presented, and the picture is written as RGB PNG; --capture also
// writes the engine's own capture (a bitmap file).

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "project/CutProc.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "view/3DGLView.h"
#include "view/3DViewMgr.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLViewDevice.h"
#include "view/RasterSurface.h"
#include "view/gl/GLViewEngines.h"
#include "view/gl/osmesa/OSMesaHost.h"

namespace {

struct Options {
    std::string stl;
    std::string project;
    int engine = GLVIEW_ENGINE_SOFT;
    int four = 0;
    int style = GLVIEW_STYLE_RENDER;
    int width = 640;
    int height = 480;
    std::string out;
    std::string capture;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: kv_render --stl f | --project p.kvs --engine soft|gl --layout single|four --style 0..4 "
        "--size WxH --out x.png [--capture x.bmp]\n");
    return 2;
}

// 1 when the arguments make a complete request.
int Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return 0;
        const std::string value = argv[++i];
        if (key == "--stl") {
            o->stl = value;
        } else if (key == "--project") {
            o->project = value;
        } else if (key == "--engine") {
            if (value != "soft" && value != "gl")
                return 0;
            o->engine = value == "gl" ? GLVIEW_ENGINE_OPENGL : GLVIEW_ENGINE_SOFT;
        } else if (key == "--layout") {
            if (value != "single" && value != "four")
                return 0;
            o->four = value == "four";
        } else if (key == "--style") {
            if (value.size() != 1 || value[0] < '0' || value[0] > '4')
                return 0;
            o->style = value[0] - '0';
        } else if (key == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 2 || h < 2 || w > 16384 ||
                h > 16384)
                return 0;
            o->width = w;
            o->height = h;
        } else if (key == "--out") {
            o->out = value;
        } else if (key == "--capture") {
            o->capture = value;
        } else {
            return 0;
        }
    }
    return o->stl.empty() != o->project.empty() && !o->out.empty();
}

// The draw target of both engines: an off-screen GL context, and the image
// the software engine presents into.
class CRenderHost : public COSMesaHost {
public:
    RasterSurface* GetPresentSurface() override { return &shown; }
    RasterSurface shown;
};

int WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    int ok = 0;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3u);
        png_write_end(png, nullptr);
        ok = 1;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

int WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    return std::fclose(f) == 0 && written == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, &o))
        return Usage();

    CGeometry model;
    std::unique_ptr<CProject> project;
    if (!o.project.empty()) {
        project = OpenProjectFile(o.project);
        if (!project) {
            std::fprintf(stderr, "kv_render: %s could not be read\n", o.project.c_str());
            return 1;
        }
    } else if (!C3DDataMgr().LoadModelFile(o.stl, &model, nullptr) || !model.Tessellate(0)) {
        std::fprintf(stderr, "kv_render: %s could not be read\n", o.stl.c_str());
        return 1;
    }

    CRenderHost host;
    if (!host.Create(o.width, o.height)) {
        std::fprintf(stderr, "kv_render: no off-screen OpenGL context\n");
        return 1;
    }
    const RECT client{0, 0, o.width - 1, o.height - 1};
    host.shown.Create(nullptr, &client);
    C3DGLView view;
    view.SetHost(&host);
    std::unique_ptr<CGLViewBaseDevice> device;
    if (o.four)
        device = std::make_unique<CGLViewMultiDevice>(CreateStandardDrawEngine);
    else
        device = std::make_unique<CGLViewDevice>(CreateStandardDrawEngine);
    if (!device->Init(&view, &host) || !device->SelectDrawEngine(o.engine, &host)) {
        std::fprintf(stderr, "kv_render: the draw engine could not be made\n");
        return 1;
    }
    IGLViewVertexBufferCtrl* scene = device->GetVertexBufferCtrl();
    if (project) {
        // A project opens with no process selected: the first one with a
        // tool path is shown.
        CDivPart* part = project->GetCurrentPart();
        CCutProcArray* procs = part ? part->GetProcesses() : nullptr;
        for (int i = 0; procs && !part->GetCurrentProcess() && i < procs->GetSize(); ++i) {
            CCutProc* proc = procs->GetAt(i);
            if (proc && proc->GetToolPath() && !proc->GetToolPath()->IsEmpty())
                part->SelectProcess(proc);
        }
        project->Draw(scene, 1);
    } else
        C3DViewMgr().AddGeometry(&model, scene);
    device->CompileBuffers();
    device->Resize(&client);
    IGLViewScreenCtrl* screens = device->GetScreenCtrl();
    for (int i = 0; i < screens->GetScreenCount(); ++i)
        screens->GetScreen(i)->SetDrawStyle(o.style);
    // Fitting reads the projected scene.
    screens->ProjectBuffers(scene, scene->ApplyMatrices());
    device->FitView(nullptr);

    CDrawThreadCtrl ctrl;
    tagGLVIEW_DRAW_INFO request;
    request.view = &view;
    request.target = &host;
    request.useThread = 0;
    request.alphaBlend = device->GetAlphaBlend();
    request.scene = scene;
    request.screens = screens;
    if (device->GetLighting())
        request.lighting = *device->GetLighting();
    view.GetBackgroundColors(&request.backgroundTop, &request.backgroundBottom);
    ctrl.SetRequest(request);
    device->Draw(&ctrl);  // synchronous: completed when it returns
    if (!device->Present(&host, &view, nullptr)) {
        std::fprintf(stderr, "kv_render: nothing was drawn\n");
        return 1;
    }

    std::vector<uint8_t> rgb(static_cast<size_t>(o.width) * static_cast<size_t>(o.height) * 3u);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const COLORREF c =
                o.engine == GLVIEW_ENGINE_OPENGL ? host.GetPixel(x, y) : host.shown.GetPixel(x, y);
            uint8_t* p =
                &rgb[(static_cast<size_t>(y) * static_cast<size_t>(o.width) + static_cast<size_t>(x)) * 3u];
            p[0] = static_cast<uint8_t>(c & 0xFF);
            p[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
            p[2] = static_cast<uint8_t>((c >> 16) & 0xFF);
        }
    if (!WritePng(o.out, o.width, o.height, rgb)) {
        std::fprintf(stderr, "kv_render: %s could not be written\n", o.out.c_str());
        return 1;
    }
    if (!o.capture.empty()) {
        std::vector<uint8_t> bmp;
        if (!device->Capture(&host, &bmp) || !WriteFile(o.capture, bmp)) {
            std::fprintf(stderr, "kv_render: %s could not be written\n", o.capture.c_str());
            return 1;
        }
    }
    return 0;
}
