#pragma once
// The plain types the view engine shares with the windows that show it: the
// pixel point and the pixel rectangle (right and bottom inclusive where a
// pane is meant), the colour word, the material and the lights.

#include <cstdint>
#include <vector>

#include "geometry/GeoEntity.h"  // COLORREF
#include "geometry/Vector.h"

struct POINT {
    int x = 0;
    int y = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The shade of a primitive that the software renderer leaves out.
constexpr COLORREF GLVIEW_SHADE_CULLED = 0xFFFFFFFFu;

// A COLORREF channel as a float of 0 to 1, and back (truncated).
constexpr float GLVIEW_BYTE_TO_FLOAT = 0.003921569f;
inline float ColorByteToFloat(int b) {
    return static_cast<float>(b) * GLVIEW_BYTE_TO_FLOAT;
}
inline int ColorFloatToByte(float f) {
    return static_cast<int>(f * 255.0f);
}

// Colours of a buffer, floats 0 to 1 as red, green, blue, alpha.
struct tagGLVIEW_MATERIAL {
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};                             // flat colour of unlit drawing
    float diffuse[4] = {0.0f, 128.0f * GLVIEW_BYTE_TO_FLOAT, 1.0f, 1.0f};  // from 0xFF8000
    float specular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float ambient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 50.0f;
};

// One light of the scene.
struct tagGLVIEW_LIGHT {
    int enabled = 0;  // 0 switches the light off
    int kind = 0;
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};   // world, positional
    float direction[3] = {0.0f, 0.0f, 0.0f};  // unit; the shading reads this one
};

// The lighting block of a device: its lights in order.
struct tagGLVIEW_LIGHT_INFO {
    std::vector<tagGLVIEW_LIGHT> lights;
};
