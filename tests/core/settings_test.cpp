/*
 * Checks how the settings record is filled from profiles, which values apply when an entry is
 * missing or empty, and what text a save writes. Most tests prepare a profile in memory, load a
 * record from it with a temporary data folder and compare fields or stored text. The data folder
 * has to be set before the load, because the other folders are derived from it. Loading also
 * writes to the profile and creates a folder on disk, so it is not a pure read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/AppSettings.h"
#include "core/FileUtil.h"
#include "platform/NumText.h"
#include "platform/Profile.h"
#include "support/ScopedNumericLocale.h"
#include "support/TempDir.h"

namespace settings_test {

namespace {

// False for a missing path as well as for a path that is not a folder.
bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of the running test program, where the default sound file is expected.
std::string ProgramFolder() {
    return GetFolderPart(GetModulePath(nullptr));
}

// Every stored field as text, in the order they are stored; two records
// that agree here agree in everything a save and a load carry.
std::vector<std::pair<std::string, std::string>> StoredFields(const CAppSettings& s) {
    // Seventeen significant digits tell any two different doubles apart, so equal texts here mean
    // equal numbers.
    auto real = [](double v) { return FormatC("%.17g", v); };
    auto num = [](long long v) { return std::to_string(v); };
    return {
        {"MachineType", num(s.MachineType)},
        {"Driver", s.Driver},
        {"Type", num(s.Type)},
        {"Name", s.Name},
        {"Unit", num(s.Unit)},
        {"Rotate", num(s.Rotate)},
        {"Move", num(s.Move)},
        {"Zoom", num(s.Zoom)},
        {"OutputToFile", num(s.OutputToFile)},
        {"PauseByProc", num(s.PauseByProc)},
        {"Beep", num(s.Beep)},
        {"BeepFile", s.BeepFile},
        {"CtrlPos", num(s.CtrlPos)},
        {"AutoMargin", num(s.AutoMargin)},
        {"MarginUpper", real(s.MarginUpper)},
        {"MarginLower", real(s.MarginLower)},
        {"MarginFront", real(s.MarginFront)},
        {"MarginRear", real(s.MarginRear)},
        {"MarginLeft", real(s.MarginLeft)},
        {"MarginRight", real(s.MarginRight)},
        {"GL", num(s.GL)},
        {"WireColor", num(s.WireColor)},
        {"FaceColor", num(s.FaceColor)},
        {"FrameColor", num(s.FrameColor)},
        {"BackColor1", num(s.BackColor1)},
        {"BackColor2", num(s.BackColor2)},
        {"Path", s.Path},
        {"FileOpen", s.FileOpen},
        {"WorkSpace", s.WorkSpace},
        {"Left", num(s.Left)},
        {"Right", num(s.Right)},
        {"Top", num(s.Top)},
        {"Bottom", num(s.Bottom)},
        {"Maximize", num(s.Maximize)},
        {"CtrlDockWidth", num(s.CtrlDockWidth)},
        {"CtrlFloatSizeX", num(s.CtrlFloatSizeX)},
        {"CtrlFloatSizeY", num(s.CtrlFloatSizeY)},
        {"FilterIndex", num(s.FilterIndex)},
        {"ReadByRhino", num(s.ReadByRhino)},
        {"SurfTol", real(s.SurfTol)},
        {"SurfAngle", real(s.SurfAngle)},
        {"XvlNDiv", num(s.XvlNDiv)},
        {"XvlTsType", num(s.XvlTsType)},
        {"XvlTol", real(s.XvlTol)},
    };
}

class SettingsTest : public ::testing::Test {
protected:
    // Starts from a fresh record each time, so a value seen in the result comes from the profiles,
    // the system unit or a default, and not from an earlier load.
    CAppSettings Loaded(CProfile& profile, const CProfile* machine = nullptr, int systemUnit = 0) {
        CAppSettings s;
        s.DataFolder = m_data.Path();
        s.Load(profile, machine, systemUnit);
        return s;
    }

    TempDir m_data;
};

TEST_F(SettingsTest, EmptyProfileGivesDefaultsAndTheExitStoresThemAll) {
    CProfile profile;
    CAppSettings s = Loaded(profile);
    const std::string data = m_data.Path();
    const std::string program = GetModulePath(nullptr);

    EXPECT_EQ(s.FileOpen, data + "/Sample");
    EXPECT_EQ(s.WorkSpace, data);
    EXPECT_EQ(s.TempFolder, data + "/Temp");
    EXPECT_EQ(s.LibFolder, data + "/Lib");
    EXPECT_EQ(s.UserFolder, data + "/User");
    EXPECT_EQ(s.TemplateFolder, data + "/Template");
    EXPECT_TRUE(IsFolder(data + "/Temp"));
    // The mask drops the file type and keeps the permission bits. 03775 is sticky 01000 plus
    // set-group-id 02000 plus 0775. The group's write bit must be there even under a umask such as
    // 022, which would turn a plain mkdir into 0755.
    struct stat temp {};
    ASSERT_EQ(::stat((data + "/Temp").c_str(), &temp), 0);
    EXPECT_EQ(temp.st_mode & 07777, 03775u);  // sticky: users share it, nobody replaces another's files
    EXPECT_EQ(s.Path, program);
    // The program path is in the profile from the start, before any exit.
    EXPECT_EQ(profile.GetProfileString("Folder", "Path"), program);

    // A save writes the defaults too, so a profile that began empty ends up with a complete set of
    // entries.
    s.Save(profile);
    // The expected text is exact: whole numbers in decimal, colours included, and reals with three
    // decimals, so a tolerance of 0 is stored as 0.000.
    struct Stored {
        const char* section;
        const char* entry;
        std::string text;
    } table[] = {
        {"Machine", "MachineType", "121"},
        {"Machine", "Driver", ""},
        {"Material", "Type", "0"},
        {"Material", "Name", ""},
        {"Preference", "Unit", "0"},
        {"Preference", "Rotate", "2"},
        {"Preference", "Move", "1"},
        {"Preference", "Zoom", "0"},
        {"Preference", "OutputToFile", "0"},
        {"Preference", "PauseByProc", "0"},
        {"Preference", "Beep", "1"},
        {"Preference", "BeepFile", ProgramFolder() + "/beep.wav"},
        {"Preference", "CtrlPos", "0"},
        {"ModelFrame", "AutoMargin", "1"},
        {"ModelFrame", "MarginUpper", "10.500"},
        {"ModelFrame", "MarginLower", "10.500"},
        {"ModelFrame", "MarginFront", "10.500"},
        {"ModelFrame", "MarginRear", "10.500"},
        {"ModelFrame", "MarginLeft", "10.500"},
        {"ModelFrame", "MarginRight", "10.500"},
        {"ViewOption", "GL", "1"},
        {"ViewOption", "WireColor", "0"},
        {"ViewOption", "FaceColor", "16744448"},  // 0xFF8000: red 0, green 128, blue 255
        {"ViewOption", "FrameColor", "32896"},    // 0x008080
        {"ViewOption", "BackColor1", "12632256"},
        {"ViewOption", "BackColor2", "16777215"},
        {"Folder", "Path", program},
        {"Folder", "FileOpen", data + "/Sample"},
        {"Folder", "WorkSpace", data},
        {"Window", "Left", "0"},
        {"Window", "Right", "640"},
        {"Window", "Top", "0"},
        {"Window", "Bottom", "480"},
        {"Window", "Maximize", "1"},
        {"Window", "CtrlDockWidth", "0"},
        {"Window", "CtrlFloatSizeX", "0"},
        {"Window", "CtrlFloatSizeY", "0"},
        {"Model", "FilterIndex", "1"},
        {"Model", "ReadByRhino", "0"},
        {"Model", "SurfTol", "0.100"},
        {"Model", "SurfAngle", "5.000"},
        {"Model", "XvlNDiv", "4"},
        {"Model", "XvlTsType", "1"},
        {"Model", "XvlTol", "0.000"},
    };
    // The entries of all sections are counted and compared with the table's length. A setting that
    // is newly stored therefore fails this test until it gets a row here; it belongs in
    // StoredFields as well.
    size_t count = 0;
    for (const Stored& row : table) {
        // HasEntry tells an entry stored with empty text, such as Driver, from one that is absent.
        EXPECT_TRUE(profile.HasEntry(row.section, row.entry)) << row.section << "/" << row.entry;
        EXPECT_EQ(profile.GetProfileString(row.section, row.entry, "<missing>"), row.text)
            << row.section << "/" << row.entry;
    }
    // Nothing else is stored: the derived folders are rebuilt at every load.
    for (const std::string& section : profile.GetSections())
        count += profile.GetEntries(section).size();
    EXPECT_EQ(count, sizeof table / sizeof table[0]);
}

TEST_F(SettingsTest, SaveAndLoadThroughTheFileKeepEveryValue) {
    CAppSettings s;
    s.DataFolder = m_data.Path();
    // Every value differs from its default and from its neighbours, so a
    // swapped pair of names shows. Reals have at most three decimals.
    s.MachineType = 131;
    s.Driver = "Mill Queue";
    s.Type = 1003;
    // The comma and the spaces must survive the trip through the file.
    s.Name = "Chemical Wood, grade 2";
    s.Unit = 1;
    s.Rotate = 0;
    s.Move = 2;
    s.Zoom = 1;
    s.OutputToFile = 1;
    s.PauseByProc = 1;
    s.Beep = 0;
    // The equals sign inside the value checks that a line is split at the first one only.
    s.BeepFile = "/sounds/ding = dong.wav";
    s.CtrlPos = 7;
    s.AutoMargin = 0;
    s.MarginUpper = 1.125;
    s.MarginLower = 2.25;
    s.MarginFront = 3.5;
    s.MarginRear = 0.05;
    s.MarginLeft = 12.375;
    s.MarginRight = -1.5;
    s.GL = 0;
    // Each byte of the five colours is different, so exchanged colour parts would show as well as
    // exchanged names.
    s.WireColor = 0x010203;
    s.FaceColor = 0x040506;
    s.FrameColor = 0x070809;
    s.BackColor1 = 0x0A0B0C;
    s.BackColor2 = 0x0D0E0F;
    s.FileOpen = "/home/u/models";
    s.WorkSpace = "/home/u/work space";
    // A window may start left of the screen, so negative numbers have to be kept.
    s.Left = -8;
    s.Right = 1920;
    s.Top = 21;
    s.Bottom = 1040;
    s.Maximize = 3;
    s.CtrlDockWidth = 250;
    s.CtrlFloatSizeX = 300;
    s.CtrlFloatSizeY = 420;
    s.FilterIndex = 4;
    s.ReadByRhino = 1;
    s.SurfTol = 0.025;
    s.SurfAngle = 12.5;
    s.XvlNDiv = 8;
    s.XvlTsType = 2;
    s.XvlTol = 0.001;
    // The load sets Path to the running program, so the expected record must hold the same path
    // for the comparison to succeed.
    s.Path = GetModulePath(nullptr);

    const std::string file = m_data.File("settings.ini");
    {
        CProfile profile(file);
        s.Save(profile);
        // Stale values from an older run: the load rebuilds, never reads, these.
        profile.WriteProfileString("Folder", "LibFolder", "/elsewhere/Lib");
        profile.WriteProfileString("Folder", "TempFolder", "/elsewhere/Temp");
        // This old program path is one that a load must overwrite. If it were read instead, the
        // Path row of the comparison would differ.
        profile.WriteProfileString("Folder", "Path", "/opt/old/kv4");
        ASSERT_EQ(profile.Save(), 1);
    }
    // A second profile object reads the file, so the values checked below have really been on
    // disk.
    CProfile reread(file);
    ASSERT_EQ(reread.Load(), 1);
    CAppSettings back = Loaded(reread);

    auto expected = StoredFields(s);
    auto actual = StoredFields(back);
    // The sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]);
    // These folders are not part of StoredFields, so they are checked separately against the stale
    // values written above.
    EXPECT_EQ(back.LibFolder, m_data.Path() + "/Lib");
    EXPECT_EQ(back.TempFolder, m_data.Path() + "/Temp");
}

TEST_F(SettingsTest, NamesAreFoundWhateverTheirCase) {
    // Both section and entry names are written in another case than the one a save uses. The
    // values themselves keep their text.
    CProfile profile;
    profile.WriteProfileString("folder", "Workspace", "/w");
    profile.WriteProfileString("PREFERENCE", "unit", "1");
    profile.WriteProfileString("modelframe", "marginupper", "7.250");
    profile.WriteProfileString("Machine", "DRIVER", "Mill");
    CAppSettings s = Loaded(profile);
    EXPECT_EQ(s.WorkSpace, "/w");
    EXPECT_EQ(s.Unit, 1);
    EXPECT_EQ(s.MarginUpper, 7.25);
    EXPECT_EQ(s.Driver, "Mill");
}

TEST_F(SettingsTest, UnitComesFromTheSystemOnlyWhenNotStored) {
    // The row with stored 0 and system unit 1 matters most: the result is 0, so a stored zero must
    // not be mistaken for a missing value.
    struct Case {
        const char* stored;  // null: no value
        int systemUnit;
        int unit;
    } cases[] = {{nullptr, 0, 0}, {nullptr, 1, 1}, {"0", 1, 0}, {"1", 0, 1}};
    for (const Case& c : cases) {
        CProfile profile;
        // With a null nothing is written at all, which is not the same as storing an empty text.
        if (c.stored)
            profile.WriteProfileString("Preference", "Unit", c.stored);
        EXPECT_EQ(Loaded(profile, nullptr, c.systemUnit).Unit, c.unit) << (c.stored ? c.stored : "-");
    }
}

TEST_F(SettingsTest, FileOpenFolderPrefersTheUserThenTheMachine) {
    const std::string sample = m_data.Path() + "/Sample";
    // The order is user, machine, then the Sample folder. Empty text counts as no value at both
    // levels, so two empty entries end at Sample just like two missing ones.
    struct Case {
        const char* user;     // null: no value
        const char* machine;  // null: no value
        std::string fileOpen;
    } cases[] = {
        {"/u", "/m", "/u"},    {"", "/m", "/m"},  // an empty user value lets the machine's through
        {nullptr, "/m", "/m"}, {nullptr, nullptr, sample}, {"", "", sample},
    };
    for (const Case& c : cases) {
        CProfile user, machine;
        if (c.user)
            user.WriteProfileString("Folder", "FileOpen", c.user);
        if (c.machine)
            machine.WriteProfileString("Folder", "FileOpen", c.machine);
        EXPECT_EQ(Loaded(user, &machine).FileOpen, c.fileOpen)
            << (c.user ? c.user : "-") << " " << (c.machine ? c.machine : "-");
    }
    // Without any machine profile, a null pointer, the search goes straight on to the Sample
    // folder.
    CProfile user;
    EXPECT_EQ(Loaded(user, nullptr).FileOpen, sample);
}

TEST_F(SettingsTest, ApplicationLoadReadsTheMachineWideFolder) {
    // The setup writes the start folder for all users into the machine-wide
    // profile; the plain Load finds it there and writes into the app profile.
    ScopedEnv dirs("XDG_CONFIG_DIRS", m_data.Path() + "/xdg:/etc/xdg");
    // The path is asked for after the variable has been set, and the first folder in its list is
    // the one used.
    const std::string machinePath = CAppSettings::MachineProfilePath();
    ASSERT_EQ(machinePath, m_data.Path() + "/xdg/Veltor KS Corporation/Carvenna 4.ini");
    // Given the path of a file, this creates the folder that is to hold it, which must exist
    // before the profile can be saved there.
    ASSERT_EQ(CreateFolderPath(machinePath), 1);
    {
        CProfile machine(machinePath);
        machine.WriteProfileString("Folder", "FileOpen", "/srv/samples");
        ASSERT_EQ(machine.Save(), 1);
    }
    CProfile app;
    // Load and Save without arguments work on the profile registered here. It is a local object,
    // so the registration is taken back before the test ends.
    SetAppProfile(&app);
    CAppSettings s;
    s.DataFolder = m_data.Path();
    s.Load();
    // 125 differs from the default 121, so finding it in the profile proves that the plain Save
    // wrote there.
    s.MachineType = 125;
    s.Save();
    SetAppProfile(nullptr);
    EXPECT_EQ(s.FileOpen, "/srv/samples");
    EXPECT_EQ(app.GetProfileInt("Machine", "MachineType", 0), 125);
}

TEST_F(SettingsTest, EmptiedSoundFileFallsBackAtTheNextStart) {
    CProfile profile;
    CAppSettings s = Loaded(profile);
    s.BeepFile = "";  // cleared in the Preference dialog
    s.Save(profile);
    // The empty text is stored as it is; the default name is not put in its place at the save. It
    // is the next load that treats empty as not set and falls back.
    EXPECT_EQ(profile.GetProfileString("Preference", "BeepFile", "<missing>"), "");
    EXPECT_EQ(Loaded(profile).BeepFile, ProgramFolder() + "/beep.wav");

    profile.WriteProfileString("Preference", "BeepFile", "/snd/ding.wav");
    EXPECT_EQ(Loaded(profile).BeepFile, "/snd/ding.wav");
}

TEST_F(SettingsTest, UnknownDataFolderLeavesDerivedFoldersEmpty) {
    CProfile profile;
    CAppSettings s;
    // With no data folder the derived names stay empty. Joining them anyway would give paths such
    // as /Lib at the root of the file system.
    s.Load(profile, nullptr, 0);
    EXPECT_EQ(s.FileOpen, "");
    EXPECT_EQ(s.WorkSpace, "");
    EXPECT_EQ(s.TempFolder, "");
    EXPECT_EQ(s.LibFolder, "");
    EXPECT_EQ(s.UserFolder, "");
    EXPECT_EQ(s.TemplateFolder, "");

    // A data folder given with a trailing separator gets no doubled one.
    CAppSettings t;
    // The separator at the end must not lead to a name with two slashes before Lib.
    t.DataFolder = m_data.Path() + "/";
    t.Load(profile, nullptr, 0);
    EXPECT_EQ(t.LibFolder, m_data.Path() + "/Lib");
    EXPECT_TRUE(IsFolder(m_data.Path() + "/Temp"));
}

TEST_F(SettingsTest, RealTextsReadLikeAtof) {
    // The number at the start counts and the rest is ignored, so 12.5mm reads as 12.5. Text
    // without a number gives 0, and so do nan, -inf and the overflowing 1e400, which keeps values
    // that are not finite out of the settings. A stored empty text also gives 0 and not the
    // default 0.1, which applies only when the entry is missing.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5}, {" 3.25", 3.25}, {"12.5mm", 12.5}, {"abc", 0.0},
        {"", 0.0},      {"nan", 0.0},    {"-inf", 0.0},    {"1e400", 0.0},
    };
    for (const Case& c : cases) {
        CProfile profile;
        profile.WriteProfileString("Model", "SurfTol", c.text);
        EXPECT_EQ(Loaded(profile).SurfTol, c.value) << '"' << c.text << '"';
    }
}

TEST_F(SettingsTest, DecimalCommaLocaleChangesNoText) {
    // In such a locale the C library would print 10.5 as 10,500 and stop reading 2.125 after the
    // 2. Profiles must stay readable whatever the user's locale, so both directions are checked
    // with the point.
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    CProfile profile;
    profile.WriteProfileString("ModelFrame", "MarginLeft", "2.125");
    CAppSettings s = Loaded(profile);
    EXPECT_EQ(s.MarginLeft, 2.125);
    s.SurfAngle = 5.0;
    s.Save(profile);
    EXPECT_EQ(profile.GetProfileString("ModelFrame", "MarginUpper"), "10.500");
    EXPECT_EQ(profile.GetProfileString("ModelFrame", "MarginLeft"), "2.125");
    EXPECT_EQ(profile.GetProfileString("Model", "SurfAngle"), "5.000");
    // Loads the text that was just saved, so writing and reading are also shown to agree with each
    // other under this locale.
    EXPECT_EQ(Loaded(profile).MarginLeft, 2.125);
}

}  // namespace

}  // namespace settings_test
