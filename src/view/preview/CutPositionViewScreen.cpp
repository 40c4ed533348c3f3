/*
 * Turns the cutting-position data into flat shapes in screen pixels and paints them over the view.
 * ResetView makes the one block that decides the camera's framing; BuildOverlay then projects
 * points through that camera, so a shape list is out of date once the view changes, and
 * DrawOverlay builds a new one for each paint. Shapes are painted in list order, later ones over
 * earlier ones, which is why the order of the Add calls matters. The front view reuses the same
 * helpers but lowers each process by the levels that surfacing has removed.
 */
#include "view/preview/CutPositionViewScreen.h"

#include <cmath>
#include <new>

#include "ui/res/LanguageBundle.h"
#include "geometry/GeoBlockSurf.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "view/Raster2D.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF keeps red in the low byte and blue in the high one.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kDarkGreen = 0x008000;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kNavy = 0x800000;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kOlive = 0x008080;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kSilver = 0xC0C0C0;
constexpr int kArrow = 20;  // pixels of the machine origin's arrows

tagPREVIEWSHAPE LineShape(int x1, int y1, int x2, int y2, COLORREF pen, int style = 0) {
    tagPREVIEWSHAPE s;
    s.kind = tagPREVIEWSHAPE::Line;
    s.left = x1;
    s.top = y1;
    s.right = x2;
    s.bottom = y2;
    s.pen = pen;
    s.penStyle = style;
    return s;
}

// The extra pixel makes up for the excluded right and bottom edges and keeps the shape centred:
// c.x = 10 with r = 4 gives 6 to 15, so pixels 6 to 14 are covered.
tagPREVIEWSHAPE EllipseShape(const POINT& c, int r, COLORREF pen, int fill, COLORREF brush) {
    tagPREVIEWSHAPE s;
    s.kind = tagPREVIEWSHAPE::Ellipse;
    s.left = c.x - r;
    s.top = c.y - r;
    s.right = c.x + r + 1;
    s.bottom = c.y + r + 1;
    s.pen = pen;
    s.fill = fill;
    s.brush = brush;
    return s;
}

CVector Lowered(const CVector& p, double z) {
    return CVector(p.x, p.y, p.z - z);
}

// Pixels of a pattern brush: a sparse stipple in the pattern's colour, so
// that overlapping boxes stay readable.
COLORREF PatternColor(unsigned pattern) {
    switch (pattern) {
        case IDB_CUTPOS_TABLE:
            return 0xB0E0E0;
        case IDB_CUTPOS_SLOPE:
            return 0x80C0FF;
        case IDB_CUTPOS_MODEL:
            return 0x404040;
        case IDB_CUTPOS_FORM:
            return 0xFFC080;
        // The three grey box patterns end up here too.
        default:
            return kSilver;
    }
}

void Paint(Raster2D& dc, const tagPREVIEWSHAPE& s) {
    tagRASTER_PEN pen;
    pen.color = s.pen;
    pen.width = 1;
    dc.SelectPen(pen);
    // Only fill 1 selects a solid brush. A pattern (fill 2) is set pixel by pixel first, and the
    // rectangle call then adds the outline over it.
    dc.SelectBrush(tagRASTER_BRUSH{s.fill == 1 ? 1 : 0, s.brush});
    switch (s.kind) {
        case tagPREVIEWSHAPE::Line:
            if (s.penStyle == 1) {
                // Dotted: every other pixel of a horizontal or vertical line.
                const int dx = s.right > s.left ? 1 : (s.right < s.left ? -1 : 0);
                const int dy = s.bottom > s.top ? 1 : (s.bottom < s.top ? -1 : 0);
                int x = s.left, y = s.top;
                // Both coordinates must reach the end point in the same step, which holds for the
                // horizontal and vertical lines AddAxes makes. From x = 0 to 5 the pixels 0, 2 and
                // 4 are set.
                for (int i = 0; x != s.right || y != s.bottom; ++i, x += dx, y += dy) {
                    if (i % 2 == 0)
                        dc.SetPixel(x, y, s.pen);
                }
            } else {
                dc.MoveTo(s.left, s.top);
                dc.LineTo(s.right, s.bottom);
            }
            break;
        case tagPREVIEWSHAPE::Rect:
            if (s.fill == 2) {
                const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, s.pattern);
                if (picture && !picture->image.IsEmpty()) {
                    // The pattern bitmap as a stipple: tiled from the
                    // preview's origin, its white pixels see-through.
                    const CResourceImage& image = picture->image;
                    for (int y = s.top + 1; y < s.bottom - 1; ++y)
                        for (int x = s.left + 1; x < s.right - 1; ++x) {
                            // The second modulo keeps the index in range left of or above the
                            // view: x = -3 with a width of 8 gives -3, then 5.
                            const std::uint32_t rgb =
                                image.Rgb(((x % image.width) + image.width) % image.width,
                                          ((y % image.height) + image.height) % image.height);
                            // The image has red in the high byte and COLORREF has it in the low
                            // one, so the two are swapped: 0xFF8000 becomes 0x0080FF.
                            if (rgb != 0xFFFFFF)
                                dc.SetPixel(x, y, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
                        }
                } else {
                    // Without a usable bitmap, every fourth pixel of a row is set, and odd rows
                    // start one pixel later: with left = 10, even rows get 11, 15, 19 and odd rows
                    // 12, 16, 20.
                    const COLORREF c = PatternColor(s.pattern);
                    for (int y = s.top + 1; y < s.bottom - 1; ++y) {
                        for (int x = s.left + 1 + (y & 1); x < s.right - 1; x += 4)
                            dc.SetPixel(x, y, c);
                    }
                }
            }
            dc.Rectangle(s.left, s.top, s.right, s.bottom);
            break;
        case tagPREVIEWSHAPE::Ellipse:
            dc.Ellipse(s.left, s.top, s.right, s.bottom);
            break;
    }
}

}  // namespace

