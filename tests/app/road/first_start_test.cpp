// A first start as a new user makes it, in this process on the display of
// xvfb-run: empty home, settings and data folders, the program's files as
// the build ships them, and a computer whose only print queue (a raw queue
// on a private print server) is its default. The data folder's "Sample"
// holds the sample model and the sample project, File > Open starts there,
// the sample project (saved by the build, where no queue was known) opens
// and reaches the Cut dialog through File > Cut without the machine
// selection, and "Output to file" writes the file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "RunningApp.h"
#include "core/AppContext.h"
#include "ui/UiDefs.h"
#include "libraries/StarterLibrary.h"
#include "output/CutDlg.h"
#include "platform/SharedAccess.h"
#include "project/CutProc.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/PrivateCupsServer.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"

namespace fs = std::filesystem;

namespace {

const char* const kQueue = "kv4mill";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ControlText(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        return text->GetValue().utf8_string();
    return control ? control->GetLabel().utf8_string() : std::string();
}

TEST(FirstStart, TheSampleProjectSavedWithoutAQueueCutsToFilesWhereADefaultQueueExists) {
    if (!std::getenv("DISPLAY"))
        FAIL() << "run under xvfb-run: the program needs a display";
    PrivateCupsServer server;
    const std::string whyNot = server.Start(KV4_RAW_SOCKET_BACKEND);
    ASSERT_TRUE(whyNot.empty()) << whyNot;
    ScopedEnv cupsServer("CUPS_SERVER", server.Socket());
    std::string output;
    // The machine's end is never reached: the data goes to files.
    ASSERT_EQ(0, server.Run({PrivateCupsServer::kLpadmin, "-p", kQueue, "-E", "-v", "socket://127.0.0.1:9",
                             "-m", "raw"},
                            output))
        << output << server.Log();
    ASSERT_EQ(0, server.Run({PrivateCupsServer::kLpadmin, "-d", kQueue}, output)) << output << server.Log();

    TempDir dir;
    for (const char* folder : {"home", "config", "data", "cut"})
        fs::create_directories(dir.File(folder));
    ScopedEnv home("HOME", dir.File("home"));
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", dir.File("home"));
    ScopedEnv config("KV4_CONFIG_DIR", dir.File("config"));
    ScopedEnv data("KV4_DATA_ROOT", dir.File("data"));
    const std::string programFolder = fs::path(KV4_PROGRAM).parent_path().string();
    const std::string sample = SharedDataFolderUnder(dir.File("data"), "Carvenna 4") + "/Sample";

    RunningApp run;
    struct StopAtEnd {
        RunningApp& run;
        ~StopAtEnd() { run.Stop(); }
    } stopAtEnd{run};
    ASSERT_NO_FATAL_FAILURE(run.Start(KV4_PROGRAM));

    // The computer's default queue is the machine's; the samples are where
    // File > Open starts.
    const CAppSettings& settings = GetAppContext()->Settings();
    EXPECT_EQ(kQueue, settings.Driver);
    EXPECT_EQ(sample, settings.FileOpen);
    for (const char* name : {"dome_plate.stl", "dome_plate.kvs"})
        EXPECT_EQ(ReadBytes(programFolder + "/Sample/" + name), ReadBytes(sample + "/" + name)) << name;

    // File > Open starts in "Sample", where the sample project lies.
    run.prompt->answers.push_back(sample + "/dome_plate.kvs");
    run.ChooseMenu(ID_FILE_OPEN);
    ASSERT_EQ(1u, run.prompt->asked.size());
    EXPECT_EQ(sample, run.prompt->asked[0].folder);
    ASSERT_NE(nullptr, run.Part());
    run.Settle();
    // Saved without a queue, it takes this computer's.
    EXPECT_EQ(kQueue, run.Doc().GetProject()->m_driverName);
    EXPECT_EQ(kQueue, settings.Driver);
    CModel& model = *run.Doc().GetProject()->GetModel();
    EXPECT_NEAR(60.0, model.m_size.x, 1e-3);
    EXPECT_NEAR(40.0, model.m_size.y, 1e-3);
    EXPECT_NEAR(20.0, model.m_size.z, 1e-3);

    run.NewFinishingProcess([&] { run.ChooseMenu(ID_SET_NEW_PROCESS); }, "Dome Finish", kStarterBallToolName,
                            "first_start_new_process");
    ASSERT_EQ(1, run.Part()->GetProcesses()->GetSize());
    run.ChooseMenu(ID_SET_CREATE_TOOL_PATH);
    run.Settle();
    ASSERT_FALSE(run.Part()->GetProcesses()->GetAt(0)->GetToolPath()->IsEmpty());

    // File > Cut: the cutting position, the Cut dialog with the queue, the
    // file; the machine selection never comes.
    const std::vector<std::string> files = run.Cut(dir.File("cut"), "first_start", [](wxDialog* d) {
        EXPECT_EQ(kQueue, ControlText(d, IDC_CUT_NAME));
        EXPECT_NE(std::string::npos, ControlText(d, IDC_CUT_PORT).find("socket://127.0.0.1:9"));
    });
    ASSERT_EQ(1u, files.size());
    const std::string bytes = ReadBytes(files[0]);
    EXPECT_GT(bytes.size(), 1000u) << files[0];
    // QPL-1 (the interface is English): a cutting program of moves.
    EXPECT_NE(std::string::npos, bytes.find("Z")) << files[0];

    for (const auto& shown : run.sink->Messages())
        ADD_FAILURE() << "message " << shown.request.id << ": " << shown.request.text;
}

}  // namespace
