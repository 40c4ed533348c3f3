/*
 * Builds the real main frame around the document world and takes it down again. Commands go from
 * the frame through RouteCommand to the document, and the document's rules come back as enable
 * states. The main view variant adds the view's window, starts a new document before showing the
 * frame, and lets a test wait until drawing has finished.
 */
#include "app/frame/MainFrameFixture.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/debug.h>

#include "core/AppContext.h"
#include "app/wx/WxResources.h"
#include "support/wx/WxDrive.h"

namespace wxtest {

void LogWxAssertions() {
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
            std::fprintf(stderr, "wx assertion %s:%d %s %s\n", file.utf8_str().data(), line,
                         cond.utf8_str().data(), msg.utf8_str().data());
        });
}

MainFrameFixture::MainFrameFixture() {
    LogWxAssertions();
    InstallWxResourcePictures();
}

MainFrameFixture::~MainFrameFixture() {
    DestroyFrame();
}

void MainFrameFixture::CreateFrame() {
    frame = new CMainFrame(world.w.context.Settings());
    EXPECT_TRUE(frame->Create({0, 0, 1280, 1024}));
    // Both lambdas hold this fixture, so it must outlive the frame. RouteCommand is virtual, so a
    // derived fixture can take over single commands.
    frame->SetCommandRouter({[this](int command) { return RouteCommand(command); },
                             [this](int command, bool& enabled, bool& checked) {
                                 checked = false;
                                 // A positive rule enables the command, zero disables it, and a
                                 // negative one returns false, leaving the command unanswered
                                 // here.
                                 const int rule = world.doc.IsCommandEnabled(static_cast<unsigned>(command));
                                 enabled = rule > 0;
                                 return rule >= 0;
                             }});
    frame->SetDocument(&world.doc);
    world.doc.SetFrame(frame);
}

void MainFrameFixture::DestroyFrame() {
    // The document lets go first, so it holds no pointer to a frame being destroyed.
    world.doc.SetFrame(nullptr);
    if (frame)
        frame->Destroy();
    frame = nullptr;
    Pump();
}

bool MainFrameFixture::RouteCommand(int command) {
    return world.doc.OnCommand(static_cast<unsigned>(command)) != 0;
}

MainViewFixture::MainViewFixture(const MainViewOptions& options)
    : view(world.w.context.Settings(), world.doc), options_(options) {
    world.w.context.Settings().GL = options.gl;
}

MainViewFixture::~MainViewFixture() {
    // The view is a member here and dies before the base destructor runs, so the frame, whose
    // window points to it, must go now.
    DestroyFrame();
}

void MainViewFixture::Start() {
    CreateFrame();
    window = CreateMainViewWindow(frame, &view);
    frame->SetSize(1000, 760);
    world.doc.OnNewDocument();
    if (options_.refreshMaterials)
        frame->RefreshControllerMaterials();
    frame->Show();
    RunUntil([this] { return window->IsShownOnScreen(); }, 2000);
    frame->InitialViewUpdate();
}

void MainViewFixture::Settle() {
    RunUntil([this] { return !view.IsBusy() && !view.IsRedrawPending(); }, 10000);
    if (options_.repaintOnSettle) {
        window->Refresh(false);
        window->Update();
    }
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    RunFor(300);
}

}  // namespace wxtest
