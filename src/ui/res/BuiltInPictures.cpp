// The built-in pictures, drawn from code when first asked for: the rows of
// small images that image lists cut into cells (each cell on the mask
// colour its users cut it with), the larger dialog pictures, the splash
// picture, the program icon and the view's cursors.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ui/res/LanguageBundle.h"
#include "ui/res/PictureCanvas.h"

namespace {

using Points = std::vector<std::pair<int, int>>;
using Cell = std::function<void(CPictureCanvas&, int x0)>;

enum : std::uint32_t {
    kBlack = 0x000000,
    kDark = 0x404040,
    kGrey = 0x808080,
    kLight = 0xC0C0C0,
    kWhite = 0xFFFFFF,
    kRed = 0xD02020,
    kGreen = 0x20A040,
    kBlue = 0x2050C0,
    kYellow = 0xE0C020,
    kSteel = 0xA0A8B0,
    kStock = 0xD8B070,
    kModel = 0x60A0E0,
    kMark = 0xE04040,
};

// A row of cells, each drawn by one function on the mask colour.
CResourcePicture Strip(int cellWidth, int height, std::uint32_t mask, const std::vector<Cell>& cells) {
    CResourcePicture picture;
    picture.image = CResourceImage(cellWidth * static_cast<int>(cells.size()), height, mask);
    CPictureCanvas canvas(picture.image);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i])
            cells[i](canvas, static_cast<int>(i) * cellWidth);
    return picture;
}

// A cube in cabinet projection inside a box of size s at (x, y); faces
// 1 top, 2 bottom, 3 front, 4 back are marked when their bit is set.
void Cube(CPictureCanvas& c, int x, int y, int s, unsigned marked) {
    const int d = s / 3, e = s - d - 1;  // depth offset, edge
    const Points front{{x, y + d}, {x + e, y + d}, {x + e, y + d + e}, {x, y + d + e}};
    const Points top{{x, y + d}, {x + d, y}, {x + d + e, y}, {x + e, y + d}};
    const Points side{{x + e, y + d}, {x + d + e, y}, {x + d + e, y + e}, {x + e, y + d + e}};
    c.Polygon(front, marked & 4 ? kMark : kLight, kBlack);
    c.Polygon(top, marked & 1 ? kMark : kWhite, kBlack);
    c.Polygon(side, kGrey, kBlack);
    if (marked & 2)  // the bottom face shows as a band along the lower edge
        c.Line(x + 1, y + d + e - 1, x + e - 1, y + d + e - 1, kMark);
    if (marked & 8)  // the back face shows through the top as a line
        c.Line(x + d + 1, y + 1, x + d + e - 1, y + 1, kMark);
}

void Cylinder(CPictureCanvas& c, int x, int y, int w, int h, std::uint32_t colour) {
    const int cap = h / 4;
    c.FillRect(x, y + cap / 2, w, h - cap, colour);
    c.Line(x, y + cap / 2, x, y + h - cap / 2, kBlack);
    c.Line(x + w - 1, y + cap / 2, x + w - 1, y + h - cap / 2, kBlack);
    c.Ellipse(x, y + h - cap - 1, w, cap + 1, colour, kBlack);
    c.Ellipse(x, y, w, cap + 1, kWhite, kBlack);
}

// An end mill with its tip at (x, tipY): shank, flutes and point.
void Tool(CPictureCanvas& c, int x, int tipY, int w, int h) {
    const int top = tipY - h;
    c.FillRect(x - w / 2, top, w, h / 2, kSteel);
    c.Rect(x - w / 2, top, w, h / 2, kDark);
    c.Polygon(
        {{x - w / 2, top + h / 2}, {x + w / 2, top + h / 2}, {x + w / 2, tipY - 1}, {x - w / 2, tipY - 1}},
        kLight, kDark);
    for (int y = top + h / 2 + 1; y < tipY - 1; y += 2)
        c.Line(x - w / 2 + 1, y, x + w / 2 - 1, y + 1, kDark);
}

void Block(CPictureCanvas& c, int x, int y, int w, int h, std::uint32_t colour) {
    c.FillRect(x, y, w, h, colour);
    c.Rect(x, y, w, h, kDark);
}

// A head and shoulders: the sample model.
void Bust(CPictureCanvas& c, int x, int y, int w, int h) {
    c.Ellipse(x + w / 2 - w / 5, y, 2 * w / 5, h / 2, kModel, kDark);
    c.Polygon(
        {{x, y + h - 1}, {x + w / 6, y + h / 2}, {x + w - 1 - w / 6, y + h / 2}, {x + w - 1, y + h - 1}},
        kModel, kDark);
}

void Triangle(CPictureCanvas& c, int x, int y, int w, int h, bool up, std::uint32_t colour) {
    if (up)
        c.Polygon({{x + w / 2, y}, {x + w - 1, y + h - 1}, {x, y + h - 1}}, colour, kBlack);
    else
        c.Polygon({{x, y}, {x + w - 1, y}, {x + w / 2, y + h - 1}}, colour, kBlack);
}

void Arrow(CPictureCanvas& c, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    c.Line(x0, y0, x1, y1, colour);
    const int dx = x1 > x0 ? -3 : x1 < x0 ? 3 : 0, dy = y1 > y0 ? -3 : y1 < y0 ? 3 : 0;
    c.Line(x1, y1, x1 + dx + (dx ? 0 : 3), y1 + dy + (dy ? 0 : 3), colour);
    c.Line(x1, y1, x1 + dx - (dx ? 0 : 3), y1 + dy - (dy ? 0 : 3), colour);
}

void Magnifier(CPictureCanvas& c, int x, int y, int s) {
    c.Ellipse(x, y, s, s, 0xE0F0FF, kBlack);
    c.Line(x + s - 2, y + s - 2, x + s + s / 2, y + s + s / 2, kBlack);
    c.Line(x + s - 1, y + s - 2, x + s + s / 2 + 1, y + s + s / 2, kBlack);
}

// Letters and signs of the pictures' labels, 3 x 5 pixels each: rows top
// down, bit 2 the left column.
void Glyph(CPictureCanvas& c, int x, int y, char ch, std::uint32_t colour) {
    static const struct {
        char ch;
        unsigned char rows[5];
    } kGlyphs[] = {
        {'a', {0, 6, 1, 7, 7}}, {'d', {1, 1, 7, 5, 7}}, {'r', {0, 5, 6, 4, 4}}, {'w', {0, 5, 5, 7, 5}},
        {'D', {6, 5, 5, 5, 6}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
        {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
        {'O', {2, 5, 5, 5, 2}},
    };
    for (const auto& g : kGlyphs) {
        if (g.ch != ch)
            continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g.rows[row] & (4 >> col))
                    c.Pixel(x + col, y + row, colour);
    }
}

void Label(CPictureCanvas& c, int x, int y, const char* text, std::uint32_t colour) {
    for (; *text; ++text, x += 4)
        Glyph(c, x, y, *text, colour);
}

// A disabled look for the cells [x0, x0 + w) of a strip: every pixel that
// is not the mask colour becomes a light grey of its brightness.
void GreyOut(CResourcePicture& picture, int x0, int w, std::uint32_t mask) {
    CResourceImage& image = picture.image;
    CPictureCanvas c(image);
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x0 + w && x < image.width; ++x) {
            const std::uint32_t rgb = image.Rgb(x, y);
            if (rgb == mask)
                continue;
            const int lum = (((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
            const std::uint32_t v = static_cast<std::uint32_t>(120 + lum * 3 / 8);  // 120..215
            c.Pixel(x, y, v << 16 | v << 8 | v);
        }
}

// A dashed line, dash and gap of three pixels.
void Dashed(CPictureCanvas& c, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
        if (i % 6 < 3)
            c.Pixel(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), colour);
}

// A polyline through points.
void Polyline(CPictureCanvas& c, const Points& points, std::uint32_t colour) {
    for (size_t i = 1; i < points.size(); ++i)
        c.Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, colour);
}

// A dimension between two points: a line with an arrow head at each end.
void Dimension(CPictureCanvas& c, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    Arrow(c, (x0 + x1) / 2, (y0 + y1) / 2, x0, y0, colour);
    Arrow(c, (x0 + x1) / 2, (y0 + y1) / 2, x1, y1, colour);
}

// Tool bar 128, in button order: Open, Save, Wire Frame, Hide Lines,
// Rendering, Rotate, Move, Fit Selected Area, Fit to Screen, Default View,
// Perspective, Top, Front, Side, Split.
CResourcePicture ToolBar() {
    const std::vector<Cell> cells{
        [](CPictureCanvas& c, int x) {  // Open: a folder
            c.Polygon({{x + 1, 5}, {x + 6, 5}, {x + 8, 7}, {x + 15, 7}, {x + 15, 15}, {x + 1, 15}}, kYellow,
                      kDark);
            c.Polygon({{x + 3, 9}, {x + 17, 9}, {x + 15, 15}, {x + 1, 15}}, 0xF0D860, kDark);
        },
        [](CPictureCanvas& c, int x) {  // Save: a disk
            c.FillRect(x + 2, 2, 14, 14, kBlue);
            c.FillRect(x + 5, 2, 8, 5, kWhite);
            c.FillRect(x + 5, 10, 8, 6, kLight);
            c.Rect(x + 2, 2, 14, 14, kBlack);
        },
        [](CPictureCanvas& c, int x) {  // Wire Frame
            c.Rect(x + 2, 6, 10, 10, kBlack);
            c.Rect(x + 6, 2, 10, 10, kBlack);
            c.Line(x + 2, 6, x + 6, 2, kBlack);
            c.Line(x + 11, 6, x + 15, 2, kBlack);
            c.Line(x + 2, 15, x + 6, 11, kBlack);
            c.Line(x + 11, 15, x + 15, 11, kBlack);
        },
        [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 0); },  // Hide Lines
        [](CPictureCanvas& c, int x) {                               // Rendering
            c.Ellipse(x + 2, 2, 14, 14, kModel, kDark);
            c.Ellipse(x + 5, 4, 5, 5, 0xD0E8FF);
        },
        [](CPictureCanvas& c, int x) {  // Rotate
            c.Ellipse(x + 2, 3, 14, 12, CPictureCanvas::kNone, kBlack);
            c.FillRect(x + 12, 2, 5, 5, kMaskMagenta);
            Arrow(c, x + 9, 3, x + 14, 3, kRed);
        },
        [](CPictureCanvas& c, int x) {  // Move
            Arrow(c, x + 9, 9, x + 9, 2, kBlack);
            Arrow(c, x + 9, 9, x + 9, 16, kBlack);
            Arrow(c, x + 9, 9, x + 2, 9, kBlack);
            Arrow(c, x + 9, 9, x + 16, 9, kBlack);
        },
        [](CPictureCanvas& c, int x) {  // Fit Selected Area
            c.Rect(x + 1, 1, 12, 10, kRed);
            Magnifier(c, x + 5, 6, 7);
        },
        [](CPictureCanvas& c, int x) {  // Fit to Screen
            c.Rect(x + 1, 2, 16, 14, kBlack);
            c.Ellipse(x + 4, 5, 10, 8, kModel, kDark);
        },
        [](CPictureCanvas& c, int x) {  // Default View
            Cube(c, x + 1, 1, 16, 1);
        },
        [](CPictureCanvas& c, int x) {  // Perspective
            c.Polygon({{x + 1, 15}, {x + 17, 15}, {x + 12, 3}, {x + 6, 3}}, kLight, kBlack);
        },
        [](CPictureCanvas& c, int x) {  // Top
            c.Rect(x + 2, 2, 14, 14, kBlack);
            c.FillRect(x + 3, 3, 12, 12, kMark);
        },
        [](CPictureCanvas& c, int x) {  // Front
            c.Rect(x + 2, 2, 14, 14, kBlack);
            c.FillRect(x + 3, 9, 12, 6, kMark);
        },
        [](CPictureCanvas& c, int x) {  // Side
            c.Rect(x + 2, 2, 14, 14, kBlack);
            c.FillRect(x + 9, 3, 6, 12, kMark);
        },
        [](CPictureCanvas& c, int x) {  // Split: four panes
            c.Rect(x + 1, 1, 16, 16, kBlack);
            c.Line(x + 9, 1, x + 9, 16, kBlack);
            c.Line(x + 1, 9, x + 16, 9, kBlack);
        },
    };
    return Strip(18, 19, kMaskMagenta, cells);
}

