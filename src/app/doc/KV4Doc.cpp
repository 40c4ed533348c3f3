#include "app/doc/KV4Doc.h"

#include "app/doc/DocCommands.h"
#include "app/doc/DocFrame.h"
#include "project/Project.h"

// Bodies follow; until then every operation fails.

CKV4Doc::CKV4Doc() = default;
CKV4Doc::~CKV4Doc() = default;

int CKV4Doc::OnNewDocument() {
    return 0;
}
int CKV4Doc::OpenDocumentFile(const std::string&) {
    return 0;
}
int CKV4Doc::SaveModified() {
    return 0;
}
void CKV4Doc::SetTitle(const std::string&) {}
void CKV4Doc::SetPathName(const std::string&, int) {}
void CKV4Doc::DeleteContents() {}
int CKV4Doc::OnOpenDocument(const std::string&) {
    return 0;
}
int CKV4Doc::OpenProject(const std::string&) {
    return 0;
}
int CKV4Doc::OpenKvoFile(const std::string&) {
    return 0;
}
int CKV4Doc::ImportModelFile(const std::string&) {
    return 0;
}
int CKV4Doc::ReimportModelFile(const std::string&) {
    return 0;
}
int CKV4Doc::OnSaveDocument(const std::string&) {
    return 0;
}
int CKV4Doc::Serialize(CArchive&) {
    return 0;
}
int CKV4Doc::StoreProject(CArchive&) {
    return 0;
}
int CKV4Doc::DoSave(const std::string&, int) {
    return 0;
}
int CKV4Doc::IsHandOverFile(const std::string&) {
    return 0;
}
int CKV4Doc::ConvertThroughRhino(const std::string&, std::string&) {
    return 0;
}
void CKV4Doc::SetModelColors(int, int) {}
void CKV4Doc::SetFrameColor(int) {}
void CKV4Doc::GetModelSize(double& x, double& y, double& z) const {
    x = y = z = 0.0;
}
int CKV4Doc::IsCommandEnabled(unsigned) const {
    return 0;
}
int CKV4Doc::OnCommand(unsigned) {
    return 0;
}
void CKV4Doc::OnReimportModel() {}
void CKV4Doc::OnFileSave() {}
void CKV4Doc::OnFileSaveAs() {}
void CKV4Doc::OnFileCut() {}
void CKV4Doc::OnFilePreviewCutting() {}
void CKV4Doc::OnSelectMachine() {}
void CKV4Doc::OnDuplicateProcess() {}
void CKV4Doc::OnDeleteProcess() {}
void CKV4Doc::OnEditModel() {}
void CKV4Doc::OnEditModelingForm() {}
void CKV4Doc::OnNewProcess() {}
void CKV4Doc::OnEditCutSide() {}
void CKV4Doc::OnEditCutArea() {}
void CKV4Doc::OnEditTool() {}
void CKV4Doc::OnEditPathType() {}
void CKV4Doc::OnEditCutParam() {}
void CKV4Doc::OnCreateToolPath() {}
void CKV4Doc::OnEditCutPosition() {}
void CKV4Doc::OnAddRemoveMaterial() {}
void CKV4Doc::OnAddRemoveTool() {}
void CKV4Doc::OnRegisterCutParams() {}
void CKV4Doc::OnSetupMagazine() {}
void CKV4Doc::OnToggleProcessOutput() {}
void CKV4Doc::OnMoveProcessUp() {}
void CKV4Doc::OnMoveProcessDown() {}
int CKV4Doc::OnSelectPart(int) {
    return 0;
}
int CKV4Doc::OnSetSurfaceCount(int) {
    return 0;
}
int CKV4Doc::OnSetMaterial(const std::string&) {
    return 0;
}
int CKV4Doc::OnSelectProcess(CCutProc*) {
    return 0;
}
void CKV4Doc::OnSetCurrentSide(int) {}
void CKV4Doc::Bar() {}
void CKV4Doc::Materials() {}
void CKV4Doc::View(int) {}
RhinoConverter SetRhinoConverter(RhinoConverter) {
    return {};
}
int IsRhinoFileType(const std::string&) {
    return 0;
}
