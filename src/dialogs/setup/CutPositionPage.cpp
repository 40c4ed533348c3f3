// The shared part of the "X and Y Directions" and "Z Direction" pages.

#include "dialogs/setup/CutPositionPage.h"

#include <utility>

#include "app/ui/IControlHost.h"
#include "app/ui/PreviewFrame.h"
#include "app/ui/UiDefs.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "view/preview/CutPositionViewScreen.h"

CCutPositionPage::CCutPositionPage(unsigned templateId, std::vector<MouseTool> tools)
    : CPropertyPageDlg(templateId, 0), m_tools(std::move(tools)) {
    RegisterCutPositionTemplates();
    for (const auto& tool : m_tools) {
        const int id = tool.id;
        MapCommand(id, BN_CLICKED, [this, id] { OnMouseTool(id); });
    }
    MapCommand(IDC_CUTPOS_TOOL_RESET, BN_CLICKED, [this] { OnResetView(); });
    MapCommand(IDC_CUTPOS_PROCESS, CBN_SELCHANGE, [this] { OnProcess(); });
}

CCutPositionPage::~CCutPositionPage() = default;

CManualCutPositionSheet* CCutPositionPage::Sheet() const {
    return dynamic_cast<CManualCutPositionSheet*>(GetSheet());
}

int CCutPositionPage::PreTranslateMessage(const MSG& msg) {
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    // The sheet learns that the user is leaving; its flag never goes back.
    if (CManualCutPositionSheet* sheet = Sheet(); sheet && m_cancel)
        sheet->m_cancel = 1;
    return eaten;
}

void CCutPositionPage::Refresh() {
    UpdateData(0);
    ReformatEdits();
    InvalidatePreview(*this, PREVIEW_INSET_CUT_POSITION);
}

int CCutPositionPage::InitPreview(int viewDirection, int machineSeries, const CVector& workArea) {
    CXYCutPositionViewScreen* preview = Preview();
    if (!preview || !preview->InitScreen(IDC_PREVIEW_FRAME))
        return 0;
    preview->SetViewDirection(viewDirection);
    preview->m_showArrows = 0;
    preview->m_enableRotate = 0;
    preview->m_series1 = machineSeries == 1 ? 1 : 0;
    preview->m_workArea = workArea;
    CManualCutPositionSheet* sheet = Sheet();
    preview->m_processes = sheet ? &sheet->m_processViews : nullptr;
    preview->m_selectedProcess = sheet ? sheet->m_selectedProcess : 0;
    UpdatePreviewShapes();
    if (!m_tools.empty()) {
        m_mouseMode = m_tools.front().page;
        preview->m_mouseMode = m_tools.front().preview;
        CheckDlgButton(m_tools.front().id, 1);
    }
    preview->ResetView();

    if (IControlHost* host = GetHost()) {
        host->ResetContent(IDC_CUTPOS_PROCESS);
        if (sheet) {
            for (const tagCUTPOSPROCESS& p : sheet->m_processViews)
                host->AddString(IDC_CUTPOS_PROCESS, p.name);
        }
        host->SetCurSel(IDC_CUTPOS_PROCESS, 0);
    }
    return 1;
}

int CCutPositionPage::OnSetActive() {
    if (!CPropertyPageDlg::OnSetActive())
        return 0;
    if (CManualCutPositionSheet* sheet = Sheet()) {
        TakeFromSheet(*sheet);
        if (IControlHost* host = GetHost())
            host->SetCurSel(IDC_CUTPOS_PROCESS, sheet->m_selectedProcess);
        if (CXYCutPositionViewScreen* preview = Preview())
            preview->m_selectedProcess = sheet->m_selectedProcess;
    }
    Refresh();
    return 1;
}

void CCutPositionPage::OnMouseTool(int id) {
    CXYCutPositionViewScreen* preview = Preview();
    for (const auto& tool : m_tools) {
        CheckDlgButton(tool.id, tool.id == id ? 1 : 0);
        if (tool.id == id) {
            m_mouseMode = tool.page;
            if (preview)
                preview->m_mouseMode = tool.preview;
        }
    }
}

void CCutPositionPage::OnResetView() {
    if (CXYCutPositionViewScreen* preview = Preview())
        preview->ResetView();
    InvalidatePreview(*this, PREVIEW_INSET_CUT_POSITION);
}

void CCutPositionPage::OnProcess() {
    const IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(IDC_CUTPOS_PROCESS) : -1;
    if (CManualCutPositionSheet* sheet = Sheet())
        sheet->m_selectedProcess = index;
    if (CXYCutPositionViewScreen* preview = Preview())
        preview->m_selectedProcess = index;
    Refresh();
}

void CCutPositionPage::OnPaint(int id) {
    CXYCutPositionViewScreen* preview = Preview();
    if (id != IDC_PREVIEW_FRAME || !preview)
        return;
    UpdatePreviewShapes();
    preview->PaintScreen();
}

void CCutPositionPage::OnDestroy() {
    if (IControlHost* host = GetHost()) {
        if (host->GetCapture() == IDC_PREVIEW_FRAME)
            host->ReleaseCapture();
    }
    CPropertyPageDlg::OnDestroy();
}
