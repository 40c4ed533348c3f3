/*
 * Keeps a project's title and machine settings beside its one model and routes the document's
 * commands to that model. A new project starts with an untitled name and a fresh model.
 * ImportModel first copies the current machine's settings from the library manager, then has the
 * model read the file, and takes the title last. The other commands and queries guard against a
 * null model and then answer with a neutral value or do nothing, so callers need no check of their
 * own.
 */
#include "project/Project.h"

#include "core/AppContext.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "platform/StringTable.h"
#include "project/DivPart.h"
#include "project/ProjectIds.h"

CProject::CProject() : m_title(LoadString(IDS_PROJECT_UNTITLED)), m_model(std::make_unique<CModel>()) {}

CProject::~CProject() = default;

// Each link is tested before the next is followed, so this can be called before a context or
// project exists.
CModel* ActiveModel() {
    CAppContext* context = GetAppContext();
    CProject* project = context ? context->GetProject() : nullptr;
    return project ? project->GetModel() : nullptr;
}

std::string ProjectTitleFromPath(const std::string& path) {
    // Both separators: paths typed on the other system still name the file.
    const size_t slash = path.find_last_of("/\\");
    // The folder goes first, so that a dot in a folder name is not taken for the extension:
    // "v1.2/part" gives "part".
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension is dropped: "gear.v2.stl" becomes "gear.v2". A name whose only dot
    // comes first, such as ".stl", becomes empty.
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

int CProject::ImportModel(const char* path) {
    if (!path || !m_model)
        return 0;
    CAppContext* context = GetAppContext();
    CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    // Each lookup is optional. Where one finds nothing, the members it would fill keep their
    // values, which in a new project are machine 11, command mode 1 and spindle 1.
    if (info) {
        if (const CMachineLib* machine = info->GetCurrentMachine())
            m_machineId = machine->m_machineId;
        m_driverName = info->GetDriverName();
        if (const CMachineOption* option = info->GetCurrentOption()) {
            m_commandMode = option->m_commandMode;
            m_spindleId = option->m_spindleId;
            m_rotaryId = option->m_rotaryId;
            m_atcId = option->m_atcId;
            m_stockerCount = option->m_stockCount;
        }
        // The mode is set before the model file is read. Without a rotary unit the model keeps the
        // mode it has.
        if (const tagROTARYSPEC* rotary = info->GetCurrentRotary())
            m_model->SetRotaryMode(rotary->workCentering);
    }
    // A failed import leaves the old title, but the machine settings copied above stay.
    if (!m_model->ImportModel(path))
        return 0;
    m_title = ProjectTitleFromPath(path);
    return 1;
}

int CProject::EditModel() {
    return m_model ? m_model->EditModel() : 0;
}

int CProject::SetMaterial(const std::string& name) {
    return m_model ? m_model->SetMaterial(name) : 0;
}

int CProject::SelectPart(int index) {
    return m_model ? m_model->SelectPart(index) : 0;
}

int CProject::SetSurfaceCount(int count) {
    return m_model ? m_model->SetSurfaceCount(count) : 0;
}

void CProject::SetCurrentSide(int side) {
    if (m_model)
        m_model->SetCurrentSide(side);
}

int CProject::SelectProcess(CCutProc* proc) {
    return m_model ? m_model->SelectProcess(proc) : 0;
}

int CProject::EditModelingForm() {
    return m_model ? m_model->EditModelingForm() : 0;
}

int CProject::NewProcess() {
    return m_model ? m_model->NewProcess() : 0;
}

int CProject::EditCutSide() {
    return m_model ? m_model->EditCutSide() : 0;
}

int CProject::EditCutArea() {
    return m_model ? m_model->EditCutArea() : 0;
}

int CProject::EditTool() {
    return m_model ? m_model->EditTool() : 0;
}

int CProject::EditPathType() {
    return m_model ? m_model->EditPathType() : 0;
}

int CProject::EditCutParam() {
    return m_model ? m_model->EditCutParam() : 0;
}

int CProject::ToggleProcessOutput() {
    return m_model ? m_model->ToggleProcessOutput() : 0;
}

int CProject::DuplicateProcess() {
    return m_model ? m_model->DuplicateProcess() : 0;
}

int CProject::DeleteProcess() {
    return m_model ? m_model->DeleteProcess() : 0;
}

int CProject::MoveProcess(int up) {
    return m_model ? m_model->MoveProcess(up) : 0;
}

int CProject::CreateToolPath() {
    return m_model ? m_model->CreateToolPath() : 0;
}

void CProject::Draw(IGLViewVertexBufferCtrl* buffers, int rebuild) {
    if (!m_model)
        return;
    CAppContext* context = GetAppContext();
    CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    // The rotary unit is looked up again at every draw and must reach the model before
    // m_model->Draw, so that the picture follows a change of machine.
    if (info)
        if (const tagROTARYSPEC* rotary = info->GetCurrentRotary())
            m_model->SetRotaryMode(rotary->workCentering);
    m_model->Draw(buffers, rebuild);
}

int CProject::EditCutPosition() {
    return m_model ? m_model->EditCutPosition() : 0;
}

// The request is passed on by reference, so the caller sees what the model fills in.
int CProject::Cut(tagOUTPUTREQUEST& request) {
    return m_model ? m_model->Cut(request) : 0;
}

CDivPart* CProject::GetCurrentPart() const {
    return m_model ? m_model->GetCurrentPart() : nullptr;
}

CCutProc* CProject::GetCurrentProcess() const {
    return m_model ? m_model->GetCurrentProcess() : nullptr;
}

int CProject::HasCurrentProcess() const {
    return m_model ? m_model->HasCurrentProcess() : 0;
}

// Without a model the side counts as empty, so this query falls back to 1 where the other int
// queries fall back to 0.
int CProject::IsSideEmpty() const {
    return m_model ? m_model->IsSideEmpty() : 1;
}

int CProject::HasEnabledProcess() const {
    return m_model ? m_model->HasEnabledProcess() : 0;
}

int CProject::CanSetCutPosition() const {
    return m_model ? m_model->CanSetCutPosition() : 0;
}

void CProject::SetModelColors(int colour1, int colour2) {
    if (m_model)
        m_model->SetModelColors(colour1, colour2);
}

void CProject::SetFrameColor(int colour) {
    if (m_model)
        m_model->SetFrameColor(colour);
}

// The result is a reference, not a copy, so out must outlive its use. Without a model out is
// reset, so a value left from an earlier call is not mistaken for a size.
CVector& CProject::GetModelSize(CVector& out) const {
    if (m_model)
        return m_model->GetModelSize(out);
    out = CVector();
    return out;
}
