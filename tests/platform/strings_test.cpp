/*
 * Checks the string table and the message functions built on it. The table test reads the .inc
 * sources as text and holds them against the compiled lookup, so an entry missing from either the
 * build or the uniqueness rule shows up with its file and line. The message tests put a
 * RecordingMessageSink in scope before calling ShowMessage, since the sink both supplies the
 * button answered and records the request. Sinks nest, so their scopes decide which one receives a
 * message.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "support/RecordingMessageSink.h"

namespace {

// Every id of the joined string table must be unique: the table answers the
// first entry of an id, so a second one would silently show the wrong text.
TEST(StringTable, NoIdAppearsTwiceAcrossSubsystems) {
    std::map<unsigned, std::string> seen;  // id -> "file:line"
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KV4_STRINGS_DIR))
        if (entry.path().extension() == ".inc")
            files.push_back(entry.path().string());
    // Directory iteration has no defined order; sorting keeps it the same from run to run which of
    // two duplicates is reported as the earlier one.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    // Matches an opening brace, a decimal id, a comma and the opening quote, so {107,
    // "Processing"} yields 107. Since lines are searched one at a time, an entry is found only if
    // all of these stand on one line.
    const std::regex entryStart(R"(\{\s*(\d+)\s*,\s*")");
    size_t total = 0;
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), entryStart);
                 it != std::sregex_iterator(); ++it) {
                unsigned id = static_cast<unsigned>(std::stoul((*it)[1].str()));
                std::string where =
                    std::filesystem::path(file).filename().string() + ":" + std::to_string(lineNo);
                // emplace leaves an existing entry alone, so on a duplicate pos still points to
                // the first place and the failure names both.
                auto [pos, inserted] = seen.emplace(id, where);
                EXPECT_TRUE(inserted)
                    << "string id " << id << " at " << where << " is already at " << pos->second;
                ++total;
            }
        }
    }
    // Every entry found in the sources is in the compiled table.
    for (const auto& [id, where] : seen)
        EXPECT_TRUE(HasString(id)) << id << " (" << where << ")";
    // Without a single match the checks above would pass having compared nothing.
    EXPECT_GT(total, 0u);
}

TEST(StringTable, LoadsByIdAndAnswersEmptyForUnknown) {
    EXPECT_EQ(LoadString(107), "Processing");
    EXPECT_EQ(LoadString(61728), "Unexpected file format.");
    EXPECT_EQ(HasString(0xFFFFFFF0u), 0);
    EXPECT_EQ(LoadString(0xFFFFFFF0u), "");
}

TEST(Messages, FormatTextReplacesNumberedArguments) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"Please enter a number between %1 and %2.",
         {"0.00", "10.00"},
         "Please enter a number between 0.00 and 10.00."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        {"missing %3 argument", {"a"}, "missing  argument"},
        {"100 %", {}, "100 %"},
        {"%% and %0 stay", {"a"}, "%% and %0 stay"},
        {"trailing %", {"a"}, "trailing %"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
        // an argument that itself looks like a placeholder is not expanded again
        {"[%1]", {"%2"}, "[%2]"},
        {"", {"a"}, ""},
    };
    // An argument number past the list gives empty text: %3 with one argument leaves the two
    // spaces around it.
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.text, c.args), c.expected) << c.text;
}

TEST(Messages, ShowMessageGoesThroughTheInstalledSink) {
    RecordingMessageSink outer;
    {
        // One scripted answer for three messages: the first call uses it up, the later ones fall
        // back to the default.
        RecordingMessageSink inner({IDNO});
        EXPECT_EQ(ShowMessage(107, MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(ShowMessage(107, MB_YESNOCANCEL), IDYES);  // script used up: first button
        EXPECT_EQ(ShowMessageText("direct", MB_RETRYCANCEL, 0), IDRETRY);
        ASSERT_EQ(inner.Count(), 3u);
        EXPECT_EQ(inner.Ids(), (std::vector<unsigned>{107, 107, 0}));
        EXPECT_EQ(inner.Messages()[0].request.text, "Processing");
        EXPECT_EQ(inner.Messages()[0].request.type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(inner.Messages()[2].request.text, "direct");
    }
    // The inner sink restored the outer one.
    EXPECT_EQ(ShowMessage(61728, MB_OK | MB_ICONERROR), IDOK);
    // Only the last message is here, so the three shown during the inner scope were not passed on.
    EXPECT_EQ(outer.Ids(), std::vector<unsigned>{61728});
}

TEST(Messages, DefaultAnswerIsTheFirstButton) {
    struct Case {
        unsigned type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDOK},
                 {MB_ABORTRETRYIGNORE, IDABORT},
                 {MB_YESNOCANCEL, IDYES},
                 {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDYES},
                 {MB_RETRYCANCEL, IDRETRY}};
    // With no script every answer is the default; MB_DEFBUTTON2 does not move it, so that case
    // still gives IDYES.
    RecordingMessageSink sink;
    for (const Case& c : cases)
        EXPECT_EQ(ShowMessage(107, c.type), c.answer) << c.type;
}

TEST(Messages, ScriptedAnswerMustBeAButtonOfTheMessage) {
    RecordingMessageSink sink({IDYES});
    // MB_OK offers no Yes button, so the sink reports a test failure, which this macro catches and
    // requires to contain the given text.
    EXPECT_NONFATAL_FAILURE(ShowMessage(107, MB_OK), "is not a button of message 107");
}

}  // namespace
