/*
 * Formats a tool's type and diameter as two lines and puts them on a static control. Attach names
 * the dialog and control, and SetTool then stores the tool and writes the text. The tool is held
 * by pointer only, so it must outlive its use here.
 */
#include "dialogs/setup/ToolSummaryView.h"

#include "core/AppContext.h"
#include "ui/Dialog.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/ToolLib.h"
#include "platform/NumText.h"
#include "platform/StringTable.h"

void CToolSpecViewCtrl::Attach(CDialog* dialog, int id) {
    m_dialog = dialog;
    m_id = id;
}

std::string CToolSpecViewCtrl::GetLine(int line) const {
    if (!m_tool)
        return std::string();
    if (line == 0) {
        const unsigned typeId = CToolLib::TypeTextId(m_tool->m_type);
        return FormatC("%s : %s", LoadString(IDS_SPEC_TOOL_TYPE).c_str(),
                       typeId ? LoadString(typeId).c_str() : "");
    }
    // The unit is read when drawn: the settings may change while the view lives.
    const CAppContext* context = GetAppContext();
    // The stored diameter is in millimetres: 3 mm gives 0.1181 in inches.
    const int inch = context && context->Settings().Unit == 1;
    const std::string diameter =
        inch ? FormatC("%.4f %s", m_tool->m_diameter * INCH_PER_MM, LoadString(IDS_UNIT_INCH).c_str())
             : FormatC("%.2f %s", m_tool->m_diameter, LoadString(IDS_UNIT_MM).c_str());
    const unsigned label = m_tool->m_type == TOOL_CONICAL ? IDS_SPEC_TOOL_DIAMETER : IDS_SPEC_FLUTE_DIAMETER;
    return FormatC("%s : %s", LoadString(label).c_str(), diameter.c_str());
}

void CToolSpecViewCtrl::SetTool(const CToolLib* tool) {
    m_tool = tool;
    // Before the dialog has a window only the pointer is kept, and the text waits for a later
    // SetTool.
    if (m_dialog && m_dialog->HasWindow())
        m_dialog->SetDlgItemText(m_id, m_tool ? GetLine(0) + "\n" + GetLine(1) : std::string());
}
