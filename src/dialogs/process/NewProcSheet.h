#pragma once
// The "New Process Creation" wizard of one part: the kind of process, the
// cutting side (or on the rotary axis cylindrical or indexed work), the
// tool, the area or the holes, the path type, the cutting parameters and
// the name. The part gives it the material name, the rotary flag and the
// side page's input side, runs it and, after Finish, builds the process
// from the pages' values; IDCANCEL creates nothing.

#include <string>

#include "ui/PropertySheet.h"
#include "dialogs/process/NewProcCutSideIndexPage.h"
#include "dialogs/process/NewProcCutSidePage.h"
#include "dialogs/process/NewProcDrillPage.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/NewProcMakePathPage.h"
#include "dialogs/process/NewProcPages.h"
#include "dialogs/process/NewProcSurfIndexPage.h"
#include "dialogs/process/NewProcTypePage.h"
#include "dialogs/process/ProcessPart.h"

class CGeometry;
struct CDialogTemplate;

class CNewProcSheet : public CPropertySheet {
public:
    // The part is not owned; a part on the rotary axis starts on the rotary
    // type page, any other on the flat one.
    explicit CNewProcSheet(IProcessPart* part, CWnd* parent = nullptr);
    ~CNewProcSheet() override;

    IProcessPart* m_part;
    std::string m_materialName;
    int m_cancel = 0;  // 1 once the user is leaving the wizard; never cleared
    CNewProcTypePage m_typePage;
    CNewProcTypeCylPage m_typeCylPage;
    CNewProcCutSidePage m_cutSidePage;
    CNewProcCutSideIndexPage m_cutSideIndexPage;
    CNewProcToolPage m_toolPage;
    CNewProcSurfacePage m_surfacePage;
    CNewProcSurfCylPage m_surfCylPage;
    CNewProcSurfIndexPage m_surfIndexPage;
    CNewProcRoughAreaPage m_roughAreaPage;
    CNewProcRoughAreaCylPage m_roughAreaCylPage;
    CNewProcFinishAreaPage m_finishAreaPage;
    CNewProcFinishAreaCylPage m_finishAreaCylPage;
    CNewProcDrillPage m_drillPage;
    CNewProcPathTypePage m_pathTypePage;
    CNewProcCutParamPage m_cutParamPage;
    CNewProcMakePathPage m_makePathPage;
    int m_rotary = 0;  // 1: the part is worked on the rotary axis

    // The rotary type page's kind on rotary work, else the flat page's.
    int GetCurrentKind() const;
    // 1: cylindrical rotary work.
    int IsCylindrical() const { return m_rotary && m_typeCylPage.m_cylindrical ? 1 : 0; }
    tagNEWPROCSTATE GetFlowState() const;

    // The part's values, through its process view (0, null or empty without a part).
    int GetSurfaceCount() const;
    int GetSideGeometry(int side, CGeometry& out) const;
    CGeometry* GetPartGeometry() const;
    std::string GetMaterialName() const { return m_materialName; }

protected:
    int OnInitDialog() override;
    int PreTranslateMessage(const MSG& msg) override;
    void OnClose() override;
};

// The wizard a page belongs to, null when it runs elsewhere.
CNewProcSheet* WizardOf(const CPropertyPage& page);

// Registers the templates of the wizard's pages and of the cutting-surface
// dialog (once).
void RegisterNewProcTemplates();
// The indexed cutting-side, drill holes and indexed surfacing pairs (part of the above).
void RegisterIndexAndDrillTemplates();

// The area windows' corner fields: "Lower left" over the X1/Y1 column at
// left, "Upper right" over X2/Y2 at right, each row an "X:"/"Y:" label, the
// edit and its unit, rows rowStep apart from rowY.
void AddAreaCorners(CDialogTemplate& t, int left, int right, int labelY, int rowY, int rowStep);
