#pragma once
// A button showing a colour swatch that opens the colour chooser. The
// toolkit cannot owner-draw its buttons, so the control is a placeholder
// (ControlKind::Frame) the button paints itself: a raised or pushed frame,
// the focus rectangle and the swatch with a 1-pixel outline. The dialog
// forwards its mouse events and paints for the control here.

#include <array>
#include <cstdint>
#include <vector>

#include "ui/Dialog.h"
#include "geometry/GeoEntity.h"

// A COLORREF (blue in the high byte) as an xRGB pixel of a control image.
inline uint32_t ColorRefToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class CColorButton {
public:
    CColorButton() = default;
    virtual ~CColorButton();
    CColorButton(const CColorButton&) = delete;
    CColorButton& operator=(const CColorButton&) = delete;

    // Binds the button to control id of a running dialog; 0 when the
    // dialog has no window or no such control.
    int SubclassDlgItem(int id, CDialog* dialog);
    int GetDlgCtrlID() const { return m_id; }

    // Opens the chooser with the colour preselected and the custom colours
    // shown; on OK stores the colour (the custom colours are kept for the
    // run) and answers 1. 0 on Cancel or without a window.
    int ChooseColor();

    // Hands the button's picture to its control; the dialog's OnPaint for
    // the control calls this (a repaint request there would paint forever).
    void PaintImage();
    // Paints the button and asks its control to show the new picture now.
    void RedrawWindow();
    // The button's picture at a size (xRGB, rows top down).
    std::vector<uint32_t> DrawItem(int width, int height, int pushed, int focused) const;

    // A mouse event of the dialog (x, y in the dialog's client pixels): a press pushes the button and takes
    // the mouse, the release over the button opens the chooser. 1 when a colour was chosen.
    int OnMouse(MouseAction action, int id, int x, int y);
    int IsPushed() const { return m_pushed; }

    COLORREF m_color = 0;

private:
    CDialog* m_dialog = nullptr;
    int m_id = 0;
    int m_pushed = 0;
    static std::array<COLORREF, 16> s_customColors;
};
