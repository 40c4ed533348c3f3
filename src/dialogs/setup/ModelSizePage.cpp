#include "dialogs/setup/ModelSizePage.h"

#include <new>

#include "dialogs/setup/SetupDialogIds.h"

CModelSizePage::CModelSizePage() : CPropertyPageDlg(IDD_MODEL_SIZE, 0) {
    try {
        m_previewGeometry = std::make_unique<CGeometry>();
    } catch (const std::bad_alloc&) {
        // The page works without its preview.
    }
}

CModelSizePage::~CModelSizePage() = default;
