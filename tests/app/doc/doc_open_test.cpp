// Opening files by extension, naming the document after them, saving
// (atomically, never over an unrelated file unasked), the save-changes
// question and the recent-file list.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/doc/DocCommands.h"
#include "app/doc/DocTestSupport.h"
#include "platform/Profile.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Steps = std::vector<std::string>;

// Checks every trace a refused open could leave. EXPECT rather than ASSERT lets one run report all
// of them, and the text in what tells the table's cases apart.
void ExpectEmpty(const DocWorld& d, const std::string& what) {
    EXPECT_EQ(nullptr, d.doc.GetProject()) << what;
    EXPECT_EQ("Untitled", d.doc.GetTitle()) << what;
    EXPECT_EQ("", d.doc.GetPathName()) << what;
    EXPECT_EQ(0, d.doc.IsModified()) << what;
    // A file that was not opened must not enter the recent list either, so this holds only if the
    // list was empty before.
    EXPECT_EQ(0, d.doc.RecentFiles().GetSize()) << what;
}

TEST(DocOpen, FilesThatCannotBeReadLeaveTheDocumentEmpty) {
    struct Case {
        const char* name;
        std::vector<unsigned> messages;
    };
    const Case cases[] = {
        {"noext", {61728u}},           //
        {"folder.d/noext", {61728u}},  // a dot in a folder name is no extension
        {"model.txt", {61728u}},       // no model format
        {"model.dxf", {61728u}},       // not DXF inside: said once
        {"model.IGS", {61728u}},       // not IGES inside: said once
        {"model.xv3", {61728u}},       // no XVL converter attached
        {"old.kvo", {0u}},             // the reader's own bad-format text
        {"lib.CSV", {}},               // library imports, never a document
        {"lib.csv", {}},               //
        {"lib.Csv", {}},               //
    };
    // Each case gets a document of its own, so leftovers of one refused open cannot hide in the
    // next.
    for (const Case& c : cases) {
        DocWorld d;
        fs::create_directories(d.w.dir.File("folder.d"));
        // The same STL-like text goes into every file. The outcome therefore hangs on the
        // extension and, for model.dxf, model.IGS and old.kvo, on a reader refusing content that
        // is not its format.
        const std::string path = d.w.dir.Write(c.name, "solid x\nendsolid x\n");
        RecordingMessageSink sink;
        EXPECT_EQ(0, d.doc.OpenDocumentFile(path)) << c.name;
        // The whole list is compared, so a second message for the same failure breaks the test as
        // much as a missing one.
        EXPECT_EQ(c.messages, sink.Ids()) << c.name;
        ExpectEmpty(d, c.name);
        // The view starts again and the Controller bar shows no project.
        EXPECT_EQ((Steps{"reset", "view1", "bar-"}), d.frame.steps) << c.name;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "lib.CSV" gives 0, "folder.d/noext" gives npos.
        const bool csv = std::string(c.name).rfind("lib.", 0) == 0;
        // A library file still returns 0 from the open, because no document comes of it, but its
        // path must have been passed on exactly once. The other cases pass on nothing.
        EXPECT_EQ(csv ? std::vector<std::string>{path} : std::vector<std::string>{}, d.info.csvPaths)
            << c.name;
    }
}

TEST(DocOpen, HandOverFileIsImportedDeletedAndNamedUntitled) {
    DocWorld d;
    // The list is seeded so that the later check can show two things: the hand-over file is not
    // added, and the entries already there survive.
    d.doc.RecentFiles().Add("/somewhere/else.kvs");
    const std::string path = d.WriteTetrahedron("$TEMP$.V3D");
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(path));
    EXPECT_TRUE(sink.Ids().empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ("Untitled", d.doc.GetProject()->m_title);
    // The path still lies in the folder of the hand-over file, although only the name Untitled is
    // used.
    EXPECT_EQ(d.w.dir.File("Untitled.kvs"), d.doc.GetPathName());
    // The file is deleted after the import, so the model must not point to it as a source that
    // could be read again.
    EXPECT_EQ("", d.doc.GetProject()->GetModel()->m_sourcePath);
    EXPECT_EQ(1, d.doc.IsHandOver());
    // The imported model now exists in memory only, so the document counts as changed from the
    // start.
    EXPECT_EQ(1, d.doc.IsModified());
    EXPECT_EQ(std::vector<std::string>{"/somewhere/else.kvs"}, d.doc.RecentFiles().GetPaths());
    EXPECT_EQ(0, d.w.context.Settings().ReadByRhino);

    // The same name with another case is an ordinary model file.
    DocWorld other;
    const std::string lower = other.WriteTetrahedron("$temp$.v3d");
    ASSERT_EQ(1, other.doc.OpenDocumentFile(lower));
    EXPECT_TRUE(fs::exists(lower));
    EXPECT_EQ(0, other.doc.IsHandOver());
}

