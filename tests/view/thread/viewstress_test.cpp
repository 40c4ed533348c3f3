// The 3-D view with a large scene drawing on its worker while the
// user-interface thread (the test) keeps changing what a draw reads, each
// change behind the stop guard, and keeps painting. Run under
// ThreadSanitizer by scripts/test: no race report and no deadlock.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "support/view/FakeViewWindow.h"
#include "support/view/SceneGenerators.h"
#include "view/3DViewMgr.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewSoftDrawEngine.h"

namespace {

// Four panes over a grid of 200 000 triangles.
class CStressView : public C3DGLView {
public:
    std::unique_ptr<IGLViewDevice> CreateDevice() override { return std::make_unique<CGLViewMultiDevice>(); }
    void BuildVertexBuffers(IGLViewVertexBufferCtrl* scene) override {
        if (!m_grid) {
            m_grid = std::make_unique<CGeometry>();
            m_grid->Add(MakeGridMesh(317, 316, 1.0, true).release());
            m_grid->SyncAttributes();
        }
        C3DViewMgr().AddGeometry(m_grid.get(), scene);
    }

private:
    std::unique_ptr<CGeometry> m_grid;
};

TEST(ViewStress, GuardedChangesAndPaintsWhileTheWorkerDraws) {
    CFakeWindow window;
    window.client = RECT{0, 0, 320, 240};
    CStressView view;
    view.SetWindow(&window, window.Poster());
    window.shown.Create(nullptr, &window.client);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    IGLViewDevice* device = view.GetDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_GE(device->GetVertexBufferCtrl()->GetCount(), 390);  // 200 000 / 512 faces a buffer
    auto* screens = dynamic_cast<CGLViewMultiScreenCtrl*>(device->GetScreenCtrl());
    ASSERT_NE(screens, nullptr);

    int completed = 0;
    for (int i = 0; i < 48; ++i) {
        view.OnDraw(&window);  // starts a frame on the worker
        IGLViewScreen* pane = screens->GetScreen(i % 4);
        switch (i % 8) {
            case 0: {
                CDrawStopGuard guard(view.GetDrawCtrl());
                pane->RotateX(7.0f);
                pane->RotateZ(3.0f);
                break;
            }
            case 1:
                window.client = RECT{0, 0, 300 + (i % 3) * 20, 220 + (i % 2) * 30};
                view.OnSize(window.client.right, window.client.bottom, 0);
                window.shown.Create(nullptr, &window.client);
                break;
            case 2:
                view.OnUpdate(GLVIEW_HINT_GEOMETRY);
                break;
            case 3: {
                CDrawStopGuard guard(view.GetDrawCtrl());
                pane->SetDrawStyle(1 + i % 3);
                break;
            }
            case 4: {
                CDrawStopGuard guard(view.GetDrawCtrl());
                screens->SetMaximizedPane(i % 16 == 4 ? 0 : -1);
                break;
            }
            case 5: {
                CDrawStopGuard guard(view.GetDrawCtrl());
                tagGLVIEW_SCREEN_FONTS fonts;
                screens->GetTextSettings(&fonts);
                fonts.nameFontDesc.pointSize += i % 2 ? 10 : -10;
                screens->SetTextSettings(&window, &fonts);
                break;
            }
            case 6: {
                CDrawStopGuard guard(view.GetDrawCtrl());
                ASSERT_EQ(device->SelectDrawEngine(GLVIEW_ENGINE_SOFT, &window), 1);
                break;
            }
            default: {
                CDrawStopGuard guard(view.GetDrawCtrl());
                const POINT p{60 + i, 50};
                int distance = 0;
                IGLViewVertexBuffer* buffer = nullptr;
                device->PickVertex(&p, &distance, &buffer, 0);
                break;
            }
        }
        // A repaint of the last image while the next frame may be running.
        view.OnDraw(&window);
        completed += window.RunPosted();
    }
    // The last frame finishes and is shown.
    view.OnUpdate(GLVIEW_HINT_REDRAW);
    view.OnDraw(&window);
    while (view.IsBusy() && window.WaitPosted(1))
        window.RunPosted();
    EXPECT_EQ(view.IsBusy(), 0);
    view.OnDestroy();
    EXPECT_EQ(view.GetDevice(), nullptr);
    (void)completed;
}

}  // namespace
