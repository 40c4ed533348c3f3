#pragma once
// The "New Process Creation" wizard of one part: the kind of process, the
// cutting side (or on the rotary axis cylindrical or indexed work), the
// tool, the area or the holes, the path type, the cutting parameters and
// the name. The part gives it the material name, its rotary mode and its
// current side, runs it and, after Finish, builds the process from the
// results; IDCANCEL creates nothing.

#include <string>

#include "app/ui/PropertySheet.h"
#include "dialogs/process/HoleProperty.h"
#include "geometry/Vector.h"
#include "libraries/CutParamLib.h"

class CDivPart;

// The cutting area chosen on one of the area pages: the two corners (flat
// work: lower left with the end height, upper right with the start height;
// cylindrical work: position along the axis, angle, distance from the axis)
// and the options of that kind.
struct tagNEWPROCAREA {
    CVector corner1;
    CVector corner2;
    int areaKind = 0;  // surfacing: 0 inside the modeling form, 1 specified area
    int setZ0 = 1;     // surfacing: set Z0 after levelling
    int partial = 0;   // roughing, finishing: 0 the whole area, 1 partial
    int marginOnly = 0;
    int cutFromTop = 0;  // roughing: start at the top of the workpiece
};

class CNewProcSheet : public CPropertySheet {
public:
    explicit CNewProcSheet(CDivPart* part, CWnd* parent = nullptr);
    ~CNewProcSheet() override;

    // Given by the part.
    CDivPart* m_part;  // not owned
    std::string m_materialName;
    int m_rotary = 0;     // 1: the part is worked on the rotary axis
    int m_inputSide = 1;  // the part's current side, the side page's start

    // Results after Finish.
    int m_kind = 1;               // flat work: 1 surfacing, 2 roughing, 3 finishing, 4 drilling
    int m_rotaryKind = 1;         // rotary work: the same kinds
    int m_cylindrical = 1;        // rotary work: 1 cylindrical, 0 indexed
    double m_indexAngle = 0.0;    // indexed work, degrees
    double m_toolUpHeight = 1.0;  // indexed work, mm above the model's largest radius
    std::string m_toolName;
    double m_runout = 0.0;          // mm
    int m_side = 1;                 // cutting surface; stays 1 on rotary work
    tagNEWPROCAREA m_surface;       // flat surfacing
    tagNEWPROCAREA m_surfaceCyl;    // cylindrical surfacing
    tagNEWPROCAREA m_surfaceIndex;  // indexed surfacing
    tagNEWPROCAREA m_rough;         // flat or indexed roughing
    tagNEWPROCAREA m_roughCyl;      // cylindrical roughing
    tagNEWPROCAREA m_finish;        // flat or indexed finishing
    tagNEWPROCAREA m_finishCyl;     // cylindrical finishing
    CHoleArray m_holes;             // drilling
    int m_pathType = 0;
    int m_startCorner = 1;
    int m_outlineOnly = 0;     // contour-line paths
    int m_optimizedPitch = 0;  // contour-line paths
    tagCUTPARAM m_cutParam{};
    std::string m_name;
    int m_createNow = 0;  // 1: the tool path is made right away

protected:
    int OnInitDialog() override;
};
