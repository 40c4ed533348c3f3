/*
 * Handles one cutting condition from library to screen: it copies a record's block for the kind of
 * work, derives the permitted ranges from machine, spindle and tool, and moves the values between
 * the struct and seven rows of controls. The limits have to be computed first, because
 * CutParamInit and CutParamExchange both take them and both act on their valid flag. A row number
 * means the same in kRows, the enabled and decimals arrays and the edits of CCutParamFields, so a
 * change to the row order has to be made in all of them.
 */
#include "dialogs/process/CutParamView.h"

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/NewProcIds.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/ToolLib.h"
#include "platform/StringTable.h"

namespace {

constexpr int kDrilling = 4;
constexpr int kRowCount = 7;

// The controls of a row: icon, label, edit, unit (0 when it has none).
struct Row {
    int icon, label, edit, unit;
};
constexpr Row kRows[kRowCount] = {
    {1247, 1342, IDC_CUTPARAM_XY_SPEED, 1248}, {1249, 1343, IDC_CUTPARAM_Z_SPEED, 1250},
    {1251, 1344, IDC_CUTPARAM_SPINDLE, 1252},  {1253, 1345, IDC_CUTPARAM_CUT_IN, 1254},
    {1255, 1346, IDC_CUTPARAM_INTERVAL, 1256}, {1257, 1347, IDC_CUTPARAM_MARGIN, 1258},
    {1259, 1260, IDC_CUTPARAM_STAY, 1261},
};

int IsContour(int pathType) {
    return pathType == 31 || pathType == 32;
}

// Which rows the user may edit.
void RowsEnabled(int kind, int pathType, int enabled[kRowCount]) {
    // Kind 4 gives 0 1 1 1 0 0 1. Kind 3 gives 1 1 1 1 1 1 0 with path type 31 or 32, and loses
    // row 3 with other path types. CutParamExchange uses the result twice: to decide which ranges
    // are checked and which controls are enabled.
    enabled[0] = kind != kDrilling;
    enabled[1] = 1;
    enabled[2] = 1;
    enabled[3] = !(kind == 3 && !IsContour(pathType));
    enabled[4] = kind != kDrilling;
    enabled[5] = kind == 2 || kind == 3;
    enabled[6] = kind == kDrilling;
}

}  // namespace

int CutParamLibraryBlock(const CMachineInfo* info, const std::string& material, const std::string& tool,
                         int kind, tagCUTPARAM& out) {
    // A null info counts as no record, so the caller can pass its machine pointer untested.
    const CCutParamLib* record = info ? info->FindCutParam(material, tool) : nullptr;
    if (!record)
        return 0;
    const int block = kind == 2   ? CCutParamLib::kRough
                      : kind == 3 ? CCutParamLib::kFinish
                      : kind == 4 ? CCutParamLib::kDrill
                                  : CCutParamLib::kSurface;
    out = record->m_params[block];
    return 1;
}

tagCUTPARAMLIMITS CutParamLimits(const CMachineInfo* info, int kind, const std::string& tool,
                                 double stayOther) {
    tagCUTPARAMLIMITS l;
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    const tagSPINDLESPEC* spindle = info ? info->GetCurrentSpindle() : nullptr;
    const CToolLib* record = info ? info->FindTool(tool) : nullptr;
    // The defaults go back with valid still 0; all three records are needed because the ranges
    // below draw on each.
    if (!machine || !spindle || !record)
        return l;
    l.valid = 1;
    const bool drilling = kind == kDrilling;
    // Drilling has no XY speed or interval row to edit, so these two get a plain 0 to 1 range that
    // is not checked during the exchange.
    l.minXYSpeed = drilling ? 0.0 : machine->m_minXYSpeed;
    l.maxXYSpeed = drilling ? 1.0 : machine->m_maxXYSpeed;
    l.minZSpeed = machine->m_minZSpeed;
    l.maxZSpeed = machine->m_maxZSpeed;
    l.minSpindle = spindle->minRev;
    l.maxSpindle = spindle->maxRev;
    l.minCutIn = machine->m_resolution;
    l.maxCutIn = machine->m_workZ;
    // Outside drilling the interval runs from one resolution step to the tool diameter: with 0.001
    // and a 10 mm tool, from 0.001 to 10.
    l.minInterval = drilling ? 0.0 : machine->m_resolution;
    l.maxInterval = drilling ? 1.0 : record->m_diameter;
    l.minMargin = 0.0;
    l.maxMargin = machine->m_workZ;
    l.minStay = 0.0;
    // The caller's stayOther serves kinds whose stay row is disabled, so it is not used to judge
    // an entry here.
    l.maxStay = drilling ? CUTPARAM_MAX_STAY : stayOther;
    return l;
}

