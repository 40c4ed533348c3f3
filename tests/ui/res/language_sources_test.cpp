// Translation sources: the rows made from the English set, keeping
// translations when the English changes, applying them (with every fault
// named by file and line), the per-language layout, and the export tool's
// two modes run the way the build and a translator run them.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/res/AboutDlg.h"
#include "ui/res/LanguageBundle.h"
#include "ui/res/LanguageSources.h"
#include "platform/StringTable.h"
#include "BundleFixture.h"

namespace {

// A small English set: two strings, one menu text, one template with a
// caption, a text of its own, a text from the string table and an empty one.
CResourceSet SmallEnglish() {
    // Built anew on each call, so a test may change its copy freely. String 3032 holds a line
    // break and the menu text a tab, the two characters that would break a tab-separated row if
    // they were not escaped.
    CResourceSet set;
    set.strings = {{101, "KV4 Resource #0"}, {3032, "Please enter a number between %1 and %2.\nTry again."}};
    set.menus = {{57601, "&Open...\tCtrl+O"}};
    CDialogTemplate t;
    t.id = 166;
    t.caption = "Machine Selection";
    // Line numbers in the source files count the caption as 0, so controls[0] is 166:1 and
    // controls[3] is 166:4. The numbering goes on over controls that get no row.
    t.controls = {
        {-1, ControlKind::Static, 0, "&Model Name:", 7, 9, 100, 8, 0},
        {1020, ControlKind::ComboBox, 0, "", 110, 7, 145, 14, CS_GROUP},
        {1044, ControlKind::Radio, 0, "QPL-1", 110, 25, 50, 10, CS_GROUP | CS_HIDDEN | CS_DISABLED},
        {1, ControlKind::DefButton, 3032, "", 148, 196, 50, 14, 0},
    };
    set.templates[166] = t;
    return set;
}

// Turns a thrown CBundleError into its text so that messages can be compared as strings. Other
// exceptions pass through and fail the test.
std::string Message(const std::function<void()>& run) {
    try {
        run();
    } catch (const CBundleError& e) {
        return e.what();
    }
    return "no error";
}

TEST(LanguageSourcesTest, RowsOfTheEnglishSetRoundTripThroughTheirText) {
    const CResourceSet english = SmallEnglish();
    // A row is key, English and translation, parted by tabs. A fresh row has an empty translation,
    // hence the tab at its end.
    EXPECT_EQ("101\tKV4 Resource #0\t\n3032\tPlease enter a number between %1 and %2.\\nTry again.\t\n",
              SourceText(EnglishSourceRows(english, SourceFile::Strings)));
    EXPECT_EQ("57601\t&Open...\\tCtrl+O\t\n", SourceText(EnglishSourceRows(english, SourceFile::Menus)));
    // Only the texts the template holds itself: not the empty one, not the
    // one from the string table.
    EXPECT_EQ("166:0\tMachine Selection\t\n166:1\t&Model Name:\t\n166:3\tQPL-1\t\n",
              SourceText(EnglishSourceRows(english, SourceFile::Dialogs)));

    // The first line ends in CR LF and its last field is A, two backslashes, B in the file. It
    // must read back as A\B, so the escape is undone and the carriage return is dropped.
    const CSourceRows rows = ParseSourceText("1\ta\\tb\tA\\\\B\r\n2\tc\t\n", "x.tsv");
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("a\tb", rows[0].english);
    EXPECT_EQ("A\\B", rows[0].translation);
    // Rows keep their line number, counted from 1, for later messages.
    EXPECT_EQ(2, rows[1].line);
    // The second row has one tab where two are needed; the message names that row although the
    // first one is sound.
    EXPECT_EQ("x.tsv line 2: expected key, English and translation separated by two tabs",
              Message([] { ParseSourceText("1\ta\tb\n2\tc\n", "x.tsv"); }));
    EXPECT_EQ("x.tsv line 1: unknown escape \\q", Message([] { ParseSourceText("1\ta\\q\tb\n", "x.tsv"); }));
}

TEST(LanguageSourcesTest, AnUpdateKeepsOnlyTranslationsWhoseEnglishIsUnchanged) {
    const CSourceRows old = ParseSourceText("1\tOne\tEins\n2\tTwo\tZwei\n4\tFour\tVier\n", "old.tsv");
    const CSourceRows fresh = ParseSourceText("1\tOne\t\n2\tTwo!\t\n3\tThree\t\n", "new.tsv");
    // Key 1 is unchanged and keeps Eins. Key 2 has new English text, so Zwei is dropped and the
    // field is left empty for the translator. Key 3 is new, and key 4, which only the old file
    // has, disappears.
    EXPECT_EQ("1\tOne\tEins\n2\tTwo!\t\n3\tThree\t\n", SourceText(UpdateSourceRows(fresh, old)));
}

TEST(LanguageSourcesTest, ApplyingNamesEveryFaultByFileAndLine) {
    const std::string strings =
        "101\tKV4 Resource #0\tKV4 Resource #0\n"
        "3032\tPlease enter a number between %1 and %2.\\nTry again.\tZahl %1..%2\n";
    // The whole message is compared, because it is what the translator works from. "166:2" is the
    // combo box, whose text is empty: it exists in the template but is no valid key, just like a
    // line past the end.
    const struct {
        const char* what;
        SourceFile kind;
        std::string text;
        const char* error;
    } cases[] = {
        {"sound", SourceFile::Strings, strings, "no error"},
        {"unknown id", SourceFile::Strings, strings + "3033\tx\ty\n", "s.tsv line 3: unknown key \"3033\""},
        {"English changed", SourceFile::Strings, "101\tKV4 Resource #0\tKV4 Resource #0\n3032\tOld\tAlt\n",
         "s.tsv line 2: the English text of 3032 is now \"Please enter a number between %1 and %2.\\nTry "
         "again.\": update the translation"},
        {"empty translation", SourceFile::Strings, "101\tKV4 Resource #0\t\n",
         "s.tsv line 1: no translation of 101"},
        {"missing row", SourceFile::Strings, "101\tKV4 Resource #0\tKV4 Resource #0\n",
         "s.tsv: no row for 3032 \"Please enter a number between %1 and %2.\\nTry again.\""},
        {"key twice", SourceFile::Strings, strings + "101\tKV4 Resource #0\tKV4\n",
         "s.tsv line 3: key 101 appears twice"},
        {"dialog line of an empty text", SourceFile::Dialogs, "166:2\t\tx\n",
         "s.tsv line 1: unknown key \"166:2\""},
        {"dialog line past the end", SourceFile::Dialogs, "166:9\tx\ty\n",
         "s.tsv line 1: unknown key \"166:9\""},
        {"unknown dialog", SourceFile::Dialogs, "167:0\tx\ty\n", "s.tsv line 1: unknown key \"167:0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own set, since ApplySourceRows writes into the one it is given.
        CResourceSet set = SmallEnglish();
        EXPECT_EQ(c.error, Message([&] {
                      ApplySourceRows(set, c.kind, ParseSourceText(c.text, "s.tsv"), "s.tsv", 0);
                  }));
    }

    // One set takes all three kinds of source in turn, each call changing only its own part:
    // strings, menus or template texts.
    CResourceSet set = SmallEnglish();
    ApplySourceRows(set, SourceFile::Strings, ParseSourceText(strings, "s.tsv"), "s.tsv", 0);
    ApplySourceRows(set, SourceFile::Menus,
                    ParseSourceText("57601\t&Open...\\tCtrl+O\t\xC3\x96&ffnen...\\tStrg+O\n", "m"), "m", 0);
    ApplySourceRows(
        set, SourceFile::Dialogs,
        ParseSourceText("166:0\tMachine Selection\tMaschinenauswahl\n166:1\t&Model Name:\t&Modell:\n"
                        "166:3\tQPL-1\tQPL-1\n",
                        "d"),
        "d", 0);
    EXPECT_EQ("Zahl %1..%2", set.strings[3032]);
    EXPECT_EQ("\xC3\x96&ffnen...\tStrg+O", set.menus[57601]);
    EXPECT_EQ("Maschinenauswahl", set.templates[166].caption);
    EXPECT_EQ("&Modell:", set.templates[166].controls[0].text);
    // The button still refers to string 3032, so it takes its text from the translated string
    // table and needs no row in the dialog file.
    EXPECT_EQ(3032u, set.templates[166].controls[3].textId);

    // A draft keeps the English text where the translation is missing.
    CResourceSet draft = SmallEnglish();
    ApplySourceRows(draft, SourceFile::Strings,
                    ParseSourceText("3032\tPlease enter a number between %1 and "
                                    "%2.\\nTry again.\t\n",
                                    "s.tsv"),
                    "s.tsv", 1);
    // The last argument 1 marks a draft: neither the empty translation of 3032 nor the missing row
    // for 101 is an error, and both strings stay English.
    EXPECT_EQ(SmallEnglish().strings, draft.strings);
}

TEST(LanguageSourcesTest, TheLayoutSetsSizesPlacesAndStylesOfNamedLines) {
    CResourceSet set = SmallEnglish();
    // A layout row is key, control id, place and size, and an optional style. "=" keeps the value
    // the template has, comments and blank lines are skipped, and texts are not touched.
    ApplyLayout(set,
                "# comment\n\n166:0\tDIALOG\t300 220\n166:1\t-1\t7 9 120 8\n166:3\t1044\t=\tGROUP\n"
                "166:4\t1\t140 196 58 14\t=\n",
                "layout.tsv");
    const CDialogTemplate& t = set.templates[166];
    EXPECT_EQ(300, t.cx);
    EXPECT_EQ(220, t.cy);
    EXPECT_EQ(120, t.controls[0].cx);
    EXPECT_EQ(0u, t.controls[0].style);
    // The "=" in the place field kept x at 110.
    EXPECT_EQ(110, t.controls[2].x);
    // A given style replaces the old one whole and is not added to it. GROUP alone therefore shows
    // a control that was hidden and disabled before.
    EXPECT_EQ(static_cast<unsigned>(CS_GROUP), t.controls[2].style);
    EXPECT_EQ(140, t.controls[3].x);
    EXPECT_EQ(58, t.controls[3].cx);

    const struct {
        const char* text;
        const char* error;
    } faults[] = {
        {"166:0\tDIALOG\t300\n", "l line 1: expected 166:0, DIALOG and the size \"<w> <h>\""},
        {"\n166:5\t1\t=\n", "l line 2: dialog 166 has no line 5"},
        {"166:3\t1045\t=\tGROUP\n", "l line 1: line 3 of dialog 166 is control 1044, not 1045"},
        {"166:3\t1044\t=\tGROUP|SHOWN\n", "l line 1: unknown style \"SHOWN\""},
        {"166:3\t1044\t1 2 3\n", "l line 1: expected \"<x> <y> <w> <h>\" or \"=\""},
        {"166:3\t1044\t1 2 3 x\n", "l line 1: \"x\" is not a number"},
        {"170:0\tDIALOG\t1 1\n", "l line 1: unknown dialog 170"},
        {"166\tDIALOG\t1 1\n", "l line 1: \"166\" is not <dialog id>:<line>"},
        {"166:0\tDIALOG\t1 1\n166:0\tDIALOG\t2 2\n", "l line 2: 166:0 appears twice"},
    };
    for (const auto& f : faults) {
        CResourceSet faulty = SmallEnglish();
        EXPECT_EQ(f.error, Message([&] { ApplyLayout(faulty, f.text, "l"); })) << f.text;
    }
}

// The tool as a translator and the build use it: sources written, a fake
// translation filled in, the bundle made and loaded; then a stale row fails
// the bundle naming file and line.
TEST_F(BundleTest, TheExportToolWritesSourcesAndMakesTheBundleFromThem) {
    const std::string tool = KV4_EXPORT_LANG;
    ASSERT_EQ(0, std::system(("\"" + tool + "\" --sources \"" + m_dir.Path() + "\" xx").c_str()));
    const std::string folder = m_dir.File("xx");
    std::string strings = TempDir::Read(folder + "/strings.tsv");
    // The line break in front ties 102 to the start of a line, so a longer id ending in 102 does
    // not match. Even the language name starts without a translation.
    ASSERT_NE(std::string::npos, strings.find("\n102\tEnglish\t\n"));
    // Fake translation: every text with a prefix, 102 the language's name.
    for (const char* name : {"strings.tsv", "menus.tsv", "dialogs.tsv"}) {
        const CSourceRows rows = ParseSourceText(TempDir::Read(folder + "/" + name), name);
        CSourceRows translated = rows;
        // Key 101 must keep its English text, because the program drops a bundle whose resource
        // key differs. Key 102 becomes the language name, and every other text gets a prefix that
        // shows where it came from.
        for (CSourceRow& row : translated)
            row.translation = row.key == "102"   ? "German"
                              : row.key == "101" ? row.english
                                                 : "DE " + row.english;
        m_dir.Write(std::string("xx/") + name, SourceText(translated));
    }
    // The layout names only the line it changes; the other dialogs keep their sizes.
    m_dir.Write("xx/layout.tsv", "100:0\tDIALOG\t300 100\n");
    // A second export keeps every translation: the English is unchanged.
    const std::string before = TempDir::Read(folder + "/dialogs.tsv");
    // The second run meets files that already hold translations. It must merge them, as an export
    // that simply wrote fresh rows would wipe the translator's work.
    ASSERT_EQ(0, std::system(("\"" + tool + "\" --sources \"" + m_dir.Path() + "\" xx").c_str()));
    EXPECT_EQ(before, TempDir::Read(folder + "/dialogs.tsv"));

    // The name has to be kv4.lang in this folder, since the loader derives the bundle's path from
    // the program path m_dir/kv4.
    const std::string bundle = m_dir.File("kv4.lang");
    ASSERT_EQ(
        0, std::system(("\"" + tool + "\" --bundle \"" + m_dir.Path() + "\" xx \"" + bundle + "\"").c_str()));
    ASSERT_EQ(1, LoadLanguageResources(m_dir.File("kv4"), m_context));
    EXPECT_EQ("German", LoadString(IDS_LANGUAGE_NAME));
    EXPECT_EQ("DE Please enter a number.", LoadString(61713));
    EXPECT_EQ("DE &Open...\tCtrl+O", LoadMenuText(57601));
    const CDialogTemplate* about = FindDialogTemplate(100);
    ASSERT_NE(nullptr, about);
    // The width comes from layout.tsv and the caption from dialogs.tsv, so both sources reached
    // the same template.
    EXPECT_EQ(300, about->cx);
    EXPECT_EQ("DE About Carvenna 4", about->caption);
    UseBuiltInResources();

    // A row whose English is no longer the program's: no bundle, and the
    // message names the file and line.
    m_dir.Write("xx/menus.tsv", "57601\t&Open\tDE &Open\n");
    // The tool's error output goes to a file so that the test can search its message.
    const std::string errors = m_dir.File("errors.txt");
    EXPECT_NE(0, std::system(("\"" + tool + "\" --bundle \"" + m_dir.Path() + "\" xx \"" +
                              m_dir.File("b.lang") + "\" 2>\"" + errors + "\"")
                                 .c_str()));
    // The search starts at /xx/ because the folder in front of it differs from run to run.
    EXPECT_NE(std::string::npos,
              TempDir::Read(errors).find("/xx/menus.tsv line 1: the English text of 57601"));
    // With too few arguments the bundle mode must fail too.
    EXPECT_NE(0, std::system(("\"" + tool + "\" --bundle x 2>/dev/null").c_str()));
}

TEST(LanguageSourcesTest, EveryTemplateStyleSurvivesTheBundleText) {
    RegisterAboutTemplate();
    CDialogTemplate t;
    t.id = 9612;
    // The first two controls combine several flags, so a writer or reader that handles only one
    // style per control would lose some. The last two have one alignment flag each.
    t.controls = {{5, ControlKind::CheckBox, 0, "", 1, 1, 14, 14, CS_PUSHLIKE | CS_GROUP},
                  {6, ControlKind::Edit, 0, "", 1, 1, 14, 14, CS_READONLY | CS_DISABLED | CS_HIDDEN},
                  {7, ControlKind::Static, 0, "x", 1, 1, 14, 14, CS_CENTER},
                  {8, ControlKind::Static, 0, "y", 1, 1, 14, 14, CS_RIGHT}};
    const CDialogTemplate back = ParseDialogTemplateText(t.id, DialogTemplateText(t), "t");
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(t.controls.size(), back.controls.size());
    for (size_t i = 0; i < t.controls.size(); ++i)
        EXPECT_EQ(t.controls[i].style, back.controls[i].style) << i;
}

}  // namespace
