#pragma once
// "Tool-up Height (Cylindrical Cutting)": the tool-up height of a part cut
// all around on the rotary unit, measured from the model's circumscribed
// circle about the axis.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"

class CGeometry;

class CToolUpHeightCylDlg : public CPropertyPageDlg {
public:
    explicit CToolUpHeightCylDlg(CWnd* parent = nullptr);
    ~CToolUpHeightCylDlg() override;

    double m_toolUpHeight = 1.0;          // mm
    CGeometry* m_partGeometry = nullptr;  // the caller's; not owned
    CMathEdit m_editHeight;
    double m_upperLimit = 9999.99;
    double m_circumRadius = 0.0;  // mm
};
