// The built-in pictures, drawn from code when first asked for: the rows of
// small images that image lists cut into cells (each cell on the mask
// colour its users cut it with), the larger dialog pictures, the splash
// picture, the program icon and the view's cursors.

#include <cmath>
#include <functional>
#include <vector>

#include "app/res/LanguageBundle.h"
#include "app/res/PictureCanvas.h"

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
    tools[0] = [cross](CPictureCanvas& c, int x) {  // move the axis marker
        c.Ellipse(x + 4, 4, 10, 10, kGreen, kBlack);
        cross(c, x + 9, 9, kWhite);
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
               Arrow(c, 135, 10, 135, 38, kRed);  // D1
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

// The pictures of the cutting-position dialogs: the head's arrows (moved
// or not), the legend of the previews, the Fit and corner buttons, the
// front view of the workpiece with its depth, and the rotary wizard's
// pictures of the workpiece, its origins and the turned reading.
template <class Add>
void CutPositionPictures(Add& bitmap) {
    constexpr std::uint32_t kOlive = 0x808000;  // the legend's mask
    // Four arrows around the head; state 1 (the head stands at the tool
    // position) in colour with the tool, state 0 greyed.
    const auto arrows = [](CPictureCanvas& c, int x, bool moved) {
        const std::uint32_t fill = moved ? kGreen : kGrey;
        Triangle(c, x + 27, 2, 25, 22, true, fill);     // Y+
        Triangle(c, x + 27, 55, 25, 22, false, fill);   // Y-
        c.Polygon({{x + 55, 27}, {x + 77, 39}, {x + 55, 51}}, fill, kBlack);  // X+
        c.Polygon({{x + 23, 27}, {x + 1, 39}, {x + 23, 51}}, fill, kBlack);   // X-
        if (moved)
            Tool(c, x + 39, 50, 8, 24);
        else
            c.Ellipse(x + 33, 33, 12, 12, CPictureCanvas::kNone, kDark);
    };
    bitmap(379, Strip(79, 79, kLight,
                      {[arrows](CPictureCanvas& c, int x) { arrows(c, x, false); },
                       [arrows](CPictureCanvas& c, int x) { arrows(c, x, true); }}));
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
    bitmap(387, Strip(25, 20, kMaskMagenta, {[](CPictureCanvas& c, int x) {  // Fit: the model under the head
                          Block(c, x + 3, 11, 19, 7, kModel);
                          Tool(c, x + 12, 11, 5, 10);
                      }}));
    bitmap(397, Strip(24, 22, kMaskMagenta, {[](CPictureCanvas& c, int x) {  // corners and centre
                          Block(c, x + 3, 4, 18, 14, kStock);
                          for (const auto& p : Points{{3, 4}, {20, 4}, {3, 17}, {20, 17}, {12, 11}})
                              c.FillRect(x + p.first - 1, p.second - 1, 3, 3, kRed);
                      }}));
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