// The number-of-cutting-surfaces images: cubes with one, two or four cut
// faces (with and without the drop-down triangle) and the cylinder.
CResourcePicture SurfaceCount() {
    auto cube = [](unsigned faces, bool drop) {
        return [faces, drop](CPictureCanvas& c, int x) {
            Cube(c, x + 1, 2, drop ? 17 : 20, faces);
            if (drop)
                Triangle(c, x + 17, 17, 5, 3, false, kBlack);
        };
    };
    auto cylinder = [](bool drop) {
        return [drop](CPictureCanvas& c, int x) {
            Cylinder(c, x + 3, 2, drop ? 13 : 17, 19, kLight);
            if (drop)
                Triangle(c, x + 17, 17, 5, 3, false, kBlack);
        };
    };
    return Strip(23, 23, kMaskMagenta,
                 {cube(1, true), cube(1 | 2, true), cube(1 | 2 | 4 | 8, true), cylinder(true), cube(1, false),
                  cube(1 | 2, false), cube(1 | 2 | 4 | 8, false), cylinder(false)});
}

std::vector<Cell> TreeImages() {
    return {
        [](CPictureCanvas& c, int x) { Tool(c, x + 9, 16, 6, 14); },  // not output: grey symbol
        [](CPictureCanvas& c, int x) {                                // output: in colour
            Tool(c, x + 9, 16, 6, 14);
            c.FillRect(x + 7, 3, 5, 5, kGreen);
        },
        [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 1); },  // surface
        [](CPictureCanvas& c, int x) {                               // area: chequered square
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    c.FillRect(x + 1 + i * 4, 1 + j * 4, 4, 4, (i + j) % 2 ? kWhite : kDark);
        },
        [](CPictureCanvas& c, int x) { Tool(c, x + 9, 17, 8, 16); },  // tool
        [](CPictureCanvas& c, int x) {                                // path type: nested outlines
            c.Rect(x + 1, 1, 16, 16, kBlue);
            c.Rect(x + 4, 4, 10, 10, kBlue);
            c.Rect(x + 7, 7, 4, 4, kBlue);
        },
        [](CPictureCanvas& c, int x) {  // cutting parameters: information sign
            c.Ellipse(x + 1, 1, 16, 16, kBlue);
            c.FillRect(x + 8, 4, 2, 2, kWhite);
            c.FillRect(x + 8, 7, 2, 7, kWhite);
        },
        [](CPictureCanvas& c, int x) { Cylinder(c, x + 3, 1, 12, 16, kLight); },  // index angle
    };
}

std::vector<Cell> TreeStateImages() {
    return {
        nullptr,                                                               // none
        [](CPictureCanvas& c, int x) { Block(c, x + 2, 4, 14, 10, kLight); },  // no project
        [](CPictureCanvas& c, int x) {                                         // project
            Block(c, x + 1, 11, 16, 6, kStock);
            Bust(c, x + 4, 1, 10, 10);
        },
        [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 1); },
        [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 2); },
        [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 4); },
        [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 8); },
        [](CPictureCanvas& c, int x) { Block(c, x + 2, 2, 14, 14, kGreen); },  // surfacing
        [](CPictureCanvas& c, int x) {                                         // roughing: steps
            c.Polygon({{x + 1, 16},
                       {x + 1, 11},
                       {x + 6, 11},
                       {x + 6, 6},
                       {x + 11, 6},
                       {x + 11, 1},
                       {x + 16, 1},
                       {x + 16, 16}},
                      kYellow, kDark);
        },
        [](CPictureCanvas& c, int x) { Triangle(c, x + 1, 2, 16, 14, true, kRed); },  // finishing
        [](CPictureCanvas& c, int x) {  // drilling: hole profile
            c.Polygon({{x + 1, 3},
                       {x + 6, 3},
                       {x + 6, 12},
                       {x + 9, 15},
                       {x + 12, 12},
                       {x + 12, 3},
                       {x + 16, 3},
                       {x + 16, 17},
                       {x + 1, 17}},
                      kBlue, kDark);
        },
    };
}

// Cursors: 32 x 32, transparent outside the figure, a white halo so that
// the figure reads on any background.
CResourcePicture Cursor(int hotX, int hotY, const std::function<void(CPictureCanvas&)>& draw) {
    CResourcePicture cursor;
    cursor.image = CResourceImage(32, 32, kWhite);
    for (size_t i = 3; i < cursor.image.rgba.size(); i += 4)
        cursor.image.rgba[i] = 0;
    CPictureCanvas canvas(cursor.image);
    draw(canvas);
    cursor.hotX = hotX;
    cursor.hotY = hotY;
    return cursor;
}

// A chain link: a rounded ring of w x h at (x, y).
void Link(CPictureCanvas& c, int x, int y, int w, int h) {
    c.Ellipse(x, y, w, h, CPictureCanvas::kNone, kDark);
    c.Ellipse(x + 1, y + 1, w - 2, h - 2, CPictureCanvas::kNone, kDark);
}

// The pictures of the model sheet: the ratio chain, the six faces of the
// orientation, the origin corners of the model box, the rotary origin's
// tool icons and legends.
template <class Add>
void ModelSheetPictures(Add& bitmap) {
    bitmap(248, Strip(22, 22, kMaskMagenta,
                      {[](CPictureCanvas& c, int x) {  // ratio free: the chain open
                           Link(c, x + 2, 2, 8, 12);
                           Link(c, x + 12, 8, 8, 12);
                       },
                       [](CPictureCanvas& c, int x) {  // ratio kept: the links joined
                           Link(c, x + 5, 2, 8, 12);
                           Link(c, x + 9, 8, 8, 12);
                       }}));
    CResourcePicture faces;
    faces.image = CResourceImage(75, 65, kLight);
    {
        CPictureCanvas c(faces.image);
        Cube(c, 14, 9, 46, 1);
        Arrow(c, 6, 58, 20, 58, kRed);    // X
        Arrow(c, 6, 58, 12, 50, kGreen);  // Y
        Arrow(c, 6, 58, 6, 44, kBlue);    // Z
    }
    bitmap(249, faces);

    CResourcePicture box;
    box.image = CResourceImage(170, 90, kLight);
    {
        CPictureCanvas c(box.image);
        // The top face through the five origin points the radios stand on.
        const Points top{{13, 20}, {97, 2}, {146, 47}, {60, 68}};
        c.Polygon({{13, 20}, {60, 68}, {60, 88}, {13, 40}}, kGrey, kBlack);
        c.Polygon({{60, 68}, {146, 47}, {146, 67}, {60, 88}}, kSteel, kBlack);
        c.Polygon(top, kModel, kBlack);
        Arrow(c, 152, 82, 166, 78, kRed);    // X
        Arrow(c, 152, 82, 160, 74, kGreen);  // Y
        Arrow(c, 152, 82, 152, 68, kBlue);   // Z
    }
    bitmap(357, box);

    const auto cross = [](CPictureCanvas& c, int x, int y, std::uint32_t colour) {
        c.Line(x - 4, y, x + 4, y, colour);
        c.Line(x, y - 4, x, y + 4, colour);
    };
    std::vector<Cell> tools(11);
    tools[0] = [](CPictureCanvas& c, int x) {  // edit: the pointer on a red outline and its handle
        c.Rect(x + 5, 5, 12, 10, kRed);
        c.FillRect(x + 14, 3, 4, 4, kRed);
        c.Polygon({{x + 1, 1}, {x + 1, 14}, {x + 4, 11}, {x + 7, 16}, {x + 9, 15}, {x + 6, 10}, {x + 10, 10}},
                  kWhite, kBlack);
    };
    tools[1] = [](CPictureCanvas& c, int x) {  // rotate: a curved arrow about the model
        c.Ellipse(x + 2, 4, 14, 10, CPictureCanvas::kNone, kBlack);
        Block(c, x + 6, 6, 6, 6, kModel);
        Arrow(c, x + 12, 13, x + 15, 10, kBlack);
    };
    tools[2] = [](CPictureCanvas& c, int x) {  // pan
        Arrow(c, x + 9, 9, x + 9, 2, kBlack);
        Arrow(c, x + 9, 9, x + 9, 16, kBlack);
        Arrow(c, x + 9, 9, x + 2, 9, kBlack);
        Arrow(c, x + 9, 9, x + 16, 9, kBlack);
    };
    tools[3] = [](CPictureCanvas& c, int x) {  // zoom window
        c.Rect(x + 1, 1, 10, 8, kBlack);
        Magnifier(c, x + 5, 5, 11);
    };
    tools[4] = [](CPictureCanvas& c, int x) {  // fit
        c.Rect(x + 2, 2, 14, 14, kBlack);
        Block(c, x + 5, 6, 8, 6, kModel);
    };
    tools[5] = [](CPictureCanvas& c, int x) {  // plan view: the part from above
        c.Rect(x + 1, 1, 16, 16, kDark);
        Block(c, x + 4, 4, 10, 10, kModel);
        c.Ellipse(x + 7, 7, 4, 4, kRed);
    };
    tools[6] = [](CPictureCanvas& c, int x) {  // front view: the part from the front, heights
        c.Line(x + 1, 16, x + 16, 16, kDark);
        c.Polygon({{x + 3, 15}, {x + 3, 8}, {x + 9, 3}, {x + 14, 8}, {x + 14, 15}}, kModel, kDark);
        c.Line(x + 1, 5, x + 16, 5, kRed);
        c.Line(x + 1, 11, x + 16, 11, kBlue);
    };
    tools[7] = [](CPictureCanvas& c, int x) {  // rotary work from the front: axis across
        Block(c, x + 2, 5, 13, 9, kModel);
        c.Ellipse(x + 12, 5, 5, 9, kModel, kDark);
        Dashed(c, x, 9, x + 17, 9, kBlack);
    };
    tools[8] = [](CPictureCanvas& c, int x) {  // rotary work along the axis
        c.Ellipse(x + 2, 2, 14, 14, kModel, kDark);
        c.Line(x + 9, 4, x + 9, 14, kBlack);
        c.Line(x + 4, 9, x + 14, 9, kBlack);
    };
    tools[9] = [](CPictureCanvas& c, int x) {  // front view
        Block(c, x + 2, 6, 14, 8, kModel);
        Arrow(c, x + 9, 17, x + 9, 14, kRed);
    };
    tools[10] = [](CPictureCanvas& c, int x) {  // side view: along the rotary axis
        c.Ellipse(x + 2, 2, 14, 14, kModel, kBlack);
        c.Ellipse(x + 7, 7, 4, 4, kRed);
    };
    bitmap(331, Strip(18, 18, kMaskMagenta, tools));

    CResourcePicture centre;
    centre.image = CResourceImage(60, 48, kLight);
    {
        CPictureCanvas c(centre.image);
        c.Ellipse(6, 4, 40, 40, kModel, kBlack);
        cross(c, 26, 24, kBlack);                 // the model centre
        c.Ellipse(32, 12, 9, 9, kGreen, kBlack);  // the rotary axis
        Arrow(c, 26, 24, 36, 24, kRed);           // Y offset
        Arrow(c, 36, 24, 36, 16, kBlue);          // Z offset
    }
    bitmap(434, centre);

    CResourcePicture xOrigin;
    xOrigin.image = CResourceImage(60, 48, kLight);
    {
        CPictureCanvas c(xOrigin.image);
        c.Line(2, 30, 58, 30, kDark);  // the rotary axis
        Block(c, 10, 18, 40, 24, kModel);
        for (int x : {10, 30, 49})
            cross(c, x, 30, kRed);
        Arrow(c, 30, 10, 30, 17, kBlack);
    }
    bitmap(465, xOrigin);
}

