// The output-to-file dialog's OK: what it refuses, the folder it offers to
// create and the overwrite question, each answered through the scripted
// message sink while the dialog stays open or closes.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/ui/HeadlessBackend.h"
#include "app/ui/HeadlessHost.h"
#include "app/ui/OutputFileDlg.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

TEST(OutputFileDlgTest, OkChecksNameFolderAndOverwrite) {
    TempDir dir;
    // This file serves twice: as the existing file to overwrite and as the obstacle where a folder
    // would be needed.
    dir.Write("old.prn", "x");
    struct Case {
        const char* what;
        std::string path;
        std::vector<int> answers;
        int result;
        std::vector<unsigned> messages;
    };
    // The answers are given in the order of the questions. In the last row the user agrees to
    // create the folder, but old.prn is a file, so the failure brings a second message.
    const std::vector<Case> cases = {
        {"ends in a separator", dir.Path() + "/", {}, IDCANCEL, {61696}},
        {"no folder at all", "name.prn", {}, IDCANCEL, {61696}},
        {"question mark", dir.File("a?.prn"), {}, IDCANCEL, {61696}},
        {"backslash", dir.File("a\\b.prn"), {}, IDCANCEL, {61696}},
        {"parent folder as name", dir.Path() + "/..", {}, IDCANCEL, {61696}},
        {"new file", dir.File("new.prn"), {}, IDOK, {}},
        {"existing, keep", dir.File("old.prn"), {IDNO}, IDCANCEL, {3028}},
        {"existing, overwrite", dir.File("old.prn"), {IDYES}, IDOK, {3028}},
        {"missing folder, no", dir.Path() + "/sub/x.prn", {IDNO}, IDCANCEL, {3037}},
        {"missing folders, yes", dir.Path() + "/a/b/x.prn", {IDYES}, IDOK, {3037}},
        {"folder blocked by a file", dir.Path() + "/old.prn/x.prn", {IDYES}, IDCANCEL, {3037, 3009}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink sink;
        for (int a : c.answers)
            sink.Answer(a);
        // The script clicks OK once and never Cancel, so a refused name shows as IDCANCEL from
        // DoModal.
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(IDC_OUTPUTFILE_PATH, c.path);
            host.Click(IDOK);
        });
        COutputFileDlg dlg;
        // The proposed name differs from the typed paths, so finding c.path after OK shows that
        // the typed text was taken.
        dlg.m_path = dir.File("proposed.prn");
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_EQ(c.messages, sink.Ids());
        if (c.result == IDOK) {
            EXPECT_EQ(c.path, dlg.m_path);
        }
    }
    struct stat st;
    // One Yes created both missing levels, a and b, while the No for sub created nothing.
    EXPECT_EQ(0, stat((dir.Path() + "/a/b").c_str(), &st));
    EXPECT_NE(0, stat((dir.Path() + "/sub").c_str(), &st));
}

TEST(OutputFileDlgTest, ShowsTheProposedPath) {
    std::string shown;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // The text is copied out while the dialog is open, since the host is only at hand inside
        // the script.
        shown = host.GetText(IDC_OUTPUTFILE_PATH);
        host.Click(IDCANCEL);
    });
    COutputFileDlg dlg;
    dlg.m_path = "/work/space/Roughing.prn";
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("/work/space/Roughing.prn", shown);
}

}  // namespace
