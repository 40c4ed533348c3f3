#include "project/Model.h"

CModel::CModel() : m_geometry(std::make_unique<CGeometry>()) {}

CModel::~CModel() = default;
