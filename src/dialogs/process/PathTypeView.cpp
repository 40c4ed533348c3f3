/*
 * Translates between one path-type code and the radios, direction combos and start corner that
 * show it: 1 to 3 are scan lines, 11 to 14 unidirectional, 21 and 22 spiral, 31 and 32 contour.
 * The combos have to be filled before entries are selected or values saved, because codes are read
 * from their item data. After a control changes, the save builds the code from the controls and
 * the load sets radios, enabled states and pictures from it. The load leaves the combo selections
 * alone; PathTypeSelectEntries sets those.
 */
#include "dialogs/process/PathTypeView.h"

#include <string>
#include <utility>
#include <vector>

#include "ui/Dialog.h"
#include "ui/IControlHost.h"
#include "dialogs/process/NewProcIds.h"
#include "platform/StringTable.h"

namespace {

constexpr int kFinishing = 3;
constexpr int kSurfacing = 1;
constexpr int kDrilling = 4;

void Fill(IControlHost& host, int id, const std::vector<std::pair<std::string, int>>& items, int withData) {
    // Emptied first, so a refill replaces the entries; this also drops the selection, which
    // callers set again.
    host.ResetContent(id);
    for (const auto& item : items) {
        const int index = host.AddString(id, item.first);
        if (withData)
            host.SetItemData(id, index, item.second);
    }
}

int SelectedData(const IControlHost& host, int id) {
    const int sel = host.GetCurSel(id);
    // No selection gives 0, which is neither a path type nor a corner.
    return sel >= 0 ? static_cast<int>(host.GetItemData(id, sel)) : 0;
}

std::string SelectedText(const IControlHost& host, int id) {
    const int sel = host.GetCurSel(id);
    return sel >= 0 ? host.GetItemText(id, sel) : std::string();
}

void FillScan(IControlHost& host, int cylindrical) {
    if (cylindrical)
        Fill(host, IDC_PATH_SCAN_DIR, {{LoadString(IDS_AXIAL), 1}, {LoadString(IDS_CIRCUMFERENTIAL), 2}}, 1);
    else
        Fill(host, IDC_PATH_SCAN_DIR, {{"X", 1}, {"Y", 2}, {"X+Y", 3}}, 1);
}

void FillUni(IControlHost& host, int cylindrical) {
    // No item data here: in flat work one direction stands for two codes, and the save decides
    // between them by the start corner.
    if (cylindrical)
        Fill(host, IDC_PATH_UNI_DIR, {{LoadString(IDS_AXIAL), 0}, {LoadString(IDS_CIRCUMFERENTIAL), 0}}, 0);
    else
        Fill(host, IDC_PATH_UNI_DIR, {{"X", 0}, {"Y", 0}}, 0);
}

// The picture of a path type for the mode; 0 when it has none.
unsigned PathPicture(int pathType, int cylindrical) {
    // Scan and unidirectional paths share a picture per direction here: 1, 11 and 12 are axial.
    // Spiral and contour codes give 0.
    if (cylindrical) {
        switch (pathType) {
            case 1:
            case 11:
            case 12:
                return IDB_PATH_CYL_AXIAL;
            case 2:
            case 13:
            case 14:
                return IDB_PATH_CYL_CIRCUMFERENTIAL;
            default:
                return 0;
        }
    }
    if (pathType >= 1 && pathType <= 3)
        return IDB_PATH_SCAN;
    if (pathType >= 11 && pathType <= 14)
        return IDB_PATH_UNIDIRECTIONAL;
    if (pathType == 31 || pathType == 32)
        return IDB_PATH_CONTOUR;
    if (pathType == 21 || pathType == 22)
        return IDB_PATH_SPIRAL;
    return 0;
}

}  // namespace

int PathTypeContourEnabled(int kind, int cylindrical) {
    return !cylindrical && kind != kSurfacing && kind != kDrilling ? 1 : 0;
}

int PathTypeSpiralEnabled(int kind, int cylindrical) {
    return kind == kFinishing && !cylindrical ? 1 : 0;
}

int PathTypeOptionsEnabled(int kind, int cylindrical, int pathType) {
    // Stricter than the contour rule: kind 2 with code 31 may use contour lines, yet its options
    // stay disabled.
    return kind == kFinishing && !cylindrical && (pathType == 31 || pathType == 32) ? 1 : 0;
}

