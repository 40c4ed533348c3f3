#pragma once
// The docking layout of the main frame as the profile keeps it: one line
// of "|"-separated records ("dock_size(direction,layer,row)=size" among
// them). The bar's docked width is written into it before the layout is
// applied, so the dock site takes the width the sizing strip chose.

#include <string>

// layout with the size of the dock (direction, layer, row) set to size;
// the record is appended when the layout has none.
std::string SetDockSizeInLayout(const std::string& layout, int direction, int layer, int row, int size);
// The size the layout gives that dock; 0 when it has none.
int DockSizeInLayout(const std::string& layout, int direction, int layer, int row);
