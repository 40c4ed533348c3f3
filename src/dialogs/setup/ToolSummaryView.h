#pragma once
// The tool summary of the cutting-parameter dialogs: two lines,
// the tool's type and its diameter in the unit of the settings, on a static
// control of the dialog. Without a tool it shows nothing.

#include <string>

class CDialog;
class CToolLib;

class CToolSpecViewCtrl {
public:
    void Attach(CDialog* dialog, int id);
    // The tool shown (null: none); the view redraws at once.
    void SetTool(const CToolLib* tool);
    const CToolLib* GetTool() const { return m_tool; }
    // The two lines as drawn ("Tool Type : Square", "Flute Diameter : 3.00
    // mm"); empty without a tool.
    std::string GetLine(int line) const;

private:
    CDialog* m_dialog = nullptr;
    int m_id = 0;
    const CToolLib* m_tool = nullptr;
};