TEST(DocOpen, ModelFileNamesTheProjectBesideIt) {
    DocWorld d;
    RecordingMessageSink sink;
    const std::string stl = d.WriteBox("part.stl");
    ASSERT_EQ(1, d.doc.OpenDocumentFile(stl));
    EXPECT_EQ(std::vector<std::string>{stl}, d.doc.RecentFiles().GetPaths());
    EXPECT_EQ(d.w.dir.File("part.kvs"), d.doc.GetPathName());
    // The document title is the file name with its extension, while the project title below is the
    // bare stem: part.stl gives part.kvs and part.
    EXPECT_EQ("part.kvs", d.doc.GetTitle());
    EXPECT_EQ("part", d.doc.GetProject()->m_title);
    EXPECT_EQ(stl, d.doc.GetProject()->GetModel()->m_sourcePath);
    // Opening a model only proposes part.kvs. Until a save writes it the project has no file,
    // hence the modified flag.
    EXPECT_EQ(1, d.doc.IsModified());
    // The view takes the opened model as a new scene.
    EXPECT_EQ((Steps{"reset", "bar", "view1"}), d.frame.steps);
    // Back at zero, the wait cursor was ended as often as it was begun.
    EXPECT_EQ(0, d.frame.waitDepth);

    // Save writes part.kvs without a prompt.
    d.doc.OnCommand(ID_FILE_SAVE);
    EXPECT_TRUE(d.prompt.asked.empty());
    EXPECT_TRUE(sink.Ids().empty());
    EXPECT_TRUE(fs::exists(d.w.dir.File("part.kvs")));
    EXPECT_EQ(0, d.doc.IsModified());
    EXPECT_EQ(d.w.dir.Path(), d.w.context.Settings().WorkSpace);
    // The newest entry comes first, so the saved project stands ahead of the model it was made
    // from.
    EXPECT_EQ((std::vector<std::string>{d.w.dir.File("part.kvs"), stl}), d.doc.RecentFiles().GetPaths());

    // A new document takes the project from the Controller bar before deleting it.
    d.frame.steps.clear();
    ASSERT_EQ(1, d.doc.OnNewDocument());
    // The order matters: the bar has to let go of the project while it still exists, and the view
    // is reset afterwards.
    EXPECT_EQ((Steps{"bar-", "reset"}), d.frame.steps);
    EXPECT_EQ("", d.doc.GetPathName());
    EXPECT_EQ("Untitled", d.doc.GetTitle());
}

TEST(DocOpen, SaveBesideTheModelAsksBeforeReplacingAnUnrelatedProject) {
    struct Case {
        int answer;
        const char* promptAnswer;  // the Save As prompt after No ("" Cancel)
        const char* kvsAfter;      // content of the unrelated part.kvs afterwards
        int modifiedAfter;
    };
    const Case cases[] = {
        {IDYES, "", "replaced", 0},
        {IDNO, "", "unrelated", 1},
        {IDNO, "other.kvs", "unrelated", 0},
    };
    for (const Case& c : cases) {
        DocWorld d;
        RecordingMessageSink sink;
        ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("part.stl")));
        // Written after the open, so the document already has this path as its save target but has
        // never read or written the file. That is what makes it unrelated and calls for the
        // question.
        const std::string kvs = d.w.dir.Write("part.kvs", "unrelated");
        sink.Answer(c.answer);
        // With nothing queued the Save As prompt counts as cancelled, which leaves the document
        // modified in the second case.
        if (*c.promptAnswer)
            d.prompt.answers.push_back(d.w.dir.File(c.promptAnswer));
        d.doc.OnCommand(ID_FILE_SAVE);
        ASSERT_EQ(std::vector<unsigned>{3028u}, sink.Ids()) << c.answer;
        EXPECT_EQ(kvs + " exists.\nOverwrite it?", sink.Messages()[0].request.text);
        // Only No leads on to the Save As prompt. Yes writes straight to the proposed path.
        EXPECT_EQ(c.answer == IDNO ? 1u : 0u, d.prompt.asked.size());
        const std::string content = TempDir::Read(kvs);
        EXPECT_EQ(c.kvsAfter, content == "unrelated" ? "unrelated" : "replaced") << c.answer;
        EXPECT_EQ(c.modifiedAfter, d.doc.IsModified()) << c.answer;

        // Once saved there, the next Save asks nothing.
        if (c.answer == IDYES) {
            d.doc.SetModifiedFlag();
            d.doc.OnCommand(ID_FILE_SAVE);
            // The count includes the first question, so 1 means that the second save added none.
            // The file is now the project's own.
            EXPECT_EQ(1u, sink.Count());
        }
    }
}