// A picture of w x h on the light ground, drawn by draw.
CResourcePicture Figure(int w, int h, const std::function<void(CPictureCanvas&)>& draw) {
    CResourcePicture picture;
    picture.image = CResourceImage(w, h, kLight);
    CPictureCanvas c(picture.image);
    draw(c);
    return picture;
}

// The pictures of the modeling-form sheet: the part in its stock with the
// margins, the two depths and their overlap, a sloped wall, the resulting
// stock from above and from the side, the legend and the line marks.
template <class Add>
void FrameSheetPictures(Add& bitmap) {
    // The part from above inside its margins; with four surfaces a side
    // view below adds the upper and lower margins.
    const auto plan = [](CPictureCanvas& c, int y0) {
        c.FillRect(15, y0 + 15, 130, 70, kStock);
        c.Rect(15, y0 + 15, 130, 70, kDark);
        Block(c, 40, y0 + 35, 80, 30, kModel);
        Arrow(c, 28, y0 + 8, 15, y0 + 8, kRed);  // left
        Arrow(c, 28, y0 + 8, 40, y0 + 8, kRed);
        Arrow(c, 132, y0 + 8, 120, y0 + 8, kRed);  // right
        Arrow(c, 132, y0 + 8, 145, y0 + 8, kRed);
        Arrow(c, 152, y0 + 25, 152, y0 + 15, kBlue);  // rear
        Arrow(c, 152, y0 + 25, 152, y0 + 35, kBlue);
        Arrow(c, 152, y0 + 75, 152, y0 + 65, kBlue);  // front
        Arrow(c, 152, y0 + 75, 152, y0 + 85, kBlue);
    };
    bitmap(344, Figure(165, 95, [&](CPictureCanvas& c) { plan(c, 0); }));
    bitmap(362, Figure(165, 160, [&](CPictureCanvas& c) {
               plan(c, 0);
               c.FillRect(15, 100, 130, 50, kStock);
               c.Rect(15, 100, 130, 50, kDark);
               Block(c, 40, 112, 80, 26, kModel);
               Arrow(c, 152, 106, 152, 100, kGreen);  // upper
               Arrow(c, 152, 106, 152, 112, kGreen);
               Arrow(c, 152, 144, 152, 138, kGreen);  // lower
               Arrow(c, 152, 144, 152, 150, kGreen);
           }));
    // D1 cut down from the top, D2 up from the bottom, O where they meet.
    bitmap(346, Figure(160, 75, [](CPictureCanvas& c) {
               Block(c, 30, 10, 90, 55, kModel);
               c.FillRect(25, 38, 100, 2, kRed);
               c.FillRect(25, 30, 100, 2, kBlue);
               Arrow(c, 135, 10, 135, 38, kRed);   // D1
               Arrow(c, 145, 65, 145, 30, kBlue);  // D2
               Arrow(c, 12, 30, 12, 38, kBlack);   // O
           }));
    // A wall leaning out from the top edge of the part, with its angle.
    bitmap(347, Figure(165, 150, [](CPictureCanvas& c) {
               c.Polygon({{40, 30}, {125, 30}, {145, 130}, {20, 130}}, kStock, kDark);
               Block(c, 55, 40, 55, 90, kModel);
               c.Line(125, 30, 125, 130, kBlack);
               Arrow(c, 125, 110, 140, 110, kRed);
               c.Ellipse(115, 20, 20, 20, CPictureCanvas::kNone, kRed);
           }));
    // The stock from above (width below, depth beside) and from the side.
    bitmap(348, Figure(150, 120, [](CPictureCanvas& c) {
               c.Polygon({{10, 10}, {140, 10}, {140, 110}, {10, 110}}, kYellow, kDark);
               c.FillRect(22, 22, 106, 76, kStock);
               Block(c, 40, 35, 70, 50, kModel);
           }));
    bitmap(349, Figure(150, 75, [](CPictureCanvas& c) {
               c.Polygon({{20, 10}, {130, 10}, {140, 65}, {10, 65}}, kYellow, kDark);
               c.FillRect(30, 20, 90, 40, kStock);
               Block(c, 45, 28, 60, 24, kModel);
           }));
    bitmap(350, Strip(26, 21, kMaskMagenta,
                      {[](CPictureCanvas& c, int x) { Block(c, x + 3, 3, 20, 15, kModel); },
                       [](CPictureCanvas& c, int x) { Block(c, x + 3, 3, 20, 15, kStock); },
                       [](CPictureCanvas& c, int x) { Block(c, x + 3, 3, 20, 15, kYellow); }}));
    bitmap(352, Strip(9, 9, kGrey,
                      {[](CPictureCanvas& c, int x) { c.FillRect(x, 3, 9, 3, kBlue); },
                       [](CPictureCanvas& c, int x) { c.FillRect(x, 3, 9, 3, kRed); }}));
}

// The cutting part of each tool type, tip at (x, tipY), radius rad, flute
// length len; the shank above it is drawn by ToolFigure.
enum class ToolKind { Square, Ball, Radius, Conical, Drill };

void Flutes(CPictureCanvas& c, int left, int right, int top, int bottom) {
    for (int y = top + 3; y < bottom - 2; y += 6)
        c.Line(left + 1, y + 3, right - 1, y, kDark);
}

// The tool pictures: the tool from the side with the dimensions its
// tool record holds (d red, r blue, w and a green).
CResourcePicture ToolFigure(ToolKind kind) {
    return Figure(88, 80, [kind](CPictureCanvas& c) {
        const int x = 40, rad = 14, fluteTop = 26;
        const int tipY = kind == ToolKind::Conical ? 58 : 64;
        c.FillRect(x - 8, 2, 17, fluteTop - 2, kSteel);  // shank
        c.Rect(x - 8, 2, 17, fluteTop - 2, kDark);
        switch (kind) {
            case ToolKind::Square:
                Block(c, x - rad, fluteTop, 2 * rad + 1, tipY - fluteTop + 1, kWhite);
                Flutes(c, x - rad, x + rad, fluteTop, tipY);
                break;
            case ToolKind::Ball:
            case ToolKind::Radius: {
                // The end's rounded corners (the ball: one radius across),
                // then the straight part down to where they begin.
                const int r = kind == ToolKind::Ball ? rad : 6;
                c.Ellipse(x - rad, tipY - 2 * r, 2 * r + 1, 2 * r + 1, kWhite, kDark);
                c.Ellipse(x + rad - 2 * r, tipY - 2 * r, 2 * r + 1, 2 * r + 1, kWhite, kDark);
                c.FillRect(x - rad + r, tipY - 2 * r + 1, 2 * (rad - r) + 1, 2 * r, kWhite);
                c.Line(x - rad + r, tipY, x + rad - r, tipY, kDark);
                c.FillRect(x - rad + 1, fluteTop + 1, 2 * rad - 1, tipY - r - fluteTop, kWhite);
                c.Line(x - rad, fluteTop, x + rad, fluteTop, kDark);
                c.Line(x - rad, fluteTop, x - rad, tipY - r, kDark);
                c.Line(x + rad, fluteTop, x + rad, tipY - r, kDark);
                Flutes(c, x - rad, x + rad, fluteTop, tipY - r);
                if (kind == ToolKind::Ball)
                    break;
                Dimension(c, x + rad - r, tipY - r, x + rad + 4, tipY - r - 10, kBlue);  // r
                Glyph(c, x + rad + 6, tipY - r - 16, 'r', kBlue);
                break;
            }
            case ToolKind::Conical: {
                const int w = 4;
                c.Polygon({{x - rad, fluteTop}, {x + rad, fluteTop}, {x + w, tipY}, {x - w, tipY}}, kWhite,
                          kDark);
                Dimension(c, x - w, tipY + 6, x + w, tipY + 6, kGreen);  // w
                Glyph(c, x - 1, tipY + 9, 'w', kGreen);
                c.Line(x + w, tipY, x + w + 16, tipY - 38, kGrey);  // the angle to the axis
                c.Line(x + w, tipY, x + w, tipY - 38, kGrey);
                Polyline(c, {{x + w, tipY - 20}, {x + w + 4, tipY - 20}, {x + w + 8, tipY - 19}}, kGreen);
                Glyph(c, x + w + 10, tipY - 26, 'a', kGreen);
                break;
            }
            case ToolKind::Drill:
                c.Polygon({{x - rad, fluteTop},
                           {x + rad, fluteTop},
                           {x + rad, tipY - 9},
                           {x, tipY},
                           {x - rad, tipY - 9}},
                          kWhite, kDark);
                for (int y = fluteTop + 2; y < tipY - 12; y += 8)  // twist
                    c.Line(x - rad + 1, y + 7, x + rad - 1, y, kDark);
                break;
        }
        Dimension(c, x - rad, 72, x + rad, 72, kRed);  // d
        c.Line(x - rad, fluteTop + 4, x - rad, 75, kGrey);
        c.Line(x + rad, fluteTop + 4, x + rad, 75, kGrey);
        Glyph(c, x + rad + 3, 70, 'd', kRed);
    });
}

// The processes as the kind pages show them. Flat work from the front: the
// machine table, the stock and the cutter; rotary work around the X axis.
void TableAndStock(CPictureCanvas& c, int top) {
    c.FillRect(10, 150, 180, 10, 0x505860);  // the table
    c.Rect(10, 150, 180, 10, kDark);
    Block(c, 30, top, 140, 150 - top, kStock);
}

// A dome of the model rising from y0 to the top at yTop between x0 and x1.
Points Dome(int x0, int x1, int y0, int yTop) {
    Points p;
    const double mid = (x0 + x1) / 2.0, half = (x1 - x0) / 2.0;
    for (int x = x0; x <= x1; x += 4) {
        const double u = (x - mid) / half;
        p.push_back({x, static_cast<int>(std::lround(y0 - (y0 - yTop) * (1 - u * u)))});
    }
    if (p.back().first != x1)
        p.push_back({x1, y0});
    return p;
}

