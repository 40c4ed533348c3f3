#pragma once
// The pop-up icon pickers: a caption-less modal window that drops from a
// button and offers a vertical strip of icons. It holds the mouse while it
// is open, raises the cell under the pointer and closes on the release of
// either button: with OK inside a cell, with Cancel anywhere else.
// CSelCutSideCountDlg chooses 1, 2 or 4 cutting surfaces for the
// Controller bar; CSelMoveToolPositionDlg one of five head positions.

#include <vector>

#include "app/bar/BarPictures.h"
#include "app/bar/ResizeDialogBar.h"

enum : unsigned {
    IDD_SEL_CUT_SIDE_COUNT = 197,
    IDD_SEL_MOVE_TOOL_POSITION = 400,
    IDB_SURFACE_COUNT = 141,
    IDB_MOVE_TOOL_POSITION = 398,
};
// The control that covers the picker's client area and receives the mouse.
enum : int { IDC_PICKER_CELLS = 1208 };

class CIconPickerDlg : public CDialog {
public:
    static constexpr int kCellPitch = 24;

    // anchor: the calling button's rectangle in screen pixels (not owned).
    CIconPickerDlg(unsigned templateId, const CBarRect* anchor, CWnd* parent, int cellCount,
                   unsigned bitmapId, int firstImage, int anchorAtRight, int shadowInset);

    // Cell i: left 1, top 1 + 24 i, right 24, bottom 24 + 24 i.
    static CBarRect CellRect(int index);
    // The first cell holding the client point, -1 for none.
    int CellAt(int x, int y) const;
    // Where the window's top-left corner goes: the anchor's left (or right)
    // edge and its bottom.
    void PopupOrigin(int* x, int* y) const;
    int GetHighlight() const { return m_highlight; }
    // The cells painted with the highlight (what the window shows).
    CBarImage Paint(int width, int height) const;

protected:
    int OnInitDialog() override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnPaint(int id) override;
    // The result of a release in cell index.
    virtual void Choose(int index) = 0;

    const CBarRect* m_anchor;
    std::vector<CBarRect> m_cells;
    int m_highlight = 0;

private:
    unsigned m_bitmapId;
    int m_firstImage;
    int m_anchorAtRight;
    int m_shadowInset;
};

class CSelCutSideCountDlg : public CIconPickerDlg {
public:
    CSelCutSideCountDlg(const CBarRect* anchor, CWnd* parent);
    int m_result = 1;  // number of cutting surfaces

protected:
    void Choose(int index) override;
};

class CSelMoveToolPositionDlg : public CIconPickerDlg {
public:
    CSelMoveToolPositionDlg(const CBarRect* anchor, CWnd* parent);
    int m_result = 0;  // cell index

protected:
    void Choose(int index) override;
};

// Registers templates 197 and 400 (once).
void RegisterIconPickerTemplates();

// Makes the "X and Y Directions" page's corner button open
// CSelMoveToolPositionDlg below itself; uninstall puts the page back to a
// button that changes nothing.
void InstallCutPositionCornerPicker();
void UninstallCutPositionCornerPicker();
