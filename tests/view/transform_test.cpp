// The camera of a pane: set-up, matrices, conversions and the zooms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "view/3DTransform.h"
#include "view/ViewMath.h"

using V3 = tagTVECTOR<float>;

namespace {

// Fills the perspective fields and the orthographic window alike, so a test can switch to the
// orthographic projection by setting projection to 0 alone. The rectangle names its last pixels: 0
// to 639 is 640 pixels, which matches the aspect of 640 / 480, and the window of 80 x 60 units has
// the same 4:3 shape. With the eye 10 units from the target, as the tests place it, the target
// lies between the planes at 1 and 100.
tagGLVIEW_CAMERA PerspectiveCamera(V3 eye, V3 target, V3 up) {
    tagGLVIEW_CAMERA c;
    c.eye = eye;
    c.target = target;
    c.up = up;
    c.zNear = 1.0f;
    c.zFar = 100.0f;
    c.rect = RECT{0, 0, 639, 479};
    c.projection = 1;
    c.fov = GLVIEW_DEFAULT_FOV;
    c.aspect = 640.0f / 480.0f;
    c.left = -40.0f;
    c.right = 40.0f;
    c.top = 30.0f;
    c.bottom = -30.0f;
    return c;
}

// Compares exactly, with no tolerance, because the tests use it to show that a matrix was left
// alone or came from the same arithmetic. A NaN element makes the answer false even against
// itself, so a matrix spoilt by NaN cannot pass as unchanged.
bool SameMatrix(const tagTMATRIX& a, const tagTMATRIX& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

// The camera keeps its field of view in radians, while SetCamera takes its rotation angles in
// degrees.
float Deg(float rad) {
    return rad * 180.0f / float(M_PI);
}

}  // namespace

// Until a camera is set, rebuilding and zooming must leave the matrices at their starting value.
// Both change flags start raised, so a fresh transform counts as changed.
TEST(Transform, IdentityUntilSetCamera) {
    C3DSoftTransform t;
    EXPECT_EQ(t.GetCamera().projection, 1);
    EXPECT_EQ(t.GetCamera().rect.right, 640);
    EXPECT_FLOAT_EQ(Deg(t.GetCamera().fov), 95.0f);
    EXPECT_EQ(t.IsViewChanged(), 1);
    EXPECT_EQ(t.IsViewportChanged(), 1);
    const tagTMATRIX identity;
    t.RebuildMatrices();
    t.ZoomBy(2.0f);
    EXPECT_TRUE(SameMatrix(t.GetViewMatrix(), identity));
    EXPECT_TRUE(SameMatrix(t.GetProjectionMatrix(), identity));
    EXPECT_TRUE(SameMatrix(t.GetInverseViewMatrix(), identity));
}

TEST(Transform, RotationAnglesTurnEyeAboutTarget) {
    struct Case {
        V3 angles;
        V3 eye;
    };
    const Case cases[] = {
        {{90, 0, 0}, {0, -10, 0}},  // about X: +Z goes to -Y
        {{0, 90, 0}, {10, 0, 0}},   // about Y: +Z goes to +X
        {{0, 0, 90}, {0, 0, 10}},   // about Z: the eye on the axis stays
        {{0, 0, 0}, {0, 0, 10}},
    };
    for (const Case& k : cases) {
        C3DSoftTransform t;
        // The angles turn the eye about the target, and the camera then holds the turned position.
        // For 90 degrees about X, y becomes -10 sin 90 = -10 and z becomes 10 cos 90 = 0; the
        // tolerance below covers the float sine and cosine.
        t.SetCamera(PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0)), k.angles.x, k.angles.y,
                    k.angles.z);
        const V3& e = t.GetCamera().eye;
        EXPECT_NEAR(e.x, k.eye.x, 1e-4);
        EXPECT_NEAR(e.y, k.eye.y, 1e-4);
        EXPECT_NEAR(e.z, k.eye.z, 1e-4);
        EXPECT_EQ(t.IsSetUp(), 1);
        // The target lies on the view axis: the centre of the pane.
        V3 n;
        t.WorldToNdc(V3(0, 0, 0), n, nullptr);
        EXPECT_NEAR(n.x, 0.0f, 1e-5);
        EXPECT_NEAR(n.y, 0.0f, 1e-5);
    }
}

