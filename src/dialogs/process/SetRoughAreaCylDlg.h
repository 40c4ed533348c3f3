#pragma once
// "Cutting Area" of a cylindrical roughing process: the caller gives the
// process, its kind, the partial flag (area kind), the corners, the rotary
// form with its rectangle and outline, the part model and the rotary
// offsets, and reads the flag and the corners after IDOK.

#include "dialogs/process/CylAreaDlg.h"

class CCutProc;

class CSetRoughAreaCylDlg : public CCylAreaDlg {
public:
    explicit CSetRoughAreaCylDlg(CWnd* parent = nullptr);

    CCutProc* m_process = nullptr;  // not owned
    int m_kind = 0;
    CVector m_rotaryOffsets;  // the model's
};
