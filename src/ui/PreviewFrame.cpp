/*
 * Asks the dialog's host to repaint a preview control; the inset only decides whether, not how
 * much.
 */
#include "ui/PreviewFrame.h"

#include "ui/Dialog.h"
#include "ui/IControlHost.h"

void InvalidatePreview(CDialog& dialog, int inset, int id) {
    IControlHost* host = dialog.GetHost();
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!host || !host->GetControlRect(id, &left, &top, &right, &bottom))
        return;
    // With inset 3, a width of 6 is skipped.
    if (right - left <= 2 * inset || bottom - top <= 2 * inset)
        return;
    host->Invalidate(id);
}
