#pragma once
// "Convert Surface to Polygons": the chordal tolerance (a length) and the
// angle tolerance (degrees) with which curved surfaces become polygons. The
// caller sets the values and the two enable flags, runs it and copies the
// values back after IDOK. A disabled value is greyed out but still read
// back on OK, as displayed.

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"

enum : int {
    IDD_APPROXSURF = 403,
    IDC_APPROX_TOLERANCE_LABEL = 1700,
    IDC_APPROX_TOLERANCE = 1701,
    IDC_APPROX_TOLERANCE_UNIT = 1702,
    IDC_APPROX_TOLERANCE_PICTURE = 1707,
    IDC_APPROX_ANGLE_LABEL = 1669,
    IDC_APPROX_ANGLE = 1704,
    IDC_APPROX_ANGLE_UNIT = 1705,
    IDC_APPROX_ANGLE_PICTURE = 1708,
};

enum : unsigned {
    IDB_APPROX_TOLERANCE = 404,  // a curve, a chord and the largest distance between them
    IDB_APPROX_ANGLE = 405,      // two adjacent chords and the angle between them
};

void RegisterApproxSurfTemplate();

class CApproxSurfDlg : public CPropertyPageDlg {
public:
    explicit CApproxSurfDlg(CWnd* parent = nullptr);

    double m_tolerance = 1.0;       // mm
    double m_angleTolerance = 5.0;  // degrees
    int m_toleranceEnabled = 1;
    int m_angleEnabled = 1;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnKillFocusField();

    CMathEdit m_editTolerance;
    CMathEdit m_editAngle;
};
