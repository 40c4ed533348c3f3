// The roughing and finishing area pages of the new-process wizard, on a flat
// part (the side's form) and in indexed work (the rotary form, the part
// turned by the index angle).

#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcPages.h"
#include "dialogs/process/NewProcSheet.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"

// The form receives the addresses of the page's values and not copies, so its edits land directly
// in the page.
CNewProcCutAreaPage::CNewProcCutAreaPage(unsigned templateId, int* marginOnly, int* cutFromTop)
    : CNewProcAreaPage(templateId),
      m_form(
          *this,
          tagCUTAREAVALUES{&m_partial, &m_extendDepthLimit, &m_corner1, &m_corner2, marginOnly, cutFromTop},
          1) {
    m_saveOnBack = 1;
    m_form.m_cancelling = [this] { return IsWizardCancelling(); };
}

CNewProcRoughAreaPage::CNewProcRoughAreaPage()
    : CNewProcCutAreaPage(IDD_NEWPROC_ROUGH_AREA, &m_marginOnly, &m_cutFromTop) {}

// Finishing has neither option and passes null for both, so code that uses these two pointers has
// to allow for null.
CNewProcFinishAreaPage::CNewProcFinishAreaPage()
    : CNewProcCutAreaPage(IDD_NEWPROC_FINISH_AREA, nullptr, nullptr) {}

// Indexed means rotary but not cylindrical work. Without a wizard the answer is 0, and the page
// behaves as for a flat part.
int CNewProcCutAreaPage::IsIndexed() const {
    const CNewProcSheet* sheet = GetWizard();
    return sheet && sheet->m_rotary && !sheet->IsCylindrical() ? 1 : 0;
}

double CNewProcCutAreaPage::WizardToolDiameter() const {
    const CNewProcSheet* sheet = GetWizard();
    return sheet ? sheet->m_toolPage.GetToolDiameter() : 0.0;
}

// Works out the whole area, its heights and the limits for the current side or angle, then has the
// form start from them. It reads m_side and m_indexAngle, so both must be up to date before the
// call. Without a part the box keeps its default values.
void CNewProcCutAreaPage::SetFullArea() {
    const CNewProcSheet* sheet = GetWizard();
    IProcessPart* part = sheet ? sheet->m_part : nullptr;
    const int indexed = IsIndexed();
    CVector o, s;
    if (part)
        part->GetFormBox(indexed ? PROC_FORM_ROTARY : m_side, o, s);
    tagCUTAREAFULL& full = m_form.m_full;
    if (indexed) {
        const CGeometry* model = part ? part->GetPartGeometry() : nullptr;
        // The part turns about X, so Y is centred on the axis: a box 80 wide in Y gives -40 to 40.
        full.rect = tagRECT2D(o.x, -s.y / 2.0, o.x + s.x, s.y / 2.0);
        full.bottom = 0.0;
        full.top = model ? RotatedTop(*model, m_indexAngle) : 0.0;
        // The greatest distance from the axis bounds the depth at any angle; a radius of 40 gives
        // a limit of -40.
        m_form.m_depthLimit = model ? -MaxRadiusAboutX(*model) : 0.0;
    } else {
        full.rect = tagRECT2D(o.x, o.y, o.x + s.x, o.y + s.y);
        // o.z is the top of the box and s.z its height measured down, so a top of 0 and a height
        // of 20 give a bottom of -20.
        full.bottom = o.z - s.z;
        full.top = o.z;
        m_form.m_depthLimit = o.z - s.z;
    }
    m_form.m_workTop = o.z;
    tagAREALIMITS& l = m_form.m_limits;
    l.minX = full.rect.x0;
    l.minY = full.rect.y0;
    l.maxX = full.rect.x1;
    l.maxY = full.rect.y1;
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    l.maxHeight = machine ? machine->m_workZ : 0.0;
    m_form.SetFullArea();
}

void CNewProcCutAreaPage::TakeSide() {
    const CNewProcSheet* sheet = GetWizard();
    IProcessPart* part = sheet ? sheet->m_part : nullptr;
    const int indexed = IsIndexed();
    m_form.m_indexed = indexed;
    if (indexed) {
        // sheet needs no test here, because IsIndexed gives 1 only when there is a wizard.
        m_indexAngle = sheet->m_cutSideIndexPage.m_indexAngle;
        m_form.SetRotationX(m_indexAngle);
        m_form.SetGeometry(part ? part->GetPartGeometry() : nullptr,
                           part ? part->GetFormGeometry(PROC_FORM_ROTARY) : nullptr);
    } else {
        m_side = sheet ? sheet->m_cutSidePage.m_side : 1;
        // side ends with this block, so the form must not hold on to its address after
        // SetGeometry.
        CGeometry side;
        if (part)
            part->GetSideGeometry(m_side, side);
        m_form.SetGeometry(&side, part ? part->GetFormGeometry(m_side) : nullptr);
    }
    // Comes last because it uses the side or angle stored above.
    SetFullArea();
}

int CNewProcCutAreaPage::OnInitDialog() {
    CNewProcAreaPage::OnInitDialog();
    TakeSide();
    if (!IsIndexed())
        m_form.m_toolDiameter = WizardToolDiameter();
    const CNewProcSheet* sheet = GetWizard();
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    const int surfaces = sheet ? sheet->GetSurfaceCount() : 1;
    // The option is shown only when the machine has a rotary unit and the surface count is not 1.
    // A missing wizard counts as one surface and hides it.
    m_form.m_hideCutFromTop = !option || !option->m_hasRotary || surfaces == 1 ? 1 : 0;
    return m_form.Init();
}

void CNewProcCutAreaPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcAreaPage::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

int CNewProcCutAreaPage::OnSetActive() {
    const int shown = CNewProcAreaPage::OnSetActive();
    if (!HasWindow())
        return shown;
    // A new tool changes the extended minimum height.
    m_form.m_toolDiameter = WizardToolDiameter();
    m_form.ApplyExtension();
    const CNewProcSheet* sheet = GetWizard();
    if (sheet && IsIndexed()) {
        // A new angle turns the part and starts from the whole area again.
        if (!IsEqualTol(sheet->m_cutSideIndexPage.m_indexAngle, m_indexAngle)) {
            // The angle is stored before SetFullArea, which needs it to find the top of the turned
            // part. An unchanged angle skips this block, and the area entered earlier stays.
            m_indexAngle = sheet->m_cutSideIndexPage.m_indexAngle;
            m_form.SetRotationX(m_indexAngle);
            SetFullArea();
        }
    } else if (sheet && sheet->m_cutSidePage.m_side != m_side) {
        // Another side means another geometry, box and set of limits, so all of them are loaded
        // again.
        TakeSide();
    }
    m_form.FitView();
    m_form.Refresh();
    return shown;
}

// Back is checked in the same way as Next: values that fail keep the user on the page.
int CNewProcCutAreaPage::OnWizardNext() {
    return m_form.Validate() ? Flow(NewProcMove::Next) : NEWPROC_STAY;
}

int CNewProcCutAreaPage::OnWizardBack() {
    return m_form.Validate() ? Flow(NewProcMove::Back) : NEWPROC_STAY;
}

void CNewProcCutAreaPage::OnPaint(int id) {
    m_form.Paint(id);
}

void CNewProcCutAreaPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CNewProcCutAreaPage::OnDestroy() {
    m_form.Destroy();
    CNewProcAreaPage::OnDestroy();
}
