/*
 * Asks which kind of process to create, on one page for flat work and one for rotary work that
 * also chooses cylindrical or indexed. A click on a radio saves the controls into the page's
 * members and loads them back, which updates the picture and, on the rotary page, the drilling
 * radio. Next hands the choice to NewProcFlow as a state and answers what it returns.
 */
#include "dialogs/process/NewProcTypePage.h"

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"

namespace {

constexpr int kDrilling = 4;
// Radios, icons and pictures share one order: index i stands for kind i + 1, so a reordering must
// touch all the tables.
constexpr int kKindRadios[] = {IDC_NEWPROC_SURFACING, IDC_NEWPROC_ROUGHING, IDC_NEWPROC_FINISHING,
                               IDC_NEWPROC_DRILLING};
constexpr int kKindIcons[] = {IDC_NEWPROC_TYPE_ICON1, IDC_NEWPROC_TYPE_ICON2, IDC_NEWPROC_TYPE_ICON3,
                              IDC_NEWPROC_TYPE_ICON4};

// Pictures of the kinds 1..4.
constexpr unsigned kFlatPictures[] = {421, 420, 418, 417};
constexpr unsigned kCylPictures[] = {422, 423, 424, 417};  // drilling is never offered
constexpr unsigned kIndexPictures[] = {457, 456, 455, 454};

// The kind of the first checked radio; unchanged when none is.
void SaveKind(const CDialog& page, int& kind) {
    for (int i = 0; i < 4; ++i) {
        if (page.IsDlgButtonChecked(kKindRadios[i])) {
            kind = i + 1;
            return;
        }
    }
}

// The picture of a kind; a kind outside 2..4 shows the surfacing picture.
unsigned KindPicture(const unsigned pictures[4], int kind) {
    // With the flat table kind 3 gives 418, while kind 0 or 7 falls back to 421.
    return kind >= 2 && kind <= 4 ? pictures[kind - 1] : pictures[0];
}

void InitTypePage(CDialog& page) {
    // The flat page's load never sets a radio, so this check is what makes its screen agree with
    // the initial m_kind of 1.
    page.CheckDlgButton(IDC_NEWPROC_SURFACING, 1);
    if (IControlHost* host = page.GetHost()) {
        for (int i = 0; i < 4; ++i)
            host->SetPicture(kKindIcons[i], ImageCell(IDB_NEWPROC_KIND_ICONS, 15, static_cast<unsigned>(i)));
    }
}

void SetPicture(CDialog& page, unsigned picture) {
    if (IControlHost* host = page.GetHost())
        host->SetPicture(IDC_NEWPROC_TYPE_PICTURE, picture);
}

// A click on a radio takes the choice and shows it at once.
void MapReload(CDialog& page, int first, int last) {
    for (int id = first; id <= last; ++id)
        page.MapCommand(id, BN_CLICKED, [&page] {
            // Save before load: the other way round the picture would show the choice before the
            // click.
            page.UpdateData(1);
            page.UpdateData(0);
        });
}

void SetNextOnly(CPropertyPage& page) {
    if (CPropertySheet* sheet = page.GetSheet())
        sheet->SetWizardButtons(PSWIZB_NEXT);
}

int NextOf(CPropertyPage& page, unsigned id, const tagNEWPROCSTATE& state) {
    // A failed save reloads the controls from the members and keeps the page; the flow is asked
    // only after a good one.
    if (!page.UpdateData(1)) {
        page.UpdateData(0);
        return NEWPROC_STAY;
    }
    return NewProcFlow(id, NewProcMove::Next, state);
}

}  // namespace

// --- Flat work -------------------------------------------------------------

CNewProcTypePage::CNewProcTypePage() : CPropertyPage(IDD_NEWPROC_TYPE, 0) {
    MapReload(*this, IDC_NEWPROC_SURFACING, IDC_NEWPROC_DRILLING);
}

int CNewProcTypePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    InitTypePage(*this);
    UpdateData(0);
    return 1;
}

void CNewProcTypePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        SaveKind(*this, m_kind);
        return;
    }
    // The radios are the user's: the load shows only the picture.
    SetPicture(*this, KindPicture(kFlatPictures, m_kind));
}

int CNewProcTypePage::OnSetActive() {
    const int ok = CPropertyPage::OnSetActive();
    SetNextOnly(*this);
    return ok;
}

int CNewProcTypePage::OnWizardNext() {
    tagNEWPROCSTATE state;
    state.kind = m_kind;
    return NextOf(*this, IDD_NEWPROC_TYPE, state);
}

// --- Rotary work -----------------------------------------------------------

CNewProcTypeCylPage::CNewProcTypeCylPage() : CPropertyPage(IDD_NEWPROC_TYPE_CYL, 0) {
    MapReload(*this, IDC_NEWPROC_SURFACING, IDC_NEWPROC_DRILLING);
    for (int id : {IDC_NEWPROC_CYLINDRICAL, IDC_NEWPROC_INDEXED})
        MapCommand(id, BN_CLICKED, [this] {
            // The load depends on this choice too: it picks the picture table and enables or
            // disables drilling.
            UpdateData(1);
            UpdateData(0);
        });
}

int CNewProcTypeCylPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    InitTypePage(*this);
    UpdateData(0);
    return 1;
}

void CNewProcTypeCylPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        m_cylindrical = IsDlgButtonChecked(IDC_NEWPROC_CYLINDRICAL) ? 1 : 0;
        SaveKind(*this, m_kind);
        return;
    }
    CheckDlgButton(IDC_NEWPROC_CYLINDRICAL, m_cylindrical ? 1 : 0);
    CheckDlgButton(IDC_NEWPROC_INDEXED, m_cylindrical ? 0 : 1);
    if (m_cylindrical) {
        // Drilling all around the axis does not exist.
        if (m_kind == kDrilling) {
            // The load corrects the member as well as the radios. With drilling chosen under
            // indexed work, a click on cylindrical saves kind 4, then this turns it into 1 and the
            // picture becomes 422.
            CheckDlgButton(IDC_NEWPROC_DRILLING, 0);
            m_kind = 1;
            CheckDlgButton(IDC_NEWPROC_SURFACING, 1);
        }
        EnableDlgItem(IDC_NEWPROC_DRILLING, 0);
        SetPicture(*this, m_kind == 2 || m_kind == 3 ? kCylPictures[m_kind - 1] : kCylPictures[0]);
    } else {
        EnableDlgItem(IDC_NEWPROC_DRILLING, 1);
        SetPicture(*this, KindPicture(kIndexPictures, m_kind));
    }
}

int CNewProcTypeCylPage::OnSetActive() {
    const int ok = CPropertyPage::OnSetActive();
    SetNextOnly(*this);
    return ok;
}

int CNewProcTypeCylPage::OnWizardNext() {
    if (!UpdateData(1)) {
        UpdateData(0);
        return NEWPROC_STAY;
    }
    // Filled after the save, so the flow sees the radios as they stand now.
    tagNEWPROCSTATE state;
    state.rotary = 1;
    state.cylindrical = m_cylindrical;
    state.kind = m_kind;
    return NewProcFlow(IDD_NEWPROC_TYPE_CYL, NewProcMove::Next, state);
}