CXYCutPositionViewScreen::CXYCutPositionViewScreen(CDialog* page) : CViewScreen(page) {
    try {
        m_frame = std::make_unique<CGeometry>();
        m_frame->Init();
    } catch (const std::bad_alloc&) {
        // An empty m_frame is a valid state: ResetView then returns 0 and the overlay can still be
        // drawn.
        m_frame.reset();
    }
}

CXYCutPositionViewScreen::~CXYCutPositionViewScreen() {
    // The draw list holds a plain pointer to m_frame, so it is emptied before the member is
    // destroyed.
    RemoveAllDrawObjects();
}

int CXYCutPositionViewScreen::ResetView() {
    // Done before m_frame is changed, since the list refers to it. An early return below therefore
    // leaves no draw object behind.
    RemoveAllDrawObjects();
    if (!m_frame)
        return 0;
    m_frame->Reset();
    std::unique_ptr<CGeoBlockSurf> block;
    try {
        block = std::make_unique<CGeoBlockSurf>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (m_series1) {
        // The machine's travel below the table top.
        block->corner = CVector(0.0, 0.0, -m_workArea.z);
        block->sizeX = m_workArea.x;
        block->sizeY = m_workArea.y;
        block->sizeZ = m_workArea.z;
    } else {
        const TBox<double>& b = m_slopeBox;
        // Only a box without extent in all three axes is refused; a flat one still gives a frame.
        if (!b.valid ||
            (IsZeroTol(b.max.x - b.min.x) && IsZeroTol(b.max.y - b.min.y) && IsZeroTol(b.max.z - b.min.z)))
            return 0;
        // A block centred on the machine origin that holds the slope box,
        // so that the origin is always in view.
        const double lo[3] = {b.min.x, b.min.y, b.min.z};
        const double hi[3] = {b.max.x, b.max.y, b.max.z};
        double corner[3], size[3];
        // Per axis, the larger distance from 0 becomes half the size: -20 to 50 gives m = 50, so
        // the corner is -50 and the size 100.
        for (int i = 0; i < 3; ++i) {
            const double m =
                IsGreaterTol(std::fabs(lo[i]), std::fabs(hi[i])) ? std::fabs(lo[i]) : std::fabs(hi[i]);
            corner[i] = -m;
            size[i] = 2.0 * m;
        }
        block->corner = CVector(corner[0], corner[1], corner[2]);
        block->sizeX = size[0];
        block->sizeY = size[1];
        block->sizeZ = size[2];
    }
    // The geometry takes over the block here, while m_frame itself stays owned by this object and
    // is only lent to the draw list.
    m_frame->Add(block.release());
    m_frame->Tessellate(0);
    AddDrawObject(m_frame.get(), kWhite, kGreen);
    return FitView();
}

// Uses the camera as it is now and goes through float coordinates.
POINT CXYCutPositionViewScreen::Project(const CVector& p) const {
    tagTVECTOR<float> v;
    v.SetFromCVector(p);
    return WorldToScreen(v);
}

tagPREVIEWSHAPE CXYCutPositionViewScreen::BoxShape(const CVector& min, const CVector& max, COLORREF pen,
                                                   int fill, unsigned pattern) const {
    const POINT a = Project(min);
    const POINT b = Project(max);
    tagPREVIEWSHAPE s;
    s.kind = tagPREVIEWSHAPE::Rect;
    s.left = a.x;
    // Screen y grows downwards, so the maximum corner gives the top edge. Corners projected to
    // (10, 90) and (60, 40) give left 10, top 40, right 61, bottom 91.
    s.top = b.y;
    s.right = b.x + 1;
    s.bottom = a.y + 1;
    s.pen = pen;
    s.fill = fill;
    s.pattern = pattern;
    return s;
}

// Null when there is no list or the index is outside it, so -1 can stand for no selection. The
// pointer leads into the borrowed vector and lasts only as long as its elements stay in place.
const tagCUTPOSPROCESS* CXYCutPositionViewScreen::Selected() const {
    if (!m_processes || m_selectedProcess < 0 || m_selectedProcess >= static_cast<int>(m_processes->size()))
        return nullptr;
    return &(*m_processes)[static_cast<size_t>(m_selectedProcess)];
}

// The caller chooses the Z span: the top view passes 0 up to the travel, the front view the travel
// below 0.
void CXYCutPositionViewScreen::AddWorkArea(std::vector<tagPREVIEWSHAPE>& out, double bottomZ, double topZ,
                                           COLORREF pen) const {
    out.push_back(BoxShape(CVector(0.0, 0.0, bottomZ), CVector(m_workArea.x, m_workArea.y, topZ), pen, 2,
                           IDB_CUTPOS_TABLE));
}

// The lines run across the whole window through the projected world origin, whatever the zoom.
void CXYCutPositionViewScreen::AddAxes(std::vector<tagPREVIEWSHAPE>& out, COLORREF vertical) const {
    const POINT o = Project(CVector());
    out.push_back(LineShape(0, o.y, GetWidth(), o.y, kRed, 1));
    out.push_back(LineShape(o.x, 0, o.x, GetHeight(), vertical, 1));
}

// Sizes are in pixels, so the symbol doesn't grow with the zoom. A shaft leaves out its end pixel,
// but both head strokes start there and close the tip. The filled ring comes after the arrows to
// cover their start, and the dot goes on top of it.
void CXYCutPositionViewScreen::AddMachineOrigin(std::vector<tagPREVIEWSHAPE>& out, const CVector& at,
                                                COLORREF right, COLORREF up, COLORREF ring,
                                                COLORREF dot) const {
    const POINT o = Project(at);
    out.push_back(LineShape(o.x, o.y, o.x + kArrow, o.y, right));
    out.push_back(LineShape(o.x + kArrow, o.y, o.x + kArrow - 3, o.y + 3, right));
    out.push_back(LineShape(o.x + kArrow, o.y, o.x + kArrow - 3, o.y - 3, right));
    out.push_back(LineShape(o.x, o.y, o.x, o.y - kArrow, up));
    out.push_back(LineShape(o.x, o.y - kArrow, o.x - 3, o.y - kArrow + 3, up));
    out.push_back(LineShape(o.x, o.y - kArrow, o.x + 3, o.y - kArrow + 3, up));
    out.push_back(EllipseShape(o, 4, ring, 1, kWhite));
    out.push_back(EllipseShape(o, 2, dot, 1, dot));
}

void CXYCutPositionViewScreen::AddOriginDot(std::vector<tagPREVIEWSHAPE>& out, const CVector& at,
                                            COLORREF pen, COLORREF dot) const {
    const POINT m = Project(at);
    out.push_back(EllipseShape(m, 4, pen, 1, kWhite));
    out.push_back(EllipseShape(m, 2, pen, 1, dot));
}

// A positive lower moves the boxes down. The model box is last in the table so that its outline
// and pattern lie over the slope and form boxes.
void CXYCutPositionViewScreen::AddBoxes(std::vector<tagPREVIEWSHAPE>& out, double lower, int grey) const {
    const struct {
        const TBox<double>* box;
        COLORREF pen, greyPen;
        unsigned pattern, greyPattern;
    } boxes[] = {{&m_slopeBox, kGrey, kSilver, IDB_CUTPOS_SLOPE, IDB_CUTPOS_SLOPE_GREY},
                 {&m_formBox, kGrey, kSilver, IDB_CUTPOS_FORM, IDB_CUTPOS_FORM_GREY},
                 {&m_modelBox, kBlack, kGrey, IDB_CUTPOS_MODEL, IDB_CUTPOS_MODEL_GREY}};
    for (const auto& b : boxes) {
        out.push_back(BoxShape(Lowered(b.box->min, lower), Lowered(b.box->max, lower),
                               grey ? b.greyPen : b.pen, 2, grey ? b.greyPattern : b.pattern));
    }
}

void CXYCutPositionViewScreen::AddToolPosition(std::vector<tagPREVIEWSHAPE>& out) const {
    const POINT t = Project(m_toolPosition);
    // Ending at +9 gives arms of 8 pixels on both sides, because the end point isn't drawn. The
    // white-filled ring then hides the middle, and a 3-pixel cross is put back inside it.
    out.push_back(LineShape(t.x - 8, t.y, t.x + 9, t.y, kNavy));
    out.push_back(LineShape(t.x, t.y - 8, t.x, t.y + 9, kNavy));
    tagPREVIEWSHAPE ring = EllipseShape(t, 3, kBlue, 1, kWhite);
    out.push_back(ring);
    out.push_back(LineShape(t.x - 1, t.y, t.x + 2, t.y, kBlue));
    out.push_back(LineShape(t.x, t.y - 1, t.x, t.y + 2, kBlue));
}

std::vector<tagPREVIEWSHAPE> CXYCutPositionViewScreen::BuildOverlay() const {
    std::vector<tagPREVIEWSHAPE> out;
    if (m_series1)
        AddWorkArea(out, 0.0, m_workArea.z, kOlive);
    else
        AddAxes(out, kGreen);
    AddBoxes(out, 0.0, 0);
    AddMachineOrigin(out, CVector(), kRed, kDarkGreen, kMagenta, kRed);
    AddOriginDot(out, m_modelOrigin, kBlack, kBlack);
    AddToolPosition(out);
    const tagCUTPOSPROCESS* s = Selected();
    if (!s)
        return out;
    if (s->kind == 4) {
        // Holes only with a known tool: the circle's size is the tool's.
        if (!s->toolFound)
            return out;
        const double r = s->toolDiameter * 0.5;
        for (const auto& hole : s->holes) {
            const CVector c = hole.position + m_modelOrigin;
            const POINT pc = Project(c);
            // The radius in pixels is measured by projecting a second point one tool radius to the
            // right, so it follows the zoom: a diameter of 10 at 4 pixels per unit gives 20.
            const POINT pe = Project(c + CVector(r, 0.0, 0.0));
            out.push_back(EllipseShape(pc, pe.x - pc.x, kRed, 0, 0));
        }
        return out;
    }
    // BoxShape takes corner1 as the minimum and corner2 as the maximum. The area is hollow, so the
    // boxes beneath stay visible.
    out.push_back(BoxShape(s->corner1 + m_modelOrigin, s->corner2 + m_modelOrigin, kRed, 0, 0));
    return out;
}

// BuildOverlay is virtual, so the front view gets its own shapes painted through this same method.
void CXYCutPositionViewScreen::DrawOverlay(Raster2D& dc) {
    for (const tagPREVIEWSHAPE& s : BuildOverlay())
        Paint(dc, s);
}

// The result is a depth, which callers negate or subtract. If process 0 surfaces from -2 to 0,
// process 1 is roughing and process 2 surfaces from -3 to 0, both surfacing ones with setZ0 and
// areaSet, then Level(0) = 2, Level(1) = 2 and Level(2) = 5. An index past the end gives the full
// sum.
double CZCutPositionViewScreen::Level(int i) const {
    double level = 0.0;
    if (!m_processes)
        return level;
    for (int k = 0; k <= i && k < static_cast<int>(m_processes->size()); ++k) {
        const tagCUTPOSPROCESS& p = (*m_processes)[static_cast<size_t>(k)];
        if (p.kind == 1 && p.setZ0 && p.areaSet)
            level += p.corner2.z - p.corner1.z;
    }
    return level;
}

std::vector<tagPREVIEWSHAPE> CZCutPositionViewScreen::BuildOverlay() const {
    std::vector<tagPREVIEWSHAPE> out;
    if (m_series1)
        AddWorkArea(out, -m_workArea.z, 0.0, kSilver);
    else
        AddAxes(out, kBlue);
    const tagCUTPOSPROCESS* selected = Selected();
    if (!selected)
        return out;
    // A selected process implies that m_processes is set and that s is a valid index, so neither
    // is checked again below.
    const int count = static_cast<int>(m_processes->size());
    const int s = m_selectedProcess;
    if (m_series1) {
        for (int i = 0; i < count; ++i) {
            // The table's top is where process i starts, the level left by the one before it. The
            // selected outline follows after the loop so that the silver ones can't cover it.
            if (i != s)
                out.push_back(BoxShape(CVector(0.0, 0.0, -m_workArea.z),
                                       CVector(m_workArea.x, m_workArea.y, -Level(i - 1)), kSilver, 0, 0));
        }
        out.push_back(BoxShape(CVector(0.0, 0.0, -m_workArea.z),
                               CVector(m_workArea.x, m_workArea.y, -Level(s - 1)), kOlive, 0, 0));
    }
    // The other processes in grey, each at its own level.
    for (int i = 0; i < count; ++i) {
        // The machine origin sits at the level before process i, whereas boxes and model origin
        // use the level after it. The two differ only if process i itself lowers the level.
        if (i != s)
            AddMachineOrigin(out, CVector(0.0, 0.0, -Level(i - 1)), kGrey, kGrey, kSilver, kGrey);
    }
    // There is one loop per layer, not one per process: the grey boxes lie over all the grey
    // origins, and the grey dots over both.
    for (int i = 0; i < count; ++i) {
        if (i != s)
            AddBoxes(out, Level(i), 1);
    }
    for (int i = 0; i < count; ++i) {
        if (i != s)
            AddOriginDot(out, Lowered(m_modelOrigin, Level(i)), kSilver, kSilver);
    }
    // The selected process in colour.
    AddMachineOrigin(out, CVector(0.0, 0.0, -Level(s - 1)), kRed, kBlue, kMagenta, kRed);
    AddBoxes(out, Level(s), 0);
    AddOriginDot(out, Lowered(m_modelOrigin, Level(s)), kBlack, kBlack);

    // The cutting area is placed from the level at which the process starts, not the one it leaves
    // behind.
    const double d = Level(s - 1);
    if (selected->kind == 4) {
        if (!selected->toolFound)
            return out;
        const double r = selected->toolDiameter * 0.5;
        for (const auto& hole : selected->holes) {
            const CVector& h = hole.position;
            // X and Y are shifted by the model origin; the height is only lowered by d. A hole at
            // z = 0 with depth 15 and d = 2 reaches from -17 to -2, and its width is the tool's
            // diameter.
            out.push_back(
                BoxShape(CVector(h.x + m_modelOrigin.x - r, h.y + m_modelOrigin.y - r, h.z - hole.depth - d),
                         CVector(h.x + m_modelOrigin.x + r, h.y + m_modelOrigin.y + r, h.z - d), kRed, 0, 0));
        }
        return out;
    }
    CVector c1(selected->corner1.x + m_modelOrigin.x, selected->corner1.y + m_modelOrigin.y,
               selected->corner1.z - d);
    CVector c2(selected->corner2.x + m_modelOrigin.x, selected->corner2.y + m_modelOrigin.y,
               selected->corner2.z - d);
    // Roughing and finishing also add the model origin's height, to the top only for a partial
    // area. With origin z = 5, d = 2 and corners at -20 and 0, the bottom is -17 and the top is 3
    // for a partial area, -2 for the whole model.
    if (selected->kind == 2 || selected->kind == 3) {
        c1.z += m_modelOrigin.z;
        if (selected->partialArea != 0)
            c2.z += m_modelOrigin.z;
    }
    // From the first corner's X and the second's height to the second
    // corner's X and the first's height, without the extra pixel.
    const POINT a = Project(c1);
    const POINT b = Project(c2);
    tagPREVIEWSHAPE area;
    area.kind = tagPREVIEWSHAPE::Rect;
    area.left = a.x;
    area.top = b.y;
    area.right = b.x;
    area.bottom = a.y;
    area.pen = kRed;
    // Fill and pen style keep their defaults, giving a solid outline without filling. It comes
    // last and so lies over the other shapes.
    out.push_back(area);
    return out;
}
