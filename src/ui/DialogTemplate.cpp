/*
 * Keeps the dialog templates in a registry sorted by id and looks them up, trying the active
 * language's overrides before the registered ones. The override map is only pointed to, so it must
 * stay alive while it is set. Functions that use the registry first make sure that the layer's own
 * templates are in it.
 */
#include "ui/DialogTemplate.h"

#include <map>
#include <memory>

#include "platform/StringTable.h"

void RegisterUiTemplates();  // UiTemplates.cpp

namespace {

std::map<unsigned, std::unique_ptr<CDialogTemplate>>& Registry() {
    static std::map<unsigned, std::unique_ptr<CDialogTemplate>> registry;
    return registry;
}

const std::map<unsigned, CDialogTemplate>* g_overrides = nullptr;

void EnsureBuiltIn() {
    // The layer's own templates (progress windows) are added on first use,
    // so no static initialiser of a library object is needed.
    static bool done = false;
    if (done)
        return;
    // Set before the call because RegisterDialogTemplate comes back through here, and registering
    // would otherwise recurse.
    done = true;
    RegisterUiTemplates();
}

}  // namespace

const CDialogControl* CDialogTemplate::FindControl(int controlId) const {
    for (const CDialogControl& control : controls) {
        if (control.id == controlId)
            return &control;
    }
    return nullptr;
}

std::string CDialogTemplate::CaptionText() const {
    return captionId ? LoadString(captionId) : caption;
}

std::string CDialogTemplate::ControlText(const CDialogControl& control) {
    return control.textId ? LoadString(control.textId) : control.text;
}

void RegisterDialogTemplate(const CDialogTemplate& dialogTemplate) {
    // The layer's own templates go in first, so a caller's template with the same id replaces them
    // and is not overwritten later.
    EnsureBuiltIn();
    // Replacing an id frees the old template, so pointers found for it earlier become invalid.
    Registry()[dialogTemplate.id] = std::make_unique<CDialogTemplate>(dialogTemplate);
}

const CDialogTemplate* FindDialogTemplate(unsigned id) {
    if (g_overrides) {
        auto it = g_overrides->find(id);
        if (it != g_overrides->end())
            return &it->second;
    }
    return FindBuiltInDialogTemplate(id);
}

std::vector<unsigned> BuiltInDialogTemplateIds() {
    EnsureBuiltIn();
    std::vector<unsigned> ids;
    for (const auto& entry : Registry())
        ids.push_back(entry.first);
    return ids;
}

void SetDialogTemplateOverrides(const std::map<unsigned, CDialogTemplate>* overrides) {
    g_overrides = overrides;
}

const CDialogTemplate* FindBuiltInDialogTemplate(unsigned id) {
    EnsureBuiltIn();
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second.get();
}
