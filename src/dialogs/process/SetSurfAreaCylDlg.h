#pragma once
// "Surface-level Area" of a cylindrical surfacing process: the caller gives
// the area kind, the corners, the rotary form with its grown rectangle and
// outline, and the part model, and reads the kind and the corners after
// IDOK.

#include "dialogs/process/CylAreaDlg.h"

class CSetSurfAreaCylDlg : public CCylAreaDlg {
public:
    explicit CSetSurfAreaCylDlg(CWnd* parent = nullptr);
};