TEST(DocOpen, SaveAsTitlesTheProjectUpToTheFirstDot) {
    DocWorld d;
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("part.stl")));
    d.w.context.Settings().WorkSpace = d.w.dir.Path();
    d.prompt.answers.push_back(d.w.dir.File("a.b.kvs"));
    d.doc.OnCommand(ID_FILE_SAVE_AS);
    // ASSERT stops here if no prompt came, since the next line reads element 0.
    ASSERT_EQ(1u, d.prompt.asked.size());
    const tagFILEPROMPT& asked = d.prompt.asked[0];
    EXPECT_EQ(0, asked.open);
    EXPECT_EQ("Save As", asked.title);
    EXPECT_EQ(d.w.dir.File("part.kvs"), asked.fileName);
    EXPECT_EQ("kvs", asked.defaultExt);
    EXPECT_EQ(1, asked.folderMustExist);
    // The title stops at the first dot, but the path keeps the full name: a.b.kvs gives the title
    // a, not a.b.
    EXPECT_EQ("a", d.doc.GetProject()->m_title);
    EXPECT_EQ(d.w.dir.File("a.b.kvs"), d.doc.GetPathName());
    // GetPathName is already set when a model is opened, whereas GetProjectPath stays empty until
    // a project file has been read or written.
    EXPECT_EQ(d.w.dir.File("a.b.kvs"), d.doc.GetProjectPath());

    // Read back, the file carries the title.
    DocWorld again;
    ASSERT_EQ(1, again.doc.OpenDocumentFile(d.w.dir.File("a.b.kvs")));
    EXPECT_EQ("a", again.doc.GetProject()->m_title);
    EXPECT_EQ(d.w.dir.File("a.b.kvs"), again.doc.GetPathName());
}

TEST(DocOpen, FailedSaveKeepsEverythingAndDeletesNothing) {
    DocWorld d;
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("part.stl")));
    // Neither target lies in this folder, so a save that updated the setting too early would show
    // up as a changed value.
    d.w.context.Settings().WorkSpace = "/work/space";
    const std::vector<std::string> recent = d.doc.RecentFiles().GetPaths();
    const std::string title = d.doc.GetProject()->m_title;

    // A link to nowhere is refused as a save target; Save As must not
    // remove it afterwards (it is the user's, not a file the save wrote).
    const std::string link = d.w.dir.File("link.kvs");
    ASSERT_EQ(0, symlink(d.w.dir.File("nowhere/x.kvs").c_str(), link.c_str()));
    // Two ways to fail: the first target is a link whose goal does not exist, the second lies in a
    // folder that does not exist.
    d.prompt.answers = {link, d.w.dir.File("missing/x.kvs")};
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared for each attempt, so the count below covers one save alone.
        sink.Clear();
        d.doc.OnCommand(ID_FILE_SAVE_AS);
        EXPECT_EQ(1u, sink.Count()) << attempt;  // the file error
        EXPECT_EQ(1, d.doc.IsModified()) << attempt;
        EXPECT_EQ(d.w.dir.File("part.kvs"), d.doc.GetPathName()) << attempt;
        EXPECT_EQ("", d.doc.GetProjectPath()) << attempt;
        EXPECT_EQ("/work/space", d.w.context.Settings().WorkSpace) << attempt;
        EXPECT_EQ(recent, d.doc.RecentFiles().GetPaths()) << attempt;
        EXPECT_EQ(title, d.doc.GetProject()->m_title) << attempt;
    }
    // is_symlink looks at the link itself. fs::exists would follow it to the missing goal and say
    // false even with the link still in place.
    EXPECT_TRUE(fs::is_symlink(link));
    // The save must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(d.w.dir.File("missing")));
}

