#pragma once
// Numbers shared by the dialog logic and its hosts: notification codes,
// keys, window messages seen by PreTranslateMessage, wizard buttons and the
// ids of the buttons a property sheet owns. The values are those the dialog
// templates and the dialogs' handlers use, so they must not change.

// Notification codes passed with a control's command.
enum : int {
    BN_CLICKED = 0,
    BN_DOUBLECLICKED = 5,
    CBN_SELCHANGE = 1,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
};

// Virtual keys.
enum : int {
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
};

// Window messages a dialog's PreTranslateMessage sees.
enum : unsigned {
    WM_KEYDOWN = 0x0100,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONDBLCLK = 0x0203,
};

// A message on its way to a control, before the dialog handles it.
struct MSG {
    unsigned message = 0;
    int controlId = 0;  // the control that receives it, 0 for the dialog itself
    int key = 0;        // virtual key of WM_KEYDOWN
    int x = 0;          // mouse position in the target's client pixels
    int y = 0;
};

// Wizard buttons (SetWizardButtons flags).
enum : unsigned {
    PSWIZB_BACK = 0x01,
    PSWIZB_NEXT = 0x02,
    PSWIZB_FINISH = 0x04,
    PSWIZB_DISABLEDFINISH = 0x08,
};

// Buttons a property sheet owns; a wizard's DoModal answers ID_WIZFINISH.
enum : int {
    ID_APPLY_NOW = 0x3021,
    ID_WIZBACK = 0x3023,
    ID_WIZNEXT = 0x3024,
    ID_WIZFINISH = 0x3025,
};

// Ids of the static text and picture controls that carry no own number.
enum : int {
    IDC_STATIC = -1,
};

// The system's own cursors, by the numbers dialogs ask for them with.
enum : unsigned {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
};

// System commands of the window menu; the Close command's variants take
// the numbers up to 0xF06F.
enum : unsigned {
    SC_CLOSE = 0xF060,
};
