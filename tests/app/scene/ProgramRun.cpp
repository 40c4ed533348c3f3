/*
 * Prepares a run's files, reads pictures and tree items back from the running program, and forks
 * test bodies into child processes. SetUpWorld works on the data folder and the profile and comes
 * before the start. Picture and TreeItem go through the view and the frame, so they need a started
 * program. RunInChild uses no run of its own; a child's result comes back through its exit code
 * alone.
 */
#include "app/scene/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <wx/mstream.h>
#include <wx/treectrl.h>

#include "app/main/CtrlBarWnd.h"
#include "app/main/MainFrame.h"
#include "app/view/KV4View.h"
#include "libraries/LibraryPath.h"
#include "libraries/StarterLibrary.h"
#include "platform/Profile.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "view/GLViewDevice.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/wx/Wx3DGLView.h"

namespace fs = std::filesystem;

namespace wxtest {

void ProgramRun::SetUpWorld(int gl, long wireColour) {
    if (!fs::exists(dataFolder + "/Lib")) {
        ASSERT_EQ(1, InstallStarterLibrary(dataFolder + "/Lib"));
    }
    CProfile profile(ProfilePath());
    profile.Load();
    profile.WriteProfileInt("ViewOption", "GL", gl);
    // Zero is a colour too (black), so only a negative value leaves the entry as it is.
    if (wireColour >= 0)
        profile.WriteProfileInt("ViewOption", "WireColor", static_cast<int>(wireColour));
    ASSERT_EQ(1, profile.Save());
}

ViewPicture ProgramRun::Picture(const std::string& shot) {
    ViewPicture picture;
    std::vector<uint8_t> bmp;
    IGLViewDevice* device = view->GetDevice();
    EXPECT_NE(nullptr, device) << shot;
    if (!device)
        return picture;
    EXPECT_GT(device->Capture(view->GetHost(), &bmp), 0) << shot;
    wxMemoryInputStream stream(bmp.data(), bmp.size());
    // An empty capture fails here without a load; the panes are still filled in, so callers check
    // image.IsOk().
    EXPECT_TRUE(!bmp.empty() && picture.image.LoadFile(stream, wxBITMAP_TYPE_BMP)) << shot;
    if (!shot.empty() && picture.image.IsOk()) {
        fs::create_directories(KV4_SCREENSHOT_DIR);
        picture.image.SaveFile(std::string(KV4_SCREENSHOT_DIR) + "/" + shot + ".png", wxBITMAP_TYPE_PNG);
    }
    CGLViewScreenIterator panes(device->GetScreenCtrl());
    while (panes.HasNext()) {
        IGLViewScreen* pane = panes.Next();
        const int type = pane->GetType();
        // The range check keeps the index inside pane[4]; a pane skipped here keeps its empty
        // rectangle, which Shown() reads as not shown.
        if (type >= 0 && type < 4 && IsScreenDrawable(pane))
            picture.pane[type] = *pane->GetRect();
    }
    return picture;
}

wxTreeItemId ProgramRun::TreeItem(const std::string& processName) {
    wxTreeCtrl* tree = frame->ControllerBar()->TreeControl();
    if (!tree)
        return wxTreeItemId();
    if (processName.empty())
        return tree->GetRootItem();
    // Depth first, an item before its children: of two equal names the first met wins.
    std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId item) -> wxTreeItemId {
        if (tree->GetItemText(item).utf8_string() == processName)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
             c = tree->GetNextChild(item, cookie))
            if (wxTreeItemId found = find(c); found.IsOk())
                return found;
        return wxTreeItemId();
    };
    return find(tree->GetRootItem());
}

bool RunInChild(const std::function<void()>& body) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        const bool failed = ::testing::Test::HasFailure();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the exit handlers and static destructors inherited from the parent, and
        // flushes no stdio buffers, hence the two flushes before it.
        _exit(failed ? 1 : 0);
    }
    if (pid < 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A child ended by a signal, such as a crash, has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace wxtest
