#include "project/Project.h"

#include "app/core/AppContext.h"
#include "platform/StringTable.h"
#include "project/ProjectIds.h"

CProject::CProject() : m_title(LoadString(IDS_PROJECT_UNTITLED)), m_model(std::make_unique<CModel>()) {}

CProject::~CProject() = default;

CModel* ActiveModel() {
    CAppContext* context = GetAppContext();
    CProject* project = context ? context->GetProject() : nullptr;
    return project ? project->GetModel() : nullptr;
}
