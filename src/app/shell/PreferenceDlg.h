#pragma once
// "Preference": display unit, the modifier keys of the view's three mouse
// operations, the stop after each process during output and the warning
// beep with its sound file (played and stopped here).

#include <string>

#include "ui/Dialog.h"

class CAppSettings;

enum : int {
    IDD_PREFERENCE = 256,
    IDC_PREF_MM = 1298,
    IDC_PREF_INCH = 1299,
    IDC_PREF_ZOOM_KEYS = 1300,
    IDC_PREF_BROWSE = 1301,
    IDC_PREF_PLAY = 1302,
    IDC_PREF_STOP = 1303,
    IDC_PREF_PAUSE_BY_PROC = 1304,
    IDC_PREF_BEEP = 1305,
    IDC_PREF_SOUND_LABEL = 1306,
    IDC_PREF_SOUND_FILE = 1307,
    IDC_PREF_BEEP_ICON = 1308,
    IDC_PREF_ROTATE_ICON = 1309,
    IDC_PREF_MOVE_ICON = 1310,
    IDC_PREF_ZOOM_ICON = 1311,
    IDC_PREF_ROTATE_KEYS = 1312,
    IDC_PREF_MOVE_KEYS = 1313,
};

class CPreferenceDlg : public CDialog {
public:
    explicit CPreferenceDlg(CWnd* parent = nullptr);
    ~CPreferenceDlg() override;

    int m_unit = 0;    // 0 mm, 1 inch
    int m_rotate = 0;  // modifier keys: 0 Shift, 1 Ctrl, 2 Shift+Ctrl
    int m_move = 0;
    int m_zoom = 0;
    int m_pauseByProc = 0;
    int m_beep = 0;
    std::string m_beepFile;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnSelectKeys(int id, int& keys);
    void Refresh();  // reads the controls and writes them back
    void OnBrowse();
};

// Runs the dialog on copies of the seven preferences of settings and copies
// them all back on OK. The dialog's result.
int EditPreferences(CAppSettings& settings, CWnd* parent);
