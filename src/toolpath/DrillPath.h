#pragma once
// CDrillPath: peck drilling, one polyline per hole in hole order. Each hole
// goes down one peck step deeper per peck, from the hole's top to its
// bottom, and back to the retract point (the clearance above the top) after
// every peck. The heights are final: no cutter, model or area takes part and
// no Z offset follows.

#include "toolpath/ToolPath.h"

class CDrillPath : public CToolPath {
public:
    // 0 when the depths do not match the positions one to one, the peck
    // step is not positive or a hole cannot be drilled in a sane number of
    // pecks; a hole with a negative depth is skipped.
    int MakeDrillPath() override;
};