void CutParamInit(CPropertyPageDlg& dialog, const CCutParamFields& fields, const CMachineInfo* info,
                  const tagCUTPARAMLIMITS& limits) {
    IControlHost* host = dialog.GetHost();
    const int lengthDecimals = dialog.LengthDecimals();
    // In row order: two speeds, spindle, three lengths that follow the inch or millimetre setting,
    // and the stay.
    const int decimals[kRowCount] = {2, 2, 1, lengthDecimals, lengthDecimals, lengthDecimals, 2};
    for (int i = 0; i < kRowCount; ++i) {
        if (host)
            host->SetPicture(kRows[i].icon, ImageCell(IDB_CUTPARAM_ICONS, 18, static_cast<unsigned>(i)));
        fields.edits[i]->SubclassDlgItem(kRows[i].edit, &dialog);
        fields.edits[i]->SetDecimals(decimals[i]);
    }
    const std::string unit = LoadString(dialog.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    // Rows 3 to 5 are the lengths; the other unit labels are not touched here.
    for (int i = 3; i <= 5; ++i)
        dialog.SetDlgItemText(kRows[i].unit, unit);
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    if (host) {
        // The spindle row stays enabled in RowsEnabled; a machine without adjustable revolution
        // blocks typing through the read-only state instead.
        if (machine && !machine->m_enableRevolution)
            host->SetReadOnly(IDC_CUTPARAM_SPINDLE, 1);
        // Without the machine, spindle or tool there are no limits to hold
        // the values to: they are shown, not edited.
        if (!limits.valid)
            for (const Row& row : kRows)
                host->SetReadOnly(row.edit, 1);
        host->SetPicture(IDC_CUTPARAM_PICTURE, IDB_CUTPARAM_PICTURE);
    }
}

void CutParamReformat(const CCutParamFields& fields) {
    for (CMathEdit* edit : fields.edits)
        edit->ReformatNumber();
}

void CutParamExchange(CPropertyPageDlg& dialog, CDataExchange* pDX, tagCUTPARAM& p,
                      const tagCUTPARAMLIMITS& l, int kind, int pathType, const std::string& material,
                      const std::string& tool) {
    // The exchange needs strings it can write to, while the names come in as const; whatever is
    // read back into these copies is dropped.
    std::string materialText = material, toolText = tool;
    DDX_Text(pDX, IDC_CUTPARAM_MATERIAL, materialText);
    DDX_Text(pDX, IDC_CUTPARAM_TOOL, toolText);
    int enabled[kRowCount];
    RowsEnabled(kind, pathType, enabled);
    if (pDX->m_bSaveAndValidate && !l.valid)
        return;  // read-only values: the condition goes back as it came
    // A row the user cannot edit is exchanged but not judged: a library
    // value outside its range would otherwise block the window for good.
    dialog.DDX_Real(pDX, IDC_CUTPARAM_XY_SPEED, p.xySpeed, 2);
    if (enabled[0])
        dialog.DDV_RealRange(pDX, p.xySpeed, l.minXYSpeed, l.maxXYSpeed, 2);
    dialog.DDX_Real(pDX, IDC_CUTPARAM_Z_SPEED, p.zSpeed, 2);
    // Z speed and spindle are checked without a condition because rows 1 and 2 are enabled for
    // every kind.
    dialog.DDV_RealRange(pDX, p.zSpeed, l.minZSpeed, l.maxZSpeed, 2);
    dialog.DDX_Int(pDX, IDC_CUTPARAM_SPINDLE, p.spindle);
    dialog.DDV_IntRange(pDX, p.spindle, l.minSpindle, l.maxSpindle);
    dialog.DDX_Length(pDX, IDC_CUTPARAM_CUT_IN, p.cutIn);
    if (enabled[3])
        dialog.DDV_LengthRange(pDX, p.cutIn, l.minCutIn, l.maxCutIn);
    dialog.DDX_Length(pDX, IDC_CUTPARAM_INTERVAL, p.interval);
    if (enabled[4])
        dialog.DDV_LengthRange(pDX, p.interval, l.minInterval, l.maxInterval);
    dialog.DDX_Length(pDX, IDC_CUTPARAM_MARGIN, p.margin);
    if (enabled[5])
        dialog.DDV_LengthRange(pDX, p.margin, l.minMargin, l.maxMargin);
    // Seconds in either unit.
    dialog.DDX_Real(pDX, IDC_CUTPARAM_STAY, p.stay, 2);
    if (enabled[6])
        dialog.DDV_RealRange(pDX, p.stay, l.minStay, l.maxStay, 2);
    // The enabling depends on kind and path type, not on what was typed, so it is set when values
    // are shown.
    if (pDX->m_bSaveAndValidate)
        return;
    for (int i = 0; i < kRowCount; ++i)
        for (int id : {kRows[i].icon, kRows[i].label, kRows[i].edit, kRows[i].unit})
            dialog.EnableDlgItem(id, enabled[i]);
}
