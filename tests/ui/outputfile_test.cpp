// The output-to-file dialog's OK: what it refuses, the folder it offers to
// create and the overwrite question, each answered through the scripted
// message sink while the dialog stays open or closes.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "ui/BrowseFolder.h"
#include "ui/FilePrompt.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/OutputFileDlg.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// When OK is refused the script has no further step, and DoModal then answers IDCANCEL; that
// result therefore means the dialog stayed open. Message 61696 refuses the name outright, 3028
// asks about overwriting, 3037 offers to create the folder and 3009 reports that this failed.
TEST(OutputFileDlgTest, OkChecksNameFolderAndOverwrite) {
    TempDir dir;
    dir.Write("old.prn", "x");
    struct Case {
        const char* what;
        std::string path;
        std::vector<int> answers;
        int result;
        std::vector<unsigned> messages;
    };
    // The cases share one folder, so their order and effects matter. old.prn must survive the
    // overwrite case, because the last case uses it as a folder name: creation is agreed to, fails
    // on the existing file, and two messages result.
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
        // A new sink for each case keeps unused answers and recorded ids from reaching the next
        // one.
        RecordingMessageSink sink;
        for (int a : c.answers)
            sink.Answer(a);
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(IDC_OUTPUTFILE_PATH, c.path);
            host.Click(IDOK);
        });
        COutputFileDlg dlg;
        dlg.m_path = dir.File("proposed.prn");
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_EQ(c.messages, sink.Ids());
        if (c.result == IDOK) {
            // The path must be the typed one, not the proposal set above.
            EXPECT_EQ(c.path, dlg.m_path);
        }
    }
    // Agreeing created both missing levels, a and a/b, while answering No left the disk unchanged.
    struct stat st;
    EXPECT_EQ(0, stat((dir.Path() + "/a/b").c_str(), &st));
    EXPECT_NE(0, stat((dir.Path() + "/sub").c_str(), &st));
}

TEST(OutputFileDlgTest, ShowsTheProposedPath) {
    std::string shown;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        shown = host.GetText(IDC_OUTPUTFILE_PATH);
        host.Click(IDCANCEL);
    });
    COutputFileDlg dlg;
    // The folder need not exist: the path is merely displayed, and Cancel skips the checks.
    dlg.m_path = "/work/space/Roughing.prn";
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("/work/space/Roughing.prn", shown);
}

// Answers folder prompts with a fixed folder (empty: Cancel) and keeps what
// was asked.
class FolderPrompt : public IFilePrompt {
public:
    // Installing the prompt in the constructor and restoring the previous one in the destructor
    // ties it to a scope. Nested prompts must end in reverse order, or a destroyed one would be
    // put back.
    explicit FolderPrompt(std::string answer)
        : m_answer(std::move(answer)), m_previous(SetFilePrompt(this)) {}
    ~FolderPrompt() override { SetFilePrompt(m_previous); }
    int Prompt(tagFILEPROMPT& prompt) override {
        // The request is copied before the answer is filled in, so the record shows what the
        // dialog asked for.
        asked.push_back(prompt);
        if (m_answer.empty())
            return IDCANCEL;
        prompt.path = m_answer;
        return IDOK;
    }
    std::vector<tagFILEPROMPT> asked;

private:
    std::string m_answer;
    IFilePrompt* m_previous;
};

// A dot in the last part makes it a file name: "/old/place/Rough.nc" starts the prompt in
// "/old/place", and choosing "/new" gives "/new/Rough.prn". Without a dot the whole text is the
// start folder and the result ends in a separator, with no name. An answer that already ends in
// one does not get a second.
TEST(OutputFileDlgTest, BrowseKeepsTheTitleAndChangesTheFolder) {
    struct Case {
        const char* what;
        std::string typed, answer;
        std::string start, result;
    };
    const std::vector<Case> cases = {
        {"title kept, extension made .prn", "/old/place/Rough.nc", "/new", "/old/place", "/new/Rough.prn"},
        {"no dot: a folder, no title", "/old/place/Rough", "/new", "/old/place/Rough", "/new/"},
        {"folder answered with its separator", "/a/F.prn", "/b/", "/a", "/b/F.prn"},
        {"cancel keeps the path", "/a/F.prn", "", "/a", "/a/F.prn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderPrompt prompt(c.answer);
        std::string shown;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(IDC_OUTPUTFILE_PATH, c.typed);
            host.Click(IDC_OUTPUTFILE_BROWSE);
            shown = host.GetText(IDC_OUTPUTFILE_PATH);
            host.Click(IDCANCEL);
        });
        COutputFileDlg dlg;
        // Typing replaces this path before the browse, so the start folder shows that the field is
        // used and not the member.
        dlg.m_path = "/proposed/x.prn";
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        // Stops here if nothing was asked, since the lines below index the first request.
        ASSERT_EQ(1u, prompt.asked.size());
        EXPECT_EQ(1, prompt.asked[0].chooseFolder);
        EXPECT_EQ(c.start, prompt.asked[0].folder);
        EXPECT_EQ("Specify the location to save to.", prompt.asked[0].title);
        EXPECT_EQ(c.result, shown);
    }
}

TEST(OutputFileDlgTest, BrowsedFolderWithoutNameIsRefusedByOk) {
    TempDir dir;
    FolderPrompt prompt(dir.Path());
    RecordingMessageSink sink;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // Having no dot, this text counts as a folder, so browsing leaves the chosen folder and a
        // separator without a file name. OK refuses that with the same message as any other bad
        // name.
        host.Type(IDC_OUTPUTFILE_PATH, "folder");
        host.Click(IDC_OUTPUTFILE_BROWSE);
        host.Click(IDOK);
        EXPECT_FALSE(host.IsEnded());
        host.Click(IDCANCEL);
    });
    COutputFileDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(std::vector<unsigned>{61696}, sink.Ids());
}

// The folder picker itself: only a chosen, non-empty folder replaces the string.
TEST(BrowseFolderTest, OnlyAChosenFolderReplacesTheString) {
    for (const char* answer : {"", "/chosen"}) {
        FolderPrompt prompt(answer);
        std::string folder = "/start";
        const int chosen = CBrowseFolder::Browse(folder, nullptr, "Title");
        // An empty answer makes the prompt cancel, so its first character decides between 0 with
        // the old folder and 1 with the new one.
        EXPECT_EQ(*answer ? 1 : 0, chosen);
        EXPECT_EQ(*answer ? "/chosen" : "/start", folder);
        EXPECT_EQ("/start", prompt.asked.at(0).folder);
    }
}

}  // namespace
