#pragma once
// The shapes a vertex buffer builds its own vertices for: arcs, spheres made
// by turning a half circle about an axis, and segments with arrowheads.

#include <vector>

#include "geometry/Vector.h"

struct tagGLVIEW_ARC {
    tagTVECTOR<float> center;
    tagTVECTOR<float> start;   // the radius is its distance from the centre
    tagTVECTOR<float> normal;  // any length but not zero
    float sweep = 0.0f;        // degrees; the sign is ignored
    float step = 0.0f;         // degrees; the sign is ignored
};

struct tagGLVIEW_REVOLVE {
    tagTVECTOR<float> center;
    float radius = 0.0f;
    tagTVECTOR<float> axis;    // any length
    float ringStep = 0.0f;     // degrees, greater than 0
    float profileStep = 0.0f;  // degrees, greater than 0
};

// One record of a segments block: 48 bytes as laid out here.
struct tagGLVIEW_SEGMENT {
    int flags = 0;  // GLVIEW_ARROW_AT_START | GLVIEW_ARROW_AT_END
    float start[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};
    float wingAxis[3] = {0, 0, 1};  // normal of the plane the arrowhead opens in; unit length
    float angle = 0.0f;             // opening angle in degrees; wings at +- half of it
    float length = 0.0f;            // wing length
};
static_assert(sizeof(tagGLVIEW_SEGMENT) == 48, "segment records are 48 bytes");

enum : int {
    GLVIEW_ARROW_AT_START = 1,
    GLVIEW_ARROW_AT_END = 2,
};

// A segments block: its size in bytes (counting this field) followed by
// (size - 4) / 48 records.
struct tagGLVIEW_SEGMENTS {
    int size = 4;
};

// The records of a block (copied out, so the block needs no alignment).
std::vector<tagGLVIEW_SEGMENT> ReadSegments(const tagGLVIEW_SEGMENTS* block);

// Loops over angle steps end only for a finite step above zero, and only
// within a sensible number of points.
constexpr int GLVIEW_MAX_SHAPE_POINTS = 1000000;

// The points of the arc: from the start point counter-clockwise about the
// normal through the sweep, at the step, with a shorter last step ending at
// the sweep. 0 (points empty) for a step that is zero or not finite, a
// sweep that is not finite, or more points than GLVIEW_MAX_SHAPE_POINTS.
int BuildArcPoints(const tagGLVIEW_ARC& arc, std::vector<tagTVECTOR<float>>& points);

// The end of an arrow wing at tip p towards q, turned about the (unit) axis
// by angle degrees, of the given length; q when p and q coincide.
tagTVECTOR<float> MakeArrowWing(const tagTVECTOR<float>& p, const tagTVECTOR<float>& q,
                                const tagTVECTOR<float>& axis, float angle, float length);

// The rotation that turns +Z onto dir (normalised inside): about (-dir.y,
// dir.x, 0) by the angle between them, exactly 0, 90 or 180 degrees near
// those. zeroAxisIsIdentity picks what an axis of no length (dir along Z)
// gives: the identity, or cos(angle) times the identity.
tagTMATRIX RotationFromZ(const tagTVECTOR<float>& dir, bool zeroAxisIsIdentity);
