#pragma once
// A camera looking down -Z from (0, 0, 50) at a square orthographic window
// of +- half in a pane of 100 x 100 pixels: world x maps to pixel
// 50 + 50 x / half.

#include "view/3DTransform.h"

inline C3DSoftTransform TopView(float half) {
    tagGLVIEW_CAMERA c;
    c.eye = tagTVECTOR<float>(0, 0, 50);
    c.up = tagTVECTOR<float>(0, 1, 0);
    c.zNear = 1;
    c.zFar = 100;
    c.rect = RECT{0, 0, 99, 99};
    c.projection = 0;
    c.aspect = 1;
    c.left = c.bottom = -half;
    c.right = c.top = half;
    C3DSoftTransform t;
    t.SetCamera(c, 0, 0, 0);
    return t;
}
