#pragma once
// A small numeric dialog for the dialog-layer tests, written the way the
// program's settings dialogs are: expression fields, the exchange and range
// checks in DoDataExchange, and validation whenever a field loses the focus
// unless the user is cancelling.

#include "core/AppContext.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"

enum : int {
    kNumDlg = 9001,
    kLength = 1001,
    kReal = 1002,
    kCount = 1003,
    kFixed = 1004,  // read-only length
};

void RegisterNumDlgTemplate();

class CNumDlg : public CPropertyPageDlg {
public:
    CNumDlg();

    double m_length = 10.0;
    double m_real = 1.5;
    int m_count = 3;
    double m_fixed = 5.0;

    double m_lengthMin = 0.0, m_lengthMax = 1e6;
    double m_realMin = 0.0, m_realMax = 1e6;
    int m_realDecimals = 2;
    int m_countMin = -10000000, m_countMax = 10000000;
    // 0: the length and real fields are plain edits (what the exchange
    // itself writes shows unchanged).
    int m_numericFields = 1;

    CMathEdit m_editLength;
    CMathEdit m_editReal;
    int m_validations = 0;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFieldKillFocus();
};

// Installs a settings record with the given display unit for the scope.
class UnitScope {
public:
    explicit UnitScope(int inch) : m_scope(m_context) { m_context.Settings().Unit = inch; }

private:
    CAppContext m_context;
    CAppContextScope m_scope;
};
