/*
 * Models an open box, with an optional upright rim, whose four walls may lean outwards by a side
 * angle. The stored sizes are the source for both outputs: Tessellate builds a polygon mesh from
 * them, while the rectangle methods work out the plan outline at the bottom, at the top or at a
 * given height without needing that mesh. The mesh refuses side angles above 45 degrees, whereas
 * the rectangles accept them and cap the angle instead.
 */
#include "geometry/GeoFrame.h"

#include <cmath>

#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultSize = 10.0;
// Caps of the side angle in the grown rectangles: a steeper stored angle
// would grow the tool-path and output areas without bound.
constexpr double kSlopeRectCap = 60 * GEO_DEG_TO_RAD;
constexpr double kRectAtCap = 75 * GEO_DEG_TO_RAD;

// Faces of the open box, each outwards and then inwards, so that the frame
// shows from inside and outside alike; then the rim's walls.
// clang-format off
const int kFaces[][4] = {
    // bottom
    {0, 3, 2, 1}, {0, 1, 2, 3},
    // walls
    {0, 1, 5, 4}, {0, 4, 5, 1}, {1, 2, 6, 5}, {1, 5, 6, 2},
    {2, 3, 7, 6}, {2, 6, 7, 3}, {0, 4, 7, 3}, {0, 3, 7, 4},
    // rim
    {4, 5, 9, 8}, {4, 8, 9, 5}, {5, 6, 10, 9}, {5, 9, 10, 6},
    {6, 7, 11, 10}, {6, 10, 11, 7}, {4, 8, 11, 7}, {4, 7, 11, 8},
};
// clang-format on
constexpr int kFacesWithoutRim = 10;
// The first 10 entries are the bottom and walls, 2 + 8, and the rim adds 8. Tessellate takes a
// prefix of the table, so the rim must stay last.
constexpr int kFacesWithRim = 18;

double CappedAngle(double angle, double cap) {
    return IsGreaterTol(angle, cap) ? cap : angle;
}

// Changes out in place and returns it; a negative amount shrinks the rectangle.
tagRECT2D& Grown(tagRECT2D& out, double by) {
    out.x0 -= by;
    out.y0 -= by;
    out.x1 += by;
    out.y1 += by;
    return out;
}

}  // namespace

void CGeoFrame::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_FRAME;
    flags = GEO_FLAG_SURFACE;
    width = kDefaultSize;
    depth = kDefaultSize;
    height = kDefaultSize;
    sideAngle = 0.0;
    rimHeight = 0.0;
}

int CGeoFrame::Serialize(CArchive& ar) {
    // A base block that could not be read leaves the stream inside it.
    if (!CGeoEntity::Serialize(ar))
        return 0;
    // The values carry no tags, so both lists must keep the same fields in the same order.
    if (ar.IsStoring())
        ar << origin.x << origin.y << origin.z << width << depth << height << sideAngle << rimHeight;
    else
        ar >> origin.x >> origin.y >> origin.z >> width >> depth >> height >> sideAngle >> rimHeight;
    return 1;
}

int CGeoFrame::CopyFrom(const CGeoEntity* src) {
    const auto* frame = dynamic_cast<const CGeoFrame*>(src);
    // A null or a source of another class fails the cast before anything is copied.
    if (frame == nullptr || !CGeoEntity::Copy(src))
        return 0;
    origin = frame->origin;
    width = frame->width;
    depth = frame->depth;
    height = frame->height;
    sideAngle = frame->sideAngle;
    rimHeight = frame->rimHeight;
    return 1;
}

int CGeoFrame::Tessellate(const CGeoEntity* surface, int mode) {
    // These tests come before the approximation is prepared, so a refused frame leaves it
    // untouched.
    if (!IsGreaterTol(width, 0.0) || !IsGreaterTol(depth, 0.0) || !IsGreaterTol(height, 0.0))
        return 0;
    if (IsGreaterTol(sideAngle, GEO_QUARTER_PI))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(approximation.get());
    if (mesh == nullptr)
        return 0;

    // With height 10 and 45 degrees this is 10, so a 10 by 10 base at the origin gets a top from
    // (-10, -10) to (20, 20).
    const double s = std::tan(sideAngle) * height;  // how far each wall leans out at the top
    const bool rim = IsGreaterTol(rimHeight, 0.0);
    const double x = origin.x, y = origin.y, z = origin.z;
    const double w = width, d = depth, h = height;
    if (!mesh->vertices.SetSize(rim ? 12 : 8))
        return 0;
    TVArray& v = mesh->vertices;
    // Vertices 0 to 3 are the bottom, 4 to 7 the top of the walls and 8 to 11 the rim; kFaces
    // relies on this numbering.
    v[0] = CVector(x, y, z);
    v[1] = CVector(x + w, y, z);
    v[2] = CVector(x + w, y + d, z);
    v[3] = CVector(x, y + d, z);
    v[4] = CVector(x - s, y - s, z + h);
    v[5] = CVector(x + w + s, y - s, z + h);
    v[6] = CVector(x + w + s, y + d + s, z + h);
    v[7] = CVector(x - s, y + d + s, z + h);
    if (rim)
        for (int i = 4; i < 8; ++i)
            v[i + 4] = CVector(v[i].x, v[i].y, z + h + rimHeight);

    const int faceCount = rim ? kFacesWithRim : kFacesWithoutRim;
    if (!mesh->faces.ResetEmpty(faceCount))
        return 0;
    for (int i = 0; i < faceCount; ++i)
        if (!mesh->faces.SetFace(i, CGeoIndexFace(4, kFaces[i])))
            return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

tagRECT2D& CGeoFrame::GetRect(tagRECT2D& out) const {
    out = tagRECT2D(origin.x, origin.y, origin.x + width, origin.y + depth);
    return out;
}

tagRECT2D& CGeoFrame::GetSlopeRect(tagRECT2D& out) const {
    GetRect(out);
    // The rim stands upright, so it adds nothing to the outline.
    return Grown(out, height * std::tan(CappedAngle(sideAngle, kSlopeRectCap)));
}

// Heights outside the walls are clamped first. With height 10 and 45 degrees, h = 4 grows the base
// by 4 on each side, h = 15 by 10 and h = -2 by nothing.
tagRECT2D& CGeoFrame::GetRectAt(double h, tagRECT2D& out) const {
    GetRect(out);
    if (IsLessTol(h, 0.0) || IsZeroTol(h))
        h = 0.0;
    else if (IsGreaterTol(h, height) || IsEqualTol(h, height))
        h = height;
    return Grown(out, h * std::tan(CappedAngle(sideAngle, kRectAtCap)));
}