TEST(DocOpen, ReopeningAfterTheSaveQuestionReadsTheFileAgain) {
    DocWorld d;
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("part.stl")));
    d.doc.OnCommand(ID_FILE_SAVE);
    const std::string kvs = d.w.dir.File("part.kvs");
    ASSERT_EQ(kvs, d.doc.GetProjectPath());
    ASSERT_EQ(1, d.doc.OpenDocumentFile(kvs));
    EXPECT_EQ(0, d.doc.IsModified());
    sink.Clear();

    // Changed in memory only.
    d.doc.GetProject()->m_title = "changed";
    d.doc.SetModifiedFlag();
    CProject* before = d.doc.GetProject();

    // Cancel keeps the document as it is.
    sink.Answer(IDCANCEL);
    EXPECT_EQ(0, d.doc.OpenDocumentFile(kvs));
    ASSERT_EQ(std::vector<unsigned>{21200u}, sink.Ids());
    EXPECT_EQ("Save changes to part.kvs?", sink.Messages()[0].request.text);
    // The same pointer shows that the project was kept, not dropped and read again.
    EXPECT_EQ(before, d.doc.GetProject());
    EXPECT_EQ("changed", d.doc.GetProject()->m_title);
    EXPECT_EQ(1, d.doc.IsModified());

    // No reads the file from the disk again.
    sink.Clear();
    sink.Answer(IDNO);
    ASSERT_EQ(1, d.doc.OpenDocumentFile(kvs));
    EXPECT_EQ("part", d.doc.GetProject()->m_title);
    EXPECT_EQ(0, d.doc.IsModified());
    EXPECT_EQ(kvs, d.doc.GetPathName());

    // Yes saves first.
    d.doc.GetProject()->GetModel()->m_filterIndex = 4;
    d.doc.SetModifiedFlag();
    sink.Clear();
    sink.Answer(IDYES);
    ASSERT_EQ(1, d.doc.OpenDocumentFile(kvs));
    EXPECT_EQ(4, d.doc.GetProject()->GetModel()->m_filterIndex);
}

TEST(DocOpen, RecentFileList) {
    CRecentFileList list;
    for (int i = 1; i <= 9; ++i)
        list.Add("/f/" + std::to_string(i));
    // The list holds eight paths, newest first. Adding 1 to 9 pushes out /f/1, adding /f/5 again
    // moves it to the front instead of repeating it, and an empty path is ignored.
    list.Add("/f/5");
    list.Add("");
    EXPECT_EQ((std::vector<std::string>{"/f/5", "/f/9", "/f/8", "/f/7", "/f/6", "/f/4", "/f/3", "/f/2"}),
              list.GetPaths());
    // Indexes count from 0, so this removes /f/9. Index 42 is out of range and changes nothing,
    // which leaves seven entries.
    list.Remove(1);
    list.Remove(42);
    EXPECT_EQ(7, list.GetSize());

    TempDir dir;
    CProfile profile(dir.File("kv4.ini"));
    // An eighth entry from an earlier, longer list. Writing seven paths has to delete it, or the
    // next read would bring it back.
    profile.WriteProfileString("Recent File List", "File8", "/stale");
    list.Write(profile);
    // The keys count from 1 while the list counts from 0, so File1 is index 0 and File7 is index
    // 6.
    EXPECT_EQ("/f/5", profile.GetProfileString("Recent File List", "File1"));
    EXPECT_EQ("/f/2", profile.GetProfileString("Recent File List", "File7"));
    EXPECT_EQ(0, profile.HasEntry("Recent File List", "File8"));
    ASSERT_EQ(1, profile.Save());

    CProfile loaded(dir.File("kv4.ini"));
    ASSERT_EQ(1, loaded.Load());
    loaded.WriteProfileString("Recent File List", "File3", "");  // a gap is skipped
    CRecentFileList read;
    read.Read(loaded);
    EXPECT_EQ(6, read.GetSize());
    // File3 held /f/7. With it blank the later entries move up, so index 2 is now /f/6 and six
    // paths remain.
    EXPECT_EQ("/f/6", read.GetPath(2));
}

}  // namespace
