#pragma once
// The record of user settings: current machine, printer and material,
// preferences, defaults of a new part's modeling form, view colours and
// drawing method, folders, main-window placement and model-import options.
// Loaded once at start-up and saved once at exit; in between every subsystem
// reads and writes the fields directly. Colours are 0x00BBGGRR.

#include <cstdint>
#include <string>

class CProfile;

class CAppSettings {
public:
    CAppSettings() = default;

    // Loads from the application's profile, with the machine-wide profile
    // (MachineProfilePath) consulted for the File Open folder and the unit
    // default taken from the system's measurement setting. DataFolder must
    // be set before.
    void Load();
    // The same from given profiles; machineProfile may be null. systemUnit
    // is the unit taken when the profile holds no "Unit" value.
    void Load(CProfile& profile, const CProfile* machineProfile, int systemUnit);

    // Writes every stored value into the application's profile (the caller
    // writes the profile file). The derived folders are not stored.
    void Save() const;
    void Save(CProfile& profile) const;

    // Program path, sound-file default and folders; run by Load.
    void SetUpFolders(CProfile& profile, const CProfile* machineProfile);
    // The File Open folder, from the user's profile, else the machine-wide one.
    void ReadFileOpenFolder(const CProfile& profile, const CProfile* machineProfile);

    // The machine-wide profile, where the setup writes a File Open folder
    // for all users: the first folder of $XDG_CONFIG_DIRS (else /etc/xdg)
    // followed by "Veltor KS Corporation/Carvenna 4.ini".
    static std::string MachineProfilePath();
    // 1 when the system's measurement setting is not metric (inch), else 0.
    static int SystemMeasureUnit();

    // Machine
    int MachineType = 121;
    std::string Driver;
    // Material
    int Type = 0;
    std::string Name;
    // Preference
    int Unit = 0;    // 0 millimetre, 1 inch
    int Rotate = 2;  // modifier codes: 0 Shift, 1 Ctrl, 2 Shift+Ctrl
    int Move = 1;
    int Zoom = 0;
    int OutputToFile = 0;
    int PauseByProc = 0;
    int Beep = 1;
    std::string BeepFile;
    int CtrlPos = 0;
    // ModelFrame; margins in mm
    int AutoMargin = 1;
    double MarginUpper = 10.5;
    double MarginLower = 10.5;
    double MarginFront = 10.5;
    double MarginRear = 10.5;
    double MarginLeft = 10.5;
    double MarginRight = 10.5;
    // ViewOption
    int GL = 1;  // 0 software, 1 OpenGL
    std::uint32_t WireColor = 0x000000;
    std::uint32_t FaceColor = 0xFF8000;
    std::uint32_t FrameColor = 0x008080;
    std::uint32_t BackColor1 = 0xC0C0C0;
    std::uint32_t BackColor2 = 0xFFFFFF;
    // Folder; every folder below is empty when DataFolder is
    std::string Path;
    std::string DataFolder;
    std::string FileOpen;
    std::string WorkSpace;
    std::string TempFolder;
    std::string LibFolder;
    std::string UserFolder;
    std::string TemplateFolder;
    // Window
    int Left = 0;
    int Right = 640;
    int Top = 0;
    int Bottom = 480;
    int Maximize = 1;  // 3 maximised, 1 normal
    int CtrlDockWidth = 0;
    int CtrlFloatSizeX = 0;
    int CtrlFloatSizeY = 0;
    // Model
    int FilterIndex = 1;
    int ReadByRhino = 0;
    double SurfTol = 0.1;
    double SurfAngle = 5.0;
    int XvlNDiv = 4;
    int XvlTsType = 1;
    double XvlTol = 0.0;
};
