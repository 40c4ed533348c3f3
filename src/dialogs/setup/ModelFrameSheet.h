#pragma once
// The "Modeling Form" sheet of one part: the margins around the part, the
// depth of the cut from each cutting surface (or from the cylinder around
// the rotary axis) and the slope of the form's side walls, with the stock
// size they give. The part fills the sheet's io members, runs the sheet and
// compares and copies back after IDOK; IDCANCEL leaves everything as it was.

#include "dialogs/setup/FrameDepthPages.h"
#include "dialogs/setup/LeavingSheet.h"
#include "dialogs/setup/ModelFramePages.h"

class CGeometry;
class IProcessPart;

// The pages sit in a base listed before the sheet base, so that they are
// built before the sheet and go after it.
struct CModelFrameSheetPages {
    CFrameMarginPage m_marginPage;
    CFrameDepthPage m_depthPage;
    CFrameDepthCylPage m_depthCylPage;
    CFrameSlopePage m_slopePage;
    CFrameInfoPage m_infoPage;
};

class CModelFrameSheet : public CModelFrameSheetPages, public CLeavingSheet {
public:
    explicit CModelFrameSheet(IProcessPart* part, CWnd* parent = nullptr);
    ~CModelFrameSheet() override;

    // What the pages read of the part.
    int GetSurfaceCount() const;
    // out := the part model turned so that the surface faces +Z; 0 on failure.
    int GetSideGeometry(int surface, CGeometry* out) const;
    CGeometry* GetPartGeometry() const;
    // The part, the machine and the sheet's mode as the margin and slope
    // rules read them.
    tagFRAMERULES GetRules() const;

    IProcessPart* m_part;  // the part being edited; not owned
    int m_rotary = 0;      // io (in): the part's rotary mode: one cylindrical form
    // io: upper, lower, front, rear, left, right (mm).
    double m_margins[FRAME_MARGIN_COUNT] = {10.5, 10.5, 10.5, 10.5, 10.5, 10.5};
    int m_autoMargin = 1;   // io
    int m_leaveCorner = 0;  // io: travels through unchanged (its check box is never shown)
    int m_makeSloped = 0;   // io
    // io, per cutting surface 1..4 (top, bottom, front, back): the depth of
    // the cut (mm) and the slope of the form's sides in whole degrees. In
    // rotary mode the first slot is the cylindrical form's.
    double m_depths[FRAME_SURFACES] = {0.0, 0.0, 0.0, 0.0};
    int m_slopes[FRAME_SURFACES] = {0, 0, 0, 0};
};
