#pragma once
// "Read model data": whether a model file that the outside modeller can
// also read is read by the program itself (road 0) or converted through the
// modeller (road 1). The caller sets the road first (the settings'
// ReadByRhino on open, the model's own road on reimport) and reads it
// after IDOK.

#include "ui/Dialog.h"

enum : int {
    IDD_READMODEL = 406,
    IDC_READMODEL_OWN = 1697,
    IDC_READMODEL_RHINO = 1698,
};

void RegisterReadModelTemplate();

class CReadModelDlg : public CDialog {
public:
    explicit CReadModelDlg(CWnd* parent = nullptr);

    int m_road = 0;  // 0 the program's own reader, 1 through the modeller

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
