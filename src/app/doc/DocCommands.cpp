/*
 * Ties each command id to a CKV4Doc member function and to a rule that reads the document's
 * present state and answers 1 or 0. CKV4Doc looks ids up through FindDocCommand both to report
 * whether a command is enabled and to run it, so a menu's look and the command's effect follow one
 * rule. The rules keep no state: they read the document's project, or the application context for
 * the tool changer. Those that look inside the project test it for null first.
 */
#include "app/doc/DocCommands.h"

#include <iterator>

#include "core/AppContext.h"
#include "app/doc/KV4Doc.h"
#include "libraries/MachineInfo.h"
#include "project/CutProc.h"
#include "project/Model.h"
#include "project/Project.h"

namespace {

// The update rules. Each is asked afresh whenever the frame shows a menu,
// the tool bar or the Controller bar.

int Never(const CKV4Doc&) {
    return 0;
}

int Always(const CKV4Doc&) {
    return 1;
}

int HasProject(const CKV4Doc& doc) {
    return doc.GetProject() ? 1 : 0;
}

int HasProcess(const CKV4Doc& doc) {
    return doc.GetProject() && doc.GetProject()->HasCurrentProcess() == 1 ? 1 : 0;
}

// Less strict than HasProcess: it needs no current process, just a side that is not empty.
int SideHasProcess(const CKV4Doc& doc) {
    return doc.GetProject() && doc.GetProject()->IsSideEmpty() != 1 ? 1 : 0;
}

// A hand-over document has no model file of its own to read again.
int CanReimport(const CKV4Doc& doc) {
    return doc.GetProject() && !doc.IsHandOver() ? 1 : 0;
}

int CanCut(const CKV4Doc& doc) {
    return doc.GetProject() && doc.GetProject()->HasEnabledProcess() == 1 ? 1 : 0;
}

// The simulator shows flat work only.
int CanPreview(const CKV4Doc& doc) {
    if (!HasProcess(doc))
        return 0;
    // HasProcess has already proved that the project exists. A missing model does not disable the
    // preview; rotary mode 1 does.
    const CModel* model = doc.GetProject()->GetModel();
    return model && model->GetRotaryMode() == 1 ? 0 : 1;
}

// Drilling has no path type.
int CanSetPathType(const CKV4Doc& doc) {
    if (!HasProcess(doc))
        return 0;
    const CCutProc* process = doc.GetProject()->GetCurrentProcess();
    return process && process->m_kind != PROC_DRILLING ? 1 : 0;
}

int CanSetCutPosition(const CKV4Doc& doc) {
    return doc.GetProject() && doc.GetProject()->CanSetCutPosition() == 1 ? 1 : 0;
}

// Depends on the selected machine, not on the document, so it can be enabled with no project open.
// A missing link in the chain from context to option gives 0.
int HasToolChanger(const CKV4Doc&) {
    const CAppContext* context = GetAppContext();
    const CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    return option && option->m_hasAtc ? 1 : 0;
}

// FindDocCommand takes the first match, so an id must stand here once. A null handler is still a
// handled command: OnCommand reports it as taken and runs nothing. A null rule means enabled.
const tagDOCCOMMAND kMap[] = {
    {ID_FILE_REIMPORT, &CKV4Doc::OnReimportModel, CanReimport},
    {ID_FILE_SAVE, &CKV4Doc::OnFileSave, HasProject},
    {ID_FILE_SAVE_AS, &CKV4Doc::OnFileSaveAs, HasProject},
    {ID_FILE_CUT, &CKV4Doc::OnFileCut, CanCut},
    {ID_FILE_PREVIEW_CUTTING, &CKV4Doc::OnFilePreviewCutting, CanPreview},
    {ID_FILE_SELECT_MACHINE, &CKV4Doc::OnSelectMachine, nullptr},
    {ID_EDIT_DUPLICATE, &CKV4Doc::OnDuplicateProcess, HasProcess},
    {ID_EDIT_DELETE, &CKV4Doc::OnDeleteProcess, HasProcess},
    {ID_SET_MODEL, &CKV4Doc::OnEditModel, HasProject},
    {ID_SET_MODELING_FORM, &CKV4Doc::OnEditModelingForm, HasProject},
    {ID_SET_NEW_PROCESS, &CKV4Doc::OnNewProcess, HasProject},
    {ID_SET_CUTTING_SURFACE, &CKV4Doc::OnEditCutSide, HasProcess},
    {ID_SET_CUTTING_AREA, &CKV4Doc::OnEditCutArea, HasProcess},
    {ID_SET_TOOL, &CKV4Doc::OnEditTool, HasProcess},
    {ID_SET_PATH_TYPE, &CKV4Doc::OnEditPathType, CanSetPathType},
    {ID_SET_CUTTING_PARAMETERS, &CKV4Doc::OnEditCutParam, HasProcess},
    {ID_SET_CREATE_TOOL_PATH, &CKV4Doc::OnCreateToolPath, SideHasProcess},
    {ID_SET_CUTTING_POSITION, &CKV4Doc::OnEditCutPosition, CanSetCutPosition},
    {ID_OPTIONS_MATERIAL, &CKV4Doc::OnAddRemoveMaterial, Always},
    {ID_OPTIONS_TOOL, &CKV4Doc::OnAddRemoveTool, Always},
    {ID_OPTIONS_CUT_PARAMS, &CKV4Doc::OnRegisterCutParams, Always},
    {ID_OPTIONS_MAGAZINE, &CKV4Doc::OnSetupMagazine, HasToolChanger},
    {ID_CTRL_OUTPUT_PROCESS, &CKV4Doc::OnToggleProcessOutput, SideHasProcess},
    {ID_CTRL_MOVE_UP, &CKV4Doc::OnMoveProcessUp, HasProcess},
    {ID_CTRL_MOVE_DOWN, &CKV4Doc::OnMoveProcessDown, HasProcess},
    // The Controller bar handles the choice and reports it (OnSetSurfaceCount).
    {ID_CTRL_SURFACE_COUNT, nullptr, HasProject},
    {ID_EDIT_UNDO, nullptr, Never},
    {ID_EDIT_REDO, nullptr, Never},
    {ID_EDIT_COPY, nullptr, Never},
    {ID_EDIT_PASTE, nullptr, Never},
    {ID_RESERVED_RESUME_CUT, nullptr, Never},
    {ID_RESERVED_DELETE_PROJECT, nullptr, Never},
    {ID_RESERVED_SAVE_TEMPLATE, nullptr, Never},
    {ID_RESERVED_APPROACH, nullptr, Never},
    {ID_RESERVED_JIG, nullptr, Never},
};

}  // namespace

// The table is static, so the pointer stays valid and the caller must not free it. A null count is
// allowed.
const tagDOCCOMMAND* DocCommandMap(std::size_t* count) {
    if (count)
        *count = std::size(kMap);
    return kMap;
}

// A linear search; the result points into the table itself.
const tagDOCCOMMAND* FindDocCommand(unsigned id) {
    for (const tagDOCCOMMAND& entry : kMap)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
