/*
 * Writes settings into CProfile objects and reads them back, mostly through a second object that
 * loads the saved INI file, so that memory and file form are both checked. Writes and deletes
 * change memory only; Save and Load move the whole profile to and from the path given to the
 * constructor. Other tests cover how that path is chosen from the environment and the process-wide
 * profile behind AppProfile, which outlives a single test and has to be left tidy.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Profile.h"
#include "support/ScopedNumericLocale.h"
#include "support/TempDir.h"

namespace {

// Characters that the line form would lose are written as % and two hex digits, so a typed "%41"
// must not come back as "A". The value with a NUL passes its length, 3 + 1 + 6 = 10, or the string
// would end at "nul".
TEST(Profile, ValuesRoundTripThroughTheFileWhateverTheyHold) {
    const std::string values[] = {
        "",
        "plain",
        "  leading and trailing  ",
        "two\nlines\r\nand a tab\there",
        "100% = done; [not a section]",
        "%41 stays as typed",
        "C:\\Program Files\\Veltor\\Sample",
        "driver,device,port",
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
        std::string("nul\0inside", 10),
        " ",
    };
    TempDir dir;
    CProfile out(dir.File("p.ini"));
    int n = 0;
    for (const std::string& v : values)
        out.WriteProfileString("Folder", "Value" + std::to_string(n++), v);
    // Names that would break the line form are kept too.
    out.WriteProfileString("Odd ] section ", "=entry=", "x");
    // Written raw, this line would look like a section header and the next one like a comment, and
    // both entries would be lost on loading.
    out.WriteProfileString("Odd ] section ", "[bracket", "y");
    out.WriteProfileString("Odd ] section ", ";semicolon", "z");
    ASSERT_EQ(out.Save(), 1);

    CProfile in(dir.File("p.ini"));
    ASSERT_EQ(in.Load(), 1);
    n = 0;
    // The numbering restarts at 0 to match the names written above. The default "<missing>" tells
    // a lost entry from a stored empty string.
    for (const std::string& v : values)
        EXPECT_EQ(in.GetProfileString("Folder", "Value" + std::to_string(n++), "<missing>"), v) << n;
    EXPECT_EQ(in.GetProfileString("Odd ] section ", "=entry=", ""), "x");
    EXPECT_EQ(in.GetProfileString("Odd ] section ", "[bracket", ""), "y");
    EXPECT_EQ(in.GetProfileString("Odd ] section ", ";semicolon", ""), "z");
    EXPECT_EQ(in.GetSections(), (std::vector<std::string>{"Folder", "Odd ] section "}));
}

TEST(Profile, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
    TempDir dir;
    CProfile p(dir.File("p.ini"));
    p.WriteProfileInt("Magazine\\StockerState-Stocker3", "Tool", 5012);
    p.WriteProfileString("MAGAZINE\\stockerstate-stocker3", "toolname", "Ball R1");
    // Finds the entry created as "Tool" and changes 5012 to 5013. Three writes therefore leave two
    // entries, each under the spelling that came first.
    p.WriteProfileInt("magazine\\StockerState-Stocker3", "TOOL", 5013);  // same value, overwritten
    EXPECT_EQ(p.GetProfileInt("magazine\\stockerstate-STOCKER3", "tool", 0), 5013);
    EXPECT_EQ(p.HasEntry("Magazine\\StockerState-Stocker3", "ToolName"), 1);
    EXPECT_EQ(p.GetSections(), std::vector<std::string>{"Magazine\\StockerState-Stocker3"});
    EXPECT_EQ(p.GetEntries("magazine\\stockerstate-stocker3"),
              (std::vector<std::string>{"Tool", "toolname"}));
    ASSERT_EQ(p.Save(), 1);
    // The backslash of a section name is kept as it is in the file.
    EXPECT_NE(TempDir::Read(dir.File("p.ini")).find("[Magazine\\StockerState-Stocker3]\n"),
              std::string::npos);

    CProfile q(dir.File("p.ini"));
    ASSERT_EQ(q.Load(), 1);
    EXPECT_EQ(q.GetProfileInt("MAGAZINE\\STOCKERSTATE-STOCKER3", "TOOL", 0), 5013);
    EXPECT_EQ(q.DeleteEntry("magazine\\stockerstate-stocker3", "TOOLNAME"), 1);
    EXPECT_EQ(q.DeleteEntry("magazine\\stockerstate-stocker3", "TOOLNAME"), 0);
    // "Tool" is still in the section, so there is something to delete; the repeated call finds
    // nothing and answers 0.
    EXPECT_EQ(q.DeleteSection("MAGAZINE\\StockerState-Stocker3"), 1);
    EXPECT_EQ(q.DeleteSection("Magazine\\StockerState-Stocker3"), 0);
    EXPECT_TRUE(q.GetSections().empty());
}

TEST(Profile, NumbersReadBackOrFallToTheDefault) {
    CProfile p;
    p.WriteProfileInt("Machine", "MachineType", -121);
    p.WriteProfileDouble("Model", "SurfTol", 0.1);
    p.WriteProfileString("Model", "Text", "1.5mm");
    p.WriteProfileString("Model", "Spaced", " 12 ");
    p.WriteProfileString("Model", "Empty", "");
    // The default 7 differs from the stored numbers, so a 7 means the text was refused. The whole
    // text must be a number of the requested kind: "1.5mm" gives neither 1 nor 1.5, and 0.1 read
    // as an int gives 7, not 0. Surrounding blanks are allowed, but an empty value counts as no
    // number.
    struct Case {
        const char* entry;
        int intValue;
        double doubleValue;
    } cases[] = {
        {"MachineType", -121, -121.0}, {"SurfTol", 7, 0.1}, {"Text", 7, 7.0},
        {"Spaced", 12, 12.0},          {"Empty", 7, 7.0},   {"Absent", 7, 7.0},
    };
    for (const Case& c : cases) {
        // Converted to std::string because == on two char pointers would compare addresses.
        const char* section = std::string(c.entry) == "MachineType" ? "Machine" : "Model";
        EXPECT_EQ(p.GetProfileInt(section, c.entry, 7), c.intValue) << c.entry;
        EXPECT_EQ(p.GetProfileDouble(section, c.entry, 7.0), c.doubleValue) << c.entry;
    }
    EXPECT_EQ(p.GetProfileString("Nowhere", "Nothing", "dflt"), "dflt");
    EXPECT_EQ(p.GetProfileInt("Nowhere", "Nothing", 121), 121);
}

TEST(Profile, RealsAreWrittenWithADecimalPointOnACommaDesktop) {
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    TempDir dir;
    CProfile p(dir.File("p.ini"));
    const double value = 0.1 + 0.2;  // needs all 17 digits to come back exactly
    p.WriteProfileDouble("ModelFrame", "Margin", value);
    ASSERT_EQ(p.Save(), 1);
    // Checks the stored text itself: a comma written and read back by the same locale would pass a
    // numeric comparison.
    EXPECT_EQ(p.GetProfileString("ModelFrame", "Margin"), "0.30000000000000004");
    CProfile q(dir.File("p.ini"));
    ASSERT_EQ(q.Load(), 1);
    EXPECT_EQ(q.GetProfileDouble("ModelFrame", "Margin", 0.0), value);
}

TEST(Profile, ReadsHandEditedFiles) {
    TempDir dir;
    dir.Write("p.ini",
              "; settings\r\n"
              "orphan=ignored\r\n"
              "[Machine]\r\n"
              "  MachineType = 121  \r\n"
              "Printer=drv,dev,port\r\n"
              "no equals sign\r\n"
              "# comment\r\n"
              "[Broken\r\n"
              "Lost=1\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "Left=20\r\n"
              "Tail=100%\r\n"
              "Last=no newline");
    CProfile p(dir.File("p.ini"));
    ASSERT_EQ(p.Load(), 1);
    EXPECT_EQ(p.GetProfileInt("Machine", "MachineType", 0), 121);
    EXPECT_EQ(p.GetProfileString("Machine", "Printer"), "drv,dev,port");
    // "Lost" is absent here as well: a broken header ends the section before it, so the lines that
    // follow do not slip into Machine.
    EXPECT_EQ(p.GetEntries("Machine"), (std::vector<std::string>{"MachineType", "Printer"}));
    EXPECT_EQ(p.GetProfileInt("Window", "Left", 0), 20);  // the later line wins
    // A percent sign without two hex digits after it is kept as an ordinary character.
    EXPECT_EQ(p.GetProfileString("Window", "Tail"), "100%");
    EXPECT_EQ(p.GetProfileString("Window", "Last"), "no newline");
    EXPECT_EQ(p.HasEntry("Broken", "Lost"), 0);
    EXPECT_EQ(p.GetSections(), (std::vector<std::string>{"Machine", "Window"}));
}

TEST(Profile, LoadOfAMissingFileGivesAnEmptyProfileAndAFolderFails) {
    TempDir dir;
    CProfile p(dir.File("none.ini"));
    p.WriteProfileInt("A", "B", 1);
    // A missing file counts as success, so a first start without settings is no error for the
    // caller.
    EXPECT_EQ(p.Load(), 1);
    EXPECT_TRUE(p.GetSections().empty());  // loading replaces what was in memory

    CProfile folder(dir.Path());
    EXPECT_EQ(folder.Load(), 0);
    EXPECT_EQ(folder.Save(), 0);
}

TEST(Profile, DefaultLocationFollowsTheEnvironment) {
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.File("xdg"));
    {
        // The trailing slash must not double the separator in the resulting path.
        ScopedEnv own("KV4_CONFIG_DIR", dir.File("own/"));
        EXPECT_EQ(CProfile::DefaultPath(), dir.File("own") + "/Veltor KS Corporation/Carvenna 4.ini");
    }
    {
        ScopedEnv own("KV4_CONFIG_DIR");
        EXPECT_EQ(CProfile::DefaultPath(), dir.File("xdg") + "/Veltor KS Corporation/Carvenna 4.ini");
        // A relative XDG_CONFIG_HOME is passed over, and the choice falls through to .config under
        // HOME.
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");
        ScopedEnv home("HOME", dir.File("home"));
        EXPECT_EQ(CProfile::DefaultPath(),
                  dir.File("home") + "/.config/Veltor KS Corporation/Carvenna 4.ini");
    }
}

TEST(Profile, AppProfileSavesUnderTheConfigFolderCreatingIt) {
    TempDir dir;
    ScopedEnv own("KV4_CONFIG_DIR", dir.File("config"));
    CProfile& app = AppProfile();
    // The file does not exist yet, so this empties the shared profile; the exact comparison of the
    // saved text below depends on that.
    ASSERT_EQ(app.Load(), 1);
    app.WriteProfileString("Machine", "Printer", "drv,dev,port");
    ASSERT_EQ(app.Save(), 1);
    const std::string path = dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini";
    EXPECT_EQ(TempDir::Read(path), "[Machine]\nPrinter=drv,dev,port\n");
    struct stat st;
    ASSERT_EQ(::stat((dir.File("config") + "/Veltor KS Corporation").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // settings folders are the user's alone

    CProfile replacement;
    // AppProfile now refers to a local object, so the nullptr call below must come before the test
    // ends. It brings back the built-in profile with its values intact.
    SetAppProfile(&replacement);
    EXPECT_EQ(&AppProfile(), &replacement);
    SetAppProfile(nullptr);
    EXPECT_EQ(AppProfile().GetProfileString("Machine", "Printer"), "drv,dev,port");
    // Later tests in this process share the object, so the entry is taken out of memory again.
    app.DeleteSection("Machine");
}

TEST(Profile, SavedFileHasAStableReadableForm) {
    TempDir dir;
    CProfile p(dir.File("p.ini"));
    p.WriteProfileInt("Window", "Maximize", 3);
    p.WriteProfileString("Folder", "FileOpen", "/home/u/Sample");
    p.WriteProfileString("Folder", "Note", " two\nlines ");
    // Deleting its only entry leaves the section in place, and it is saved as a bare header. The
    // sections are written here in reverse order, yet the file lists them alphabetically.
    p.WriteProfileString("Empty", "", "");
    p.DeleteEntry("Empty", "");
    ASSERT_EQ(p.Save(), 1);
    EXPECT_EQ(TempDir::Read(dir.File("p.ini")),
              "[Empty]\n"
              "\n[Folder]\nFileOpen=/home/u/Sample\nNote=%20two%0Alines%20\n"
              "\n[Window]\nMaximize=3\n");
}

}  // namespace
