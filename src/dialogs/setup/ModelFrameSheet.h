#pragma once
// The "Modeling Form" sheet of one part: the margins around the part, the
// depth of the cut from each cutting surface and the slope of the form's
// side walls. The part fills the members, runs the sheet and compares and
// copies back after IDOK; IDCANCEL leaves everything as it was.

#include "app/ui/PropertySheet.h"

class CDivPart;

class CModelFrameSheet : public CPropertySheet {
public:
    explicit CModelFrameSheet(CDivPart* part, CWnd* parent = nullptr);
    ~CModelFrameSheet() override;

    CDivPart* m_part;  // the part being edited; not owned
    int m_rotary = 0;  // the part's rotary mode: one cylindrical form
    // Upper, lower, front, rear, left, right (mm).
    double m_margins[6] = {10.5, 10.5, 10.5, 10.5, 10.5, 10.5};
    int m_autoMargin = 1;
    int m_leaveCorner = 0;
    int m_makeSloped = 0;
    // Per cutting surface 1..4 (top, bottom, front, back): the depth of the
    // cut (mm) and the slope of the form's sides in whole degrees. In rotary
    // mode the first slot is the cylindrical form's.
    double m_depths[4] = {0.0, 0.0, 0.0, 0.0};
    int m_slopes[4] = {0, 0, 0, 0};
};
