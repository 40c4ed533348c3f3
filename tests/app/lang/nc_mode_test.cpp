// NC code through the language: with the Japanese bundle beside the program
// Machine Selection shows the command-set radios and a machine option set to
// NC code keeps it over a restart; with any other bundle the same option
// comes back as QPL-1. Whole start-ups and exits of the application shell,
// headless, on temporary settings and data folders.

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "core/AppContext.h"
#include "app/shell/AppShell.h"
#include "app/shell/IAppHost.h"
#include "app/shell/ShellFixture.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/LibraryCommandDialogs.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/LibraryDialogs.h"
#include "libraries/MachineInfo.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"

namespace {

namespace fs = std::filesystem;

struct QuietHost : IAppHost {
    void EnableSplashScreen(int) override {}
    int CreateMainWindow(int) override { return 1; }
    int OpenStartDocument(const std::string&) override { return 1; }
    void ShowMainWindow() override {}
    void PostCommand(int) override {}
    void AcceptDroppedFiles() override {}
    void RefreshControllerMaterials() override {}
};

class NcModeTest : public ShellFixture {
protected:
    NcModeTest() {
        fs::create_directories(dir.File("bin"));
        printers.AddPrinter("KRX-420", true);
        InstallLibraryDialogs();
    }
    ~NcModeTest() override {
        SetSelectMachineRunner(nullptr);
        SetMagazineSetupRunner(nullptr);
        DefaultHeadlessBackend().ClearScripts();
        UseBuiltInResources();
    }

    // Puts the build's bundle of code beside the program.
    void UseBundle(const std::string& code) {
        fs::copy_file(BuiltBundlePath(code), dir.File("bin/kv4.lang"), fs::copy_options::overwrite_existing);
    }

    // One run of the program: start-up, what happens in it, exit. The
    // current option's command mode at the start.
    int Run(const std::function<void(CMachineInfo&)>& during = nullptr) {
        CAppShell shell(context);
        QuietHost host;
        EXPECT_EQ(1, shell.InitInstance(host, {}, dir.File("bin/kv4")));
        CMachineInfo* info = context.GetMachineInfo();
        const int mode = info && info->GetCurrentOption() ? info->GetCurrentOption()->m_commandMode : -1;
        if (info && during)
            during(*info);
        shell.ExitInstance();
        return mode;
    }

    // Opens Machine Selection; the script sees the dialog and ends it.
    void SelectMachine(CMachineInfo& info, const std::function<void(CHeadlessHost&)>& script) {
        DefaultHeadlessBackend().QueueDialogScript(script);
        info.SelectMachine();
    }

    RecordingMessageSink sink;
};

TEST_F(NcModeTest, JapaneseKeepsNcCodeOverARestartAndEveryOtherLanguageFallsBackToQpl1) {
    UseBundle("ja");
    // First start (the starter library's machine knows QPL-1 and NC code):
    // the radios show, the user chooses NC code.
    Run([&](CMachineInfo& info) {
        SelectMachine(info, [](CHeadlessHost& host) {
            EXPECT_EQ(1, host.IsControlVisible(IDC_SEL_QPL1));
            EXPECT_EQ(1, host.IsControlVisible(IDC_SEL_NC));
            EXPECT_EQ(0, host.IsControlVisible(IDC_SEL_QPL1_TEXT));
            EXPECT_EQ(1, host.IsControlEnabled(IDC_SEL_NC));
            EXPECT_EQ(1, host.Click(IDC_SEL_NC));
            host.Click(IDOK);
        });
        EXPECT_EQ(CMDMODE_NC, info.GetCurrentOption()->m_commandMode);
    });
    EXPECT_EQ(1, context.IsJapanese());
    // Restarted in Japanese: still NC code, and the dialog shows it chosen.
    EXPECT_EQ(CMDMODE_NC, Run([&](CMachineInfo& info) {
                  SelectMachine(info, [](CHeadlessHost& host) {
                      EXPECT_EQ(1, host.GetCheck(IDC_SEL_NC));
                      EXPECT_EQ(0, host.GetCheck(IDC_SEL_QPL1));
                      host.Click(IDCANCEL);
                  });
              }));

    for (const CLanguage& language : Languages()) {
        if (std::string(language.code) == "ja")
            continue;
        SCOPED_TRACE(language.code);
        // Back to NC code in Japanese, then a start in this language.
        UseBundle("ja");
        Run([&](CMachineInfo& info) {
            SelectMachine(info, [](CHeadlessHost& host) {
                host.Click(IDC_SEL_NC);
                host.Click(IDOK);
            });
        });
        UseBundle(language.code);
        EXPECT_EQ(CMDMODE_QPL1, Run([&](CMachineInfo& info) {
                      SelectMachine(info, [](CHeadlessHost& host) {
                          EXPECT_EQ(0, host.IsControlVisible(IDC_SEL_QPL1));
                          EXPECT_EQ(0, host.IsControlVisible(IDC_SEL_NC));
                          EXPECT_EQ(1, host.IsControlVisible(IDC_SEL_QPL1_TEXT));
                          EXPECT_EQ(1, host.GetCheck(IDC_SEL_QPL1));
                          host.Click(IDCANCEL);
                      });
                  }));
        EXPECT_EQ(0, context.IsJapanese());
        EXPECT_EQ(language.name, LoadString(IDS_LANGUAGE_NAME));
    }
}

}  // namespace
