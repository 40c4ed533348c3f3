#pragma once
// How a part turns one of its processes into a tool-path run: the process,
// its tool and the part's set-up become the generators' parameter block and
// cutter (the runs themselves are CDivPart::CreateToolPath, MakeToolPath and
// MakeDrillPath). Each step is a function of its own so that what a run
// hands to the generators can be checked without running them.

#include <memory>
#include <string>

#include "toolpath/PathParam.h"

class CCutProc;
class CDivPart;
class CDrillProc;
class CModelFrame;
class CToolShape;

// The process name as the progress window shows it: its first 14
// characters followed by "..." when it is longer.
std::string PathRunName(const std::string& processName);

// The parameter block of a surfacing, roughing or finishing run of proc on
// part, whose modeling form for the process's surface is frame. 0 when the
// form of a flat part has no frame entity to limit the tool by.
int FillPathParam(const CDivPart& part, const CCutProc& proc, const CModelFrame& frame, tagPATHPARAM& param);

// The cutter of the process's tool from the tool library, with the
// allowance and, on a part cut from four surfaces, the runout offsets; set
// up. Null when the tool is not in the library, its type has no cutter or
// the set-up fails.
std::unique_ptr<CToolShape> MakeProcessCutter(const CDivPart& part, const CCutProc& proc);

// The holes of a drilling process with its cutting-in amount as the peck
// step. 0 when the peck step lies below minPeckStep (the machine's
// resolution: a finer step gives no different hole, only millions of
// points) or a hole cannot be copied.
int FillDrillHoles(const CDrillProc& proc, double minPeckStep, tagDRILLHOLES& holes);
