#pragma once
// The data exchange between a dialog's controls and its members, and the
// plain exchange routines every dialog uses (text, check boxes, radio groups,
// list and combo selections). A routine that finds the text invalid calls
// Fail: the field last prepared gets the focus with its text selected, and
// the exchange stops there (UpdateData answers 0).

#include <string>

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, int saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate ? 1 : 0), m_pDlgWnd(dialog) {}

    // Marks id as the field a following failure points at.
    void PrepareEditCtrl(int id);
    void PrepareCtrl(int id);
    // Ends the exchange as failed (throws; UpdateData catches it).
    [[noreturn]] void Fail();

    int m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    int m_bEditLastControl = 0;
};

// Thrown by CDataExchange::Fail; caught by CDialog::UpdateData.
struct CDataExchangeFailure {};

void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// value: index of the checked button in the group starting at firstId (ids
// consecutive up to lastId), -1 when none.
void DDX_Radio(CDataExchange* pDX, int firstId, int lastId, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// The framework's own range check of a real number: in the save direction
// a value below minimum or above maximum, compared exactly, shows 61715
// with both bounds in 15 significant digits ("%.*g": 0.01 and 30) and
// fails the exchange.
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// The framework's own integer exchange: in the save direction text that is
// not a whole number (blanks around it allowed) shows 61712 and fails.
void DDX_Text(CDataExchange* pDX, int id, int& value);
// Its range check: outside minimum..maximum shows 61714 with both bounds.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
