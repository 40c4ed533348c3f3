// The commands and queries that the project hands to the model: the model's
// own (part choice, material) and those it passes on to its current part.

#include "core/AppContext.h"
#include "libraries/MachineInfo.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/OutputRequest.h"

int CModel::SelectPart(int index) {
    // Choosing the current part again also returns 0, so 1 means that the part really changed.
    if (index == m_currentPart || index < 0 || index >= GetPartCount())
        return 0;
    // The index must change first: GetCurrentPart below then returns the new part, and it is this
    // part, not the one left, that gets the null selection.
    m_currentPart = index;
    if (CDivPart* part = GetCurrentPart())
        part->SelectProcess(nullptr);
    return 1;
}

int CModel::SetMaterial(const std::string& name) {
    // Setting the material the model already has returns 0 and does not touch the parts or the
    // settings.
    if (name == m_materialName || !m_material)
        return 0;
    CAppContext* context = GetAppContext();
    CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    const CMaterialLib* record = info ? info->FindMaterial(name) : nullptr;
    // A name the library does not know (a stale choice list, a removed user
    // material) changes nothing.
    if (!record)
        return 0;
    // Id and name come from the record that was found, so they agree with the copy made of it.
    m_materialId = record->m_materialId;
    m_materialName = record->GetName();
    m_material->CopyFrom(*record);
    // context cannot be null here, since the record was reached through it. The settings remember
    // the choice, which TakeRememberedMaterial looks up at the next import.
    context->Settings().Type = m_materialId;
    context->Settings().Name = m_materialName;
    // Only the part on screen takes the material's parameters now.
    if (CDivPart* part = GetCurrentPart())
        part->OnMaterialChanged(m_materialName);
    return 1;
}

int CModel::SetSurfaceCount(int count) {
    CDivPart* part = GetCurrentPart();
    // The pattern of the commands below: the current part does the work and its result is passed
    // back, while a missing part gives 0, "nothing changed".
    return part ? part->SetSurfaceCount(count) : 0;
}

void CModel::SetCurrentSide(int side) {
    if (CDivPart* part = GetCurrentPart())
        part->SetCurrentSide(side);
}

int CModel::SelectProcess(CCutProc* proc) {
    CDivPart* part = GetCurrentPart();
    return part ? part->SelectProcess(proc) : 0;
}

int CModel::EditModelingForm() {
    CDivPart* part = GetCurrentPart();
    if (!part)
        return 0;
    // Only the mode is handed over here; CreateToolPath, Draw and Cut hand over the offsets as
    // well.
    part->m_rotaryMode = m_rotaryMode;
    return part->EditModelingForm();
}

int CModel::NewProcess() {
    CDivPart* part = GetCurrentPart();
    // The part is given the material by name. The pointer belongs to m_materialName and is valid
    // only until that string changes, so it must not be kept beyond the call.
    return part ? part->NewProcess(m_materialName.c_str()) : 0;
}

int CModel::EditCutSide() {
    CDivPart* part = GetCurrentPart();
    return part ? part->EditCutSide() : 0;
}

int CModel::EditCutArea() {
    CDivPart* part = GetCurrentPart();
    return part ? part->EditCutArea() : 0;
}

int CModel::EditTool() {
    CDivPart* part = GetCurrentPart();
    return part ? part->EditTool(m_materialName.c_str()) : 0;
}

int CModel::EditPathType() {
    CDivPart* part = GetCurrentPart();
    return part ? part->EditPathType() : 0;
}

int CModel::EditCutParam() {
    CDivPart* part = GetCurrentPart();
    return part ? part->EditCutParam(m_materialName.c_str()) : 0;
}

int CModel::ToggleProcessOutput() {
    CDivPart* part = GetCurrentPart();
    return part ? part->ToggleProcessOutput() : 0;
}

