/*
 * Copies a tool's library record into a plain block of values and shows that block, the tool list
 * and the changer's stockers in a dialog. The functions keep no state: the caller holds the values
 * and the runout and passes them in each time. ToolInitFields attaches the number fields before
 * ToolReformat can work on them, and ToolFillSpec has to run before ToolExchange shows a newly
 * chosen tool.
 */
#include "dialogs/process/ToolView.h"

#include <vector>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/NewProcIds.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineOption.h"
#include "libraries/Magazine.h"
#include "libraries/ToolLib.h"
#include "platform/NumText.h"
#include "platform/StringTable.h"

namespace {

constexpr int kDrilling = 4;

// Relies on five consecutive string ids starting at IDS_TOOL_SQUARE, so TOOL_RADIUS gives the
// first id plus 2. An unknown type gives 0, which ToolFillSpec turns into an empty text.
unsigned TypeText(int type) {
    switch (type) {
        case TOOL_SQUARE:
            return IDS_TOOL_SQUARE;
        case TOOL_BALL:
            return IDS_TOOL_SQUARE + 1;
        case TOOL_RADIUS:
            return IDS_TOOL_SQUARE + 2;
        case TOOL_CONICAL:
            return IDS_TOOL_SQUARE + 3;
        case TOOL_DRILL:
            return IDS_TOOL_SQUARE + 4;
        default:
            return 0;
    }
}

// The picture of a tool type; 0 for a type without one.
unsigned TypePicture(int type) {
    switch (type) {
        case TOOL_SQUARE:
            return 320;
        case TOOL_BALL:
            return 321;
        case TOOL_RADIUS:
            return 322;
        case TOOL_CONICAL:
            return 323;
        case TOOL_DRILL:
            return 324;
        default:
            return 0;
    }
}

}  // namespace

void ToolFillSpec(const CMachineInfo* info, const std::string& name, tagTOOLSPEC& spec) {
    // Both early returns leave spec as it was, with the values of the tool shown before; a caller
    // that wants an empty block has to clear it first.
    if (name.empty())
        return;
    const CToolLib* tool = info ? info->FindTool(name) : nullptr;
    if (!tool)
        return;
    spec.type = tool->m_type;
    const unsigned typeText = TypeText(tool->m_type);
    spec.typeText = typeText ? LoadString(typeText) : std::string();
    spec.materialText = tool->m_material == TOOLMAT_HSS       ? LoadString(IDS_TOOL_HSS)
                        : tool->m_material == TOOLMAT_CARBIDE ? LoadString(IDS_TOOL_CARBIDE)
                                                              : std::string();
    spec.diameter = tool->m_diameter;
    spec.cornerRadius = tool->m_cornerRadius;
    spec.bladeWidth = tool->m_bladeWidth;
    spec.bladeAngle = tool->m_bladeAngle;
}

int ToolFillList(CDialog& dialog, const CMachineInfo* info, const std::string& material, int kind,
                 const std::string& match) {
    IControlHost* host = dialog.GetHost();
    if (!host)
        return -1;
    // Cleared before the tools are gathered, so a missing machine record leaves an empty list and
    // the answer -1.
    host->ResetContent(IDC_TOOL_LIST);
    std::vector<CToolLib*> tools;
    if (info)
        info->GetToolsWithCutParam(tools, material.c_str());
    int found = -1;
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        const CToolLib* tool = *it;
        // Keeps a tool when both tests agree. Kind 4 with a drill is true and true, so it stays;
        // kind 4 with a ball tool, or another kind with a drill, differs and is skipped.
        if (!tool || (kind == kDrilling) != (tool->m_type == TOOL_DRILL))
            continue;
        const int index = host->AddString(IDC_TOOL_LIST, tool->GetName());
        // The index comes from the list and not from the vector, since skipped tools take no row.
        // When names repeat, the first match in the order of adding wins.
        if (found < 0 && tool->GetName() == match)
            found = index;
    }
    return found;
}

void ToolInitAtc(CDialog& dialog, const CMachineInfo* info) {
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    const CMagazine* magazine = info ? info->GetMagazine() : nullptr;
    IControlHost* host = dialog.GetHost();
    if (!option || !option->m_hasAtc || !magazine || !host) {
        dialog.SetDlgItemText(IDC_TOOL_ATC_TEXT, LoadString(IDS_ATC_NOT_INSTALLED));
        for (int id : {IDC_TOOL_ATC_GROUP, IDC_TOOL_ATC_TEXT, IDC_TOOL_ATC_LIST})
            dialog.EnableDlgItem(id, 0);
        return;
    }
    host->ResetContent(IDC_TOOL_ATC_LIST);
    // Becomes 1 as soon as one stocker names a tool, and picks the closing text. Stockers count
    // from 1, so the third one holding a tool named A reads "3. A".
    int holding = 0;
    for (int j = 1; j <= magazine->GetStockerCount(); ++j) {
        std::string name = magazine->GetStockerToolName(j);
        if (name.empty())
            name = LoadString(IDS_ATC_NONE);
        else
            holding = 1;
        host->AddString(IDC_TOOL_ATC_LIST, FormatC("%d. %s", j, name.c_str()));
    }
    dialog.EnableDlgItem(IDC_TOOL_ATC_LIST, 0);  // shown, not chosen from
    dialog.SetDlgItemText(IDC_TOOL_ATC_TEXT, LoadString(holding ? IDS_ATC_INSTALLED : IDS_ATC_NOT_INSTALLED));
}

