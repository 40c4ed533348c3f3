#pragma once
// "Cutting Surface" of a flat process: the caller gives the part's number of
// cutting surfaces and the process's side, and reads the side after IDOK.
// Only the sides the surface count allows can be chosen; a side beyond them
// shows checked but disabled.

#include "ui/Dialog.h"

class CSetCutSideDlg : public CDialog {
public:
    explicit CSetCutSideDlg(CWnd* parent = nullptr);

    int m_surfaceCount = 1;  // 1, 2 or 4
    int m_side = 1;          // 1..4

    void EnableSide(int side, int enable);

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
