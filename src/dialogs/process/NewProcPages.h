#pragma once
// The pages of the new-process wizard that derive from the dialog base: the
// tool, the area pages, the path type and the cutting parameters (the
// indexed cutting side, the indexed surfacing area and the holes have
// headers of their own). Each holds the values the hand-over and the other
// pages read; the flow between them is NewProcFlow's.

#include <string>

#include "ui/PropertyPageDlg.h"
#include "ui/MathEdit.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/CutParamView.h"
#include "dialogs/process/CylAreaForm.h"
#include "dialogs/process/HoleProperty.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/PathTypeView.h"
#include "dialogs/process/SurfAreaForm.h"
#include "dialogs/process/ToolView.h"
#include "geometry/Vector.h"
#include "libraries/CutParamLib.h"

class CNewProcSheet;

// What the wizard's dialog-base pages share: the sheet, the flow, the
// buttons and the cancel flag handed up to the sheet.
class CNewProcPageDlg : public CPropertyPageDlg {
public:
    explicit CNewProcPageDlg(unsigned templateId);

    CNewProcSheet* GetWizard() const;

protected:
    // An Esc or the Cancel button seen by this page reaches the sheet too.
    int PreTranslateMessage(const MSG& msg) override;
    int OnSetActive() override;
    // The save exchange, then the flow; a failed exchange stays.
    int OnWizardNext() override;
    int OnWizardBack() override;
    // The sheet's cancel flag (the page's own while it runs alone).
    int IsWizardCancelling() const;
    int Flow(NewProcMove move) const;

    // Posted on activation; 0 keeps the buttons the page before set.
    unsigned m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    int m_saveOnBack = 0;
};

class CNewProcToolPage : public CNewProcPageDlg {
public:
    CNewProcToolPage();
    CMathEdit m_edits[5];  // diameter, corner radius, blade width, blade angle, runout
    tagTOOLSPEC m_spec;    // the chosen tool as shown
    int m_lastKind = 1;    // the kind and side of the last activation
    int m_lastSide = 1;
    std::string m_toolName;  // empty: no tool chosen
    double m_runout = 0.0;   // mm

    // The diameter of the named tool, 0 without one (the area pages read it).
    double GetToolDiameter() const;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;

private:
    CToolFields Fields();
    void FillList(int kind);
    // Shows or hides the runout; a new kind or side gives its default.
    void ApplyRunoutRule(int kind, int side, int force);
    int IsRunoutShown() const;
};

// The area of one of the seven area pages: two corners (flat work: lower
// left with the end height, upper right with the start height; cylindrical
// work: position along the axis, angle, distance from the axis).
class CNewProcAreaPage : public CNewProcPageDlg {
public:
    using CNewProcPageDlg::CNewProcPageDlg;
    CVector m_corner1;
    CVector m_corner2;
};

class CNewProcSurfacePage : public CNewProcAreaPage {
public:
    CNewProcSurfacePage();
    int m_areaKind = 0;  // 0 inside the modeling form, 1 specified area
    int m_setZ0 = 1;     // set Z0 after surface levelling
    int m_side = 0;      // the cutting side the area was made for (0 none yet)
    CSurfAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;

private:
    // The wizard's side: its part, form and slope rectangle; the area of a new side.
    void TakeSide();
};

// The three cylindrical area pages: the shared body on the part model and
// the rotary form of the wizard's part. Back leaves without checking the
// fields; Next checks them and refuses a part without a rotary form.
class CNewProcCylAreaPage : public CNewProcAreaPage {
public:
    // areaKind: the derived page's member the hand-over reads.
    CNewProcCylAreaPage(unsigned templateId, int* areaKind, const tagCYLAREAWINDOW& window);
    CCylAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};

class CNewProcSurfCylPage : public CNewProcCylAreaPage {
public:
    CNewProcSurfCylPage();
    int m_areaKind = 0;  // 0 inside the modeling form, 1 specified area
};

// The roughing and finishing area pages of flat and indexed work: the area,
// the start and end heights, "All" or "Partial" and the depth-limit
// extension (which only widens what the end height may be).
class CNewProcCutAreaPage : public CNewProcAreaPage {
public:
    CNewProcCutAreaPage(unsigned templateId, int* marginOnly, int* cutFromTop);
    int m_partial = 0;           // 0 the whole area, 1 partial
    int m_extendDepthLimit = 0;  // not taken by the process
    int m_side = 0;              // the cutting side the area was made for (0 none yet)
    double m_indexAngle = 0.0;   // degrees, indexed work
    CCutAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;

private:
    // 1 for indexed work on the rotary axis.
    int IsIndexed() const;
    // The wizard's side (flat) or angle (indexed): geometry, whole area and limits.
    void TakeSide();
    // The whole area, its limits and the minimum height at the depth limit.
    void SetFullArea();
    double WizardToolDiameter() const;
};

class CNewProcRoughAreaPage : public CNewProcCutAreaPage {
public:
    CNewProcRoughAreaPage();
    int m_marginOnly = 0;
    int m_cutFromTop = 1;  // start at the top of the workpiece
};

class CNewProcRoughAreaCylPage : public CNewProcCylAreaPage {
public:
    CNewProcRoughAreaCylPage();
    int m_partial = 0;  // 0 All, 1 Partial
};

class CNewProcFinishAreaPage : public CNewProcCutAreaPage {
public:
    CNewProcFinishAreaPage();
};

class CNewProcFinishAreaCylPage : public CNewProcCylAreaPage {
public:
    CNewProcFinishAreaCylPage();
    int m_partial = 0;  // 0 All, 1 Partial
};

class CNewProcPathTypePage : public CNewProcPageDlg {
public:
    CNewProcPathTypePage();
    int m_pathType = 1;
    int m_startCorner = 1;     // 1 lower left .. 4 upper right
    int m_outlineOnly = 0;     // contour lines
    int m_optimizedPitch = 1;  // contour lines; the first display clears it

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;

private:
    tagPATHTYPEVIEW View() const;
};

class CNewProcCutParamPage : public CNewProcPageDlg {
public:
    CNewProcCutParamPage();
    CMathEdit m_edits[7];  // XY speed, Z speed, spindle, cutting-in, interval, margin, stay
    int m_kind = 1;
    std::string m_toolName;
    std::string m_materialName;
    int m_pathType = 0;
    tagCUTPARAMLIMITS m_limits;
    tagCUTPARAM m_cutParam{};

    // The library block and the limits for kind, material and tool.
    void LoadDefaults();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardBack() override;

private:
    CCutParamFields Fields();
};
