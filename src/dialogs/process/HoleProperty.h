#pragma once
// One hole of a drilling process: the position of the hole's top and the
// depth measured down from it, millimetres. 32 bytes in files.

#include "geometry/TArray.h"
#include "geometry/Vector.h"

struct tagHOLEPROPERTY {
    CVector position;
    double depth = 0.0;
};

using CHoleArray = TArray<tagHOLEPROPERTY, const tagHOLEPROPERTY&>;