void FlatKind(CPictureCanvas& c, int kind) {
    switch (kind) {
        case 1: {  // surfacing: the top skimmed flat along parallel passes
            TableAndStock(c, 70);
            c.FillRect(31, 60, 138, 10, 0xF0E0B0);
            Dashed(c, 30, 60, 170, 60, kDark);
            Tool(c, 120, 70, 22, 60);
            for (int i = 0; i < 5; ++i)
                c.Line(34 + i * 6, 69, 110, 69, kRed);
            Arrow(c, 140, 40, 165, 40, kRed);
            break;
        }
        case 2: {  // roughing: terraces left around the model
            TableAndStock(c, 110);
            const Points steps{{30, 110}, {30, 96},  {50, 96},  {50, 82},  {70, 82},  {70, 68},
                               {130, 68}, {130, 82}, {150, 82}, {150, 96}, {170, 96}, {170, 110}};
            Points body = steps;
            body.push_back({170, 150});
            body.push_back({30, 150});
            c.Polygon(body, kStock, kDark);
            Dashed(c, 30, 60, 170, 60, kDark);  // the stock before cutting
            Dashed(c, 30, 60, 30, 96, kDark);
            Dashed(c, 170, 60, 170, 96, kDark);
            Tool(c, 150, 82, 16, 62);
            break;
        }
        case 3: {  // finishing: the cutter follows the model's surface
            TableAndStock(c, 120);
            Points body = Dome(30, 170, 120, 60);
            body.push_back({170, 150});
            body.push_back({30, 150});
            c.Polygon(body, kModel, kDark);
            Polyline(c, Dome(30, 170, 112, 52), kRed);
            c.Ellipse(108, 40, 16, 16, kWhite, kDark);  // the ball end
            Tool(c, 116, 48, 16, 44);
            break;
        }
        default: {  // drilling: holes down into a plate
            TableAndStock(c, 100);
            for (int x : {55, 100, 145}) {
                c.Polygon({{x - 6, 100}, {x + 6, 100}, {x + 6, 134}, {x, 140}, {x - 6, 134}}, kWhite, kDark);
            }
            c.Polygon({{139, 30}, {151, 30}, {151, 84}, {145, 92}, {139, 84}}, kSteel, kDark);  // the drill
            for (int y = 36; y < 84; y += 8)
                c.Line(140, y + 6, 150, y, kDark);
            Arrow(c, 165, 60, 165, 95, kRed);
            break;
        }
    }
}

// Rotary work: the stock turning about X (the axis dashed), seen from the
// front; the kind decides what the cutter leaves.
void CylKind(CPictureCanvas& c, int kind) {
    const int y0 = 95, r = 40;
    c.FillRect(6, y0 - 8, 16, 16, 0x505860);  // the rotary unit's chuck
    c.Rect(6, y0 - 8, 16, 16, kDark);
    Block(c, 22, y0 - r, 156, 2 * r + 1, kStock);
    switch (kind) {
        case 1:  // surfacing: the outer skin turned down to a smaller radius
            Block(c, 22, y0 - r + 8, 156, 2 * (r - 8) + 1, 0xE8C890);
            Dashed(c, 22, y0 - r + 8, 178, y0 - r + 8, kRed);
            Tool(c, 110, y0 - r + 8, 14, 50);
            break;
        case 2: {  // roughing: steps around the model
            Points p{{22, y0 - 14},  {50, y0 - 14},  {50, y0 - 26},  {80, y0 - 26},  {80, y0 - 34},
                     {120, y0 - 34}, {120, y0 - 26}, {150, y0 - 26}, {150, y0 - 14}, {178, y0 - 14}};
            Points body = p;
            for (auto it = p.rbegin(); it != p.rend(); ++it)
                body.push_back({it->first, 2 * y0 - it->second});
            c.FillRect(22, y0 - r, 157, 2 * r + 1, 0xF4E8D0);
            c.Polygon(body, kStock, kDark);
            Tool(c, 135, y0 - 26, 12, 50);
            break;
        }
        case 3: {  // finishing: a smooth turned form
            c.FillRect(22, y0 - r, 157, 2 * r + 1, 0xF4E8D0);
            Points top = Dome(22, 178, y0 - 10, y0 - 36);
            Points body = top;
            for (auto it = top.rbegin(); it != top.rend(); ++it)
                body.push_back({it->first, 2 * y0 - it->second});
            c.Polygon(body, kModel, kDark);
            c.Ellipse(92, y0 - 48, 12, 12, kWhite, kDark);
            Tool(c, 98, y0 - 42, 12, 46);
            break;
        }
        default:
            break;
    }
    Dashed(c, 2, y0, 198, y0, kBlack);                             // the rotary axis
    c.Ellipse(180, y0 - 14, 14, 28, CPictureCanvas::kNone, kRed);  // turning
    Arrow(c, 187, y0 + 14, 183, y0 + 12, kRed);
    Label(c, 184, y0 + 18, "X", kBlack);
}

// Indexed work: the stock seen along the rotary axis, turned to an index
// angle (arc, green), the cutter coming down on the face that now is up.
void IndexKind(CPictureCanvas& c, int kind) {
    const int cx = 100, cy = 112;
    c.Ellipse(cx - 52, cy - 52, 105, 105, CPictureCanvas::kNone, kGrey);  // the turning circle
    // A block turned by 30 degrees about the axis.
    const double t = 30 * 3.14159265358979323846 / 180;
    auto at = [&](double u, double v) {
        return std::make_pair(static_cast<int>(std::lround(cx + u * std::cos(t) - v * std::sin(t))),
                              static_cast<int>(std::lround(cy - u * std::sin(t) - v * std::cos(t))));
    };
    c.Polygon({at(-34, -26), at(34, -26), at(34, 26), at(-34, 26)}, kStock, kDark);
    const auto a = at(-34, 26), b = at(34, 26);  // the face being cut
    switch (kind) {
        case 1:
            c.Line(a.first, a.second + 1, b.first, b.second + 1, kRed);
            break;
        case 2: {
            const auto s1 = at(-20, 26), s2 = at(-20, 16), s3 = at(20, 16), s4 = at(20, 26);
            c.Polygon({s1, s2, s3, s4}, 0xF4E8D0, kRed);
            break;
        }
        case 3: {
            Points curve;
            for (int u = -30; u <= 30; u += 5)
                curve.push_back(at(u, 26 - 8 * (1 - (u / 30.0) * (u / 30.0))));
            Polyline(c, curve, kRed);
            break;
        }
        default:
            for (int u : {-18, 0, 18}) {
                const auto p = at(u, 26), q = at(u, 6);
                c.Line(p.first, p.second, q.first, q.second, kRed);
                c.Line(p.first + 1, p.second, q.first + 1, q.second, kRed);
            }
            break;
    }
    // The cutter along the face's normal.
    const auto tip = at(0, 30), top = at(0, 80);
    for (int k = -4; k <= 4; ++k)
        c.Line(tip.first + k, tip.second, top.first + k, top.second, k == -4 || k == 4 ? kDark : kSteel);
    c.Ellipse(cx - 3, cy - 3, 7, 7, kBlack);  // the axis
    Dashed(c, cx, cy, cx, cy - 100, kGrey);
    for (int k = 0; k <= 30; k += 2) {  // the index angle
        const double s = k * 3.14159265358979323846 / 180;
        c.Pixel(static_cast<int>(std::lround(cx - 70 * std::sin(s))),
                static_cast<int>(std::lround(cy - 70 * std::cos(s))), kGreen);
    }
    Label(c, cx - 44, cy - 80, "a", kGreen);
}

// The path patterns in plan view inside the area (160 x 95).
CResourcePicture PathFigure(int pattern) {
    return Figure(160, 95, [pattern](CPictureCanvas& c) {
        c.FillRect(10, 8, 140, 80, 0xF4E8D0);
        c.Rect(10, 8, 140, 80, kDark);
        switch (pattern) {
            case 0:  // scan lines: back and forth along X
                for (int i = 0; i < 8; ++i) {
                    const int y = 14 + i * 10;
                    c.Line(16, y, 144, y, kRed);
                    if (i < 7)
                        c.Line(i % 2 ? 16 : 144, y, i % 2 ? 16 : 144, y + 10, kRed);
                }
                Arrow(c, 30, 14, 44, 14, kBlack);
                break;
            case 1:  // unidirectional: every pass the same way, returns lifted
                for (int i = 0; i < 8; ++i) {
                    const int y = 14 + i * 10;
                    Arrow(c, 16, y, 144, y, kRed);
                    if (i < 7)
                        Dashed(c, 144, y, 16, y + 10, kGrey);
                }
                break;
            case 2:  // contour lines: nested outlines about the model
                for (int i = 0; i < 5; ++i)
                    c.Ellipse(20 + i * 12, 12 + i * 7, 120 - i * 24, 72 - i * 14, CPictureCanvas::kNone,
                              kRed);
                c.Ellipse(68, 40, 24, 16, kModel, kDark);
                break;
            default: {  // spiral: one continuous path winding inwards
                Points p;
                for (int k = 0; k <= 5 * 72; ++k) {
                    const double s = k * 3.14159265358979323846 / 36;
                    const double f = 1.0 - k / (5.0 * 72.0 + 20.0);
                    p.push_back({static_cast<int>(std::lround(80 + 64 * f * std::cos(s))),
                                 static_cast<int>(std::lround(48 + 36 * f * std::sin(s)))});
                }
                Polyline(c, p, kRed);
                break;
            }
        }
    });
}

// Rotary paths: the cylinder from the front, passes along the axis or
// around it.
CResourcePicture CylPathFigure(bool axial) {
    return Figure(160, 95, [axial](CPictureCanvas& c) {
        Block(c, 20, 18, 120, 60, kStock);
        c.Ellipse(132, 18, 16, 60, 0xE8C890, kDark);
        Dashed(c, 4, 48, 156, 48, kBlack);
        if (axial) {
            for (int i = 0; i < 6; ++i)
                c.Line(24, 22 + i * 11, 136, 22 + i * 11, kRed);
            Arrow(c, 60, 88, 100, 88, kRed);
        } else {
            for (int i = 0; i < 8; ++i) {
                const int x = 30 + i * 14;
                c.Line(x, 18, x + 6, 78, kRed);
            }
            c.Ellipse(6, 30, 10, 36, CPictureCanvas::kNone, kRed);
            Arrow(c, 11, 66, 14, 62, kRed);
        }
    });
}

