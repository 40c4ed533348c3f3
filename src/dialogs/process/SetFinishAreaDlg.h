#pragma once
// "Cutting Area" of a flat or indexed finishing process: the caller gives the
// process, its kind, the partial flag, the corners, the side geometry, the
// rotary mode, the index angle and the form of the process's side, and reads
// the partial flag and the corners after IDOK.

#include <string>

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/SetRoughAreaDlg.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CCutProc;
class CMachineInfo;
class CModelFrame;

class CSetFinishAreaDlg : public CPropertyPageDlg {
public:
    explicit CSetFinishAreaDlg(CWnd* parent = nullptr);

    CGeometry* m_sideGeometry = nullptr;  // the caller's; not owned
    CMachineInfo* m_machineInfo;
    CCutProc* m_process = nullptr;  // not owned; its tool is m_toolName
    std::string m_toolName;         // the process's tool
    int m_kind = 0;
    int m_partial = 0;                 // 0 all, 1 partial
    int m_extendDepthLimit = 0;        // not kept by the process
    CVector m_corner1;                 // lower left; z = end height
    CVector m_corner2{1.0, 1.0, 1.0};  // upper right; z = start height
    double m_indexAngle = 0.0;         // degrees
    int m_rotary = 0;                  // the model's rotary mode
    CModelFrame* m_frame = nullptr;    // the caller's; not owned
    tagCUTAREAFORMINFO m_formInfo;     // of m_frame
    CCutAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