void PathTypeFillCombos(CDialog& dialog, int cylindrical) {
    IControlHost* host = dialog.GetHost();
    if (!host)
        return;
    FillScan(*host, cylindrical);
    FillUni(*host, cylindrical);
    // The cut senses are fixed texts, the same in every language.
    Fill(*host, IDC_PATH_CONTOUR_SENSE, {{"Up Cut", 31}, {"Down Cut", 32}}, 1);
    Fill(*host, IDC_PATH_SPIRAL_SENSE, {{"Up Cut", 21}, {"Down Cut", 22}}, 1);
    Fill(*host, IDC_PATH_START_CORNER,
         {{LoadString(IDS_CORNER_LOWER_LEFT), 1},
          {LoadString(IDS_CORNER_LOWER_RIGHT), 2},
          {LoadString(IDS_CORNER_UPPER_LEFT), 3},
          {LoadString(IDS_CORNER_UPPER_RIGHT), 4}},
         1);
    for (int id : {IDC_PATH_SCAN_DIR, IDC_PATH_UNI_DIR, IDC_PATH_CONTOUR_SENSE, IDC_PATH_SPIRAL_SENSE,
                   IDC_PATH_START_CORNER})
        host->SetCurSel(id, 0);
}

int PathTypeRefillForMode(CDialog& dialog, int cylindrical) {
    IControlHost* host = dialog.GetHost();
    if (!host)
        return 0;
    // Both are read before the refill empties the combo. From flat "X+Y" the index is 2 and the
    // data 3; cylindrical work then selects index 1, circumferential, and 3 is answered. Going
    // back to flat keeps index 1, which is now "Y".
    int scan = host->GetCurSel(IDC_PATH_SCAN_DIR);
    const int fallback = SelectedData(*host, IDC_PATH_SCAN_DIR);
    FillScan(*host, cylindrical);
    // Two entries on the rotary axis: "X+Y" has no counterpart there.
    if (cylindrical && scan == 2)
        scan = 1;
    host->SetCurSel(IDC_PATH_SCAN_DIR, scan);
    const int uni = host->GetCurSel(IDC_PATH_UNI_DIR);
    FillUni(*host, cylindrical);
    host->SetCurSel(IDC_PATH_UNI_DIR, uni);
    return fallback;
}

void PathTypeSelectEntries(CDialog& dialog, const tagPATHTYPEVIEW& v) {
    IControlHost* host = dialog.GetHost();
    if (!host)
        return;
    // A code outside a combo's own group puts that combo on its first entry; 32 selects the second
    // contour sense and the first entry elsewhere.
    host->SetCurSel(IDC_PATH_SCAN_DIR, v.pathType == 2 ? 1 : v.pathType == 3 ? 2 : 0);
    host->SetCurSel(IDC_PATH_UNI_DIR, v.pathType == 13 || v.pathType == 14 ? 1 : 0);
    host->SetCurSel(IDC_PATH_CONTOUR_SENSE, v.pathType == 32 ? 1 : 0);
    host->SetCurSel(IDC_PATH_SPIRAL_SENSE, v.pathType == 22 ? 1 : 0);
    int corner = 0;
    for (int i = 0; i < host->GetCount(IDC_PATH_START_CORNER); ++i)
        if (host->GetItemData(IDC_PATH_START_CORNER, i) == v.startCorner)
            corner = i;
    host->SetCurSel(IDC_PATH_START_CORNER, corner);
}

void PathTypeSave(CDialog& dialog, tagPATHTYPEVIEW& v) {
    IControlHost* host = dialog.GetHost();
    if (!host)
        return;
    v.outlineOnly = dialog.IsDlgButtonChecked(IDC_PATH_OUTLINE_ONLY);
    v.optimizedPitch = dialog.IsDlgButtonChecked(IDC_PATH_OPTIMIZED_PITCH);
    // Read before the path type, which depends on it for unidirectional paths in flat work.
    v.startCorner = SelectedData(*host, IDC_PATH_START_CORNER);
    // With none of the four radios checked the former code stays.
    if (dialog.IsDlgButtonChecked(IDC_PATH_SCAN)) {
        v.pathType = SelectedData(*host, IDC_PATH_SCAN_DIR);
    } else if (dialog.IsDlgButtonChecked(IDC_PATH_UNIDIRECTIONAL)) {
        // The text is compared with the same strings the combo was filled from. In flat work "Y"
        // with corner 3 gives 14 and "X" with corner 2 gives 12; cylindrical work ignores the
        // corner.
        const std::string text = SelectedText(*host, IDC_PATH_UNI_DIR);
        if (v.cylindrical)
            v.pathType = text == LoadString(IDS_AXIAL) ? 11 : 13;
        else if (text == "X")
            v.pathType = v.startCorner == 1 || v.startCorner == 3 ? 11 : 12;  // from a left corner
        else
            v.pathType = v.startCorner == 1 || v.startCorner == 2 ? 13 : 14;  // from a lower corner
    } else if (dialog.IsDlgButtonChecked(IDC_PATH_CONTOUR)) {
        v.pathType = SelectedData(*host, IDC_PATH_CONTOUR_SENSE);
    } else if (dialog.IsDlgButtonChecked(IDC_PATH_SPIRAL)) {
        v.pathType = SelectedData(*host, IDC_PATH_SPIRAL_SENSE);
    }
}

