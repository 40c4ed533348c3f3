#include "dialogs/setup/ModelOriginPage.h"

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/SetupDialogIds.h"

namespace {

// Where the radios of codes 0..4 stand on the picture of the model box:
// left edge and vertical centre, in pixels from the picture's corner.
const struct { int dx, dy; } kOnPicture[5] = {{54, 68}, {140, 47}, {91, 0}, {7, 20}, {75, 33}};

constexpr int kCodes = 10;

}  // namespace

CModelOriginPage::CModelOriginPage() : CPropertyPage(IDD_MODEL_ORIGIN, 0) {
    RegisterModelDialogTemplates();
    for (int code = 0; code < kCodes; ++code) {
        const int id = IDC_MODEL_ORIGIN_0 + code;
        MapCommand(id, BN_CLICKED, [this, id] { OnOriginRadio(id); });
    }
}

int CModelOriginPage::OnInitDialog() {
    if (IControlHost* host = GetHost()) {
        host->SetPicture(IDC_MODEL_ORIGIN_PICTURE, IDB_MODEL_ORIGIN_BOX);
        for (int code = 0; code < 5; ++code)
            host->PlaceOnPicture(IDC_MODEL_ORIGIN_0 + code, IDC_MODEL_ORIGIN_PICTURE, kOnPicture[code].dx,
                                 kOnPicture[code].dy);
    }
    UpdateData(0);
    return 1;
}

void CModelOriginPage::DoDataExchange(CDataExchange* pDX) {
    // The code is set by the radios' handler; only the load direction acts.
    if (pDX->m_bSaveAndValidate)
        return;
    for (int code = 0; code < kCodes; ++code)
        CheckDlgButton(IDC_MODEL_ORIGIN_0 + code, 0);
    if (m_originCode >= 0 && m_originCode < kCodes)
        CheckDlgButton(IDC_MODEL_ORIGIN_0 + m_originCode, 1);
}

void CModelOriginPage::OnOriginRadio(int id) {
    m_originCode = id - IDC_MODEL_ORIGIN_0;
    UpdateData(0);
}
