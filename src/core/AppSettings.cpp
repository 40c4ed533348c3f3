/*
 * Moves the settings between the record's fields and a profile, section by section, and works out
 * the folders that depend on DataFolder. Load reads the sections in order and runs SetUpFolders
 * partway, once the values it may fill in have been read. Save writes the same keys back, but
 * DataFolder and the folders always derived from it are not among them. A single section object is
 * re-aimed through m_section, so each read or write goes to the section named last.
 */
#include "core/AppSettings.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileUtil.h"
#include "core/ProfileSection.h"
#include "platform/FolderModes.h"
#include "platform/Profile.h"

namespace {

// folder + "/" + name, or empty when folder is: an unknown data folder must
// never turn its subfolders into folders at the file-system root.
std::string SubFolder(const std::string& folder, const char* name) {
    if (folder.empty())
        return std::string();
    // Both "/srv/data" and "/srv/data/" with "Temp" give "/srv/data/Temp", without a doubled
    // slash.
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

int ReadColor(const CProfileSection& section, const char* name, std::uint32_t defaultValue) {
    // Colours pass through the profile as signed integers; the callers cast the result back to
    // unsigned, which restores the same 32 bits.
    return section.ReadInt(name, static_cast<int>(defaultValue));
}

}  // namespace

void CAppSettings::Load() {
    CProfile machine(MachineProfilePath());
    // A machine-wide profile that fails to load is passed on as null, which makes
    // ReadFileOpenFolder skip it.
    const CProfile* machineProfile = machine.Load() ? &machine : nullptr;
    Load(AppProfile(), machineProfile, SystemMeasureUnit());
}

void CAppSettings::Load(CProfile& profile, const CProfile* machineProfile, int systemUnit) {
    CProfileSection s(profile, "Machine");
    // The defaults in this function repeat the initial values in the class declaration; change
    // both together, or a fresh record and one loaded from an empty profile will differ.
    MachineType = s.ReadInt("MachineType", 121);
    Driver = s.ReadString("Driver", "");

    s.m_section = "Material";
    Type = s.ReadInt("Type", 0);
    Name = s.ReadString("Name", "");

    s.m_section = "Preference";
    // The system's unit is only the fallback: a stored "Unit" wins whatever the locale says.
    Unit = s.ReadInt("Unit", systemUnit);
    Rotate = s.ReadInt("Rotate", 2);
    Move = s.ReadInt("Move", 1);
    Zoom = s.ReadInt("Zoom", 0);
    OutputToFile = s.ReadInt("OutputToFile", 0);
    PauseByProc = s.ReadInt("PauseByProc", 0);
    Beep = s.ReadInt("Beep", 1);
    BeepFile = s.ReadString("BeepFile", "");
    CtrlPos = s.ReadInt("CtrlPos", 0);

    s.m_section = "ModelFrame";
    AutoMargin = s.ReadInt("AutoMargin", 1);
    // Defaults of real values are given as text, unlike those of integers.
    MarginUpper = s.ReadReal("MarginUpper", "10.5");
    MarginLower = s.ReadReal("MarginLower", "10.5");
    MarginFront = s.ReadReal("MarginFront", "10.5");
    MarginRear = s.ReadReal("MarginRear", "10.5");
    MarginLeft = s.ReadReal("MarginLeft", "10.5");
    MarginRight = s.ReadReal("MarginRight", "10.5");

    s.m_section = "ViewOption";
    GL = s.ReadInt("GL", 1);
    WireColor = static_cast<std::uint32_t>(ReadColor(s, "WireColor", 0x000000));
    FaceColor = static_cast<std::uint32_t>(ReadColor(s, "FaceColor", 0xFF8000));
    FrameColor = static_cast<std::uint32_t>(ReadColor(s, "FrameColor", 0x008080));
    BackColor1 = static_cast<std::uint32_t>(ReadColor(s, "BackColor1", 0xC0C0C0));
    BackColor2 = static_cast<std::uint32_t>(ReadColor(s, "BackColor2", 0xFFFFFF));

    s.m_section = "Folder";
    // Read for the record only: SetUpFolders replaces it with the running
    // program's path.
    Path = s.ReadString("Path", "");
    // Has to come after BeepFile is read above, since it fills that field only when it is empty.
    // It uses a section object of its own, so the section set in s is not disturbed.
    SetUpFolders(profile, machineProfile);

    s.m_section = "Window";
    Left = s.ReadInt("Left", 0);
    Right = s.ReadInt("Right", 640);
    Top = s.ReadInt("Top", 0);
    Bottom = s.ReadInt("Bottom", 480);
    Maximize = s.ReadInt("Maximize", 1);
    CtrlDockWidth = s.ReadInt("CtrlDockWidth", 0);
    CtrlFloatSizeX = s.ReadInt("CtrlFloatSizeX", 0);
    CtrlFloatSizeY = s.ReadInt("CtrlFloatSizeY", 0);

    s.m_section = "Model";
    FilterIndex = s.ReadInt("FilterIndex", 1);
    ReadByRhino = s.ReadInt("ReadByRhino", 0);
    SurfTol = s.ReadReal("SurfTol", "0.1");
    SurfAngle = s.ReadReal("SurfAngle", "5.0");
    XvlNDiv = s.ReadInt("XvlNDiv", 4);
    XvlTsType = s.ReadInt("XvlTsType", 1);
    XvlTol = s.ReadReal("XvlTol", "0.0");
}

void CAppSettings::Save() const {
    Save(AppProfile());
}

void CAppSettings::Save(CProfile& profile) const {
    CProfileSection s(profile, "Machine");
    s.WriteInt("MachineType", MachineType);
    s.WriteString("Driver", Driver);

    s.m_section = "Material";
    s.WriteInt("Type", Type);
    s.WriteString("Name", Name);

    s.m_section = "Preference";
    s.WriteInt("Unit", Unit);
    s.WriteInt("Rotate", Rotate);
    s.WriteInt("Move", Move);
    s.WriteInt("Zoom", Zoom);
    s.WriteInt("OutputToFile", OutputToFile);
    s.WriteInt("PauseByProc", PauseByProc);
    s.WriteInt("Beep", Beep);
    s.WriteString("BeepFile", BeepFile);
    s.WriteInt("CtrlPos", CtrlPos);

    s.m_section = "ModelFrame";
    s.WriteInt("AutoMargin", AutoMargin);
    s.WriteReal("MarginUpper", MarginUpper);
    s.WriteReal("MarginLower", MarginLower);
    s.WriteReal("MarginFront", MarginFront);
    s.WriteReal("MarginRear", MarginRear);
    s.WriteReal("MarginLeft", MarginLeft);
    s.WriteReal("MarginRight", MarginRight);

    s.m_section = "ViewOption";
    s.WriteInt("GL", GL);
    // The cast mirrors ReadColor, so a colour survives a save and a load unchanged.
    s.WriteInt("WireColor", static_cast<int>(WireColor));
    s.WriteInt("FaceColor", static_cast<int>(FaceColor));
    s.WriteInt("FrameColor", static_cast<int>(FrameColor));
    s.WriteInt("BackColor1", static_cast<int>(BackColor1));
    s.WriteInt("BackColor2", static_cast<int>(BackColor2));

    s.m_section = "Folder";
    s.WriteString("Path", Path);
    // A FileOpen or WorkSpace that SetUpFolders filled in from DataFolder is stored like one the
    // user chose. The next load finds it non-empty and keeps it, even if DataFolder has changed by
    // then.
    s.WriteString("FileOpen", FileOpen);
    s.WriteString("WorkSpace", WorkSpace);

    s.m_section = "Window";
    s.WriteInt("Left", Left);
    s.WriteInt("Right", Right);
    s.WriteInt("Top", Top);
    s.WriteInt("Bottom", Bottom);
    s.WriteInt("Maximize", Maximize);
    s.WriteInt("CtrlDockWidth", CtrlDockWidth);
    s.WriteInt("CtrlFloatSizeX", CtrlFloatSizeX);
    s.WriteInt("CtrlFloatSizeY", CtrlFloatSizeY);

    s.m_section = "Model";
    s.WriteInt("FilterIndex", FilterIndex);
    s.WriteInt("ReadByRhino", ReadByRhino);
    s.WriteReal("SurfTol", SurfTol);
    s.WriteReal("SurfAngle", SurfAngle);
    s.WriteInt("XvlNDiv", XvlNDiv);
    s.WriteInt("XvlTsType", XvlTsType);
    s.WriteReal("XvlTol", XvlTol);
}

void CAppSettings::SetUpFolders(CProfile& profile, const CProfile* machineProfile) {
    CProfileSection s(profile, "Folder");
    // The running program's path replaces whatever was loaded and goes straight back into the
    // profile, without waiting for Save.
    Path = GetModulePath(nullptr);
    s.WriteString("Path", Path);

    // An emptied sound file name falls back to the default at every start.
    if (BeepFile.empty()) {
        // "/opt/app/prog" gives "/opt/app/beep.wav"; a path without a slash gives plain
        // "beep.wav".
        size_t slash = Path.rfind('/');
        BeepFile = (slash == std::string::npos ? std::string() : Path.substr(0, slash + 1)) + "beep.wav";
    }

    // The profiles are asked first; the "Sample" folder is taken only when neither gives a name,
    // and stays empty if DataFolder is.
    ReadFileOpenFolder(profile, machineProfile);
    if (FileOpen.empty())
        FileOpen = SubFolder(DataFolder, "Sample");

    WorkSpace = s.ReadString("WorkSpace", "");
    if (WorkSpace.empty())
        WorkSpace = DataFolder;

    TempFolder = SubFolder(DataFolder, "Temp");
    // With no data folder there is no name to create, so the file system is left alone.
    if (!TempFolder.empty()) {
        struct stat st;
        // One level only: the data folder itself is made by its own owner.
        // Scratch files of all users meet here: the folder is made sticky, and
        // the mode is set on the folder made, never through a link put in its
        // place meanwhile.
        if (::stat(TempFolder.c_str(), &st) != 0 &&
            ::mkdir(TempFolder.c_str(), kScratchFolderMode & 0777) == 0) {
            // Setting the mode again is needed because mkdir received only the lower nine bits,
            // without the sticky one, and the umask may have removed more. O_NOFOLLOW makes the
            // open fail on a link, and the mode is then left as it is. A folder that existed
            // before never gets here, so its mode is not touched.
            int fd = ::open(TempFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                ::fchmod(fd, kScratchFolderMode);
                ::close(fd);
            }
        }
    }
    // These three are only names; nothing here creates the folders.
    LibFolder = SubFolder(DataFolder, "Lib");
    UserFolder = SubFolder(DataFolder, "User");
    TemplateFolder = SubFolder(DataFolder, "Template");
}

void CAppSettings::ReadFileOpenFolder(const CProfile& profile, const CProfile* machineProfile) {
    // A value present but empty for the user lets the machine-wide one through.
    if (profile.HasEntry("Folder", "FileOpen"))
        FileOpen = profile.GetProfileString("Folder", "FileOpen", "");
    // Reached with an empty name when the user's entry is missing or blank. If the machine-wide
    // profile has no entry either, FileOpen stays empty and the caller picks the default.
    if (FileOpen.empty() && machineProfile && machineProfile->HasEntry("Folder", "FileOpen"))
        FileOpen = machineProfile->GetProfileString("Folder", "FileOpen", "");
}

std::string CAppSettings::MachineProfilePath() {
    return CProfile::MachinePath();
}

int CAppSettings::SystemMeasureUnit() {
    // The measurement category of the user's locale (LC_ALL, LC_MEASUREMENT
    // or LANG); glibc answers 1 for metric and 2 for the US system.
    locale_t locale = ::newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
    // newlocale fails when the environment names a locale that is not installed; millimetres are
    // then assumed.
    if (locale == static_cast<locale_t>(0))
        return 0;
    const char* measurement = ::nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    // The first byte is compared as a number, not as the digit '2': a byte of 2 gives 1 (inch),
    // while 1 or a null pointer gives 0. The text belongs to the locale object, so it must be read
    // before freelocale.
    int unit = measurement && measurement[0] == 2 ? 1 : 0;
    ::freelocale(locale);
    return unit;
}
