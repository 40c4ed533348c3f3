#pragma once
// CDrillProc: drilling a list of holes. Tail: hole count, then per hole its
// position (3 doubles) and depth (double).

#include "dialogs/process/HoleProperty.h"
#include "project/CutProc.h"

class CDrillProc : public CCutProc {
public:
    explicit CDrillProc(const char* name = nullptr);

    int Serialize(CArchive& ar, const char* folder, IProgress* progress) override;
    int EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) override;
    // Drilling has no path type: 1 without a dialog.
    int EditPathType() override;
    void CopyFrom(const CCutProc& src) override;
    // Takes the default drilling tool when none fits, then reloads the
    // condition and empties the path.
    int ChooseDefaultTool(const std::string& material) override;
    // Only the Z speed, the spindle speed and the cutting-in amount count.
    int IsCutParamInRange() override;

    void AddHole(const tagHOLEPROPERTY& hole);

    CHoleArray m_holes;
};
