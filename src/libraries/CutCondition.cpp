// Derivation of cutting conditions for a material and tool combination that
// has no record of its own, from the built-in records of the machine.

#include <climits>
#include <cmath>

#include "geometry/Tolerance.h"
#include "libraries/CutParamLib.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

namespace {

// Radius end mills are served by ball end mill records and the reverse.
int32_t TypeClass(int32_t type) {
    return type == TOOL_RADIUS ? TOOL_BALL : type;
}

struct Candidates {
    const CCutParamLib* first = nullptr;
    const CCutParamLib* second = nullptr;
    double d1 = 0.0;
    double d2 = 0.0;
};

Candidates Search(const CCutParamLibArray& records, const CCutParamLib& target,
                  const std::string& materialName, const CToolLibArray& tools, int32_t typeClass,
                  double diameter) {
    Candidates found;
    for (int i = 0; i < records.GetSize(); ++i) {
        const CCutParamLib* r = records.GetAt(i);
        if (!r || r->IsUserDefined() || r->m_spindleId != target.m_spindleId ||
            r->m_materialName != materialName)
            continue;
        // A record whose tool is not in the list cannot say which type or
        // diameter it stands for.
        const CToolLib* tool = tools.FindByName(r->m_toolName);
        if (!tool || TypeClass(tool->m_type) != typeClass)
            continue;
        const double dr = tool->m_diameter;
        if (IsEqualTol(dr, diameter)) {
            found.first = r;
            found.second = nullptr;
            found.d1 = dr;
            break;
        }
        if (found.d1 == 0.0) {
            found.first = r;
            found.d1 = dr;
        } else if (!IsEqualTol(dr, found.d1)) {
            found.second = r;
            found.d2 = dr;
        }
    }
    return found;
}

const tagSPINDLESPEC* FindSpindleOf(const CMachineLib& machine, int id) {
    for (int i = 0; i < machine.m_spindleCount && i < machine.m_spindles.GetSize(); ++i)
        if (machine.m_spindles[i].id == id)
            return &machine.m_spindles[i];
    return nullptr;
}

// The straight line through (d1, y1) and (d2, y2), read at d. The terms keep
// this order so that derived values are the same on every build.
struct Line {
    double d1, d2, d;
    double operator()(double y1, double y2) const {
        return (d2 * y1 - d1 * y2) / (d2 - d1) + d * (y2 - y1) / (d2 - d1);
    }
};

double Clamp(double v, double lo, double hi) {
    if (IsGreaterTol(lo, v))
        return lo;
    if (IsGreaterTol(v, hi))
        return hi;
    return v;
}

double CutInBound(double v, double workZ) {
    if (IsLessTol(v, 0.0))
        return 0.0;
    if (IsGreaterTol(v, workZ))
        return workZ;
    return v;
}

int32_t SpindleBound(double v, const tagSPINDLESPEC& spindle) {
    const double rounded = v + 0.5;
    // Extrapolation can leave the int range; such a value is beyond either
    // limit anyway.
    int32_t n;
    if (!(rounded < static_cast<double>(INT32_MAX)))
        n = INT32_MAX;
    else if (!(rounded > static_cast<double>(INT32_MIN)))
        n = INT32_MIN;
    else
        n = static_cast<int32_t>(rounded);
    if (n < spindle.minRev)
        return spindle.minRev;
    if (n > spindle.maxRev)
        return spindle.maxRev;
    return n;
}

}  // namespace

int CCutParamLibArray::FindCondition(CCutParamLib& target, const CMachineLib& machine,
                                     CMaterialLibArray& materials, CToolLibArray& tools) {
    if (target.m_machineId != m_machineId || target.m_machineId != machine.m_machineId)
        return 0;
    const CMaterialLib* material = materials.FindByName(target.m_materialName);
    const CToolLib* tool = tools.FindByName(target.m_toolName);
    if (!material || !tool)
        return 0;
    const int32_t typeClass = TypeClass(tool->m_type);
    const double diameter = tool->m_diameter;

    Candidates found = Search(*this, target, target.m_materialName, tools, typeClass, diameter);
    if (!found.first) {
        // A material without records of its own (every user-defined one) is
        // cut like the first built-in material of its hardness class.
        const CMaterialLib* standIn = nullptr;
        for (int i = 0; i < materials.GetSize() && !standIn; ++i) {
            const CMaterialLib* m = materials.GetAt(i);
            if (m && !m->IsUserDefined() && m->m_hardness == material->m_hardness)
                standIn = m;
        }
        if (!standIn)
            return 0;
        found = Search(*this, target, standIn->GetName(), tools, typeClass, diameter);
        if (!found.first)
            return 0;
    }

    if (!found.second) {
        for (int k = 0; k < CCutParamLib::kConditionCount; ++k)
            target.m_params[k] = found.first->m_params[k];
        return 1;
    }

    const tagSPINDLESPEC* spindle = FindSpindleOf(machine, target.m_spindleId);
    if (!spindle)
        return 0;
    const Line line{found.d1, found.d2, diameter};
    const tagCUTPARAM* p1 = found.first->m_params;
    const tagCUTPARAM* p2 = found.second->m_params;
    tagCUTPARAM result[CCutParamLib::kConditionCount] = {};

    if (tool->m_type != TOOL_DRILL) {
        for (int k = CCutParamLib::kSurface; k <= CCutParamLib::kFinish; ++k) {
            tagCUTPARAM& r = result[k];
            r.xySpeed = Clamp(line(p1[k].xySpeed, p2[k].xySpeed), machine.m_minXYSpeed, machine.m_maxXYSpeed);
            r.zSpeed = Clamp(line(p1[k].zSpeed, p2[k].zSpeed), machine.m_minZSpeed, machine.m_maxZSpeed);
            r.cutIn = CutInBound(line(p1[k].cutIn, p2[k].cutIn), machine.m_workZ);
            r.interval = Clamp(line(p1[k].interval, p2[k].interval), machine.m_resolution, diameter);
            r.spindle = SpindleBound(
                line(static_cast<double>(p1[k].spindle), static_cast<double>(p2[k].spindle)), *spindle);
            r.margin = 0.0;
            if (k == CCutParamLib::kRough) {
                r.margin = line(p1[k].margin, p2[k].margin);
                // The stock left for finishing never exceeds one cut's depth.
                if (IsGreaterTol(r.margin, r.cutIn))
                    r.margin = r.cutIn;
            }
            r.stay = 0.0;
        }
    }
    const int k = CCutParamLib::kDrill;
    tagCUTPARAM& drill = result[k];
    drill.xySpeed = 0.0;
    drill.zSpeed = Clamp(line(p1[k].zSpeed, p2[k].zSpeed), machine.m_minZSpeed, machine.m_maxZSpeed);
    drill.cutIn = CutInBound(line(p1[k].cutIn, p2[k].cutIn), machine.m_workZ);
    drill.interval = 0.0;
    drill.spindle =
        SpindleBound(line(static_cast<double>(p1[k].spindle), static_cast<double>(p2[k].spindle)), *spindle);
    drill.margin = 0.0;
    drill.stay = 0.0;

    for (int i = 0; i < CCutParamLib::kConditionCount; ++i)
        target.m_params[i] = result[i];
    return 1;
}