TEST(Transform, UpParallelToViewFallsBack) {
    // Looking down -Z with up along the view: +Y stands in, so +Y is up on
    // screen. Looking down -Y with up along it: +Y is parallel too, +Z stands in.
    struct Case {
        V3 eye, up, expectedUp;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0, 0, 1}, {0, 1, 0}},
        {{0, 10, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 10, 0}, {0, 0, 0}, {0, 0, 1}},  // no up at all
    };
    for (const Case& k : cases) {
        C3DSoftTransform t;
        t.SetCamera(PerspectiveCamera(k.eye, V3(0, 0, 0), k.up), 0, 0, 0);
        // A point along the expected up projects straight up on screen.
        V3 n;
        // The target is the origin, so the expected up vector is also a point one unit from it.
        // With the right axis standing in, that point has x = 0 and a positive y in the pane.
        t.WorldToNdc(k.expectedUp, n, nullptr);
        EXPECT_NEAR(n.x, 0.0f, 1e-5);
        EXPECT_GT(n.y, 0.0f);
    }
}

// A good camera goes in first so that there are matrices to keep. Each case copies it and spoils
// it in one way. One transform takes the cases in turn, so damage left by one of them would also
// show in those after it.
TEST(Transform, DegenerateCamerasKeepTheirMatrices) {
    C3DSoftTransform t;
    const tagGLVIEW_CAMERA good = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    t.SetCamera(good, 0, 0, 0);
    const tagTMATRIX view = t.GetViewMatrix(), proj = t.GetProjectionMatrix();
    struct Case {
        const char* what;
        // The lambdas capture nothing, which lets them convert to a plain function pointer.
        void (*spoil)(tagGLVIEW_CAMERA&);
    };
    const Case cases[] = {
        {"eye on target", [](tagGLVIEW_CAMERA& c) { c.eye = c.target; }},
        {"near = far", [](tagGLVIEW_CAMERA& c) { c.zFar = c.zNear; }},
        {"zero aspect", [](tagGLVIEW_CAMERA& c) { c.aspect = 0.0f; }},
        {"infinite aspect", [](tagGLVIEW_CAMERA& c) { c.aspect = INFINITY; }},
        {"NaN aspect", [](tagGLVIEW_CAMERA& c) { c.aspect = NAN; }},
        {"empty ortho width",
         [](tagGLVIEW_CAMERA& c) {
             // The good camera is a perspective one, so an accepted switch to orthographic would
             // change the projection matrix. Finding it unchanged shows that the empty window
             // stopped the rebuild.
             c.projection = 0;
             c.right = c.left;
         }},
        {"empty ortho height",
         [](tagGLVIEW_CAMERA& c) {
             c.projection = 0;
             c.top = c.bottom;
         }},
        {"infinite ortho window",
         [](tagGLVIEW_CAMERA& c) {
             c.projection = 0;
             c.right = INFINITY;
         }},
    };
    for (const Case& k : cases) {
        tagGLVIEW_CAMERA bad = good;
        k.spoil(bad);
        t.SetCamera(bad, 0, 0, 0);
        EXPECT_TRUE(SameMatrix(t.GetViewMatrix(), view)) << k.what;
        EXPECT_TRUE(SameMatrix(t.GetProjectionMatrix(), proj)) << k.what;
    }
}

