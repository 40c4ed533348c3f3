#pragma once
// "Path Type": the caller gives the kind, path type, start corner, the two
// contour options and the cylindrical flag, and reads back the path type,
// start corner and the contour options after IDOK.

#include "app/ui/PropertyPageDlg.h"

class CSetPathTypeDlg : public CPropertyPageDlg {
public:
    explicit CSetPathTypeDlg(CWnd* parent = nullptr);

    // Path pictures and start-corner pictures (resource numbers; loaded when
    // the window is made).
    unsigned m_pathPictures[8] = {};
    unsigned m_cornerIcons[4] = {};
    int m_kind = 1;
    int m_pathType = 1;
    int m_startCorner = 1;
    int m_outlineOnly = 0;
    int m_optimizedPitch = 0;
    int m_cylindrical = 0;
};
