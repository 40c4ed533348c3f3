#pragma once
// The real main frame of the windowed tests on the document tests' world:
// the frame created on the world's settings, its commands routed to the
// document, the document told its frame, and all of it ended again. With
// the main view: the 3-D view's window in the frame, a new document, the
// frame shown and the view's first update, as at start-up.

#include <functional>

#include "app/doc/DocTestSupport.h"
#include "app/main/MainFrame.h"
#include "app/view/KV4View.h"
#include "view/wx/Wx3DGLView.h"

namespace wxtest {

// Reports the toolkit's assertions on stderr instead of a message box (the
// menu's framework ids lie above the range wx checks for).
void LogWxAssertions();

class MainFrameFixture {
public:
    MainFrameFixture();
    virtual ~MainFrameFixture();

    // A frame on the world's settings and profile (a next start when one was
    // closed), its commands routed through RouteCommand and the document's
    // rules, the document's frame.
    void CreateFrame();
    // The document let go of the frame, the frame destroyed (again: nothing).
    void DestroyFrame();

    DocWorld world;
    CMainFrame* frame = nullptr;

protected:
    // The command as the menu sends it; the document's by default.
    virtual bool RouteCommand(int command);
};

// What the main view's frame differs in.
struct MainViewOptions {
    int gl = 1;                        // the OpenGL engine (1) or the software one (0)
    bool refreshMaterials = true;      // the Controller bar's materials filled before showing
    bool repaintOnSettle = true;       // Settle makes the window paint the finished draw
};

class MainViewFixture : public MainFrameFixture {
public:
    explicit MainViewFixture(const MainViewOptions& options = {});
    ~MainViewFixture() override;

    // The frame (sized 1000 x 760) with the main view's window, a new
    // document, shown, waited for on the screen, the view's first update.
    // Settings changed before this hold for the frame.
    void Start();
    // Until the view's draw completed (and, as asked, the window painted it)
    // and the update-UI pass ran.
    void Settle();

    CKV4View view;
    CWx3DGLView* window = nullptr;

private:
    MainViewOptions options_;
};

}  // namespace wxtest
