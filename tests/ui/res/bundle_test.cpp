// Choosing the active resources at start-up: which bundles beside the
// program are kept, which are dropped, the Japanese flag, and that a kept
// bundle is the only source of texts and pictures.

#include <string>
#include <vector>

#include "ui/res/LanguageBundle.h"
#include "platform/StringTable.h"
#include "BundleFixture.h"

namespace {

// Only the last dot of the file name counts, and only if it is not the name's first character.
// What follows it is replaced, so kv4.1.bin becomes kv4.1.lang; a name without such a dot just
// gets .lang appended.
TEST(LanguageBundlePathTest, ReplacesTheExtensionOfTheFileName) {
    const struct {
        const char* program;
        const char* bundle;
    } cases[] = {
        {"/opt/kv4/kv4", "/opt/kv4/kv4.lang"},
        {"/opt/kv4/kv4.exe", "/opt/kv4/kv4.lang"},
        {"/opt/kv4.d/kv4", "/opt/kv4.d/kv4.lang"},  // a dot in a folder is no extension
        {"/opt/kv4/kv4.1.bin", "/opt/kv4/kv4.1.lang"},
        {"/opt/kv4/.kv4", "/opt/kv4/.kv4.lang"},  // a hidden file's dot is no extension
        {"kv4", "kv4.lang"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bundle, LanguageBundlePath(c.program)) << c.program;
}

TEST_F(BundleTest, KeepsOnlyASoundBundleWithTheProgramsKey) {
    auto with101 = [](const char* key) {
        CResourceSet set = Language("German");
        set.strings[IDS_RESOURCE_KEY] = key;
        return set;
    };
    // The entry is erased and not set to an empty text, so a missing key is tested apart from a
    // wrong one.
    CResourceSet without101 = Language("German");
    without101.strings.erase(IDS_RESOURCE_KEY);
    auto japanese = [](const char* name) {
        CResourceSet set = Language(name);
        return set;
    };
    // Two exact comparisons decide each row. String 101 must equal the program's key, so one
    // trailing blank drops the bundle and string 102 reads "English" again. String 102 sets the
    // Japanese flag only when spelled "Japanese"; the lower-case name is kept as a bundle but
    // leaves the flag at 0.
    const struct {
        const char* what;
        CResourceSet set;
        int kept;
        int japanese;
        const char* language;  // string 102 afterwards
    } cases[] = {
        {"the program's key", with101("KV4 Resource #0"), 1, 0, "German"},
        {"another key", with101("KV4 Resource #1"), 0, 0, "English"},
        {"key with a trailing blank", with101("KV4 Resource #0 "), 0, 0, "English"},
        {"no key", without101, 0, 0, "English"},
        {"Japanese", japanese("Japanese"), 1, 1, "Japanese"},
        {"japanese in lower case", japanese("japanese"), 1, 0, "japanese"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_context.SetJapanese(1 - c.japanese);  // the load must set it either way
        EXPECT_EQ(c.kept, Load(c.set));
        EXPECT_EQ(c.kept, ActiveLanguageBundle() != nullptr);
        EXPECT_EQ(c.japanese, m_context.IsJapanese());
        EXPECT_EQ(c.language, LoadString(IDS_LANGUAGE_NAME));
    }
}

TEST_F(BundleTest, DropsAMissingOrDamagedBundleWhole) {
    // Every damaged case starts from this sound set and changes one entry, so a refusal can only
    // come from that entry.
    std::map<std::string, std::string> sound = BundleFiles(Language("German"));
    auto damaged = [&](const std::string& name, const std::string& bytes) {
        std::map<std::string, std::string> files = sound;
        files[name] = bytes;
        return files;
    };
    const struct {
        const char* what;
        std::string zipBytes;  // written as is when not empty
        std::map<std::string, std::string> files;
    } cases[] = {
        {"not a zip", "PK\x03\x04 this is no archive", {}},
        {"a line without a tab", "", damaged("strings.txt", "101\tKV4 Resource #0\n102 German\n")},
        {"a duplicate id", "", damaged("strings.txt", "101\tKV4 Resource #0\n102\tGerman\n102\tGerman\n")},
        {"a picture that does not decode", "", damaged("bitmaps/353.png", "\x89PNG\r\n\x1a\n broken")},
        {"a broken template", "", damaged("dialogs/100.txt", "DIALOG\t0\tAbout\t235\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The raw bytes bypass the zip writer. The other cases are packed as a proper archive, so
        // the reader gets past the zip layer and has to refuse the content.
        if (!c.zipBytes.empty())
            m_dir.Write("kv4.lang", c.zipBytes);
        else
            WriteBundleZip(m_dir.File("kv4.lang"), c.files);
        // Starting from 1 shows that a failed load clears the flag and does not merely leave it.
        m_context.SetJapanese(1);
        EXPECT_EQ(0, LoadLanguageResources(m_dir.File("kv4"), m_context));
        EXPECT_EQ(nullptr, ActiveLanguageBundle());
        EXPECT_EQ(0, m_context.IsJapanese());
        // The duplicate-id file has a valid "German" line before its fault. Reading "English"
        // shows that nothing parsed before a fault is kept.
        EXPECT_EQ("English", LoadString(IDS_LANGUAGE_NAME));
        EXPECT_NE(nullptr, FindResourcePicture(PictureKind::Bitmap, 353));  // the built-in one
    }
    // And no file at all.
    TempDir empty;
    // A fresh folder is needed because m_dir still holds the kv4.lang of the last case.
    EXPECT_EQ(0, LoadLanguageResources(empty.File("kv4"), m_context));
}

TEST(BundleFilesTest, RefusesEveryKindOfFaultyContent) {
    // Real picture bytes are taken from this set for the rows with bad picture names, so there
    // only the name is at fault.
    const std::map<std::string, std::string> sound = BundleFiles(BuiltInResourceSet());
    // Some limits behind the rows: 70000 is above 65535, the most a 16-bit version part can hold;
    // hot spot x = 40 lies outside the cursor; the EDIT row has eight fields where a control line
    // needs nine, the last being the style.
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"unknown escape", "strings.txt", "101\tKV4\\x\n"},
        {"backslash at the end", "strings.txt", "101\tKV4\\\n"},
        {"id not a number", "strings.txt", "1o1\tKV4\n"},
        {"negative id", "strings.txt", "-1\tKV4\n"},
        {"not UTF-8", "strings.txt", "101\tKV4 \xff\n"},
        {"truncated UTF-8", "strings.txt", "101\tKV4 \xe3\x81"},
        {"duplicate menu id", "menus.txt", "57601\tOpen\n57601\tOpen\n"},
        {"unknown file", "readme.txt", "hello"},
        {"picture id with a leading zero", "bitmaps/0353.png", sound.at("bitmaps/353.png")},
        {"picture id not a number", "icons/app.png", sound.at("icons/128.png")},
        {"cursor hot spot outside", "cursors.txt", "203\t40\t3\n"},
        {"hot spot of a missing cursor", "cursors.txt", "207\t1\t1\n"},
        {"template without DIALOG", "dialogs/100.txt", "STATIC\t-1\t0\tx\t1\t1\t1\t1\t-\n"},
        {"unknown control kind", "dialogs/100.txt",
         "DIALOG\t0\tA\t10\t10\t-\nSLIDER\t5\t0\tx\t1\t1\t1\t1\t-\n"},
        {"unknown style", "dialogs/100.txt", "DIALOG\t0\tA\t10\t10\tCAPTION|MOVABLE\n"},
        {"missing field", "dialogs/100.txt", "DIALOG\t0\tA\t10\t10\t-\nEDIT\t5\t0\tx\t1\t1\t1\t1\n"},
        {"version with three numbers", "version.txt", "FileVersion\t1.2.3\n"},
        {"version number too large", "version.txt", "FileVersion\t1.2.3.70000\n"},
        {"two file versions", "version.txt", "FileVersion\t1.2.3.4\nFileVersion\t1.2.3.4\n"},
        {"unknown version entry", "version.txt", "FileVersion\t1.2.3.4\nComments\tx\n"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case. The assignment replaces a sound entry or, for a name such as
        // readme.txt, adds one.
        std::map<std::string, std::string> files = sound;
        files[c.name] = c.bytes;
        // ParseBundleFiles reports a fault by throwing; LoadLanguageResources, tested above,
        // answers 0 for a bad bundle.
        EXPECT_THROW(ParseBundleFiles(files), CBundleError) << c.what;
    }
}

TEST_F(BundleTest, AKeptBundleIsTheOnlySourceOfTextsAndPictures) {
    // The edits cover an erased string, a changed one, an erased picture, a replaced one and a
    // changed menu text. The erased entries matter most: they still exist in the built-in set, so
    // any fallback to it would show.
    CResourceSet set = Language("German");
    set.strings.erase(107);  // "Processing"
    set.strings[61713] = "Bitte eine Zahl eingeben.";
    set.pictures.erase({PictureKind::Bitmap, 404});
    set.pictures[{PictureKind::Bitmap, 405}].image = CResourceImage(3, 2, 0x123456);
    set.menus[57601] = "\xC3\x96&ffnen...\tStrg+O";
    ASSERT_EQ(1, Load(set));

    EXPECT_EQ("", LoadString(107));
    // LoadString gives "" for a missing id, so HasString is needed to tell a missing text from an
    // empty one.
    EXPECT_EQ(0, HasString(107));
    EXPECT_EQ("Bitte eine Zahl eingeben.", LoadString(61713));
    // This call reads the built-in table directly, whatever bundle is active.
    EXPECT_EQ("Processing", LoadBuiltInString(107));
    EXPECT_EQ(nullptr, FindResourcePicture(PictureKind::Bitmap, 404));
    const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, 405);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(CResourceImage(3, 2, 0x123456), picture->image);
    EXPECT_EQ("\xC3\x96&ffnen...\tStrg+O", LoadMenuText(57601));

    // Going back restores the erased entries, which shows that the edits touched a copy and not
    // the built-in set.
    UseBuiltInResources();
    EXPECT_EQ("Processing", LoadString(107));
    EXPECT_EQ("&Open...\tCtrl+O", LoadMenuText(57601));
    EXPECT_NE(nullptr, FindResourcePicture(PictureKind::Bitmap, 404));
}

}  // namespace
