#pragma once
// CModel: the imported model placed on the machine. What the processes and
// modeling forms read of it: its geometry and its rotary-axis state.

#include <cstdint>
#include <memory>

#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CModel {
public:
    CModel();
    virtual ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    CGeometry* GetGeometry() const { return m_geometry.get(); }
    int GetRotaryMode() const { return m_rotaryMode; }
    const CVector& GetRotaryOffsets() const { return m_rotaryOffsets; }

    std::unique_ptr<CGeometry> m_geometry;
    // 1 when the machine's rotary unit centres the work (cylindrical or
    // indexed rotary work).
    int32_t m_rotaryMode = 0;
    // Offsets of the model centre from the rotary axis; y and z are used.
    CVector m_rotaryOffsets;
};
