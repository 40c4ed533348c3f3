#pragma once
// "View Options": the drawing method of the 3-D view (software or OpenGL,
// the latter only when the view could make a GL context) and its five
// colours, each on a colour button.

#include <array>
#include <memory>

#include "ui/ColorButton.h"
#include "ui/Dialog.h"
#include "geometry/GeoEntity.h"

class CAppSettings;

enum : int {
    IDD_VIEWOPTION = 136,
    IDC_VIEWOPT_WIRE = 1000,
    IDC_VIEWOPT_RENDER = 1001,
    IDC_VIEWOPT_BACK_TOP = 1002,
    IDC_VIEWOPT_METHOD = 1003,
    IDC_VIEWOPT_BACK_BOTTOM = 1099,
    IDC_VIEWOPT_FORM = 1547,
    IDC_VIEWOPT_SAMPLE = 1548,
};

class CViewOptionDlg : public CDialog {
public:
    explicit CViewOptionDlg(CWnd* parent = nullptr);
    ~CViewOptionDlg() override;

    int m_method = 0;       // 0 software, 1 OpenGL
    int m_glAvailable = 1;  // 0 when the view has no OpenGL context
    COLORREF m_wireColor = 0;
    COLORREF m_renderColor = 0xFF0000;
    COLORREF m_formColor = 0xC0C0C0;
    COLORREF m_backTop = 0x404040;
    COLORREF m_backBottom = 0xFFFFFF;

    // The sample picture as shown: bitmap 337 with its greys in the
    // system's button colours (xRGB, rows top down); empty without it.
    static std::vector<uint32_t> SamplePicture(int* width, int* height);

protected:
    int OnInitDialog() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;

private:
    COLORREF* ColorOf(int id);
    std::array<std::unique_ptr<CColorButton>, 5> m_buttons;
};

// Runs the dialog on copies of the view's settings (the drawing method and
// the five colours) with glAvailable telling whether the view has a GL
// context, and copies them back on OK. The dialog's result; on IDOK the
// caller applies the new settings to its views.
int EditViewOptions(CAppSettings& settings, int glAvailable, CWnd* parent);
