#pragma once
// The rotary cutting-position wizard: the workpiece size, the tool-tip
// reference positions read from the machine's display (in machine steps) at
// 0 and after turning by 90 degrees, the depth of the model's upper edge and
// the tool-up height. The caller fills the pages, runs the wizard and copies
// the values back when it ends with Finish. The pages a part's number of
// cutting surfaces leaves out are never shown; their members travel back
// unchanged.

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/setup/LeavingSheet.h"
#include "geometry/Vector.h"

class CRotaryCutPositionSheet;

// The offset Y of the reference position after turning, in machine steps:
// from the workpiece height W, the model height H (mm), the resolution r
// (mm per step), the reading at 0 degrees z0Steps and the model's origin
// code. 0 for origin codes above 4; with an unusable resolution *y is left
// as it is and the answer is 0.
int DeriveTurnedY(double W, double H, double r, int z0Steps, int originCode, int* y);

class CWorkSizePage : public CPropertyPageDlg {
public:
    CWorkSizePage();
    int m_rotaryAxisKind = 1;  // the current rotary unit's rotary-axis value
    CVector m_modelSize;       // mm
    CVector m_workSize;        // mm
    CMathEdit m_editX;
    CMathEdit m_editY;
    CMathEdit m_editZ;
    double m_upperLimitX = 9999.99;
    double m_upperLimitY = 9999.99;
    double m_upperLimitZ = 9999.99;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int PreTranslateMessage(const MSG& msg) override;
    int OnWizardNext() override;

private:
    void ReformatEdits();
    void OnEditKillFocus();
};

class CCutPosition0Page : public CPropertyPage {
public:
    CCutPosition0Page();
    int m_originCode = 0;  // chooses the pictures
    int m_x = 0;           // machine steps
    int m_y = 0;
    int m_z = 0;
    CMathEdit m_editX;
    CMathEdit m_editY;
    CMathEdit m_editZ;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;

private:
    void ReformatEdits();
    void OnEditKillFocus();
};

class CCutPosition90Page : public CPropertyPage {
public:
    CCutPosition90Page();
    int m_originCode = 0;
    double m_resolution = 0.01;  // mm per step
    int m_x = 0;                 // machine steps; z typed, x and y derived
    int m_y = 0;
    int m_z = 0;
    CMathEdit m_editZ;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;

private:
    void ReformatEdits();
    void OnEditKillFocus();
};

class CUpperDepthPage : public CPropertyPageDlg {
public:
    CUpperDepthPage();
    CVector m_workArea;
    CVector m_modelSize;
    double m_upperDepth = 0.0;  // mm
    CMathEdit m_editDepth;
    double m_workpieceHeight = 0.0;  // model size z + upper depth

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int PreTranslateMessage(const MSG& msg) override;
    int OnWizardNext() override;
    int OnWizardBack() override;

private:
    void ReformatEdits();
    void OnEditKillFocus();
};

class CToolUpHeightPage : public CPropertyPageDlg {
public:
    CToolUpHeightPage();
    double m_toolUpHeight = 1.0;  // mm
    CMathEdit m_editHeight;
    double m_upperLimit = 9999.99;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int PreTranslateMessage(const MSG& msg) override;
    int OnWizardBack() override;
    int OnWizardFinish() override;

private:
    void ReformatEdits();
    void OnEditKillFocus();
};

class CRotaryCutPositionSheet : public CLeavingSheet {
public:
    explicit CRotaryCutPositionSheet(CWnd* parent = nullptr);
    ~CRotaryCutPositionSheet() override;

    // m_cancel (CLeavingSheet): 1 once the user leaves; the pages then skip
    // their kill-focus checks.
    CWorkSizePage m_workSizePage;
    CCutPosition0Page m_position0Page;
    CCutPosition90Page m_position90Page;
    CUpperDepthPage m_upperDepthPage;
    CToolUpHeightPage m_toolUpHeightPage;
    int m_sheetMode = 1;  // the part's number of cutting surfaces: 1, 2 or 4

    // ID_WIZFINISH or IDCANCEL.
    int DoModal() override;

protected:
    int OnInitDialog() override;
};
