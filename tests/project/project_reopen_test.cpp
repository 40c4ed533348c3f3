// A project cut, saved, reopened and fitted to the installation as the
// document does after every open: the machine settings it carries are
// applied without a word and it cuts the same files as before it was saved.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/OutputFileDlg.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "output/CutDlg.h"
#include "output/OutputSettings.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/LibraryTestSupport.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "project/ProjectFile.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"

namespace {

// One Cut to files of every process of the current side: the cutting
// position when the part asks for it, the Cut dialog set to files and one
// file dialog per process.
void QueueCutToFiles(int processes, bool askPosition) {
    if (askPosition)
        DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& sheet) {
            auto* manual = dynamic_cast<CManualCutPositionSheet*>(&sheet);
            ASSERT_NE(nullptr, manual) << "another sheet than the manual one";
            manual->m_xyPage.m_modelPosition = CVector(60, 40, 0);
            manual->m_xyPage.UpdateData(0);  // the page reads its fields back on OK
            manual->m_zPage.m_toolUpHeight = 5.0;
            ClickSheetButton(sheet, IDOK);
        });
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        ASSERT_NE(nullptr, dynamic_cast<CCutDlg*>(&host.Dialog())) << "another dialog than Cut";
        if (host.GetCheck(IDC_CUT_TOFILE) != 1)
            host.Click(IDC_CUT_TOFILE);
        host.Click(IDOK);
    });
    for (int i = 0; i < processes; ++i)
        DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<COutputFileDlg*>(&host.Dialog()))
                << "another dialog than the file";
            host.Click(IDOK);
        });
}

tagOUTPUTREQUEST CutRequest(const CProject& project) {
    tagOUTPUTREQUEST request;
    request.appName = "Carvenna 4";
    request.docTitle = project.m_title;
    request.printerName = "Mill-A-queue";
    request.destination = OUTPUT_TO_PRINTER;
    return request;
}

TEST(ProjectReopen, AppliedMachineSettingsCutTheSameFiles) {
    LibraryWorld w;
    FakePrinterSystem printers;
    FakePrinterSystemScope printerScope{printers};
    printers.AddPrinter("Mill-A-queue", true);
    w.context.Settings().Beep = 0;
    w.SelectMachine(121, 0, 0, 0, CMDMODE_QPL1);
    RecordingMessageSink sink;

    CModel& model = w.ImportBox(CVector(40, 30, 10));
    CDivPart& part = *model.GetPart(0);
    w.AddProcess(part, PROC_ROUGHING, "Roughing", "6mm Square")->m_pathType = 1;
    w.AddProcess(part, PROC_FINISHING, "Finishing", "2mm Ball")->m_pathType = 1;
    const std::string before = w.dir.File("before");
    const std::string after = w.dir.File("after");
    mkdir(before.c_str(), 0700);
    mkdir(after.c_str(), 0700);

    w.context.Settings().WorkSpace = before;
    QueueCutToFiles(2, true);
    tagOUTPUTREQUEST first = CutRequest(w.project);
    ASSERT_EQ(1, w.project.Cut(first));
    const std::string kvs = w.dir.File("bracket.kvs");
    ASSERT_EQ(1, SaveProjectFile(w.project, kvs));

    std::unique_ptr<CProject> reopened = OpenProjectFile(kvs);
    ASSERT_NE(nullptr, reopened);
    w.context.SetProject(reopened.get());
    EXPECT_EQ(0, reopened->ApplyMachineSettings());
    EXPECT_EQ(0u, sink.Count()) << ::testing::PrintToString(sink.Ids());

    w.context.Settings().WorkSpace = after;
    QueueCutToFiles(2, reopened->GetCurrentPart()->m_cutPositionSet == 0);
    tagOUTPUTREQUEST second = CutRequest(*reopened);
    ASSERT_EQ(1, reopened->Cut(second));
    w.context.SetProject(&w.project);
    EXPECT_EQ(0u, sink.Count());
    for (const char* name : {"/Roughing.prn", "/Finishing.prn"}) {
        SCOPED_TRACE(name);
        const std::string bytes = TempDir::Read(before + name);
        EXPECT_GT(bytes.size(), 100u);
        EXPECT_TRUE(bytes == TempDir::Read(after + name)) << "the reopened project cut differently";
    }
    DefaultHeadlessBackend().ClearScripts();
}

}  // namespace