TEST(Transform, SingularProjectionStoresNoInverse) {
    C3DSoftTransform t;
    t.SetCamera(PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0)), 0, 0, 0);
    const tagTMATRIX inverse = t.GetInverseProjectionMatrix();
    // The change flag is cleared here so that the last check sees the effect of the second camera
    // alone.
    t.ClearChanged();
    tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    c.zNear = 0.0f;  // the perspective matrix's last row becomes zero
    t.SetCamera(c, 0, 0, 0);
    // This element carries the product of near and far, so near = 0 makes it zero. The projection
    // itself is stored, but a matrix with a zero row has no inverse: the previous inverse stays
    // and the view is not reported as changed.
    EXPECT_EQ(t.GetProjectionMatrix().m[14], 0.0f);
    EXPECT_TRUE(SameMatrix(t.GetInverseProjectionMatrix(), inverse));
    EXPECT_EQ(t.IsViewChanged(), 0);
}

TEST(Transform, MatricesFollowTheFormulas) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    // At 90 degrees tan(fov / 2) is 1, so the half height of the frustum equals the distance from
    // the eye, and at aspect 2 the half width is twice that.
    c.fov = float(M_PI / 2);
    c.aspect = 2.0f;
    t.SetCamera(c, 0, 0, 0);
    // A point at the near plane on the top edge of the frustum (y = near
    // tan(45 degrees)) lands on y = 1, depth -1; the far plane gives depth 1.
    V3 n;
    float w = 0;
    t.WorldToNdc(V3(0, 1, 9), n, &w);
    EXPECT_NEAR(n.y, 1.0f, 1e-5);
    EXPECT_NEAR(n.z, -1.0f, 1e-5);
    // In perspective w is the distance in front of the eye: the eye is at z = 10 and the point at
    // z = 9, which gives 1.
    EXPECT_NEAR(w, 1.0f, 1e-5);
    t.WorldToNdc(V3(200, 0, -90), n, &w);  // x = far tan(45) aspect at the far plane
    EXPECT_NEAR(n.x, 1.0f, 1e-5);
    EXPECT_NEAR(n.z, 1.0f, 1e-5);

    // The window is off centre on purpose, so the shift terms count as well as the scales. For x =
    // 6: 2 * 6 / 10 - (6 - 4) / 10 = 1. For y = -1: 2 * -1 / 4 - (3 - 1) / 4 = -1.
    tagGLVIEW_CAMERA o = c;
    o.projection = 0;
    o.left = -4;
    o.right = 6;
    o.top = 3;
    o.bottom = -1;
    t.SetCamera(o, 0, 0, 0);
    t.WorldToNdc(V3(6, -1, 9), n, &w);
    EXPECT_NEAR(n.x, 1.0f, 1e-6);
    EXPECT_NEAR(n.y, -1.0f, 1e-6);
    EXPECT_NEAR(n.z, -1.0f, 1e-6);
    EXPECT_EQ(w, 1.0f);

    C3DOpenGLTransform g;  // the other kind computes the same matrices
    g.SetCamera(o, 30, 20, 10);
    t.SetCamera(o, 30, 20, 10);
    // The comparison is exact, so both classes have to do the same float operations in the same
    // order, the three rotations included.
    EXPECT_TRUE(SameMatrix(g.GetViewMatrix(), t.GetViewMatrix()));
    EXPECT_TRUE(SameMatrix(g.GetProjectionMatrix(), t.GetProjectionMatrix()));
}

