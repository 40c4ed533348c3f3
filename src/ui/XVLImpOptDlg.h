#pragma once
// "XVL Properties": divisions, tessellation and tolerance of an XVL import.
// The caller sets the three members from the model and copies them back
// after IDOK. Each list shows the entry of the member's value (the first
// entry when none matches); picking an entry stores its value at once, and
// a value without an entry is kept until the user picks one.

#include <cstdint>

#include "ui/Dialog.h"

enum : int {
    IDD_XVLIMPOPT = 206,
    IDC_XVL_DIVIDE = 1111,
    IDC_XVL_TESSELLATE = 1112,
    IDC_XVL_TOLERANCE = 1113,
};

enum : unsigned {
    IDS_XVL_QUICK = 210,  // "Quick" ... 214 "Analytic", the tessellation types 0 to 4
    IDS_XVL_NONE = 220,   // "None": no tolerance
};

void RegisterXVLImpOptTemplate();

class CXVLImpOptDlg : public CDialog {
public:
    explicit CXVLImpOptDlg(CWnd* parent = nullptr);

    int m_divisions = 1;
    int m_tessellation = 1;
    double m_tolerance = 0.0;

    // A tolerance entry's code: values below 1 as their negated reciprocal
    // (0.001 is -1000), others as themselves (0 for "None").
    static double DecodeTolerance(std::intptr_t code);

protected:
    int OnInitDialog() override;

private:
    std::intptr_t SelectedData(int id) const;
};
