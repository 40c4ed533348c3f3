/*
 * Keeps four side radios, their icons and a surface-count line in step with one integer, the side.
 * CutSideInit decides which radios can be picked, CutSideLoad shows the side, and the handlers
 * from CutSideMapRadios write a clicked side back through the caller's reference. Those handlers
 * keep references to both the dialog and the side, so both must live as long as the mapping.
 */
#include "dialogs/process/CutSideView.h"

#include "ui/Dialog.h"
#include "ui/IControlHost.h"
#include "dialogs/process/NewProcIds.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

constexpr int kSides = 4;

// The side of the first checked radio, 0 when none is.
int CheckedSide(const CDialog& dialog) {
    for (int side = 1; side <= kSides; ++side)
        if (dialog.IsDlgButtonChecked(IDC_CUTSIDE_TOP + side - 1))
            return side;
    return 0;
}

}  // namespace

void CutSideEnable(CDialog& dialog, int side, int enable) {
    if (side < 1 || side > kSides)
        return;
    dialog.EnableDlgItem(IDC_CUTSIDE_TOP + side - 1, enable);
    // Cells 0-3 are the sides enabled, 6-9 the same greyed.
    const unsigned cell = static_cast<unsigned>(enable ? side - 1 : side + 5);
    if (IControlHost* host = dialog.GetHost())
        host->SetPicture(IDC_CUTSIDE_ICON1 + side - 1, ImageCell(IDB_CUTSIDE_SIDES, 40, cell));
}

void CutSideInit(CDialog& dialog, int surfaceCount) {
    int enabled = 0;
    unsigned countCell = 0;
    switch (surfaceCount) {
        case 1:
            enabled = 1, countCell = 4;
            break;
        case 2:
            enabled = 2, countCell = 5;
            break;
        case 4:
            enabled = 4, countCell = 6;
            break;
        default:
            break;  // the template's state stays
    }
    IControlHost* host = dialog.GetHost();
    // A count such as 3 leaves enabled at 0, so radios and count icon stay untouched while the
    // text still shows 3. A count of 2 enables sides 1 and 2 and greys 3 and 4 with cells 8 and 9.
    if (enabled) {
        for (int side = 1; side <= kSides; ++side)
            CutSideEnable(dialog, side, side <= enabled ? 1 : 0);
        if (host)
            host->SetPicture(IDC_CUTSIDE_COUNT_ICON, ImageCell(IDB_CUTSIDE_SURFACE_COUNT, 23, countCell));
    }
    dialog.SetDlgItemText(IDC_CUTSIDE_COUNT_TEXT,
                          FormatText(LoadString(IDS_SURFACE_COUNT), {std::to_string(surfaceCount)}));
    if (host)
        host->SetPicture(IDC_CUTSIDE_PICTURE, IDB_CUTSIDE_PICTURE);
}

void CutSideLoad(CDialog& dialog, int side) {
    for (int each = 1; each <= kSides; ++each)
        dialog.CheckDlgButton(IDC_CUTSIDE_TOP + each - 1, each == side ? 1 : 0);
}

void CutSideMapRadios(CDialog& dialog, int& side) {
    for (int id = IDC_CUTSIDE_TOP; id <= IDC_CUTSIDE_LAST_COMMAND; ++id)
        dialog.MapCommand(id, BN_CLICKED, [&dialog, &side] {
            // Saves what was typed in the other fields first, since the reload below would
            // otherwise overwrite it with the old values.
            dialog.UpdateData(1);
            const int checked = CheckedSide(dialog);
            // Clicking the side already held, or finding no radio checked, causes no reload.
            if (checked && checked != side) {
                side = checked;
                dialog.UpdateData(0);
            }
        });
}
