#pragma once
// "Tool-up Height (Cylindrical Cutting)": the tool-up height of a part cut
// all around on the rotary unit. The dialog shows it measured from the
// rotary axis; the part keeps it measured from the model's circumscribed
// circle about the axis, so the caller reads the height above that circle.

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"

class CGeometry;

class CToolUpHeightCylDlg : public CPropertyPageDlg {
public:
    explicit CToolUpHeightCylDlg(CWnd* parent = nullptr);
    ~CToolUpHeightCylDlg() override;

    double m_toolUpHeight = 1.0;          // mm; from the axis while the dialog runs
    CGeometry* m_partGeometry = nullptr;  // the caller's; not owned
    CMathEdit m_editHeight;
    double m_upperLimit = 9999.99;
    double m_circumRadius = 0.0;  // mm

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void ReformatEdits();
    void OnEditKillFocus();
    void OnRadius();
};
