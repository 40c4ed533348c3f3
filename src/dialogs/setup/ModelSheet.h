#pragma once
// The "Model" sheet: size and orientation, origin (or the rotary origin when
// the rotary unit centres the work) and, for NC code, the work coordinate
// system. The model fills the pages' members, runs the sheet and compares
// and copies back after IDOK.

#include "app/ui/PropertySheet.h"
#include "dialogs/setup/ModelOrgCylPage.h"
#include "dialogs/setup/ModelOriginPage.h"
#include "dialogs/setup/ModelSizePage.h"
#include "dialogs/setup/ModelWorkCoordPage.h"

class CGeometry;

// The pages sit in a base listed before the sheet base, so that they are
// built before the sheet and go after it: the sheet's destructor still
// reaches its pages.
struct CModelSheetPages {
    CModelSizePage m_sizePage;
    CModelOriginPage m_originPage;
    CModelWorkCoordPage m_workCoordPage;
    CModelOrgCylPage m_orgCylPage;
};

class CModelSheet : public CModelSheetPages, public CPropertySheet {
public:
    explicit CModelSheet(CWnd* parent = nullptr);
    ~CModelSheet() override;

    // Without the Apply button; IDOK or IDCANCEL.
    int DoModal() override;

    // A system command of the window menu: the Close command and its
    // variants (0xF060..0xF06F) count as leaving.
    void OnSysCommand(unsigned id);

    int m_cancel = 0;                      // 1 once the user leaves with Esc, Cancel or Close
    int m_workCentering = 0;               // the rotary unit's work centering; 1 shows the rotary origin
    CGeometry* m_modelGeometry = nullptr;  // the model's; not owned

protected:
    int PreTranslateMessage(const MSG& msg) override;
    void OnClose() override;
};
