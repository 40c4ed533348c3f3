#pragma once
// The manual cutting-position sheet of flat work: the "X and Y Directions"
// page places the part's origin on the machine table and drives the head;
// the "Z Direction" page takes the tool-up height and the depth of the
// model's top edge. The caller fills the pages' members, runs the sheet and
// copies the values back on IDOK; the sheet works on copies only.

#include <functional>
#include <memory>
#include <vector>

#include "ui/MathEdit.h"
#include "dialogs/setup/CutPositionPage.h"
#include "dialogs/setup/LeavingSheet.h"
#include "dialogs/setup/ZCutPositionPage.h"
#include "geometry/Box.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"
#include "view/preview/CutPositionViewScreen.h"

class CCutProc;
class CManualCutPositionSheet;
class CMoveUnitTable;
class CXYCutPositionViewScreen;

class CXYCutPositionPage : public CCutPositionPage {
public:
    CXYCutPositionPage();
    ~CXYCutPositionPage() override;

    // One move of the real head to target with the current machine's
    // settings; 1 when the program reached the machine. A failure shows
    // "Output failed." and changes nothing.
    int MoveTool(const CVector& target, int lift, int spindle);
    void SetMovedState(int state);
    // The cursor over a client point: 0 the standard arrow, else a
    // cursor resource.
    unsigned CursorAt(int x, int y);

    // The popup that offers the model's corners and centre as head
    // positions: given the calling button's screen rectangle, it answers
    // IDOK with the chosen cell (0..4) or IDCANCEL. The program installs the
    // Controller bar's picker; without one the button changes nothing.
    using CornerPicker = std::function<int(const RECT& anchor, int& cell)>;
    static CornerPicker SetCornerPicker(CornerPicker picker);

    // m_machineSeries, m_workArea, m_modelBox, m_frameRect, m_slopeRect,
    // m_resolution and m_modelPosition (CCutPositionPage).
    int m_workCoordinate = 1;  // 1..6; only passed on to head moves
    int m_spindleRotation = 1;
    int m_raiseTool = 1;
    double m_movementUnit = 1.0;  // mm per arrow click
    int m_dragTarget = 1;         // 1 the tool position, 0 the model
    CVector m_toolPosition;       // target of head moves
    CVector m_upperLimits{9999.99, 9999.99, 9999.99};
    CVector m_lowerLimits{-9999.99, -9999.99, -9999.99};
    int m_moved = 0;                                // 1 while the head stands at the tool position
    CMoveUnitTable* m_moveUnitTable = nullptr;      // made with the page's window
    CXYCutPositionViewScreen* m_preview = nullptr;  // made with the preview engine's window
    // m_mouseMode (CCutPositionPage): 2 position edit, 0 pan, 1 zoom window.
    CMathEdit m_toolXEdit;
    CMathEdit m_toolYEdit;
    CMathEdit m_modelXEdit;
    CMathEdit m_modelYEdit;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    CXYCutPositionViewScreen* Preview() const override;
    void ReformatEdits() override;
    void UpdatePreviewShapes() override;

private:
    void OnMove();
    void OnFit();
    void OnPickPosition();
    void OnMoveUnit();
    void OnFlag();
    void OnEditKillFocus();
    int ArrowClick(int x, int y);
    int NearTool(int x, int y) const;
    int InModel(int x, int y) const;
    void DoubleClick(int x, int y);
    int ValidResolution() const;

    std::unique_ptr<CMoveUnitTable> m_ownedUnits;
    std::unique_ptr<CXYCutPositionViewScreen> m_ownedPreview;
    POINT m_lastMouse{0, 0};
    int m_dragging = 0;
};

class CManualCutPositionSheet : public CLeavingSheet {
public:
    explicit CManualCutPositionSheet(CWnd* parent = nullptr);
    ~CManualCutPositionSheet() override;

    // Without the Apply button; IDOK or IDCANCEL.
    int DoModal() override;

    // m_cancel (CLeavingSheet): 1 once the user leaves with Esc, Cancel or
    // Close; the pages then skip their kill-focus checks.
    int m_selectedProcess = 0;  // index into m_processes shown by the previews
    CXYCutPositionPage m_xyPage;
    CZCutPositionPage m_zPage;
    std::vector<CCutProc*> m_processes;  // the side's enabled processes; borrowed
    // What the previews show of each of them, in the same order.
    std::vector<tagCUTPOSPROCESS> m_processViews;
};