// The pictures of the new-process wizard and the process settings dialogs.
template <class Add>
void ProcessPictures(Add& bitmap) {
    // Cutting sides: cells 0-3 the sides 1-4 (top, bottom, front, back)
    // marked on the part, cells 6-9 the same disabled; 4 and 5 unused.
    std::vector<Cell> sides(10);
    for (int s = 0; s < 4; ++s) {
        const Cell cell = [s](CPictureCanvas& c, int x) {
            Cube(c, x + 6, 2, 26, 1u << s);
            // The cutter's direction onto the side.
            switch (s) {
                case 0:
                    Arrow(c, x + 36, 2, x + 36, 12, kBlack);
                    break;
                case 1:
                    Arrow(c, x + 36, 27, x + 36, 17, kBlack);
                    break;
                case 2:
                    Arrow(c, x + 2, 27, x + 7, 22, kBlack);
                    break;
                default:
                    Arrow(c, x + 37, 2, x + 32, 7, kBlack);
                    break;
            }
        };
        sides[static_cast<size_t>(s)] = cell;
        sides[static_cast<size_t>(s) + 6] = cell;
    }
    CResourcePicture sideStrip = Strip(40, 30, kMaskMagenta, sides);
    GreyOut(sideStrip, 6 * 40, 4 * 40, kMaskMagenta);
    bitmap(213, std::move(sideStrip));

    // The part with the four cutting sides and their directions.
    bitmap(227, Figure(200, 120, [](CPictureCanvas& c) {
               c.FillRect(0, 0, 200, 120, kWhite);
               Cube(c, 55, 22, 84, 0);
               Arrow(c, 92, 2, 92, 40, kRed);  // top [+Z]: cut from above
               Label(c, 98, 6, "+Z", kRed);
               Arrow(c, 70, 118, 70, 106, kBlue);  // bottom [-Z]
               Label(c, 76, 110, "-Z", kBlue);
               Arrow(c, 20, 90, 55, 90, kGreen);  // front [-Y]
               Label(c, 22, 80, "-Y", kGreen);
               Arrow(c, 186, 4, 148, 20, 0xA08000);  // back [+Y]: from behind
               Label(c, 150, 4, "+Y", 0xA08000);
           }));

    // The kinds, 15-pixel icons: surfacing, roughing, finishing, drilling.
    bitmap(247, Strip(15, 15, kMaskMagenta,
                      {[](CPictureCanvas& c, int x) {
                           Block(c, x + 1, 7, 13, 7, kStock);
                           c.FillRect(x + 1, 5, 13, 2, kGreen);
                       },
                       [](CPictureCanvas& c, int x) {
                           c.Polygon({{x + 1, 14},
                                      {x + 1, 9},
                                      {x + 4, 9},
                                      {x + 4, 5},
                                      {x + 10, 5},
                                      {x + 10, 9},
                                      {x + 13, 9},
                                      {x + 13, 14}},
                                     kYellow, kDark);
                       },
                       [](CPictureCanvas& c, int x) {
                           Points body = Dome(x + 1, x + 13, 13, 3);
                           body.push_back({x + 13, 14});
                           body.push_back({x + 1, 14});
                           c.Polygon(body, kModel, kDark);
                       },
                       [](CPictureCanvas& c, int x) {
                           Block(c, x + 1, 7, 13, 7, kStock);
                           c.FillRect(x + 6, 7, 3, 5, kWhite);
                           c.FillRect(x + 6, 0, 3, 6, kSteel);
                       }}));

    bitmap(421, Figure(200, 170, [](CPictureCanvas& c) { FlatKind(c, 1); }));
    bitmap(420, Figure(200, 170, [](CPictureCanvas& c) { FlatKind(c, 2); }));
    bitmap(418, Figure(200, 170, [](CPictureCanvas& c) { FlatKind(c, 3); }));
    bitmap(417, Figure(200, 170, [](CPictureCanvas& c) { FlatKind(c, 4); }));
    bitmap(422, Figure(200, 170, [](CPictureCanvas& c) { CylKind(c, 1); }));
    bitmap(423, Figure(200, 170, [](CPictureCanvas& c) { CylKind(c, 2); }));
    bitmap(424, Figure(200, 170, [](CPictureCanvas& c) { CylKind(c, 3); }));
    bitmap(457, Figure(200, 170, [](CPictureCanvas& c) { IndexKind(c, 1); }));
    bitmap(456, Figure(200, 170, [](CPictureCanvas& c) { IndexKind(c, 2); }));
    bitmap(455, Figure(200, 170, [](CPictureCanvas& c) { IndexKind(c, 3); }));
    bitmap(454, Figure(200, 170, [](CPictureCanvas& c) { IndexKind(c, 4); }));

    bitmap(320, ToolFigure(ToolKind::Square));
    bitmap(321, ToolFigure(ToolKind::Ball));
    bitmap(322, ToolFigure(ToolKind::Radius));
    bitmap(323, ToolFigure(ToolKind::Conical));
    bitmap(324, ToolFigure(ToolKind::Drill));

    bitmap(315, PathFigure(0));
    bitmap(411, PathFigure(1));
    bitmap(316, PathFigure(2));
    bitmap(317, PathFigure(3));
    bitmap(414, CylPathFigure(true));
    bitmap(415, CylPathFigure(false));

    // Start corners 1-4 (lower left, lower right, upper left, upper right):
    // the area with the first pass leaving the marked corner.
    std::vector<Cell> corners;
    for (int k = 0; k < 4; ++k)
        corners.push_back([k](CPictureCanvas& c, int x) {
            Block(c, x + 6, 4, 50, 30, 0xF4E8D0);
            const bool right = k % 2 == 1, upper = k >= 2;
            const int cx = right ? x + 52 : x + 10, cy = upper ? 8 : 29;
            for (int i = 0; i < 5; ++i) {
                const int y = upper ? 8 + i * 5 : 29 - i * 5;
                c.Line(x + 10, y, x + 52, y, kGrey);
            }
            Arrow(c, cx, cy, right ? cx - 16 : cx + 16, cy, kRed);
            c.Ellipse(cx - 3, cy - 3, 7, 7, kRed, kBlack);
        });
    bitmap(241, Strip(62, 38, kMaskMagenta, corners));

    // The rows of the cutting parameters, 18-pixel icons: XY speed, Z speed,
    // spindle, cutting-in amount, path interval, finish margin, stay.
    bitmap(
        244,
        Strip(
            18, 18, kMaskMagenta,
            {[](CPictureCanvas& c, int x) {
                 Arrow(c, x + 1, 12, x + 16, 12, kRed);
                 Arrow(c, x + 3, 14, x + 12, 4, kRed);
             },
             [](CPictureCanvas& c, int x) {
                 Tool(c, x + 6, 14, 5, 13);
                 Arrow(c, x + 13, 2, x + 13, 16, kBlue);
             },
             [](CPictureCanvas& c, int x) {
                 c.Ellipse(x + 2, 4, 14, 10, CPictureCanvas::kNone, kBlack);
                 c.FillRect(x + 8, 0, 2, 17, kSteel);
                 Arrow(c, x + 5, 13, x + 12, 13, kRed);
             },
             [](CPictureCanvas& c, int x) {
                 c.Polygon({{x + 1, 16}, {x + 1, 6}, {x + 9, 6}, {x + 9, 11}, {x + 16, 11}, {x + 16, 16}},
                           kStock, kDark);
                 Dimension(c, x + 13, 5, x + 13, 11, kBlue);
             },
             [](CPictureCanvas& c, int x) {
                 c.Line(x + 4, 1, x + 4, 16, kRed);
                 c.Line(x + 13, 1, x + 13, 16, kRed);
                 Dimension(c, x + 4, 9, x + 13, 9, kBlack);
             },
             [](CPictureCanvas& c, int x) {
                 c.Polygon({{x + 1, 16}, {x + 1, 9}, {x + 9, 3}, {x + 16, 9}, {x + 16, 16}}, kYellow, kDark);
                 c.Polygon({{x + 3, 16}, {x + 3, 11}, {x + 9, 6}, {x + 14, 11}, {x + 14, 16}}, kModel, kDark);
             },
             [](CPictureCanvas& c, int x) {  // a clock
                 c.Ellipse(x + 1, 1, 16, 16, kWhite, kBlack);
                 c.Line(x + 9, 9, x + 9, 4, kBlack);
                 c.Line(x + 9, 9, x + 13, 9, kBlack);
             }}));

    // The cutting parameters in one section: cutting-in amount (blue), path
    // interval (green), finish margin (yellow) on the model.
    bitmap(361, Figure(118, 105, [](CPictureCanvas& c) {
               Points model = Dome(8, 110, 98, 52);
               Points margin = Dome(8, 110, 98, 44);
               Points body = margin;
               body.push_back({110, 100});
               body.push_back({8, 100});
               c.Polygon(body, kYellow, kDark);
               body = model;
               body.push_back({110, 100});
               body.push_back({8, 100});
               c.Polygon(body, kModel, kDark);
               Dashed(c, 4, 26, 114, 26, kBlue);  // one layer below the other
               Dashed(c, 4, 38, 114, 38, kBlue);
               Dimension(c, 8, 26, 8, 38, kBlue);
               Tool(c, 46, 26, 10, 24);
               Tool(c, 70, 26, 10, 24);
               Dimension(c, 46, 6, 70, 6, kGreen);    // the interval between passes
               Dimension(c, 96, 60, 99, 66, kBlack);  // the margin left on the model
           }));

    // Headings of the area and the depth groups.
    bitmap(233, Figure(15, 14, [](CPictureCanvas& c) {
               c.FillRect(1, 2, 13, 10, 0xF4E8D0);
               c.Rect(1, 2, 13, 10, kRed);
               c.FillRect(0, 10, 3, 3, kRed);
               c.FillRect(12, 1, 3, 3, kRed);
           }));
    bitmap(231, Figure(15, 14, [](CPictureCanvas& c) {
               Block(c, 1, 8, 13, 6, kStock);
               Arrow(c, 7, 0, 7, 8, kBlue);
           }));

    // The cylindrical windows' headings: the area as a band on the shell of
    // the turned part, the depth as a distance from the axis, the angle
    // range as a turn about the axis.
    bitmap(440, Figure(15, 14, [](CPictureCanvas& c) {
               // Lying along the rotary axis: body, near end, band.
               c.FillRect(2, 2, 10, 11, kStock);
               c.Line(2, 2, 11, 2, kBlack);
               c.Line(2, 12, 11, 12, kBlack);
               c.Ellipse(0, 2, 5, 11, kStock, kBlack);
               c.Ellipse(10, 2, 5, 11, 0xF4E8D0, kBlack);
               c.FillRect(5, 4, 4, 7, kRed);
           }));
    bitmap(442, Figure(15, 14, [](CPictureCanvas& c) {
               c.Ellipse(1, 1, 13, 13, kStock, kDark);
               c.FillRect(7, 7, 1, 1, kBlack);  // the axis
               Arrow(c, 7, 7, 7, 1, kBlue);
           }));
    bitmap(446, Figure(15, 14, [](CPictureCanvas& c) {
               c.Ellipse(2, 2, 11, 11, kStock, kDark);
               c.Line(7, 7, 7, 2, kRed);   // start angle
               c.Line(7, 7, 12, 7, kRed);  // end angle
               Arrow(c, 9, 0, 14, 5, kGreen);  // the turn from start to end
           }));
    // The icons of the cylindrical fields, 9-pixel cells on grey: X left,
    // X right (the edge of the band, the side it keeps), start and end
    // angle (a ray from the axis).
    bitmap(445, Strip(9, 9, kGrey,
                      {[](CPictureCanvas& c, int x) {
                           c.FillRect(x + 1, 1, 2, 7, kRed);
                           Arrow(c, x + 3, 4, x + 7, 4, kRed);
                       },
                       [](CPictureCanvas& c, int x) {
                           c.FillRect(x + 6, 1, 2, 7, kRed);
                           Arrow(c, x + 6, 4, x + 1, 4, kRed);
                       },
                       [](CPictureCanvas& c, int x) {
                           c.FillRect(x + 1, 7, 2, 2, kBlack);
                           c.Line(x + 2, 7, x + 2, 1, kGreen);
                           c.Line(x + 3, 7, x + 3, 1, kGreen);
                       },
                       [](CPictureCanvas& c, int x) {
                           c.FillRect(x + 1, 7, 2, 2, kBlack);
                           c.Line(x + 2, 7, x + 7, 2, kGreen);
                           c.Line(x + 3, 7, x + 8, 2, kGreen);
                       }}));
    // The hole windows' headings: where the hole is (a hole seen from above
    // with its centre lines) and how deep it goes (the hole in section).
    bitmap(359, Figure(15, 14, [](CPictureCanvas& c) {
               c.FillRect(1, 1, 13, 12, kStock);
               c.Rect(1, 1, 13, 12, kDark);
               c.Ellipse(4, 4, 7, 7, kWhite, kBlack);
               c.Line(7, 0, 7, 13, kRed);
               c.Line(0, 7, 14, 7, kRed);
           }));
    bitmap(360, Figure(15, 14, [](CPictureCanvas& c) {
               Block(c, 1, 4, 13, 10, kStock);
               c.FillRect(6, 4, 3, 7, kWhite);
               c.Line(5, 4, 5, 10, kBlack);
               c.Line(9, 4, 9, 10, kBlack);
               c.Line(5, 11, 9, 11, kBlack);
               Arrow(c, 12, 0, 12, 11, kBlue);
           }));
}

