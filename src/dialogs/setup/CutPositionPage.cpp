// The shared part of the "X and Y Directions" and "Z Direction" pages.

#include "dialogs/setup/CutPositionPage.h"

#include <string>
#include <utility>

#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "platform/StringTable.h"
#include "view/preview/CutPositionViewScreen.h"

namespace {

constexpr int kToolIconWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;
constexpr int kLegendWidth = 17;
constexpr uint32_t kLegendMask = 0x808000;  // olive: 0x00008080 as a COLORREF

}  // namespace

// The order of the tools matters, because InitPreview takes the first one as the tool in force
// when the page opens.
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

// The cast gives null while the page belongs to no sheet or to one of another type, so callers
// test the result before use.
CManualCutPositionSheet* CCutPositionPage::Sheet() const {
    return dynamic_cast<CManualCutPositionSheet*>(GetSheet());
}

int CCutPositionPage::PreTranslateMessage(const MSG& msg) {
    // The base class goes first, so that a cancel it may note in m_cancel reaches the sheet in the
    // same call.
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    // The sheet learns that the user is leaving; its flag never goes back.
    if (CManualCutPositionSheet* sheet = Sheet(); sheet && m_cancel)
        sheet->m_cancel = 1;
    return eaten;
}

// The order counts: the members go into the controls first, then the page formats its edits, so
// the exchange can't overwrite the formatted text.
void CCutPositionPage::Refresh() {
    UpdateData(0);
    ReformatEdits();
    InvalidatePreview(*this, PREVIEW_INSET_CUT_POSITION);
}

void CCutPositionPage::SetToolPictures() {
    IControlHost* host = GetHost();
    if (!host)
        return;
    for (const auto& tool : m_tools)
        host->SetPictureCell(tool.id, IDB_CUTPOS_TOOLS, tool.icon, kToolIconWidth, kToolMask);
    // The reset button isn't in m_tools, so its cell in the strip is given here.
    host->SetPictureCell(IDC_CUTPOS_TOOL_RESET, IDB_CUTPOS_TOOLS, 4, kToolIconWidth, kToolMask);
}

void CCutPositionPage::SetLegendPictures(std::initializer_list<PictureCell> legend) {
    if (IControlHost* host = GetHost()) {
        for (const auto& l : legend)
            host->SetPictureCell(l.id, IDB_CUTPOS_LEGEND, l.cell, kLegendWidth, kLegendMask);
    }
}

void CCutPositionPage::SetUnitTexts(std::initializer_list<int> ids) {
    const std::string unit = LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    for (int id : ids)
        SetDlgItemText(id, unit);
}

// Plan coordinates are shifted by the part origin, while heights come from the model box less the
// lowering. With a position of x 10, a box from x 0 to 50 and z -20 to 0 and a lowering of 5, the
// model's shape spans x 10 to 60 and z -25 to -5. The slope and form rectangles have no height of
// their own and borrow the model's.
void CCutPositionPage::UpdatePreviewShapes() {
    CXYCutPositionViewScreen* preview = Preview();
    if (!preview)
        return;
    const CVector& p = m_modelPosition;
    const TBox<double>& b = m_modelBox;
    const double d = ModelLowering();
    auto placed = [&](double x0, double y0, double x1, double y1) {
        TBox<double> box(0.0);
        box.min = CVector(x0 + p.x, y0 + p.y, b.min.z - d);
        box.max = CVector(x1 + p.x, y1 + p.y, b.max.z - d);
        // The corners are assigned directly, so the box has to be marked valid by hand.
        box.valid = 1;
        return box;
    };
    preview->m_slopeBox = placed(m_slopeRect.x0, m_slopeRect.y0, m_slopeRect.x1, m_slopeRect.y1);
    preview->m_formBox = placed(m_frameRect.x0, m_frameRect.y0, m_frameRect.x1, m_frameRect.y1);
    preview->m_modelBox = placed(b.min.x, b.min.y, b.max.x, b.max.y);
    preview->m_modelOrigin = CVector(p.x, p.y, p.z - d);
}

void CCutPositionPage::PreviewButtonDown(MouseAction action, const POINT& p, unsigned flags) {
    CXYCutPositionViewScreen* preview = Preview();
    IControlHost* host = GetHost();
    // Bad input in an edit stops the press before the preview sees it, because the release could
    // end in Refresh and write the members over the typed text.
    if (!preview || !host || !UpdateData(1))
        return;
    const int started =
        action == MouseAction::LButtonDown ? preview->LButtonDown(p, flags) : preview->RButtonDown(p, flags);
    if (started)
        host->SetCapture(IDC_PREVIEW_FRAME);
}

void CCutPositionPage::PreviewButtonUp(MouseAction action, const POINT& p, unsigned flags) {
    CXYCutPositionViewScreen* preview = Preview();
    IControlHost* host = GetHost();
    // A release counts only while the preview holds the mouse; otherwise its press began elsewhere
    // or started nothing.
    if (!preview || !host || host->GetCapture() != IDC_PREVIEW_FRAME)
        return;
    host->ReleaseCapture();
    const int changed =
        action == MouseAction::LButtonUp ? preview->LButtonUp(p, flags) : preview->RButtonUp(p, flags);
    if (changed)
        Refresh();
}

int CCutPositionPage::InitPreview(int viewDirection) {
    CXYCutPositionViewScreen* preview = Preview();
    if (!preview || !preview->InitScreen(IDC_PREVIEW_FRAME))
        return 0;
    preview->SetViewDirection(viewDirection);
    preview->m_showArrows = 0;
    preview->m_enableRotate = 0;
    preview->m_series1 = m_machineSeries == 1 ? 1 : 0;
    preview->m_workArea = m_workArea;
    CManualCutPositionSheet* sheet = Sheet();
    // The preview gets the address of the sheet's list, not a copy, so the list must live as long
    // as the preview uses it.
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
        // The list opens on entry 0; OnSetActive then moves it to the sheet's choice.
        host->SetCurSel(IDC_CUTPOS_PROCESS, 0);
    }
    return 1;
}

int CCutPositionPage::OnSetActive() {
    if (!CPropertyPageDlg::OnSetActive())
        return 0;
    if (CManualCutPositionSheet* sheet = Sheet()) {
        // The sheet's values must be in the members before Refresh below copies them to the
        // controls.
        TakeFromSheet(*sheet);
        if (IControlHost* host = GetHost())
            host->SetCurSel(IDC_CUTPOS_PROCESS, sheet->m_selectedProcess);
        if (CXYCutPositionViewScreen* preview = Preview())
            preview->m_selectedProcess = sheet->m_selectedProcess;
    }
    Refresh();
    return 1;
}

// The buttons act as a radio group, and the page's mode and the preview's change together because
// their numbers may differ.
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

// The choice is kept in the sheet, from where the sheet's other page picks it up in OnSetActive.
// Without a host it becomes -1.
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
    // Shapes are rebuilt at each paint, so code that moves the model needs just to invalidate the
    // preview.
    UpdatePreviewShapes();
    preview->PaintScreen();
}

void CCutPositionPage::OnDestroy() {
    if (IControlHost* host = GetHost()) {
        // The mouse is released before the base class does its own clean-up, so the capture
        // doesn't outlast the page.
        if (host->GetCapture() == IDC_PREVIEW_FRAME)
            host->ReleaseCapture();
    }
    CPropertyPageDlg::OnDestroy();
}
