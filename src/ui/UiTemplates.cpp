// The dialog templates of the layer itself: the two progress windows.

#include "ui/DialogTemplate.h"
#include "ui/MyProgDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/UiStrings.h"
#include "platform/Messages.h"

// Describes the two progress windows in code and registers each under its own id. Captions and
// texts are given as string ids with an empty literal beside them. There is no once-only flag, so
// each call builds and registers both again.
void RegisterUiTemplates() {
    CDialogTemplate my;
    my.id = IDD_MYPROGDLG;
    my.captionId = IDS_PROCESSING;
    my.cx = 192;
    my.cy = 83;
    my.style = DS_CAPTION | DS_SYSMENU | DS_VISIBLE;
    // The widths add up to cx: 7 + 178 + 7 = 192, and the button is centred by 71 + 50 + 71 = 192.
    // Changing cx means working out both again.
    my.controls = {
        {IDC_MYPROG_TEXT, ControlKind::Static, IDS_PROCESSING, "", 7, 7, 178, 16, 0},
        {IDC_MYPROG_PERCENT, ControlKind::Static, IDS_UI_PERCENT_ZERO, "", 7, 27, 178, 8, CS_CENTER},
        {IDC_MYPROG_BAR, ControlKind::Progress, 0, "", 7, 38, 178, 12, 0},
        {IDCANCEL, ControlKind::Button, IDS_UI_CANCEL, "", 71, 60, 50, 14, 0},
    };
    RegisterDialogTemplate(my);

    CDialogTemplate small;
    small.id = IDD_PROGRESSDLG;
    small.captionId = IDS_PROCESSING;
    small.cx = 186;
    small.cy = 79;
    small.style = DS_CAPTION | DS_SYSMENU | DS_VISIBLE;
    small.controls = {
        {IDC_PROGRESS_TEXT, ControlKind::Static, IDS_PROCESSING, "", 7, 7, 172, 16, 0},
        {IDC_PROGRESS_PERCENT, ControlKind::Static, IDS_UI_PERCENT_ZERO_SPACED, "", 7, 26, 172, 8, CS_CENTER},
        {IDC_PROGRESS_BAR, ControlKind::Progress, 0, "", 7, 37, 172, 12, 0},
        {IDCANCEL, ControlKind::Button, IDS_UI_CANCEL, "", 68, 57, 50, 14, 0},
    };
    RegisterDialogTemplate(small);
}
