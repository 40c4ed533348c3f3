#pragma once
// CModelFrame: the modeling form of one cutting surface, the stock around the
// model as seen from that side: a block whose plan is the model's extent plus
// the part's margins, whose top is the model's top and whose depth says how
// far below the top the material is cut; its sides may slope outwards. The
// cylindrical form of rotary work lies along the X axis instead. Each frame
// carries the display entity (CGeoFrame or CGeoCylFrame) the part draws.
//
// Stored record (68 bytes): type int32, origin 3 doubles, size 3 doubles,
// open-top value double, slope double. The rotary flag is not stored.

#include <cstdint>
#include <memory>

#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CArchive;

class CModelFrame {
public:
    static constexpr int kRecordSize = 68;
    // Default colour of both display colours (0x00BBGGRR).
    static constexpr int32_t kDefaultColor = 0x8080;

    CModelFrame();
    virtual ~CModelFrame();
    CModelFrame(const CModelFrame&) = delete;
    CModelFrame& operator=(const CModelFrame&) = delete;

    // Stores or loads the record. After a load the display entity is rebuilt
    // and that result returned; a store returns 1. Archive and file
    // exceptions pass to the caller.
    int Serialize(CArchive& ar);
    // (Re)makes the display entity; model is the geometry a cylindrical form
    // measures (null: the active project's model). 0 when the entity cannot
    // be made or tessellated; the display geometry is then empty.
    int BuildDisplayFrame(CGeometry* model);
    // Both colours, handed down to the display geometry and its entities.
    void SetColor(int colour);
    // The default depth of a cylindrical form for the part model; 1.
    int SetDefaultCylDepth(CGeometry* partModel);

    // Rectangles of a flat form: the plan rectangle, and the outline of the
    // sloped form at its base (side angle limited to 60 degrees).
    tagRECT2D& GetRect(tagRECT2D& out) const;
    tagRECT2D& GetSlopeRect(tagRECT2D& out) const;
    // Rectangles of a cylindrical form from its own fields: x along the axis,
    // y across it; grown by the slope at full depth, or at height z.
    tagRECT2D& GetCylRect(tagRECT2D& out) const;
    tagRECT2D& GetCylSlopeRect(tagRECT2D& out) const;
    tagRECT2D& GetCylRectAt(double z, tagRECT2D& out) const;

    CGeometry* GetDisplayGeometry() const { return m_display.get(); }

    std::unique_ptr<CGeometry> m_display;
    int32_t m_type = 1;  // cutting surface 1..4
    // x, y: minimum plan corner (cylindrical: left end and axis y); z: the top.
    CVector m_origin;
    // x, y: plan width and depth (cylindrical: length and full width); z:
    // the depth below the top.
    CVector m_size{0.1, 0.1, 0.1};
    double m_openTop = 0.0;
    double m_slope = 0.0;  // degrees
    int32_t m_color1 = kDefaultColor;
    int32_t m_color2 = kDefaultColor;
    float m_alpha = 0.5f;
    int32_t m_rotary = 0;  // 1: the cylindrical form of rotary work

private:
    int BuildFlat();
    int TessellateDisplay();
    int BuildCylinder(CGeometry* model);
};