// The pictures of the library dialogs: record states and cutting steps.
template <class Add>
void LibraryPictures(Add& bitmap) {
    // Record states, 36-pixel icons: 0 built-in (locked), 1 user-defined
    // (editable), 2 none.
    const auto sheet = [](CPictureCanvas& c, int x) {
        c.Polygon({{x + 6, 2}, {x + 24, 2}, {x + 30, 8}, {x + 30, 33}, {x + 6, 33}}, kWhite, kDark);
        for (int y = 10; y < 30; y += 5)
            c.Line(x + 10, y, x + 25, y, kGrey);
    };
    bitmap(
        334,
        Strip(
            36, 36, kMaskMagenta,
            {[sheet](CPictureCanvas& c, int x) {
                 sheet(c, x);
                 c.Ellipse(x + 15, 13, 14, 16, CPictureCanvas::kNone, kDark);
                 c.Ellipse(x + 16, 14, 12, 14, CPictureCanvas::kNone, kDark);
                 Block(c, x + 12, 20, 20, 14, kYellow);
                 c.FillRect(x + 21, 24, 2, 5, kDark);
             },
             [sheet](CPictureCanvas& c, int x) {
                 sheet(c, x);
                 c.Polygon({{x + 14, 30}, {x + 30, 12}, {x + 34, 16}, {x + 18, 34}, {x + 12, 35}}, kYellow,
                           kDark);
                 c.Polygon({{x + 12, 35}, {x + 14, 30}, {x + 18, 34}}, kDark);
             },
             [](CPictureCanvas& c, int x) {
                 c.Polygon({{x + 6, 2}, {x + 24, 2}, {x + 30, 8}, {x + 30, 33}, {x + 6, 33}}, kWhite, kGrey);
                 for (int k = 0; k < 3; ++k) {
                     c.Line(x + 10 + k, 10, x + 25 + k, 27, kRed);
                     c.Line(x + 25 + k, 10, x + 10 + k, 27, kRed);
                 }
             }}));
    // Steps of a cut: done (a grey tick) and current (a red pointer); the
    // steps still to come share the user-entry picture 298.
    bitmap(296, Strip(18, 18, kMaskWhite, {[](CPictureCanvas& c, int x) {
                          for (int k = 0; k < 2; ++k) {
                              c.Line(x + 3, 9 + k, x + 7, 13 + k, kGrey);
                              c.Line(x + 7, 13 + k, x + 15, 4 + k, kGrey);
                          }
                      }}));
    bitmap(
        297,
        Strip(
            18, 18, kMaskWhite, {[](CPictureCanvas& c, int x) {
                c.Polygon(
                    {{x + 2, 6}, {x + 9, 6}, {x + 9, 2}, {x + 16, 9}, {x + 9, 16}, {x + 9, 12}, {x + 2, 12}},
                    kRed, kBlack);
            }}));

    // The values of the cutting-parameter grid in one section, left to
    // right: surfacing skims the stock top, roughing steps down by the
    // cutting-in amount (blue) leaving the finish margin (yellow) on the
    // model, finishing passes lie one path interval apart (green), the
    // drill stays at the hole's bottom (the clock).
    bitmap(336, Figure(480, 44, [](CPictureCanvas& c) {
               Block(c, 4, 12, 120, 31, kStock);
               Tool(c, 40, 12, 10, 11);
               Arrow(c, 50, 6, 90, 6, kRed);
               // Roughing: layers down to the margin over the model.
               Block(c, 124, 12, 116, 31, kStock);
               Points margin = Dome(130, 234, 43, 18);
               margin.push_back({234, 43});
               margin.push_back({130, 43});
               c.Polygon(margin, kYellow, kDark);
               Points model = Dome(138, 226, 43, 24);
               model.push_back({226, 43});
               model.push_back({138, 43});
               c.Polygon(model, kModel, kDark);
               Dashed(c, 128, 20, 236, 20, kBlue);
               Dashed(c, 128, 28, 236, 28, kBlue);
               Dimension(c, 130, 20, 130, 28, kBlue);
               // Finishing: two passes over the model, one interval apart.
               Points finish = Dome(250, 380, 43, 20);
               finish.push_back({380, 43});
               finish.push_back({250, 43});
               c.Polygon(finish, kModel, kDark);
               Tool(c, 300, 22, 8, 16);
               Tool(c, 330, 22, 8, 16);
               Dimension(c, 300, 3, 330, 3, kGreen);
               // Drilling: the drill at the bottom of its hole, and the stay.
               Block(c, 392, 12, 50, 31, kStock);
               c.FillRect(411, 12, 12, 26, kLight);
               Tool(c, 417, 37, 8, 33);
               c.Ellipse(450, 14, 22, 22, kWhite, kBlack);
               c.Line(461, 25, 461, 18, kBlack);
               c.Line(461, 25, 467, 25, kBlack);
           }));
}

// The pictures of the cutting-position pages: the moved state with its
// four arrows, Fit, the corner picker and the boxes' pattern brushes.
template <class Add>
void CutPositionPictures(Add& bitmap) {
    // Cell 0: the head has not been moved (arrows grey); cell 1: it stands
    // at the tool position and the arrows move it. The ground 0xC0C0C0 is
    // see-through, so nothing else uses that colour.
    const auto cross = [](CPictureCanvas& c, int x, std::uint32_t arrow, std::uint32_t head) {
        const std::uint32_t edge = 0x303030;
        c.Polygon(
            {{x + 39, 2}, {x + 50, 14}, {x + 44, 14}, {x + 44, 26}, {x + 34, 26}, {x + 34, 14}, {x + 28, 14}},
            arrow, edge);  // Y+
        c.Polygon({{x + 39, 76},
                   {x + 50, 64},
                   {x + 44, 64},
                   {x + 44, 52},
                   {x + 34, 52},
                   {x + 34, 64},
                   {x + 28, 64}},
                  arrow, edge);  // Y-
        c.Polygon({{x + 76, 39},
                   {x + 64, 28},
                   {x + 64, 34},
                   {x + 52, 34},
                   {x + 52, 44},
                   {x + 64, 44},
                   {x + 64, 50}},
                  arrow, edge);  // X+
        c.Polygon(
            {{x + 2, 39}, {x + 14, 28}, {x + 14, 34}, {x + 26, 34}, {x + 26, 44}, {x + 14, 44}, {x + 14, 50}},
            arrow, edge);                           // X-
        c.Ellipse(x + 29, 29, 21, 21, head, edge);  // the head seen from above
        c.Ellipse(x + 35, 35, 9, 9, 0xF8F8F8, edge);
    };
    bitmap(379, Strip(79, 79, 0xC0C0C0,
                      {[cross](CPictureCanvas& c, int x) { cross(c, x, 0xD8D8D8, 0xA8A8A8); },
                       [cross](CPictureCanvas& c, int x) { cross(c, x, kBlue, kGreen); }}));
    bitmap(387, Strip(25, 22, kMaskMagenta, {[](CPictureCanvas& c, int x) {
                          c.Rect(x + 1, 1, 23, 20, kBlack);
                          Block(c, x + 8, 7, 9, 8, kModel);
                          Arrow(c, x + 7, 6, x + 3, 3, kRed);
                          Arrow(c, x + 17, 6, x + 21, 3, kRed);
                          Arrow(c, x + 7, 15, x + 3, 18, kRed);
                          Arrow(c, x + 17, 15, x + 21, 18, kRed);
                      }}));
    bitmap(397, Strip(24, 22, kMaskMagenta, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 2, 2, 20, 18, kStock);
                          for (const auto& p : std::vector<std::pair<int, int>>{
                                   {x + 4, 4}, {x + 17, 4}, {x + 4, 15}, {x + 17, 15}, {x + 10, 9}})
                              c.FillRect(p.first, p.second, 3, 3, p.first == x + 10 ? kRed : kDark);
                      }}));
    // The head beside the tool position: spindle housing, tool, table.
    bitmap(381, Strip(28, 24, kMaskTeal, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 7, 1, 14, 7, kSteel);
                          c.FillRect(x + 12, 8, 4, 2, kDark);
                          Tool(c, x + 14, 19, 4, 9);
                          Block(c, x + 2, 20, 24, 3, kGrey);
                      }}));
    // A pointer: "this leads to the control beside".
    bitmap(388, Strip(7, 9, kMaskMagenta, {[](CPictureCanvas& c, int x) {
                          c.Polygon({{x + 1, 1}, {x + 5, 4}, {x + 1, 7}}, kRed, kBlack);
                      }}));
    // What the picker offers: the model from above with its corners, edge
    // middles and centre; the head (as in the moved-state picture) goes to
    // the one chosen.
    bitmap(399, Strip(47, 28, kMaskTeal, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 2, 4, 27, 21, kStock);
                          for (int i = 0; i < 3; ++i)
                              for (int j = 0; j < 3; ++j)
                                  c.FillRect(x + 2 + i * 13 - 1, 4 + j * 10 - 1, 3, 3, kDark);
                          c.Ellipse(x + 35, 2, 10, 10, kGreen, 0x303030);
                          c.Ellipse(x + 38, 5, 4, 4, 0xF8F8F8, 0x303030);
                          Arrow(c, x + 37, 12, x + 4, 22, kRed);
                          c.FillRect(x + 1, 23, 3, 3, kRed);
                      }}));
    // Pattern brushes, 8 x 8 on white (the previews draw them as stipples,
    // white see-through): the table (dots), slope box (diagonals), model
    // box (cross-hatch) and form box (other diagonals); 394-396 are the grey
    // ones of the processes not chosen.
    const auto pattern = [](std::uint32_t ground, std::uint32_t ink, int style) {
        return Figure(8, 8, [=](CPictureCanvas& c) {
            c.FillRect(0, 0, 8, 8, ground);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool on = style == 0   ? (x % 4 == 0 && y % 4 == 0) || (x % 4 == 2 && y % 4 == 2)
                                    : style == 1 ? (x + y) % 8 == 0 || (x + y) % 8 == 4
                                    : style == 2 ? x % 4 == 0 || y % 4 == 0
                                                 : ((x - y) + 8) % 4 == 0;
                    if (on)
                        c.Pixel(x, y, ink);
                }
        });
    };
    bitmap(390, pattern(0xFFFFFF, 0x808000, 0));
    bitmap(391, pattern(0xFFFFFF, 0xFF8040, 1));
    bitmap(392, pattern(0xFFFFFF, 0x404040, 2));
    bitmap(393, pattern(0xFFFFFF, 0x4080FF, 3));
    bitmap(394, pattern(0xFFFFFF, 0xB0B0B0, 1));
    bitmap(395, pattern(0xFFFFFF, 0x909090, 2));
    bitmap(396, pattern(0xFFFFFF, 0xB0B0B0, 3));
}

