// The main view's scene of a project of a million facets (a height field
// of 709 x 709 vertices as the part's model): a full refresh re-creates
// the device and builds the whole scene (goal under 2 s in Release); a
// geometry refresh keeps the model's buffers and places them again (goal
// under 0.2 s). The view draws nothing here: the window is a stand-in.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/AppContext.h"
#include "app/doc/KV4Doc.h"
#include "app/view/KV4View.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "platform/TempFiles.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/RasterSurface.h"

namespace {

constexpr int kGrid = 709;

std::unique_ptr<CGeoPolyMesh> MakeMesh() {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    mesh->vertices.SetSize(kGrid * kGrid);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            mesh->vertices[j * kGrid + i] = CVector(i * 0.25, j * 0.25, 1.0 + ((i * 7 + j * 3) % 13) * 0.125);
    const int cells = (kGrid - 1) * (kGrid - 1);
    mesh->faces.ResetEmpty(2 * cells);
    int f = 0;
    for (int j = 0; j + 1 < kGrid; ++j)
        for (int i = 0; i + 1 < kGrid; ++i) {
            const int a = j * kGrid + i;
            *mesh->faces.GetAt(f++) = CGeoIndexFace(3, a, a + 1, a + kGrid + 1, 0);
            *mesh->faces.GetAt(f++) = CGeoIndexFace(3, a, a + kGrid + 1, a + kGrid, 0);
        }
    return mesh;
}

// A window that shows nothing: the benchmark times the scene, not drawing.
class CNoWindow : public I3DGLViewWindow {
public:
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void SetStockCursor(int) override {}
    void RequestRepaint() override {}
    int GetPixelsPerInch() const override { return 96; }
    RECT GetClientRect() const override { return RECT{0, 0, 800, 600}; }
    void UpdateAllViews(int hint) override { view->OnUpdate(hint); }
    C3DGLView* view = nullptr;
};

class Fixture {
public:
    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }
    CAppContext context;
    CKV4Doc doc;
    std::unique_ptr<CKV4View> view;
    CNoWindow window;
    int opened = 0;

private:
    Fixture() {
        SetAppContext(&context);
        const std::string dir = MakePrivateTempDir("", "kv4-mainview-bench-");
        const std::string path = dir + "/big.kvs";
        {
            CProject project;
            CModel& model = *project.GetModel();
            model.GetGeometry()->Add(MakeMesh().release());
            model.GetGeometry()->UpdateBox();
            auto part = std::make_unique<CDivPart>();
            part->GetPartModelGeometry()->Add(MakeMesh().release());
            part->GetPartModelGeometry()->UpdateBox();
            model.GetParts()->Add(std::move(part));
            SaveProjectFile(project, path);
        }
        opened = doc.OpenDocumentFile(path);
        std::remove(path.c_str());
        std::remove(dir.c_str());
        view = std::make_unique<CKV4View>(context.Settings(), doc);
        window.view = view.get();
        view->SetWindow(&window, [](std::function<void()>) {});
    }
};

void BM_RefreshFull(benchmark::State& state) {
    Fixture& fx = Fixture::Get();
    if (!fx.opened) {
        state.SkipWithError("the project did not open");
        return;
    }
    for (auto _ : state)
        fx.view->Refresh(1);
    state.counters["buffers"] = fx.view->GetDevice() ? fx.view->GetDevice()->GetVertexBufferCtrl()->GetCount() : 0;
}
BENCHMARK(BM_RefreshFull)->Unit(benchmark::kMillisecond)->Iterations(3);

// The project's own share of a full refresh: the part drawn into an empty
// scene of the four-pane kind.
void BM_DrawProjectOnly(benchmark::State& state) {
    Fixture& fx = Fixture::Get();
    if (!fx.opened) {
        state.SkipWithError("the project did not open");
        return;
    }
    for (auto _ : state) {
        CGLViewMultiVertexBufferCtrl scene;
        fx.doc.DrawProject(&scene, 1);
        benchmark::DoNotOptimize(scene.GetCount());
    }
}
BENCHMARK(BM_DrawProjectOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefreshGeometry(benchmark::State& state) {
    Fixture& fx = Fixture::Get();
    if (!fx.opened) {
        state.SkipWithError("the project did not open");
        return;
    }
    if (!fx.view->GetDevice())
        fx.view->Refresh(1);
    for (auto _ : state)
        fx.view->Refresh(0);
}
BENCHMARK(BM_RefreshGeometry)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