void ToolShowRunout(CDialog& dialog, int show) {
    for (int id : {IDC_TOOL_RUNOUT_LABEL, IDC_TOOL_RUNOUT, IDC_TOOL_RUNOUT_UNIT}) {
        dialog.ShowDlgItem(id, show);
        dialog.EnableDlgItem(id, show);
    }
}

void ToolInitFields(CPropertyPageDlg& dialog, const CToolFields& fields) {
    const int ids[5] = {IDC_TOOL_DIAMETER, IDC_TOOL_CORNER_RADIUS, IDC_TOOL_BLADE_WIDTH, IDC_TOOL_BLADE_ANGLE,
                        IDC_TOOL_RUNOUT};
    // The order of ids must match CToolFields. Index 3 is the blade angle: it takes one decimal,
    // as in ToolExchange, instead of the length decimals, and is left out of the length unit
    // labels below.
    for (int i = 0; i < 5; ++i) {
        fields.edits[i]->SubclassDlgItem(ids[i], &dialog);
        fields.edits[i]->SetDecimals(i == 3 ? 1 : dialog.LengthDecimals());
    }
    const std::string unit = LoadString(dialog.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    for (int id : {IDC_TOOL_DIAMETER_UNIT, IDC_TOOL_CORNER_RADIUS_UNIT, IDC_TOOL_BLADE_WIDTH_UNIT,
                   IDC_TOOL_RUNOUT_UNIT})
        dialog.SetDlgItemText(id, unit);
}

void ToolReformat(const CToolFields& fields) {
    for (CMathEdit* edit : fields.edits)
        edit->ReformatNumber();
}

void ToolExchange(CPropertyPageDlg& dialog, CDataExchange* pDX, tagTOOLSPEC& spec, double& runout,
                  const std::string& toolName, int runoutShown) {
    if (!pDX->m_bSaveAndValidate) {
        // The tool's data is shown, never read back.
        dialog.SetDlgItemText(IDC_TOOL_TYPE, spec.typeText);
        dialog.SetDlgItemText(IDC_TOOL_MATERIAL, spec.materialText);
        dialog.DDX_Length(pDX, IDC_TOOL_DIAMETER, spec.diameter);
        dialog.DDX_Length(pDX, IDC_TOOL_CORNER_RADIUS, spec.cornerRadius);
        dialog.DDX_Length(pDX, IDC_TOOL_BLADE_WIDTH, spec.bladeWidth);
        dialog.DDX_Real(pDX, IDC_TOOL_BLADE_ANGLE, spec.bladeAngle, 1);
    }
    dialog.DDX_Length(pDX, IDC_TOOL_RUNOUT, runout);
    // The upper limit is the diameter from the tool's record, as that field is not read back: a 6
    // mm tool allows a runout from 0 to 6. It runs after the runout exchange, so a saving pass
    // judges the value just read.
    if (runoutShown)
        dialog.DDV_LengthRange(pDX, runout, 0.0, spec.diameter);
    if (pDX->m_bSaveAndValidate || toolName.empty())
        return;
    // From here the type decides which dimensions apply: the corner radius is enabled for
    // TOOL_RADIUS, the blade width and angle for TOOL_CONICAL, and for other types all three are
    // disabled.
    const bool conical = spec.type == TOOL_CONICAL;
    dialog.SetDlgItemText(IDC_TOOL_DIAMETER_LABEL,
                          LoadString(conical ? IDS_TOOL_DIAMETER : IDS_FLUTE_DIAMETER));
    for (int id : {IDC_TOOL_CORNER_RADIUS_LABEL, IDC_TOOL_CORNER_RADIUS, IDC_TOOL_CORNER_RADIUS_UNIT})
        dialog.EnableDlgItem(id, spec.type == TOOL_RADIUS);
    for (int id : {IDC_TOOL_BLADE_WIDTH_LABEL, IDC_TOOL_BLADE_WIDTH, IDC_TOOL_BLADE_WIDTH_UNIT,
                   IDC_TOOL_BLADE_ANGLE_LABEL, IDC_TOOL_BLADE_ANGLE, IDC_TOOL_BLADE_ANGLE_UNIT})
        dialog.EnableDlgItem(id, conical);
    // A type without a picture leaves the one already shown in place.
    if (const unsigned picture = TypePicture(spec.type))
        if (IControlHost* host = dialog.GetHost())
            host->SetPicture(IDC_TOOL_PICTURE, picture);
}
