/*
 * Shows a modal dialog for the drawing method and five colours of the view and hands the choices
 * back only when it ends with IDOK. EditViewOptions copies the settings into the dialog's public
 * members, runs it and copies them back. OnInitDialog fills the combo box and attaches the colour
 * buttons; from then on OnMouse stores a changed colour through ColorOf, and a new choice in the
 * combo box goes straight into m_method. kButtonIds and m_buttons run in step, so one index stands
 * for the same colour in both.
 */
#include "app/shell/ViewOptionDlg.h"

#include "core/AppSettings.h"
#include "ui/res/LanguageBundle.h"
#include "ui/res/ResourceSet.h"
#include "ui/BmpListCtrl.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

enum : unsigned { IDS_METHOD_SOFTWARE = 148, IDS_METHOD_OPENGL = 149, IDB_VIEW_SAMPLE = 337 };

// The buttons in the order they are attached.
constexpr int kButtonIds[] = {IDC_VIEWOPT_WIRE, IDC_VIEWOPT_RENDER, IDC_VIEWOPT_FORM, IDC_VIEWOPT_BACK_TOP,
                              IDC_VIEWOPT_BACK_BOTTOM};

void RegisterViewOptionTemplate() {
    static bool done = false;
    // The flag lets later dialogs skip the registration, as each constructor call comes through
    // here.
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_VIEWOPTION;
    t.caption = "View Options";
    t.cx = 250;
    t.cy = 150;
    // Five of the frames are places for the colour buttons that OnInitDialog attaches; the sixth
    // holds the sample picture.
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "&Drawing Method:", 7, 9, 60, 8, 0},
        {IDC_VIEWOPT_METHOD, ControlKind::ComboBox, 0, "", 75, 7, 90, 14, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Colors", 7, 26, 236, 98, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Wire Frame", 15, 40, 60, 8, 0},
        {IDC_VIEWOPT_WIRE, ControlKind::Frame, 0, "", 95, 37, 30, 14, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Rendering", 15, 57, 60, 8, 0},
        {IDC_VIEWOPT_RENDER, ControlKind::Frame, 0, "", 95, 54, 30, 14, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Modeling &Form", 15, 74, 75, 8, 0},
        {IDC_VIEWOPT_FORM, ControlKind::Frame, 0, "", 95, 71, 30, 14, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Background (&top)", 15, 91, 75, 8, 0},
        {IDC_VIEWOPT_BACK_TOP, ControlKind::Frame, 0, "", 95, 88, 30, 14, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Background (&bottom)", 15, 108, 75, 8, 0},
        {IDC_VIEWOPT_BACK_BOTTOM, ControlKind::Frame, 0, "", 95, 105, 30, 14, 0},
        {IDC_VIEWOPT_SAMPLE, ControlKind::Frame, 0, "", 140, 40, 95, 79, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 139, 130, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 193, 130, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

}  // namespace

CViewOptionDlg::CViewOptionDlg(CWnd* parent) : CDialog(IDD_VIEWOPTION, parent) {
    // The base has been given only the id, so the template is registered here, before DoModal can
    // need it.
    RegisterViewOptionTemplate();
    for (auto& button : m_buttons)
        button = std::make_unique<CColorButton>();
    MapCommand(IDC_VIEWOPT_METHOD, CBN_SELCHANGE, [this] {
        // The item's data, not its index, is the method number. Without a selection the index is
        // negative and m_method keeps its value.
        const int index = GetHost()->GetCurSel(IDC_VIEWOPT_METHOD);
        if (index >= 0)
            m_method = int(GetHost()->GetItemData(IDC_VIEWOPT_METHOD, index));
    });
}

CViewOptionDlg::~CViewOptionDlg() = default;

// Leads from a button's id to the member that keeps its colour. Callers dereference the result
// unchecked, so an id added to kButtonIds needs a case here too.
COLORREF* CViewOptionDlg::ColorOf(int id) {
    switch (id) {
        case IDC_VIEWOPT_WIRE:
            return &m_wireColor;
        case IDC_VIEWOPT_RENDER:
            return &m_renderColor;
        case IDC_VIEWOPT_FORM:
            return &m_formColor;
        case IDC_VIEWOPT_BACK_TOP:
            return &m_backTop;
        case IDC_VIEWOPT_BACK_BOTTOM:
            return &m_backBottom;
        default:
            return nullptr;
    }
}

std::vector<uint32_t> CViewOptionDlg::SamplePicture(int* width, int* height) {
    *width = *height = 0;
    // A missing or empty bitmap returns no pixels, with width and height already set to 0.
    const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, IDB_VIEW_SAMPLE);
    if (!picture || picture->image.IsEmpty())
        return {};
    const CResourceImage& image = picture->image;
    // The picture was drawn in the classic button greys; show it in the
    // system's own.
    const std::pair<uint32_t, int> greys[] = {{0x000000, COLOR_3DDKSHADOW},
                                              {0x808080, COLOR_BTNSHADOW},
                                              {0xC0C0C0, COLOR_BTNFACE},
                                              {0xDFDFDF, COLOR_3DLIGHT}};
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t rgb = image.Rgb(x, y);
            // Only exact matches are replaced; other colours stay as drawn. GetSysColor gives a
            // COLORREF with red in the low byte, hence the conversion to the picture's xRGB order.
            for (const auto& grey : greys)
                if (rgb == grey.first)
                    rgb = ColorRefToPixel(GetSysColor(grey.second));
            pixels[size_t(y) * image.width + x] = rgb;
        }
    *width = image.width;
    *height = image.height;
    return pixels;
}

int CViewOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    IControlHost* host = GetHost();
    host->ResetContent(IDC_VIEWOPT_METHOD);
    host->SetItemData(IDC_VIEWOPT_METHOD,
                      host->AddString(IDC_VIEWOPT_METHOD, LoadString(IDS_METHOD_SOFTWARE)), 0);
    // Without a GL context the second entry is left out and a stored 1 becomes 0. OK then writes 0
    // to settings.GL, while Cancel leaves the stored 1.
    if (m_glAvailable)
        host->SetItemData(IDC_VIEWOPT_METHOD,
                          host->AddString(IDC_VIEWOPT_METHOD, LoadString(IDS_METHOD_OPENGL)), 1);
    else if (m_method == 1)
        m_method = 0;
    // Software is added first and OpenGL second, so here the index equals the method number.
    host->SetCurSel(IDC_VIEWOPT_METHOD, m_method == 1 ? 1 : 0);

    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // A button that cannot be attached ends the dialog as cancelled, which leaves the settings
        // as they were.
        if (!m_buttons[i]->SubclassDlgItem(kButtonIds[i], this)) {
            EndDialog(IDCANCEL);
            return 1;
        }
        m_buttons[i]->m_color = *ColorOf(kButtonIds[i]);
        m_buttons[i]->RedrawWindow();
    }
    OnPaint(IDC_VIEWOPT_SAMPLE);
    return 1;
}