TEST(Transform, RandomCamerasRoundTrip) {
    // The fixed seed makes a camera number in a failure message repeatable with the same build.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> pos(-100.0f, 100.0f), unit(-1.0f, 1.0f), angle(-180.0f, 180.0f);
    std::uniform_real_distribution<float> fov(0.2f, 2.5f), dist(5.0f, 200.0f), frac(0.05f, 0.95f);
    int tested = 0;
    for (int i = 0; i < 1000; ++i) {
        tagGLVIEW_CAMERA c;
        c.target = V3(pos(rng), pos(rng), pos(rng));
        V3 dir(unit(rng), unit(rng), unit(rng));
        // A very short vector gives an unreliable direction when normalised, and a zero one gives
        // none, so +Z replaces it.
        if (dir.Length() < 0.1f)
            dir = V3(0, 0, 1);
        dir.Normalize();
        const float d = dist(rng);
        c.eye = V3(c.target.x + dir.x * d, c.target.y + dir.y * d, c.target.z + dir.z * d);
        c.up = V3(unit(rng), unit(rng), unit(rng));
        // The planes scale with the distance d, and turning the eye about the target keeps that
        // distance. The test point is at most 0.3 d away on each axis, about 0.52 d in total, so
        // its depth stays between 0.48 d and 1.52 d, well inside 0.05 d to 4 d.
        c.zNear = d * 0.05f;
        c.zFar = d * 4.0f;
        c.rect = RECT{0, 0, 799, 599};
        // Odd cameras are perspective and even ones orthographic, so both inverses get 500 trials.
        c.projection = i % 2;
        c.fov = fov(rng);
        c.aspect = 800.0f / 600.0f;
        c.left = -d;
        c.right = d;
        c.top = 0.75f * d;
        c.bottom = -0.75f * d;
        C3DSoftTransform t;
        t.SetCamera(c, angle(rng), angle(rng), angle(rng));
        // M M^-1 = I for both matrices.
        for (const auto& pair : {std::make_pair(t.GetViewMatrix(), t.GetInverseViewMatrix()),
                                 std::make_pair(t.GetProjectionMatrix(), t.GetInverseProjectionMatrix())}) {
            const tagTMATRIX p = MultiplyRowForm(pair.first, pair.second);
            // In a 4 x 4 matrix stored as 16 elements the diagonal is 0, 5, 10 and 15, the
            // multiples of 5.
            for (int k = 0; k < 16; ++k)
                ASSERT_NEAR(p.m[k], k % 5 == 0 ? 1.0f : 0.0f, 1e-4) << "camera " << i << " element " << k;
        }
        // A point between the planes, near the target.
        const V3 p(c.target.x + d * unit(rng) * 0.3f, c.target.y + d * unit(rng) * 0.3f,
                   c.target.z + d * unit(rng) * 0.3f);
        V3 n, back;
        float w = 0;
        // The divide by w is lost in the normalised point, so w is kept and handed back for the
        // return trip.
        t.WorldToNdc(p, n, &w);
        t.NdcToWorld(n, w, back);
        // Rounding errors grow with the distance from the eye, so the tolerance is relative to it,
        // but never tighter than 1e-3.
        const float scale = std::max(
            1.0f,
            V3(p.x - t.GetCamera().eye.x, p.y - t.GetCamera().eye.y, p.z - t.GetCamera().eye.z).Length());
        ASSERT_NEAR(back.x, p.x, 1e-3f * scale) << "camera " << i;
        ASSERT_NEAR(back.y, p.y, 1e-3f * scale) << "camera " << i;
        ASSERT_NEAR(back.z, p.z, 1e-3f * scale) << "camera " << i;
        ++tested;
        (void)frac;
    }
    EXPECT_EQ(tested, 1000);
}

