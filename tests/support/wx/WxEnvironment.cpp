// Starts the wx application once for the windowed tests (not for test
// discovery, which must work without a display) and installs the wx
// dialog layer with the pictures of the built-in resources, as the program
// does. The toolkit's warnings fail the tests. Linked into every windowed
// test program; the environment registers itself when the program refers
// to WxReady.

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/wx/WxDialogLayer.h"
#include "app/wx/WxResources.h"
#include "support/wx/ToolkitLog.h"
#include "support/wx/WxEnvironment.h"

namespace {

bool g_ready = false;
bool g_failed = false;

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            return;
        static char name[] = "kv4_gui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        FailOnToolkitWarnings();
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv)) {
            g_failed = true;
            return;
        }
        wxTheApp->CallOnInit();
        InstallWxDialogLayer();
        InstallWxResourcePictures();
        g_ready = true;
    }
    void TearDown() override {
        if (!g_ready)
            return;
        UninstallWxDialogLayer();
        wxTheApp->OnExit();
        wxEntryCleanup();
        g_ready = false;
    }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

bool WxReady() {
    return g_ready;
}
bool WxFailed() {
    return g_failed;
}