// The pictures of the cutting-position pages: the legend of the previews,
// the front view of the workpiece with its depth, and the rotary wizard's
// pictures of the workpiece, its origins and the turned reading.
template <class Add>
void CutPositionPagePictures(Add& bitmap) {
    constexpr std::uint32_t kOlive = 0x808000;  // the legend's mask
    std::vector<Cell> legend(9);
    legend[0] = [](CPictureCanvas& c, int x) { Block(c, x + 2, 3, 13, 10, kModel); };  // model
    legend[1] = [](CPictureCanvas& c, int x) { Block(c, x + 2, 3, 13, 10, kStock); };  // margin
    legend[2] = [](CPictureCanvas& c, int x) { Block(c, x + 2, 3, 13, 10, kYellow); };  // slope
    legend[3] = [](CPictureCanvas& c, int x) { c.Rect(x + 2, 3, 13, 10, 0xFF0000); };  // cutting area
    legend[4] = [](CPictureCanvas& c, int x) {  // tool position
        c.Line(x + 1, 8, x + 16, 8, 0x000080);
        c.Line(x + 8, 1, x + 8, 16, 0x000080);
        c.Ellipse(x + 5, 5, 7, 7, kWhite, 0x0000FF);
    };
    legend[5] = [](CPictureCanvas& c, int x) {  // model origin
        c.Ellipse(x + 4, 4, 9, 9, kWhite, kBlack);
        c.Ellipse(x + 6, 6, 5, 5, kBlack);
    };
    legend[6] = [](CPictureCanvas& c, int x) {  // reference point
        c.Line(x + 3, 8, x + 13, 8, kRed);
        c.Line(x + 8, 3, x + 8, 13, kRed);
    };
    const auto origin = [](CPictureCanvas& c, int x, std::uint32_t up) {
        Arrow(c, x + 4, 12, x + 15, 12, 0xFF0000);
        Arrow(c, x + 4, 12, x + 4, 1, up);
        c.Ellipse(x + 1, 9, 7, 7, 0xFF0000, 0xFF00FF);
    };
    legend[7] = [origin](CPictureCanvas& c, int x) { origin(c, x, 0x008000); };  // machine origin, top
    legend[8] = [origin](CPictureCanvas& c, int x) { origin(c, x, 0x0000FF); };  // machine origin, front
    bitmap(386, Strip(17, 17, kOlive, legend));
    // The front view of the table: the workpiece, the model below its top
    // by the depth, and the tool above it by the tool-up height.
    const auto front = [](CPictureCanvas& c, bool depthOnly) {
        c.FillRect(10, 95, 160, 10, kSteel);  // table
        Block(c, 40, 45, 100, 50, kStock);
        Block(c, 55, 57, 70, 38, kModel);
        Arrow(c, 150, 45, 150, 57, kRed);  // depth
        Arrow(c, 150, 57, 150, 45, kRed);
        if (!depthOnly) {
            Tool(c, 90, 30, 8, 25);
            Arrow(c, 110, 30, 110, 45, kBlue);  // tool-up height
            Arrow(c, 110, 45, 110, 30, kBlue);
        }
        c.Line(55, 57, 60, 62, kBlack);  // the model origin at its top edge
    };
    bitmap(384, Figure(180, 110, [front](CPictureCanvas& c) { front(c, false); }));
    bitmap(319, Figure(180, 120, [front](CPictureCanvas& c) {
               front(c, true);
               c.Ellipse(36, 41, 9, 9, kGreen, kBlack);  // the reference point at the workpiece's top
           }));
    bitmap(326, Figure(180, 120, [](CPictureCanvas& c) {
               c.Line(10, 80, 170, 80, kDark);  // the rotary axis
               Block(c, 30, 50, 120, 60, kStock);
               Tool(c, 90, 35, 8, 28);
               Arrow(c, 110, 35, 110, 50, kBlue);
               Arrow(c, 110, 50, 110, 35, kBlue);
           }));
    bitmap(464, Figure(150, 110, [](CPictureCanvas& c) {
               c.Ellipse(25, 35, 70, 70, CPictureCanvas::kNone, kDark);  // circumscribed circle
               c.Ellipse(35, 45, 50, 50, kModel, kBlack);
               c.Ellipse(57, 67, 6, 6, kGreen, kBlack);  // the axis
               Tool(c, 60, 22, 8, 20);
               Arrow(c, 110, 70, 110, 22, kBlue);  // from the axis
               Arrow(c, 110, 22, 110, 70, kBlue);
           }));
    // Work size by the kind of rotary axis: a chuck alone, or chuck and
    // tailstock.
    const auto work = [](CPictureCanvas& c, int x, bool tail) {
        c.FillRect(x + 4, 30, 12, 40, kSteel);
        c.Rect(x + 4, 30, 12, 40, kDark);
        Block(c, x + 18, 35, tail ? 62 : 75, 30, kStock);
        if (tail)
            c.Polygon({{x + 96, 40}, {x + 82, 50}, {x + 96, 60}}, kSteel, kDark);
        Arrow(c, x + 18, 80, x + (tail ? 80 : 93), 80, kRed);
        Arrow(c, x + 8, 35, x + 8, 20, kBlue);
    };
    bitmap(186, Strip(101, 101, kMaskMagenta,
                      {[work](CPictureCanvas& c, int x) { work(c, x, false); },
                       [work](CPictureCanvas& c, int x) { work(c, x, true); }}));
    // The reference point on the model's top face by origin code: front
    // left, front right, back right, back left, centre.
    std::vector<Cell> origins;
    for (int code = 0; code < 5; ++code)
        origins.push_back([code](CPictureCanvas& c, int x) {
            const Points top{{x + 15, 45}, {x + 65, 45}, {x + 85, 25}, {x + 35, 25}};
            c.Polygon({{x + 15, 45}, {x + 65, 45}, {x + 65, 80}, {x + 15, 80}}, kLight, kBlack);
            c.Polygon({{x + 65, 45}, {x + 85, 25}, {x + 85, 60}, {x + 65, 80}}, kGrey, kBlack);
            c.Polygon(top, kModel, kBlack);
            const int px = code == 4 ? x + 50 : top[static_cast<size_t>(code)].first;
            const int py = code == 4 ? 35 : top[static_cast<size_t>(code)].second;
            c.Ellipse(px - 4, py - 4, 9, 9, kRed, kBlack);
        });
    bitmap(193, Strip(101, 101, kMaskMagenta, origins));
    bitmap(194, Strip(92, 92, kMaskMagenta, {[](CPictureCanvas& c, int x) {  // turned by 90 degrees
                          c.Line(x + 2, 60, x + 90, 60, kDark);
                          Block(c, x + 20, 40, 55, 40, kStock);
                          Tool(c, x + 47, 40, 8, 26);
                          c.Ellipse(x + 8, 10, 20, 20, CPictureCanvas::kNone, kBlack);
                          Arrow(c, x + 18, 10, x + 26, 14, kBlack);
                      }}));
    bitmap(254, Strip(7, 9, kMaskMagenta,
                      {[](CPictureCanvas& c, int x) { c.Polygon({{x + 1, 1}, {x + 6, 4}, {x + 1, 7}}, kBlack); }}));
    // The edge of the turned workpiece the reading is taken at: left,
    // centre, right.
    std::vector<Cell> edges;
    for (int edge = 0; edge < 3; ++edge)
        edges.push_back([edge](CPictureCanvas& c, int x) {
            c.Line(x + 2, 50, x + 96, 50, kDark);
            Block(c, x + 14, 30, 70, 40, kStock);
            const int px = x + 14 + edge * 35;
            Tool(c, px, 30, 6, 20);
        });
    bitmap(385, Strip(98, 98, kMaskMagenta, edges));
}

CResourcePicture Splash() {
    CResourcePicture splash;
    splash.image = CResourceImage(400, 260, kWhite);
    CPictureCanvas c(splash.image);
    c.Gradient(0, 0, 400, 260, 0x1E3C72, 0x6FA8DC);
    // A machine bed, a stock block with a carved model and a cutter above.
    c.FillRect(40, 210, 320, 14, 0x303840);
    c.Polygon({{90, 210}, {310, 210}, {330, 180}, {110, 180}}, 0xE8C890, kDark);
    c.FillRect(90, 210, 220, 0, kDark);
    c.Polygon({{110, 180},
               {330, 180},
               {330, 150},
               {310, 150},
               {300, 120},
               {260, 100},
               {200, 95},
               {160, 110},
               {130, 140},
               {110, 150}},
              kStock, kDark);
    Bust(c, 170, 60, 90, 95);
    Tool(c, 300, 110, 16, 90);
    c.FillRect(280, 0, 40, 22, 0x505860);
    for (int i = 0; i < 6; ++i)  // tool-path lines over the model
        c.Line(120, 170 - i * 12, 320, 170 - i * 12, 0xF0F0A0);
    return splash;
}

CResourcePicture ToleranceFigure(bool angle) {
    CResourcePicture picture;
    picture.image = CResourceImage(100, 102, kWhite);
    CPictureCanvas c(picture.image);
    // A circular arc with its chords: the tolerance is the largest distance
    // between arc and chord, the angle the one between adjacent chords.
    const double cx = 50, cy = angle ? 90 : 75, r = angle ? 55 : 45;
    auto point = [&](double degrees) {
        const double t = degrees * 3.14159265358979323846 / 180.0;
        return std::make_pair(static_cast<int>(std::lround(cx + r * std::cos(t))),
                              static_cast<int>(std::lround(cy - r * std::sin(t))));
    };
    for (int a = 0; a < 180; ++a) {
        const auto p = point(a), q = point(a + 1);
        c.Line(p.first, p.second, q.first, q.second, kBlue);
    }
    if (!angle) {
        const auto a = point(180), b = point(0), top = point(90);
        c.Line(a.first, a.second, b.first, b.second, kBlack);
        Arrow(c, top.first, a.second - 1, top.first, top.second + 1, kRed);
        Arrow(c, top.first, top.second + 1, top.first, a.second - 1, kRed);
    } else {
        const auto a = point(145), b = point(90), d = point(35);
        c.Line(a.first, a.second, b.first, b.second, kBlack);
        c.Line(b.first, b.second, d.first, d.second, kBlack);
        // The first chord prolonged, and the angle between it and the second.
        const auto e =
            std::make_pair(b.first + (b.first - a.first) / 2, b.second + (b.second - a.second) / 2);
        c.Line(b.first, b.second, e.first, e.second, kGrey);
        const double half = std::atan2(b.second - a.second, b.first - a.first);  // radians, negative
        for (int k = 0; k <= 20; ++k) {
            const double t = half + (-2.0 * half) * k / 20.0;
            c.Pixel(b.first + static_cast<int>(std::lround(18 * std::cos(t))),
                    b.second + static_cast<int>(std::lround(18 * std::sin(t))), kRed);
        }
    }
    return picture;
}