TEST(Transform, ZoomByClampsTheFieldOfView) {
    struct Case {
        float startDeg, factor, expectedDeg;
    };
    // Zooming divides the tangent of the half angle, not the angle: tan(47.5 degrees) = 1.091,
    // half of it is 0.546, whose arc tangent is 28.62 degrees, so the whole angle is 57.24 and not
    // 47.5. The limits of 0.1 and 179 degrees catch the two extreme factors: 170 degrees at 0.01
    // would come to about 179.9.
    const float z5715 = Deg(2.0f * std::atan(std::tan(47.5f * float(M_PI) / 180.0f) / 2.0f));
    const Case cases[] = {
        {95.0f, 2.0f, z5715},
        {1.0f, 1000.0f, 0.1f},
        {170.0f, 0.01f, 179.0f},
        {95.0f, 1.0f, 95.0f},
        // Factors that are not positive would turn the window inside out.
        {95.0f, 0.0f, 95.0f},
        {95.0f, -2.0f, 95.0f},
        {95.0f, NAN, 95.0f},
    };
    EXPECT_NEAR(z5715, 57.24f, 0.01f);
    for (const Case& k : cases) {
        C3DSoftTransform t;
        tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
        c.fov = k.startDeg * float(M_PI) / 180.0f;
        t.SetCamera(c, 0, 0, 0);
        t.ZoomBy(k.factor);
        EXPECT_NEAR(Deg(t.GetCamera().fov), k.expectedDeg, 1e-3) << k.startDeg << " x" << k.factor;
    }
    // The orthographic window shrinks about its centre, keeping its shape.
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    c.left = -10;
    c.right = 30;
    c.bottom = -5;
    c.top = 25;
    t.SetCamera(c, 0, 0, 0);
    // The window is scaled although the camera is a perspective one, so both projections stay in
    // step. In x the centre is 10 and the half width goes from 20 to 10, giving 0 to 20; in y the
    // centre is 10 and the half height goes from 15 to 7.5.
    t.ZoomBy(2.0f);
    EXPECT_FLOAT_EQ(t.GetCamera().left, 0.0f);
    EXPECT_FLOAT_EQ(t.GetCamera().right, 20.0f);
    EXPECT_FLOAT_EQ(t.GetCamera().bottom, 2.5f);
    EXPECT_FLOAT_EQ(t.GetCamera().top, 17.5f);
}

TEST(Transform, PixelsAndNdc) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    c.rect = RECT{100, 50, 299, 149};  // 200 x 100 pixels
    t.SetCamera(c, 0, 0, 0);
    struct Case {
        V3 ndc;
        POINT pixel;
    };
    const Case cases[] = {
        {{-1, 1, 0}, {100, 50}},   // top-left pixel
        {{0, 0, 0}, {200, 100}},   // centre
        {{1, -1, 0}, {300, 150}},  // one past the bottom-right pixel
    };
    for (const Case& k : cases) {
        POINT p;
        // x is 100 + (ndc + 1) / 2 * 200, so 0 gives 200. y runs the other way, since pixels count
        // downwards: 50 + (1 - ndc) / 2 * 100.
        t.NdcToScreen(k.ndc, p);
        EXPECT_EQ(p.x, k.pixel.x);
        EXPECT_EQ(p.y, k.pixel.y);
        V3 back;
        // The way back takes the depth from the caller and passes it through, as a pixel has none
        // of its own.
        t.ScreenToNdc(k.pixel, 0.5f, back);
        EXPECT_FLOAT_EQ(back.x, k.ndc.x);
        EXPECT_FLOAT_EQ(back.y, k.ndc.y);
        EXPECT_EQ(back.z, 0.5f);
    }
    // Far-off, infinite and NaN coordinates stay defined ints.
    for (float v : {1e30f, -1e30f, INFINITY, -INFINITY, NAN}) {
        POINT p;
        t.NdcToScreen(V3(v, v, 0), p);
        EXPECT_LE(std::abs(p.x), 1000000000);
        EXPECT_LE(std::abs(p.y), 1000000000);
    }
    V3 d;
    // A distance takes the scale without the offset: 2 * 50 / 200 = 0.5 across, and 2 * 25 / 100 =
    // 0.5 with the sign turned for the downward axis.
    t.PixelToNdcDelta(50, 25, d);
    EXPECT_FLOAT_EQ(d.x, 0.5f);
    EXPECT_FLOAT_EQ(d.y, -0.5f);

    RECT moved{0, 0, 10, 10};
    t.ClearChanged();
    // Setting the rectangle already in force must not raise the flag; a different one must.
    t.SetViewportRect(c.rect);
    EXPECT_EQ(t.IsViewportChanged(), 0);
    t.SetViewportRect(moved);
    EXPECT_EQ(t.IsViewportChanged(), 1);
}

