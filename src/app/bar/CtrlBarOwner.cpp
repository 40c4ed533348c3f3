/*
 * Hands the Controller bar's choices to the active document and its commands and position queries
 * to two callbacks; with no document or callback set, a call does nothing or returns a default
 * rectangle.
 */
#include "app/bar/CtrlBarOwner.h"

#include "app/doc/KV4Doc.h"

void CDocBarOwner::OnMaterialChosen(const std::string& name) {
    if (m_doc)
        m_doc->OnSetMaterial(name);
}

void CDocBarOwner::OnSurfaceCountChosen(int count) {
    if (m_doc)
        m_doc->OnSetSurfaceCount(count);
}

void CDocBarOwner::OnSideChosen(int side) {
    if (m_doc)
        m_doc->OnSetCurrentSide(side);
}

void CDocBarOwner::OnProcessSelected(CCutProc* process) {
    if (m_doc)
        m_doc->OnSelectProcess(process);
}

void CDocBarOwner::OnPartSelected(int index) {
    if (m_doc)
        m_doc->OnSelectPart(index);
}

// The bar has already written the new name into the process.
void CDocBarOwner::OnProcessRenamed() {
    if (m_doc)
        m_doc->SetModifiedFlag(1);
}

void CDocBarOwner::PostCommand(int command) {
    if (postCommand)
        postCommand(command);
}

CBarRect CDocBarOwner::ControlScreenRect(int id) {
    return screenRect ? screenRect(id) : CBarRect();
}
