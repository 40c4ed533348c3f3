/*
 * Edits a roughing area through a CCutAreaForm, and holds the set-up that the finishing dialog
 * also uses. SetUpCutAreaDialog turns the form's data, the current machine and the tool into the
 * limits and the whole area; it runs on opening, before the form's Init.
 */
#include "dialogs/process/SetRoughAreaDlg.h"

#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/ToolLib.h"

// Writes its results into form and extend. In rotary mode it returns early, so the tool diameter
// is left as it was and the extension is off.
void SetUpCutAreaDialog(CCutAreaForm& form, const tagCUTAREAFORMINFO& info, CGeometry* side, int rotary,
                        double indexAngle, const std::string& toolName, int& extend, const CVector& corner1) {
    form.SetGeometry(side, info.geometry);
    // The form as displayed gives the depth limit and the workpiece top.
    const int measured = info.geometry && info.geometry->displayBox.valid;
    // Without a valid display box the bottom and top given in info stand in for the measured ones.
    form.m_depthLimit = measured ? info.geometry->displayBox.min.z : info.bottom;
    form.m_workTop = measured ? info.geometry->displayBox.max.z : info.top;
    const CMachineInfo* machineInfo = ContextMachineInfo();
    const CMachineLib* machine = machineInfo ? machineInfo->GetCurrentMachine() : nullptr;
    tagAREALIMITS& l = form.m_limits;
    l.minX = info.rect.x0;
    l.minY = info.rect.y0;
    l.maxX = info.rect.x1;
    l.maxY = info.rect.y1;
    // Without a current machine the upper height limit is 0.
    l.maxHeight = machine ? machine->m_workZ : 0.0;
    form.m_full.rect = info.rect;
    form.m_indexed = rotary ? 1 : 0;
    if (rotary) {
        form.m_rotationX = indexAngle;
        form.m_full.bottom = 0.0;
        form.m_full.top = side ? RotatedTop(*side, indexAngle) : 0.0;
        // Heights count from the rotary axis here, so the lowest one lies on the far side of the
        // part: a largest radius of 30 gives -30.
        l.minHeight = side ? -MaxRadiusAboutX(*side) : 0.0;
        extend = 0;
        return;
    }
    form.m_full.bottom = info.bottom;
    form.m_full.top = info.top;
    const CToolLib* tool = machineInfo ? machineInfo->FindTool(toolName) : nullptr;
    // An unknown tool counts as diameter 0, and the extension then adds no depth.
    form.m_toolDiameter = tool ? tool->m_diameter : 0.0;
    // A process that already cuts below the form opens with the extension on.
    extend = IsGreaterTol(form.m_depthLimit, corner1.z) ? 1 : 0;
    // The extension lowers the limit by one tool diameter. With a depth limit of -20, an end
    // height of -25 and a 6 mm tool, extend becomes 1 and the limit is -26; with an end height of
    // -20 it stays at -20.
    l.minHeight = extend ? form.m_depthLimit - form.m_toolDiameter : form.m_depthLimit;
}

// m_form is declared last in the class, so the members whose addresses it receives are constructed
// before it.
CSetRoughAreaDlg::CSetRoughAreaDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_ROUGH_AREA, 0),
      m_machineInfo(ContextMachineInfo()),
      m_form(*this,
             tagCUTAREAVALUES{&m_partial, &m_extendDepthLimit, &m_corner1, &m_corner2, &m_marginOnly,
                              &m_cutFromTop},
             0) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CSetRoughAreaDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    SetUpCutAreaDialog(m_form, m_formInfo, m_sideGeometry, m_rotary, m_indexAngle, m_toolName,
                       m_extendDepthLimit, m_corner1);
    const CMachineOption* option = m_machineInfo ? m_machineInfo->GetCurrentOption() : nullptr;
    // The whole chain of conditions belongs to the ?: test. The choice is shown only with a rotary
    // option and a surface count other than 1: two surfaces give 0, one surface gives 1.
    m_form.m_hideCutFromTop = !option || !option->m_hasRotary || m_surfaceCount == 1 ? 1 : 0;
    return m_form.Init();
}

void CSetRoughAreaDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CSetRoughAreaDlg::OnOK() {
    if (m_form.Validate())
        CPropertyPageDlg::OnOK();
}

void CSetRoughAreaDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CSetRoughAreaDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CSetRoughAreaDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
