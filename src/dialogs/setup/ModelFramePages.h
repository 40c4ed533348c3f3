#pragma once
// The margin, slope and cutting-area pages of the "Modeling Form" sheet.
// The values they edit are the sheet's io members: the slope page reads the
// margins, the cutting-area page everything the other pages hold.

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/setup/ModelFrameMath.h"

class CModelFrameSheet;

// Reformats the attached fields among edits[0..count) (an expression typed
// is shown as its number).
void ReformatFields(CMathEdit* edits, int count);

// What every page of the sheet shares: the sheet, the rules it reads, and
// the cancel flag handed to the sheet so that no kill-focus check of any
// page runs while the user leaves.
class CFrameSheetPage : public CPropertyPageDlg {
public:
    using CPropertyPageDlg::CPropertyPageDlg;
    CModelFrameSheet* Sheet() const;

protected:
    int PreTranslateMessage(const MSG& msg) override;
    // The sheet's cancel flag (the page's own without a sheet).
    int SheetCancelling() const;
    tagFRAMERULES Rules() const;
    // Unit labels := "inch" or "mm".
    void SetUnitLabels(std::initializer_list<int> ids);
};

class CFrameMarginPage : public CFrameSheetPage {
public:
    CFrameMarginPage();

    void UpdateEnabling();
    void ComputeAutoMargins();
    void ResetSlopes();
    void ReformatEdits();

    CMathEdit m_edits[FRAME_MARGIN_COUNT];
    double m_marginMax = 9999.9;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    int OnSetActive() override;

private:
    void OnMarginMode();
    void OnMarginKillFocus(int id);
    void OnLeaveCorner();
};

class CFrameSlopePage : public CFrameSheetPage {
public:
    CFrameSlopePage();

    void CheckSlopes();
    void UpdateEnabling();
    void ReformatEdits();

    CMathEdit m_edits[FRAME_SURFACES];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    int OnSetActive() override;

private:
    void OnMakeSloped();
    void OnSlopeKillFocus();
};

class CFrameInfoPage : public CFrameSheetPage {
public:
    CFrameInfoPage();

    void ComputeArea();

    double m_width = 0.0, m_depth = 0.0, m_height = 0.0;  // the resulting cutting area, mm

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    int OnSetActive() override;
};
