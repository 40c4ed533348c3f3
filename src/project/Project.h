#pragma once
// CProject: the document's data: title, the machine settings the project was
// made for and the model. The open document's project is the one of the
// application context (CAppContext::GetProject).

#include <cstdint>
#include <memory>
#include <string>

#include "project/Model.h"

class CProject {
public:
    CProject();
    virtual ~CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    CModel* GetModel() const { return m_model.get(); }

    int32_t m_version = 200;
    std::string m_title;
    std::unique_ptr<CModel> m_model;
    int32_t m_machineId = 11;
    std::string m_driverName;
    int32_t m_commandMode = 1;
    int32_t m_spindleId = 1;
    int32_t m_rotaryId = 0;  // 0 = none
    int32_t m_atcId = 0;     // 0 = none
    int32_t m_stockerCount = 0;
};

// The model of the application context's project; null when no context,
// project or model is there.
CModel* ActiveModel();
