/*
 * Runs a modal strip of icons from opening to choice. The base class builds the cells, places the
 * window at its anchor, captures the mouse and turns moves into a highlight and a button release
 * into an end of the dialog. A release inside a cell goes through Choose, where the derived
 * pickers turn the cell index into m_result, before the dialog ends with OK. The templates must be
 * registered before a picker is opened, which the corner picker's installation does for itself.
 */
#include "app/bar/IconPickers.h"

#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/ManualCutPositionSheet.h"

// Only the anchor's address is kept and it is read again when the dialog opens, so the rectangle
// must outlive that moment.
CIconPickerDlg::CIconPickerDlg(unsigned templateId, const CBarRect* anchor, CWnd* parent, int cellCount,
                               unsigned bitmapId, int firstImage, int anchorAtRight, int shadowInset)
    : CDialog(templateId, parent),
      m_anchor(anchor),
      m_bitmapId(bitmapId),
      m_firstImage(firstImage),
      m_anchorAtRight(anchorAtRight),
      m_shadowInset(shadowInset) {
    for (int i = 0; i < cellCount; ++i)
        m_cells.push_back(CellRect(i));
}

// Cell 0 spans 1 to 24 both ways and cell 1 starts at y 25. Right and bottom are exclusive in
// Contains, so y 24 belongs to no cell and a release there cancels.
CBarRect CIconPickerDlg::CellRect(int index) {
    CBarRect cell;
    cell.left = 1;
    cell.top = 1 + kCellPitch * index;
    cell.right = kCellPitch;
    cell.bottom = kCellPitch + kCellPitch * index;
    return cell;
}

int CIconPickerDlg::CellAt(int x, int y) const {
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].Contains(x, y))
            return static_cast<int>(i);
    return -1;
}

void CIconPickerDlg::PopupOrigin(int* x, int* y) const {
    *x = m_anchor ? (m_anchorAtRight ? m_anchor->right : m_anchor->left) : 0;
    *y = m_anchor ? m_anchor->bottom : 0;
}

int CIconPickerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (IControlHost* host = GetHost()) {
        int x = 0, y = 0;
        PopupOrigin(&x, &y);
        host->MoveWindowTo(x, y);
        // With the capture, a release outside the window still arrives in OnMouse and can close
        // the picker.
        host->SetCapture(IDC_PICKER_CELLS);
    }
    return 1;
}

void CIconPickerDlg::OnMouse(MouseAction action, int, int x, int y, unsigned) {
    const int cell = CellAt(x, y);
    switch (action) {
        case MouseAction::MouseMove:
            // Leaving the cells keeps the last highlight, and repainting happens only when the
            // cell changes. The highlight is display only: a release is judged by its own
            // position.
            if (cell >= 0 && cell != m_highlight) {
                m_highlight = cell;
                if (GetHost())
                    GetHost()->Invalidate(IDC_PICKER_CELLS);
            }
            break;
        case MouseAction::LButtonUp:
        case MouseAction::RButtonUp:
            if (GetHost())
                GetHost()->ReleaseCapture();
            if (cell < 0) {
                EndDialog(IDCANCEL);
            } else {
                // Choose runs before EndDialog so that m_result is set by the time the caller sees
                // IDOK.
                Choose(cell);
                EndDialog(IDOK);
            }
            break;
        default:
            break;
    }
}

CBarImage CIconPickerDlg::Paint(int width, int height) const {
    CBarImage image(width, height, kBarButtonFace);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CBarRect& c = m_cells[i];
        if (static_cast<int>(i) == m_highlight) {
            // A raised frame: shadow at the bottom and right, light at the top and left.
            const int s = m_shadowInset;
            // The inset moves only the shadow lines: in cell 0 they lie at 23 with inset 1 and at
            // 22 with inset 2.
            image.Line(c.left, c.bottom - s, c.right - s, c.bottom - s, kBarButtonShadow);
            image.Line(c.right - s, c.bottom - s, c.right - s, c.top - s, kBarButtonShadow);
            image.Line(c.left, c.bottom - 2, c.left, c.top, kBarButtonHighlight);
            image.Line(c.left, c.top, c.right - 1, c.top, kBarButtonHighlight);
        }
        // Image numbers run on from m_firstImage: with a first image of 4, cell 2 shows image 6.
        DrawImageListCell(image, c.left, c.top, m_bitmapId, 23, kBarMaskMagenta,
                          m_firstImage + static_cast<int>(i));
    }
    return image;
}

void CIconPickerDlg::OnPaint(int id) {
    IControlHost* host = GetHost();
    int left = 0, top = 0, right = 0, bottom = 0;
    if (id != IDC_PICKER_CELLS || !host || !host->GetControlRect(id, &left, &top, &right, &bottom))
        return;
    // The picture takes the control's current size, while the cells keep their fixed pixel
    // positions.
    const CBarImage image = Paint(right - left, bottom - top);
    host->SetControlImage(id, image.width, image.height, image.pixels.data());
}

CSelCutSideCountDlg::CSelCutSideCountDlg(const CBarRect* anchor, CWnd* parent)
    : CIconPickerDlg(IDD_SEL_CUT_SIDE_COUNT, anchor, parent, 4, IDB_SURFACE_COUNT, 4, 0, 1) {}

void CSelCutSideCountDlg::Choose(int index) {
    // The fourth cell lies below the window's visible three: it keeps the count.
    static const int kCounts[] = {1, 2, 4};
    // Index 2 gives 4 surfaces. Index 3 leaves m_result as it was, 1 unless the caller preset it,
    // though the dialog still ends with OK.
    if (index >= 0 && index < 3)
        m_result = kCounts[index];
}

CSelMoveToolPositionDlg::CSelMoveToolPositionDlg(const CBarRect* anchor, CWnd* parent)
    : CIconPickerDlg(IDD_SEL_MOVE_TOOL_POSITION, anchor, parent, 5, IDB_MOVE_TOOL_POSITION, 0, 1, 2) {}

void CSelMoveToolPositionDlg::Choose(int index) {
    m_result = index;
}

void RegisterIconPickerTemplates() {
    CDialogTemplate count;
    count.id = IDD_SEL_CUT_SIDE_COUNT;
    count.cx = 15;
    count.cy = 44;
    count.style = 0;  // no caption, no close box
    count.controls = {{IDC_PICKER_CELLS, ControlKind::Frame, 0, "", 0, 0, 15, 44, 0}};
    RegisterDialogTemplate(count);
    // The copy carries over the empty caption and style 0; id, size and controls must be replaced.
    // Both templates use the same control id, which the base class relies on for capture and
    // painting.
    CDialogTemplate position = count;
    position.id = IDD_SEL_MOVE_TOOL_POSITION;
    position.cx = 16;
    position.cy = 75;
    position.controls = {{IDC_PICKER_CELLS, ControlKind::Frame, 0, "", 0, 0, 16, 75, 0}};
    RegisterDialogTemplate(position);
}

void InstallCutPositionCornerPicker() {
    RegisterIconPickerTemplates();
    CXYCutPositionPage::SetCornerPicker([](const RECT& anchor, int& cell) {
        CBarRect rect;
        rect.left = anchor.left;
        rect.top = anchor.top;
        rect.right = anchor.right;
        rect.bottom = anchor.bottom;
        CSelMoveToolPositionDlg picker(&rect, nullptr);
        const int result = picker.DoModal();
        // The page's cell is written only on OK, so a cancelled picker leaves it unchanged.
        if (result == IDOK)
            cell = picker.m_result;
        return result;
    });
}

void UninstallCutPositionCornerPicker() {
    CXYCutPositionPage::SetCornerPicker(nullptr);
}
