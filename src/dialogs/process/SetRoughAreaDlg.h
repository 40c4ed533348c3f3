#pragma once
// "Cutting Area" of a flat or indexed roughing process: the caller gives the
// process, its kind, the partial, margin-only and cut-from-top flags, the
// corners, the number of cutting surfaces, the side geometry, the rotary mode,
// the index angle and the form of the process's side, and reads the flags and
// corners after IDOK.

#include <string>

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/CutAreaForm.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CCutProc;
class CMachineInfo;
class CModelFrame;

// What the roughing and finishing dialogs are given of their form besides
// the form itself (the dialogs read no project type): the plan rectangle
// (in rotary mode the rotary form's), the bottom and top of the form and its
// display geometry.
struct tagCUTAREAFORMINFO {
    tagRECT2D rect;
    double bottom = 0.0;
    double top = 0.0;
    const CGeometry* geometry = nullptr;  // the form's; copied for the preview
};

class CSetRoughAreaDlg : public CPropertyPageDlg {
public:
    explicit CSetRoughAreaDlg(CWnd* parent = nullptr);

    CGeometry* m_sideGeometry = nullptr;  // the caller's; not owned
    CMachineInfo* m_machineInfo;
    CCutProc* m_process = nullptr;  // not owned; its tool is m_toolName
    std::string m_toolName;         // the process's tool
    int m_kind = 0;
    int m_partial = 0;  // 0 all, 1 partial
    int m_marginOnly = 0;
    int m_cutFromTop = 1;              // the start height is the workpiece top
    int m_extendDepthLimit = 0;        // not kept by the process
    CVector m_corner1;                 // lower left; z = end height
    CVector m_corner2{1.0, 1.0, 1.0};  // upper right; z = start height
    double m_indexAngle = 0.0;         // degrees
    int m_surfaceCount = 1;
    int m_rotary = 0;                // the model's rotary mode
    CModelFrame* m_frame = nullptr;  // the caller's; not owned
    tagCUTAREAFORMINFO m_formInfo;   // of m_frame
    CCutAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};

// Set-up shared by the roughing and finishing dialogs: geometry, whole area,
// limits, depth limit, tool diameter and the extension's first state.
void SetUpCutAreaDialog(CCutAreaForm& form, const tagCUTAREAFORMINFO& info, CGeometry* side, int rotary,
                        double indexAngle, const std::string& toolName, int& extend, const CVector& corner1);
