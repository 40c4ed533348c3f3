#pragma once
// The previews of the cutting-position pages: a top view of the machine
// table (CXYCutPositionViewScreen) and a front view of the same scene in
// which each process of the list has its own height level
// (CZCutPositionViewScreen). One block frames the scene; the table, the
// model's boxes, the origins, the tool position and the cutting area of the
// selected process are drawn over it as flat shapes.
//
// The overlay is first built as a list of shapes and then drawn, so that
// what a page shows can be checked without reading pixels.

#include <memory>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "view/preview/ViewScreen.h"

class CGeometry;

// What the previews need of one process; the page's caller fills it from
// the part's process (the previews never see the project's classes).
struct tagCUTPOSPROCESS {
    std::string name;
    int kind = 1;              // 1 surfacing, 2 roughing, 3 finishing, 4 drilling
    int setZ0 = 0;             // surfacing: Z0 set again after levelling
    int areaSet = 0;           // the cutting area was set by the user
    CVector corner1, corner2;  // the cutting area's corners, part coordinates
    int partialArea = 1;       // roughing and finishing: 1 partial area, 0 whole model
    int toolFound = 0;         // drilling: the tool is in the tool library
    double toolDiameter = 0.0;
    struct Hole {
        CVector position;
        double depth = 0.0;
    };
    std::vector<Hole> holes;
};

// One shape of the overlay. Rectangles and ellipses exclude right and
// bottom; lines leave out their end point.
struct tagPREVIEWSHAPE {
    enum Kind { Line, Rect, Ellipse } kind = Line;
    int left = 0, top = 0, right = 0, bottom = 0;  // a line from (left, top) to (right, bottom)
    COLORREF pen = 0;
    int penStyle = 0;      // 0 solid, 1 dotted
    int fill = 0;          // 0 hollow, 1 solid brush, 2 pattern brush
    COLORREF brush = 0;    // the solid brush
    unsigned pattern = 0;  // bitmap of the pattern brush
};

// Pattern bitmaps of the boxes.
enum : unsigned {
    IDB_CUTPOS_TABLE = 390,
    IDB_CUTPOS_SLOPE = 391,
    IDB_CUTPOS_MODEL = 392,
    IDB_CUTPOS_FORM = 393,
    IDB_CUTPOS_SLOPE_GREY = 394,
    IDB_CUTPOS_MODEL_GREY = 395,
    IDB_CUTPOS_FORM_GREY = 396,
};

class CXYCutPositionViewScreen : public CViewScreen {
public:
    explicit CXYCutPositionViewScreen(CDialog* page = nullptr);
    ~CXYCutPositionViewScreen() override;

    // Rebuilds the framing block and fits the camera on it; 0 when there is
    // nothing to frame (then only the overlay is drawn).
    int ResetView();
    // The overlay as the next paint draws it.
    virtual std::vector<tagPREVIEWSHAPE> BuildOverlay() const;

    CVector m_workArea;
    TBox<double> m_modelBox{0.0};
    TBox<double> m_formBox{0.0};
    TBox<double> m_slopeBox{0.0};
    CVector m_toolPosition;
    CVector m_modelOrigin;
    const std::vector<tagCUTPOSPROCESS>* m_processes = nullptr;  // borrowed
    int m_selectedProcess = 0;
    int m_series1 = 0;

protected:
    void DrawOverlay(Raster2D& dc) override;
    // A box as the rectangle of its projected corners, one pixel wider and
    // higher so that the maximum corner is drawn too.
    tagPREVIEWSHAPE BoxShape(const CVector& min, const CVector& max, COLORREF pen, int fill,
                             unsigned pattern) const;
    POINT Project(const CVector& p) const;
    const tagCUTPOSPROCESS* Selected() const;
    void AddWorkArea(std::vector<tagPREVIEWSHAPE>& out, double bottomZ, double topZ, COLORREF pen) const;
    void AddAxes(std::vector<tagPREVIEWSHAPE>& out, COLORREF vertical) const;
    void AddMachineOrigin(std::vector<tagPREVIEWSHAPE>& out, const CVector& at, COLORREF right, COLORREF up,
                          COLORREF ring, COLORREF dot) const;
    void AddOriginDot(std::vector<tagPREVIEWSHAPE>& out, const CVector& at, COLORREF pen, COLORREF dot) const;
    void AddBoxes(std::vector<tagPREVIEWSHAPE>& out, double lower, int grey) const;
    void AddToolPosition(std::vector<tagPREVIEWSHAPE>& out) const;

    std::unique_ptr<CGeometry> m_frame;
};

class CZCutPositionViewScreen : public CXYCutPositionViewScreen {
public:
    using CXYCutPositionViewScreen::CXYCutPositionViewScreen;

    // L(i): the level after process i; the sum of the Z extents of the
    // surfacing processes up to i that set Z0 after levelling on a set area.
    // -1 gives 0, the level before the first.
    double Level(int i) const;
    std::vector<tagPREVIEWSHAPE> BuildOverlay() const override;
};
