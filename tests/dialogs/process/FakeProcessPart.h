#pragma once
// A part as the process pages see it: a surface count, a rotary flag and a
// list of process names and kinds, one slope rectangle per side, one
// rectangle and one box per form (PROC_FORM_ROTARY the rotary form) and,
// when given, the part model.

#include <string>
#include <utility>
#include <map>
#include <vector>

#include "dialogs/process/ProcessPart.h"
#include "geometry/Vector.h"

class FakeProcessPart : public IProcessPart {
public:
    int surfaces = 1;
    int rotary = 0;
    std::vector<std::pair<std::string, int>> processes;    // name, kind
    std::map<int, tagRECT2D> slopeRects;                   // by side
    std::map<int, tagRECT2D> formRects;                    // by form
    std::map<int, std::pair<CVector, CVector>> formBoxes;  // origin, size by form
    CGeometry* partGeometry = nullptr;                     // not owned

    int GetSurfaceCount() const override { return surfaces; }
    int GetRotaryMode() const override { return rotary; }
    int GetSideGeometry(int, CGeometry&) override { return 0; }
    CGeometry* GetPartGeometry() const override { return partGeometry; }
    int GetFormBox(int form, CVector& origin, CVector& size) const override {
        auto it = formBoxes.find(form);
        if (it == formBoxes.end())
            return 0;
        origin = it->second.first;
        size = it->second.second;
        return 1;
    }
    int GetFormRect(int form, tagRECT2D& out) const override {
        auto it = formRects.find(form);
        if (it == formRects.end())
            return 0;
        out = it->second;
        return 1;
    }
    int GetFormSlopeRect(int side, tagRECT2D& out) const override {
        auto it = slopeRects.find(side);
        if (it == slopeRects.end())
            return 0;
        out = it->second;
        return 1;
    }
    int GetFormRectAt(int, double, tagRECT2D&) const override { return 0; }
    const CGeometry* GetFormGeometry(int) const override { return nullptr; }
    int GetProcessCount() const override { return static_cast<int>(processes.size()); }
    std::string GetProcessName(int i) const override { return processes[static_cast<size_t>(i)].first; }
    int GetProcessKind(int i) const override { return processes[static_cast<size_t>(i)].second; }
};
