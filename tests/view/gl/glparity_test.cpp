// The camera computes its matrices without GL (a pane has no current
// context while it is set up). GLU's look-at and perspective and glOrtho,
// run on a real context, are the independent reference they must match.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "view/3DTransform.h"
#include "view/gl/osmesa/OSMesaHost.h"

namespace {

using V3 = tagTVECTOR<float>;

// Returns the matrix that load multiplies onto an identity, so what is read back is that call's
// own matrix. Needs a current context. load is a plain function pointer, so the lambdas passed in
// can't capture and take the camera as their argument.
tagTMATRIX ModelViewAfter(void (*load)(const tagGLVIEW_CAMERA&), const tagGLVIEW_CAMERA& c) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    load(c);
    tagTMATRIX m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
    return m;
}

// Elements compare in GL's column-major order, so a fault at 12 to 14 is in the translation. The
// tolerance is absolute, and EXPECT lets one run report every element that differs.
void ExpectNear(const tagTMATRIX& a, const tagTMATRIX& b, const char* what, int k) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << what << " case " << k << " element " << i;
}

}  // namespace

TEST(GLParity, CameraMatricesEqualGluAndGlOrtho) {
    COSMesaHost host;
    // Must come before the first GL call, and host must outlive the loop.
    ASSERT_EQ(host.Create(8, 8), 1);
    struct Case {
        V3 eye, target, up;
        float fovDeg, aspect, zNear, zFar;
        float left, right, bottom, top;
    };
    // The second and third cases have an up vector that is not perpendicular to the line of sight.
    // The second also has an off-centre ortho box: left -3 and right 5 give element 12 = -(5 - 3)
    // / (5 + 3) = -0.25.
    const Case cases[] = {
        {V3(0, 0, 5), V3(0, 0, 0), V3(0, 1, 0), 95.0f, 1.0f, 1.0f, 100.0f, -1, 1, -1, 1},
        {V3(3, -4, 2), V3(0.5f, 0.25f, -1), V3(0, 0, 1), 45.0f, 1.6f, 0.5f, 40.0f, -3, 5, -2, 2.5f},
        {V3(-10, 7, 30), V3(1, 2, 3), V3(0.3f, 0.9f, 0.1f), 30.0f, 0.75f, 2.0f, 900.0f, -400, 400, -300, 300},
    };
    int k = 0;
    for (const Case& c : cases) {
        tagGLVIEW_CAMERA cam;
        cam.eye = c.eye;
        cam.target = c.target;
        cam.up = c.up;
        // The camera holds its field of view in radians: 95 degrees becomes about 1.658.
        cam.fov = c.fovDeg * 3.14159265358979f / 180.0f;
        cam.aspect = c.aspect;
        cam.zNear = c.zNear;
        cam.zFar = c.zFar;
        cam.left = c.left;
        cam.right = c.right;
        cam.bottom = c.bottom;
        cam.top = c.top;
        C3DOpenGLTransform gl;
        C3DSoftTransform soft;
        // The casts give the braced list one element type, which its deduction needs.
        for (C3DTransform* t : {static_cast<C3DTransform*>(&gl), static_cast<C3DTransform*>(&soft)}) {
            tagTMATRIX view, persp, ortho;
            ASSERT_EQ(t->BuildViewMatrix(view, &cam), 1);
            ASSERT_EQ(t->BuildPerspective(persp, &cam), 1);
            ASSERT_EQ(t->BuildOrtho(ortho, &cam), 1);
            ExpectNear(view,
                       ModelViewAfter(
                           [](const tagGLVIEW_CAMERA& q) {
                               gluLookAt(q.eye.x, q.eye.y, q.eye.z, q.target.x, q.target.y, q.target.z,
                                         q.up.x, q.up.y, q.up.z);
                           },
                           cam),
                       "look-at", k);
            // Projections are also read from the modelview stack; the product is the same on
            // either stack.
            ExpectNear(persp,
                       ModelViewAfter(
                           [](const tagGLVIEW_CAMERA& q) {
                               // GLU takes degrees, so the radians are turned back.
                               gluPerspective(q.fov * 180.0 / 3.14159265358979, q.aspect, q.zNear, q.zFar);
                           },
                           cam),
                       "perspective", k);
            ExpectNear(ortho,
                       ModelViewAfter(
                           [](const tagGLVIEW_CAMERA& q) {
                               glOrtho(q.left, q.right, q.bottom, q.top, q.zNear, q.zFar);
                           },
                           cam),
                       "ortho", k);
        }
        ++k;
    }
}
