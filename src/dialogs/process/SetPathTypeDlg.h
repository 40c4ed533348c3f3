#pragma once
// "Path Type": the caller gives the kind, path type, start corner, the two
// contour options and the cylindrical flag, and reads back the path type,
// start corner and the contour options after IDOK. Disabled contour options
// keep the caller's values.

#include "ui/PropertyPageDlg.h"

class CSetPathTypeDlg : public CPropertyPageDlg {
public:
    explicit CSetPathTypeDlg(CWnd* parent = nullptr);

    int m_kind = 1;
    int m_pathType = 1;
    int m_startCorner = 1;
    int m_outlineOnly = 0;
    int m_optimizedPitch = 0;
    int m_cylindrical = 0;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
