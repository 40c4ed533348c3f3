#pragma once
// The one body of the tool page and the "Tool" dialog: the tools listed for
// the material and kind, the chosen tool's data (type, material,
// dimensions), the tool changer's stockers and the runout offset.

#include <string>

class CDataExchange;
class CDialog;
class CMachineInfo;
class CMathEdit;
class CPropertyPageDlg;

// The chosen tool's data as shown.
struct tagTOOLSPEC {
    int type = 0;
    std::string typeText;
    std::string materialText;
    double diameter = 0.0;
    double cornerRadius = 0.0;
    double bladeWidth = 0.0;
    double bladeAngle = 0.0;  // degrees
};

// The five number fields: diameter, corner radius, blade width, blade
// angle, runout.
struct CToolFields {
    CMathEdit* edits[5];
};

// The record's data; nothing for an empty name or an unknown tool.
void ToolFillSpec(const CMachineInfo* info, const std::string& name, tagTOOLSPEC& spec);
// Lists the tools with parameters for the material that fit the kind (drills
// for drilling, end mills otherwise), in reverse library order; answers the
// index of the item named match, -1 when none is.
int ToolFillList(CDialog& dialog, const CMachineInfo* info, const std::string& material, int kind,
                 const std::string& match);
// The stockers of the tool changer, or the group disabled without one.
void ToolInitAtc(CDialog& dialog, const CMachineInfo* info);
void ToolShowRunout(CDialog& dialog, int show);
// Fields with their decimals and the unit labels.
void ToolInitFields(CPropertyPageDlg& dialog, const CToolFields& fields);
void ToolReformat(const CToolFields& fields);
// runoutShown: the runout is judged only where the user can edit it.
void ToolExchange(CPropertyPageDlg& dialog, CDataExchange* pDX, tagTOOLSPEC& spec, double& runout,
                  const std::string& toolName, int runoutShown);
