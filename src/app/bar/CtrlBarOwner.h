#pragma once
// The Controller bar's owner as the main frame provides it: each choice
// goes to the document (the frame's forwarders), commands are posted to
// the main window, and the window shell answers where a control is on the
// screen.

#include <functional>

#include "app/bar/CtrlDlgBar.h"

class CKV4Doc;

class CDocBarOwner : public ICtrlBarOwner {
public:
    // The active document; null: the choices go nowhere.
    void SetDocument(CKV4Doc* doc) { m_doc = doc; }
    CKV4Doc* GetDocument() const { return m_doc; }

    void OnMaterialChosen(const std::string& name) override;
    void OnSurfaceCountChosen(int count) override;
    void OnSideChosen(int side) override;
    void OnProcessSelected(CCutProc* process) override;
    void OnPartSelected(int index) override;
    void OnProcessRenamed() override;
    void PostCommand(int command) override;
    CBarRect ControlScreenRect(int id) override;

    std::function<void(int command)> postCommand;
    std::function<CBarRect(int id)> screenRect;

private:
    CKV4Doc* m_doc = nullptr;
};