void PathTypeLoad(CDialog& dialog, tagPATHTYPEVIEW& v, int clearOptions) {
    dialog.CheckDlgButton(IDC_PATH_OUTLINE_ONLY, v.outlineOnly);
    dialog.CheckDlgButton(IDC_PATH_OPTIMIZED_PITCH, v.optimizedPitch);
    const int contour = PathTypeContourEnabled(v.kind, v.cylindrical);
    const int spiral = PathTypeSpiralEnabled(v.kind, v.cylindrical);
    dialog.EnableDlgItem(IDC_PATH_CONTOUR, contour);
    dialog.EnableDlgItem(IDC_PATH_SPIRAL, spiral);
    // One flag per row drives both controls, so only the combo beside the checked radio is open.
    // Code 13 checks the unidirectional radio and disables the other three combos.
    const struct {
        int radio;
        int combo;
        bool chosen;
    } rows[] = {
        {IDC_PATH_SCAN, IDC_PATH_SCAN_DIR, v.pathType >= 1 && v.pathType <= 3},
        {IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, v.pathType >= 11 && v.pathType <= 14},
        {IDC_PATH_CONTOUR, IDC_PATH_CONTOUR_SENSE, v.pathType == 31 || v.pathType == 32},
        {IDC_PATH_SPIRAL, IDC_PATH_SPIRAL_SENSE, v.pathType == 21 || v.pathType == 22},
    };
    for (const auto& row : rows) {
        dialog.CheckDlgButton(row.radio, row.chosen ? 1 : 0);
        dialog.EnableDlgItem(row.combo, row.chosen ? 1 : 0);
    }
    IControlHost* host = dialog.GetHost();
    if (host) {
        if (const unsigned picture = PathPicture(v.pathType, v.cylindrical))
            host->SetPicture(IDC_PATH_PICTURE, picture);
        // The range check also keeps corner 0 from wrapping around in the unsigned cast.
        if (v.startCorner >= 1 && v.startCorner <= 4)
            host->SetPicture(IDC_PATH_CORNER_ICON,
                             ImageCell(IDB_PATH_CORNERS, 62, static_cast<unsigned>(v.startCorner - 1)));
    }
    const int options = PathTypeOptionsEnabled(v.kind, v.cylindrical, v.pathType);
    dialog.EnableDlgItem(IDC_PATH_OUTLINE_ONLY, options);
    dialog.EnableDlgItem(IDC_PATH_OPTIMIZED_PITCH, options);
    if (!options && clearOptions) {
        // Values and boxes are both cleared, since the boxes were set from the old values above.
        // Moving from code 31 to 1 in finishing ends here.
        v.outlineOnly = 0;
        v.optimizedPitch = 0;
        dialog.CheckDlgButton(IDC_PATH_OUTLINE_ONLY, 0);
        dialog.CheckDlgButton(IDC_PATH_OPTIMIZED_PITCH, 0);
    }
}

void PathTypeMapControls(CDialog& dialog) {
    auto reload = [&dialog] {
        // The load works from the saved values, so loading first would put the old choice back
        // over the click.
        dialog.UpdateData(1);
        dialog.UpdateData(0);
    };
    for (int id = IDC_PATH_SCAN; id <= IDC_PATH_SPIRAL; ++id)
        dialog.MapCommand(id, BN_CLICKED, reload);
    for (int id : {IDC_PATH_OUTLINE_ONLY, IDC_PATH_OPTIMIZED_PITCH})
        dialog.MapCommand(id, BN_CLICKED, reload);
    // The start corner is included because it alone can turn code 11 into 12 or 13 into 14.
    for (int id : {IDC_PATH_SCAN_DIR, IDC_PATH_UNI_DIR, IDC_PATH_CONTOUR_SENSE, IDC_PATH_SPIRAL_SENSE,
                   IDC_PATH_START_CORNER})
        dialog.MapCommand(id, CBN_SELCHANGE, reload);
}
