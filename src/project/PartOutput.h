#pragma once
// The settings record of one process's output, as the part fills it from
// the process, its tool, the machine and the part's cutting position
// (CDivPart::OutputProcess runs the output job with it).

#include "output/OutputSettings.h"

class CCutProc;
class CDivPart;
struct tagOUTPUTREQUEST;

// 0 when the machine, its spindle or the process's tool is missing, when a
// part on the rotary unit is to be cut from surface 5 or 6, or when the top
// of a flat part's model turned to the process's surface cannot be found;
// message (if given) then names the string to show for the refusal.
int FillProcessOutputSettings(CDivPart& part, CCutProc* proc, const tagOUTPUTREQUEST& request, int returnTool,
                              OutputSettings& settings, unsigned* message = nullptr);
