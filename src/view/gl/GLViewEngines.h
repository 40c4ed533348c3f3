#pragma once
// The engines of a view that has OpenGL: the factory a device is given.

#include <memory>

#include "view/GLViewDraw.h"

// Type 0 the software engine, 1 the OpenGL engine, any other null.
std::unique_ptr<IGLViewDrawEngine> CreateStandardDrawEngine(int type);
