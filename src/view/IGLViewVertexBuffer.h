#pragma once
// The vertex buffer as its vertices see it.

#include "geometry/Vector.h"

class IGLViewVertexBuffer {
public:
    virtual ~IGLViewVertexBuffer() = default;
    // The model matrix (world = matrix x model position) and its inverse.
    virtual const tagTMATRIX* GetMatrixData() const = 0;
    virtual const tagTMATRIX* GetInverseMatrixData() const = 0;
};