CResourceSet DrawAll() {
    CResourceSet set;
    auto bitmap = [&](unsigned id, CResourcePicture picture) {
        set.pictures[{PictureKind::Bitmap, id}] = std::move(picture);
    };
    bitmap(128, ToolBar());
    bitmap(140, Strip(24, 22, kMaskWhite, {[](CPictureCanvas& c, int x) { Bust(c, x + 2, 1, 20, 20); }}));
    bitmap(141, SurfaceCount());
    bitmap(143, Strip(15, 15, kMaskWhite, {[](CPictureCanvas& c, int x) {
                          c.FillRect(x + 5, 1, 5, 7, kRed);
                          Triangle(c, x + 1, 8, 13, 7, false, kRed);
                      }}));
    bitmap(144, Strip(100, 22, kMaskWhite, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 2, 17, 24, 4, kStock);
                          Bust(c, x + 7, 8, 14, 9);
                          Tool(c, x + 14, 8, 4, 8);
                      }}));
    bitmap(146, Strip(31, 16, kMaskWhite, {[](CPictureCanvas& c, int x) {
                          for (int i = 0; i < 4; ++i) {
                              c.Line(x + 3, 2 + i * 4, x + 27, 2 + i * 4, kBlue);
                              c.Line(i % 2 ? x + 3 : x + 27, 2 + i * 4, i % 2 ? x + 3 : x + 27, 4 + i * 4,
                                     kBlue);
                          }
                      }}));
    bitmap(147, Strip(20, 16, kMaskWhite, {[](CPictureCanvas& c, int x) {
                          Tool(c, x + 6, 15, 5, 14);
                          c.Line(x + 11, 9, x + 13, 12, kGreen);
                          c.Line(x + 13, 12, x + 18, 4, kGreen);
                      }}));
    bitmap(148, Strip(15, 14, kMaskTeal, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 1, 1, 9, 9, kWhite);
                          Block(c, x + 5, 4, 9, 9, kWhite);
                      }}));
    bitmap(149, Strip(15, 14, kMaskTeal, {[](CPictureCanvas& c, int x) {
                          for (int k = 0; k < 2; ++k) {
                              c.Line(x + 2 + k, 2, x + 11 + k, 11, kRed);
                              c.Line(x + 11 + k, 2, x + 2 + k, 11, kRed);
                          }
                      }}));
    bitmap(150, Strip(17, 15, kMaskTeal,
                      {[](CPictureCanvas& c, int x) { Triangle(c, x + 2, 3, 13, 9, true, kBlack); }}));
    bitmap(151, Strip(17, 15, kMaskTeal,
                      {[](CPictureCanvas& c, int x) { Triangle(c, x + 2, 3, 13, 9, false, kBlack); }}));
    bitmap(152, Strip(19, 16, kMaskTeal, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 1, 10, 17, 5, kStock);
                          Tool(c, x + 9, 12, 5, 12);
                      }}));
    bitmap(171, Strip(18, 18, kMaskMagenta, TreeStateImages()));
    bitmap(172, Strip(18, 18, kMaskMagenta, TreeImages()));
    bitmap(252, Strip(24, 18, kMaskMagenta, {[](CPictureCanvas& c, int x) {
                          Block(c, x + 1, 12, 22, 5, kStock);
                          Bust(c, x + 6, 1, 12, 11);
                      }}));
    bitmap(259,
           Strip(18, 18, kMaskMagenta,
                 {[](CPictureCanvas& c, int x) {  // beep on: a speaker with waves
                      c.Polygon({{x + 2, 6}, {x + 5, 6}, {x + 9, 2}, {x + 9, 15}, {x + 5, 11}, {x + 2, 11}},
                                kDark);
                      c.Line(x + 12, 5, x + 12, 12, kBlack);
                      c.Line(x + 15, 3, x + 15, 14, kBlack);
                  },
                  [](CPictureCanvas& c, int x) {  // beep off: the speaker crossed out
                      c.Polygon({{x + 2, 6}, {x + 5, 6}, {x + 9, 2}, {x + 9, 15}, {x + 5, 11}, {x + 2, 11}},
                                kGrey);
                      c.Line(x + 11, 5, x + 16, 12, kRed);
                      c.Line(x + 16, 5, x + 11, 12, kRed);
                  },
                  [](CPictureCanvas& c, int x) {  // play
                      c.Polygon({{x + 5, 3}, {x + 14, 9}, {x + 5, 15}}, kGreen, kBlack);
                  },
                  [](CPictureCanvas& c, int x) { c.FillRect(x + 4, 4, 10, 10, kBlack); }}));  // stop
    bitmap(265, Strip(19, 19, kMaskMagenta,
                      {[](CPictureCanvas& c, int x) {  // rotate
                           c.Ellipse(x + 2, 3, 15, 13, CPictureCanvas::kNone, kBlack);
                           Arrow(c, x + 8, 3, x + 13, 3, kRed);
                       },
                       [](CPictureCanvas& c, int x) {  // move
                           Arrow(c, x + 9, 9, x + 9, 2, kBlack);
                           Arrow(c, x + 9, 9, x + 9, 16, kBlack);
                           Arrow(c, x + 9, 9, x + 2, 9, kBlack);
                           Arrow(c, x + 9, 9, x + 16, 9, kBlack);
                       },
                       [](CPictureCanvas& c, int x) { Magnifier(c, x + 2, 2, 10); }}));  // zoom
    bitmap(
        298,
        Strip(
            18, 18, kMaskWhite, {[](CPictureCanvas& c, int x) {  // user-defined: a pencil
                c.Polygon({{x + 3, 12}, {x + 12, 3}, {x + 15, 6}, {x + 6, 15}, {x + 2, 16}}, kYellow, kDark);
            }}));
    bitmap(300, Strip(18, 18, kMaskWhite, {[](CPictureCanvas& c, int x) {  // built-in: a padlock
                          c.Ellipse(x + 5, 2, 8, 10, CPictureCanvas::kNone, kDark);
                          Block(c, x + 3, 8, 12, 8, kYellow);
                      }}));
    bitmap(337, Strip(120, 90, kWhite, {[](CPictureCanvas& c, int x) {  // the view's look
                          c.Gradient(x, 0, 120, 90, 0x202060, 0xA0A0C0);
                          Block(c, x + 20, 60, 80, 20, kStock);
                          Bust(c, x + 35, 15, 50, 45);
                      }}));
    bitmap(338, Strip(24, 22, kMaskWhite, {[](CPictureCanvas& c, int x) {
                          c.Rect(x + 1, 3, 22, 18, kBlue);
                          Bust(c, x + 5, 5, 14, 15);
                      }}));
    bitmap(353, Splash());
    bitmap(368, Strip(26, 18, kMaskMagenta, {[](CPictureCanvas& c, int x) {
                          Tool(c, x + 7, 16, 5, 15);
                          Magnifier(c, x + 10, 2, 9);
                      }}));
    bitmap(371, Strip(18, 18, kMaskMagenta,
                      {[](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 1); },
                       [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 2); },
                       [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 4); },
                       [](CPictureCanvas& c, int x) { Cube(c, x + 1, 1, 16, 8); }}));
    std::vector<Cell> corners;
    for (int i = 0; i < 5; ++i)  // upper-left, upper-right, lower-left, lower-right, centre
        corners.push_back([i](CPictureCanvas& c, int x) {
            Block(c, x + 2, 3, 19, 17, kStock);
            const int mx = i == 4 ? x + 11 : i % 2 ? x + 19 : x + 4;
            const int my = i == 4 ? 11 : i < 2 ? 5 : 17;
            c.Line(mx - 3, my, mx + 3, my, kRed);
            c.Line(mx, my - 3, mx, my + 3, kRed);
        });
    bitmap(398, Strip(23, 23, kMaskMagenta, corners));
    bitmap(404, ToleranceFigure(false));
    bitmap(405, ToleranceFigure(true));
    ModelSheetPictures(bitmap);
    FrameSheetPictures(bitmap);
    ProcessPictures(bitmap);
    LibraryPictures(bitmap);
    CutPositionPagePictures(bitmap);
    CutPositionPictures(bitmap);

    // The program icon.
    CResourcePicture icon;
    icon.image = CResourceImage(32, 32, kWhite);
    {
        CPictureCanvas c(icon.image);
        c.Gradient(0, 0, 32, 32, 0x1E3C72, 0x6FA8DC);
        Block(c, 3, 22, 26, 7, kStock);
        Bust(c, 8, 6, 16, 16);
        Tool(c, 25, 14, 4, 13);
    }
    set.pictures[{PictureKind::Icon, 128}] = std::move(icon);

    auto cursor = [&](unsigned id, CResourcePicture picture) {
        set.pictures[{PictureKind::Cursor, id}] = std::move(picture);
    };
    cursor(203, Cursor(15, 15, [](CPictureCanvas& c) {  // rotate
               c.Ellipse(4, 6, 24, 20, CPictureCanvas::kNone, kBlack);
               Arrow(c, 14, 6, 22, 6, kBlack);
               Arrow(c, 18, 25, 10, 25, kBlack);
           }));
    cursor(204, Cursor(15, 15, [](CPictureCanvas& c) {  // move
               Arrow(c, 15, 15, 15, 2, kBlack);
               Arrow(c, 15, 15, 15, 28, kBlack);
               Arrow(c, 15, 15, 2, 15, kBlack);
               Arrow(c, 15, 15, 28, 15, kBlack);
           }));
    cursor(205, Cursor(1, 1, [](CPictureCanvas& c) {  // fit selected area
               c.Line(1, 1, 1, 9, kBlack);
               c.Line(1, 1, 9, 1, kBlack);
               c.Rect(6, 6, 20, 16, kBlack);
               Magnifier(c, 14, 12, 9);
           }));
    cursor(332, Cursor(15, 15, [](CPictureCanvas& c) {  // move a level or an edge
               Arrow(c, 15, 15, 15, 3, kBlack);
               Arrow(c, 15, 15, 15, 27, kBlack);
               c.Line(8, 15, 22, 15, kBlack);
           }));
    cursor(389, Cursor(15, 15, [](CPictureCanvas& c) {  // drag the rotary axis marker
               c.Ellipse(10, 10, 11, 11, kGreen, kBlack);
               Arrow(c, 15, 15, 15, 2, kBlack);
               Arrow(c, 15, 15, 15, 28, kBlack);
               Arrow(c, 15, 15, 2, 15, kBlack);
               Arrow(c, 15, 15, 28, 15, kBlack);
           }));
    cursor(206, Cursor(11, 11, [](CPictureCanvas& c) {  // zoom
               Magnifier(c, 4, 4, 15);
               c.Line(8, 11, 14, 11, kBlack);
               c.Line(11, 8, 11, 14, kBlack);
           }));
    return set;
}

}  // namespace

const CResourceSet& BuiltInPictureSet() {
    static const CResourceSet set = DrawAll();
    return set;
}