void CViewOptionDlg::OnPaint(int id) {
    IControlHost* host = GetHost();
    if (!host)
        return;
    if (id == IDC_VIEWOPT_SAMPLE) {
        int width = 0, height = 0;
        // The picture is rebuilt at each paint and so follows a change of the system colours.
        const std::vector<uint32_t> pixels = SamplePicture(&width, &height);
        if (!pixels.empty())
            host->SetControlImage(id, width, height, pixels.data());
        return;
    }
    for (auto& button : m_buttons)
        if (button->GetDlgCtrlID() == id)
            button->PaintImage();
}

void CViewOptionDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned) {
    // A nonzero result from the button is the sign to copy its colour into the dialog's member,
    // which is what EditViewOptions reads later.
    for (auto& button : m_buttons)
        if (button->GetDlgCtrlID() == id && button->OnMouse(action, id, x, y))
            *ColorOf(id) = button->m_color;
}

int EditViewOptions(CAppSettings& settings, int glAvailable, CWnd* parent) {
    CViewOptionDlg dlg(parent);
    dlg.m_method = settings.GL;
    // Must be set before DoModal, because OnInitDialog decides by it whether OpenGL is offered.
    dlg.m_glAvailable = glAvailable;
    dlg.m_wireColor = settings.WireColor;
    // The names differ between the two sides: render goes with FaceColor and form with FrameColor,
    // here and in the copy back.
    dlg.m_renderColor = settings.FaceColor;
    dlg.m_formColor = settings.FrameColor;
    dlg.m_backTop = settings.BackColor1;
    dlg.m_backBottom = settings.BackColor2;
    const int result = dlg.DoModal();
    if (result != IDOK)
        return result;
    settings.GL = dlg.m_method;
    settings.WireColor = dlg.m_wireColor;
    settings.FaceColor = dlg.m_renderColor;
    settings.FrameColor = dlg.m_formColor;
    settings.BackColor1 = dlg.m_backTop;
    settings.BackColor2 = dlg.m_backBottom;
    return result;
}