int CModel::DuplicateProcess() {
    CDivPart* part = GetCurrentPart();
    return part ? part->DuplicateProcess() : 0;
}

int CModel::DeleteProcess() {
    CDivPart* part = GetCurrentPart();
    return part ? part->DeleteProcess() : 0;
}

int CModel::MoveProcess(int up) {
    CDivPart* part = GetCurrentPart();
    return part ? part->MoveProcess(up) : 0;
}

int CModel::CreateToolPath() {
    CDivPart* part = GetCurrentPart();
    if (!part)
        return 0;
    // The generators read the rotary state from the part.
    part->m_rotaryMode = m_rotaryMode;
    // The part last received the offsets when Divide set it up; copying them again covers a change
    // made since then.
    part->m_rotaryOffsets = m_rotaryOffsets;
    return part->CreateToolPath(nullptr);
}

void CModel::Draw(IGLViewVertexBufferCtrl* buffers, int rebuild) {
    CDivPart* part = GetCurrentPart();
    if (!part)
        return;
    // Both values go in before the call, so that the picture uses the same rotary state as the
    // tool paths.
    part->m_rotaryMode = m_rotaryMode;
    part->m_rotaryOffsets = m_rotaryOffsets;
    part->Draw(buffers, rebuild);
}

int CModel::EditCutPosition() {
    CDivPart* part = GetCurrentPart();
    return part ? part->EditCutPosition() : 0;
}

int CModel::Cut(tagOUTPUTREQUEST& request) {
    CDivPart* part = GetCurrentPart();
    if (!part)
        return 0;
    // Tool paths made on the way, the cutting position and the program's
    // placement all read the rotary state from the part.
    part->m_rotaryMode = m_rotaryMode;
    part->m_rotaryOffsets = m_rotaryOffsets;
    // Overwrites whatever name the caller put into the request; as it is passed by reference, the
    // caller sees the new name afterwards.
    request.materialName = m_materialName;
    return part->Cut(request);
}

CCutProc* CModel::GetCurrentProcess() const {
    const CDivPart* part = GetCurrentPart();
    return part ? part->GetCurrentProcess() : nullptr;
}

int CModel::HasCurrentProcess() const {
    const CDivPart* part = GetCurrentPart();
    return part ? part->HasCurrentProcess() : 0;
}

int CModel::IsSideEmpty() const {
    const CDivPart* part = GetCurrentPart();
    // Unlike the other yes/no queries here, this one answers 1 without a part: where there is no
    // part, the side counts as empty.
    return part ? part->IsSideEmpty() : 1;
}

int CModel::HasEnabledProcess() const {
    const CDivPart* part = GetCurrentPart();
    return part ? part->HasEnabledProcess() : 0;
}

int CModel::CanSetCutPosition() const {
    const CDivPart* part = GetCurrentPart();
    return part ? part->CanSetCutPosition() : 0;
}

void CModel::SetModelColors(int colour1, int colour2) {
    // Colours go to every part and not just the current one, so they still match after SelectPart.
    for (int i = 0; i < GetPartCount(); ++i)
        if (CDivPart* part = GetPart(i))
            part->SetModelColors(static_cast<COLORREF>(colour1), static_cast<COLORREF>(colour2));
}

void CModel::SetFrameColor(int colour) {
    for (int i = 0; i < GetPartCount(); ++i)
        if (CDivPart* part = GetPart(i))
            part->SetFrameColor(static_cast<COLORREF>(colour));
}

CVector& CModel::GetModelSize(CVector& out) const {
    const CDivPart* part = GetCurrentPart();
    if (!part) {
        // Without a part the caller's vector is reset, so no earlier size is left in it.
        out = CVector();
        return out;
    }
    // The part reports its size for a cutting side: that of the current process, or side 1 when no
    // process is selected.
    const CCutProc* proc = part->GetCurrentProcess();
    part->GetModelSize(out, proc ? proc->m_cutSide : 1);
    return out;
}
