#pragma once
// Choice of the path generator for a run: the rotary-axis generator when the
// Z-map flag is set, else the one of the path type. The entry points
// tagPATHPARAM::CreatePath and CreateDrillPath use it.

#include <memory>

#include "toolpath/PathParam.h"

class CToolPath;

// A new generator for param's Z-map flag and path type; null when the path
// type has no generator, or (reported) when memory fails.
std::unique_ptr<CToolPath> CreatePathGenerator(const tagPATHPARAM& param);

// A new drilling generator; null when none can be made.
std::unique_ptr<CToolPath> CreateDrillGenerator();