TEST(Transform, PanAndMoveTargetFollowTheMouse) {
    for (int projection : {1, 0}) {
        C3DSoftTransform t;
        tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
        c.projection = projection;
        t.SetCamera(c, 0, 0, 0);
        // The world point under p1 at the target's depth.
        const POINT p1{400, 300}, p2{440, 260};
        V3 t0;
        float w = 0;
        // Points in the plane through the target parallel to the pane share its depth and w. Both
        // are taken from the target, and together with p1 they give the world point under the
        // mouse.
        t.WorldToNdc(V3(0, 0, 0), t0, &w);
        V3 n1, under;
        t.ScreenToNdc(p1, t0.z, n1);
        t.NdcToWorld(n1, w, under);
        // Pan and MoveTarget each start from a copy of the same camera, so neither sees the
        // other's change. Both must carry the grabbed point from p1 to p2, 40 pixels right and 40
        // up.
        C3DSoftTransform pan = t;
        pan.Pan(p1, p2);
        C3DSoftTransform move = t;
        move.MoveTarget(p1, p2);
        for (C3DTransform* x : {static_cast<C3DTransform*>(&pan), static_cast<C3DTransform*>(&move)}) {
            V3 n;
            x->WorldToNdc(under, n, nullptr);
            POINT p;
            x->NdcToScreen(n, p);
            // One pixel of slack is allowed because NdcToScreen returns whole pixels.
            EXPECT_NEAR(p.x, p2.x, 1) << projection;
            EXPECT_NEAR(p.y, p2.y, 1) << projection;
        }
    }
}

TEST(Transform, DragZoomKeepsTheOrthoWindowPositive) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    c.projection = 0;
    t.SetCamera(c, 0, 0, 0);
    const float aspect = (c.right - c.left) / (c.top - c.bottom);
    // Small upward drags shrink the window about its centre.
    t.Zoom(POINT{320, 240}, POINT{320, 200});
    // The window started 60 units high and centred on zero, so top + bottom must still be zero
    // after it shrinks.
    const float h1 = t.GetCamera().top - t.GetCamera().bottom;
    EXPECT_LT(h1, 60.0f);
    EXPECT_NEAR((t.GetCamera().right - t.GetCamera().left) / h1, aspect, 1e-4);
    EXPECT_NEAR(t.GetCamera().top + t.GetCamera().bottom, 0.0f, 1e-4);
    // Long upward drags would pass through zero; the window stays upright.
    for (int i = 0; i < 20; ++i)
        t.Zoom(POINT{320, 470}, POINT{320, 0});
    EXPECT_GT(t.GetCamera().top - t.GetCamera().bottom, 0.0f);
    EXPECT_GT(t.GetCamera().right - t.GetCamera().left, 0.0f);
    // The field of view must hold its lower limit of 0.1 degree even while the pane is
    // orthographic; the small allowance is for the conversion from radians.
    EXPECT_GE(Deg(t.GetCamera().fov), 0.1f - 1e-4f);
    V3 n;
    // The point lies right of and above the view axis. A window turned inside out would give it
    // negative coordinates.
    t.WorldToNdc(V3(1, 1, 0), n, nullptr);
    EXPECT_GT(n.x, 0.0f);  // not mirrored
    EXPECT_GT(n.y, 0.0f);
}

