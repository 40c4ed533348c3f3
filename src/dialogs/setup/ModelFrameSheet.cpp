/*
 * Builds the sheet from its pages and answers what they ask about the part and the machine. The
 * constructor picks the depth page once, from the current rotary unit. Afterwards the pages call
 * the getters, which fall back to plain defaults when the part, context or machine is absent.
 */
#include "dialogs/setup/ModelFrameSheet.h"

#include "core/AppContext.h"
#include "dialogs/process/ProcessPart.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "libraries/MachineInfo.h"

CModelFrameSheet::CModelFrameSheet(IProcessPart* part, CWnd* parent)
    : CLeavingSheet(IDS_MODEL_FRAME_SHEET, parent, 0), m_part(part) {
    SetFlags(GetFlags() | PSH_NOAPPLYNOW);
    AddPage(&m_marginPage);
    const CAppContext* context = GetAppContext();
    const CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    const tagROTARYSPEC* rotary = info ? info->GetCurrentRotary() : nullptr;
    // Both depth pages exist as members, but one is added. A missing context, machine or rotary
    // unit leads to the flat page, as does any workCentering other than 1.
    if (rotary && rotary->workCentering == 1)
        AddPage(&m_depthCylPage);
    else
        AddPage(&m_depthPage);
    AddPage(&m_slopePage);
    AddPage(&m_infoPage);
}

CModelFrameSheet::~CModelFrameSheet() = default;

int CModelFrameSheet::GetSurfaceCount() const {
    return m_part ? m_part->GetSurfaceCount() : 1;
}

int CModelFrameSheet::GetSideGeometry(int surface, CGeometry* out) const {
    return m_part && out ? m_part->GetSideGeometry(surface, *out) : 0;
}

CGeometry* CModelFrameSheet::GetPartGeometry() const {
    return m_part ? m_part->GetPartGeometry() : nullptr;
}

tagFRAMERULES CModelFrameSheet::GetRules() const {
    tagFRAMERULES rules;
    rules.surfaces = GetSurfaceCount();
    rules.rotary = m_rotary;
    const CAppContext* context = GetAppContext();
    const CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    // Without a machine the surface count and rotary mode are already set; the other rules keep
    // their defaults.
    if (!info)
        return rules;
    const CMachineOption* option = info->GetCurrentOption();
    rules.hasRotaryAxis = option && option->m_hasRotary;
    rules.centeringNoMandrel = info->IsCenteringWithoutMandrel();
    const tagROTARYSPEC* rotary = info->GetCurrentRotary();
    rules.mandrel = rotary ? rotary->mandrelDiameter : 0.0;
    rules.maxTool = info->GetMaxToolDiameter();
    return rules;
}