TEST(Transform, ZoomToRect) {
    C3DSoftTransform t;
    const tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    t.SetCamera(c, 0, 0, 0);
    tagGLVIEW_VIEW_STATE before;
    t.GetViewState(before);
    const tagTMATRIX view = t.GetViewMatrix();
    // The zoom factor is the pane's size over the rectangle's, so an empty side would divide by
    // zero; such a rectangle leaves the camera as it was.
    t.ZoomToRect(RECT{100, 100, 100, 300}, nullptr);  // no width
    t.ZoomToRect(RECT{100, 100, 300, 100}, nullptr);  // no height
    EXPECT_TRUE(SameMatrix(t.GetViewMatrix(), view));
    EXPECT_EQ(t.GetCamera().fov, before.camera.fov);

    // A rectangle (drawn backwards) of 80 x 60 pixels round a world point
    // at the target's depth: the point moves to the pane's centre pixel,
    // and the zoom by 640 / 80 = 8 scales what whole pixels leave over (at
    // most a pixel each way, 8 / 320 in x after the zoom).
    V3 n;
    t.WorldToNdc(V3(2, 1, 0), n, nullptr);
    POINT centre;
    t.NdcToScreen(n, centre);
    // Left is greater than right and top greater than bottom here, as after a drag towards the
    // upper left, so the corners have to be put in order before the size is taken.
    t.ZoomToRect(RECT{centre.x + 40, centre.y + 30, centre.x - 40, centre.y - 30}, nullptr);
    t.WorldToNdc(V3(2, 1, 0), n, nullptr);
    EXPECT_NEAR(n.x, 0.0f, 0.06f);
    // One pixel in y is 1 / 240 and becomes 8 / 240 = 0.033 after the zoom, so the tolerance
    // leaves room for about two pixels.
    EXPECT_NEAR(n.y, 0.0f, 0.07f);
    const float expectedFov = 2.0f * std::atan(std::tan(before.camera.fov / 2.0f) / 8.0f);
    EXPECT_NEAR(t.GetCamera().fov, expectedFov, 1e-5f);

    // With a pan in force the rectangle is taken on the panned image.
    C3DSoftTransform p;
    p.SetCamera(c, 0, 0, 0);
    p.Pan(POINT{320, 240}, POINT{360, 260});
    p.WorldToNdc(V3(-1, 2, 0), n, nullptr);
    p.NdcToScreen(n, centre);
    p.ZoomToRect(RECT{centre.x - 40, centre.y - 30, centre.x + 40, centre.y + 30}, nullptr);
    // The zoom moves the pan into the camera and clears it. Were it kept as well, it would shift
    // the new image a second time.
    EXPECT_EQ(p.GetPanOffset().x, 0.0f);
    p.WorldToNdc(V3(-1, 2, 0), n, nullptr);
    EXPECT_NEAR(n.x, 0.0f, 0.06f);
    EXPECT_NEAR(n.y, 0.0f, 0.07f);
}

TEST(Transform, ViewStateRestoresKeepingThePane) {
    C3DSoftTransform a;
    tagGLVIEW_CAMERA c = PerspectiveCamera(V3(0, 0, 10), V3(0, 0, 0), V3(0, 1, 0));
    c.projection = 0;
    a.SetCamera(c, 10, 20, 30);
    a.ZoomBy(1.5f);
    tagGLVIEW_VIEW_STATE s;
    a.GetViewState(s);

    C3DSoftTransform b;
    tagGLVIEW_CAMERA wide = c;
    wide.rect = RECT{0, 0, 999, 499};  // 2:1
    wide.aspect = 2.0f;
    b.SetCamera(wide, 0, 0, 0);
    // The state brings the zoom and the rotation, while the rectangle and the aspect remain those
    // of the receiving pane. The saved window is 80 / 1.5 = 53.3 wide and 40 high; the height is
    // kept and the width becomes 2 * 40 = 80, so the scene is not stretched in the wider pane.
    b.SetViewState(s);
    EXPECT_EQ(b.GetCamera().rect.right, 999);
    EXPECT_EQ(b.GetCamera().aspect, 2.0f);
    const float h = b.GetCamera().top - b.GetCamera().bottom;
    EXPECT_FLOAT_EQ(h, s.camera.top - s.camera.bottom);
    EXPECT_FLOAT_EQ(b.GetCamera().right - b.GetCamera().left, 2.0f * h);
    EXPECT_EQ(b.GetRotation().y, 20.0f);
}
