// Clearing of the modeling form: the band passes between the sloped wall
// and the path area of flat and cylinder frames, the full turns at the ends
// of a rotary stock, the shrinking rectangles of the pre-pass and how deep
// the pre-pass goes. Expected passes are worked out by hand from the frame's
// geometry (wall leaning out by h x tan(angle), tool radius, finish margin,
// margins, interval), never taken from a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OutputJobTestSupport.h"
#include "geometry/GeoCylFrame.h"
#include "geometry/GeoFrame.h"
#include "output/FormClearing.h"

namespace {

using Calls = std::vector<std::string>;

// Walls that lean out by 1 mm for every 5 mm of height.
const double kOneInFive = std::atan(0.2);

// Refuses the move or cut numbered failAt (from 0), as a full disk would.
class FailingWriter : public RecordingWriter {
public:
    explicit FailingWriter(int failAt) : m_failAt(failAt) {}
    int MoveTo(const CVector& p) override { return Next() ? RecordingWriter::MoveTo(p) : 0; }
    int CutTo(const CVector& p) override { return Next() ? RecordingWriter::CutTo(p) : 0; }
    int attempts = 0;

private:
    bool Next() { return attempts++ != m_failAt; }
    int m_failAt;
};

// Foot 0..20 x 0..10 at z -10, 10 high.
std::unique_ptr<CGeometry> FlatForm(double angle = kOneInFive) {
    auto g = std::make_unique<CGeometry>();
    auto frame = std::make_unique<CGeoFrame>();
    frame->origin = CVector(0, 0, -10);
    frame->width = 20;
    frame->depth = 10;
    frame->height = 10;
    frame->sideAngle = angle;
    AddEntity(*g, std::move(frame));
    return g;
}

// Along X from 10 to 30, 5 high, base at z 0.
std::unique_ptr<CGeometry> CylinderForm(double angle = kOneInFive) {
    auto g = std::make_unique<CGeometry>();
    auto frame = std::make_unique<CGeoCylFrame>();
    frame->origin = CVector(10, 0, 0);
    frame->length = 20;
    frame->radius = 5;
    frame->endAngle = angle;
    AddEntity(*g, std::move(frame));
    return g;
}

// Tool radius 1, finish margin 0.5, interval 1; margins upper, lower,
// front, rear, left, right.
void Prepare(CCutData& w, CGeometry* form, std::vector<double> margins = {0, 0, 1, 3, 4, 2}) {
    OutputSettings& s = w.Settings();
    s.toolRadius = 1.0;
    s.finishMargin = 0.5;
    s.pathInterval = 1.0;
    for (int i = 0; i < 6; ++i)
        s.margins[i] = margins[i];
    w.SetGeometry(nullptr, form);
}

// One clearing pass: a move to from and a cut to to.
struct Pass {
    CVector from, to;
    bool alongY() const { return from.x == to.x; }
    double at() const { return alongY() ? from.x : from.y; }
};

std::vector<Pass> Passes(const RecordingWriter& w) {
    std::vector<Pass> out;
    EXPECT_EQ(w.points.size() % 2, 0u);
    for (size_t i = 0; i + 1 < w.points.size(); i += 2) {
        EXPECT_EQ(w.calls[i][0], 'M');
        EXPECT_EQ(w.calls[i + 1][0], 'C');
        out.push_back({w.points[i], w.points[i + 1]});
    }
    return out;
}

// The passes cut in runs, one run per band, in the order written.
std::vector<std::vector<Pass>> Bands(const std::vector<Pass>& passes, double midX, double midY) {
    std::vector<std::vector<Pass>> bands;
    int last = -1;
    for (const Pass& p : passes) {
        const int band = p.alongY() ? (p.at() < midX ? 0 : 1) : (p.at() < midY ? 2 : 3);
        if (band != last)
            bands.emplace_back();
        bands.back().push_back(p);
        last = band;
    }
    return bands;
}

std::vector<double> Coordinates(const std::vector<Pass>& band) {
    std::vector<double> out;
    for (const Pass& p : band)
        out.push_back(p.at());
    return out;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "at " << i;
}

}  // namespace

TEST(FormClearing, NothingToClearOrNothingItCanClear) {
    // Each layer clearing with the form it does not expect, no form, an
    // empty one, or walls that do not lean out; and bands that would need
    // passes without a path interval to step by (endless, so refused).
    CFormClearing clearing;
    using Op = int (CFormClearing::*)(CCutData&, double);
    struct Case {
        const char* what;
        Op op;
        std::unique_ptr<CGeometry> (*form)();
        int result;
        double interval = 1.0;
    } const cases[] = {
        {"frame, no form", &CFormClearing::ClearFrameLayer, [] { return std::unique_ptr<CGeometry>(); }, 1},
        {"frame, empty form", &CFormClearing::ClearFrameLayer, [] { return std::make_unique<CGeometry>(); },
         1},
        {"frame, vertical walls", &CFormClearing::ClearFrameLayer, [] { return FlatForm(0.0); }, 1},
        {"frame, walls leaning in", &CFormClearing::ClearFrameLayer, [] { return FlatForm(-0.1); }, 1},
        {"frame, within the tolerance of vertical", &CFormClearing::ClearFrameLayer,
         [] { return FlatForm(0.00001); }, 1},
        {"frame given a cylinder", &CFormClearing::ClearFrameLayer, [] { return CylinderForm(); }, 0},
        {"cylinder, no form", &CFormClearing::ClearCylinderLayer, [] { return std::unique_ptr<CGeometry>(); },
         1},
        {"cylinder, vertical ends", &CFormClearing::ClearCylinderLayer, [] { return CylinderForm(0.0); }, 1},
        {"cylinder given a flat frame", &CFormClearing::ClearCylinderLayer, [] { return FlatForm(); }, 0},
        {"rotary, empty form", &CFormClearing::ClearRotaryLayer, [] { return std::make_unique<CGeometry>(); },
         1},
        {"rotary, vertical ends", &CFormClearing::ClearRotaryLayer, [] { return CylinderForm(0.0); }, 1},
        {"rotary given a flat frame", &CFormClearing::ClearRotaryLayer, [] { return FlatForm(); }, 0},
        {"frame, no path interval", &CFormClearing::ClearFrameLayer, [] { return FlatForm(); }, 0, 0.0},
        {"cylinder, negative path interval", &CFormClearing::ClearCylinderLayer,
         [] { return CylinderForm(); }, 0, -1.0},
        {"rotary, no path interval", &CFormClearing::ClearRotaryLayer, [] { return CylinderForm(); }, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = c.form();
        RecordingWriter w;
        Prepare(w, form.get());
        w.Settings().pathInterval = c.interval;
        EXPECT_EQ((clearing.*c.op)(w, -5.0), c.result);
        EXPECT_TRUE(w.calls.empty());
    }
}

TEST(FormClearing, FrameBandsBetweenTheWallAndThePathArea) {
    // At z -5 the wall has leant out by 1: W = (-1, -1, 21, 11) less the
    // tool radius = (0, 0, 20, 10). I = foot + margins - (0.5 + 1) =
    // (2.5, -0.5, 19.5, 8.5). The -Y band's wall (0) lies beyond its limit
    // (-0.5): skipped. The +X band (20 to 19.5) is narrower than the
    // interval: two passes. Start corner 1 goes +X, +Y, -X; every point is
    // moved by the origin offset, its z also by the Z shift.
    auto form = FlatForm();
    RecordingWriter w;
    Prepare(w, form.get());
    w.Settings().originOffset = CVector(100, 200, 5);
    w.Settings().zShift = -2.0;
    ASSERT_EQ(CFormClearing().ClearFrameLayer(w, -5.0), 1);
    EXPECT_EQ(w.calls,
              (Calls{"M(120,200,-2)", "C(120,210,-2)", "M(119.5,200,-2)", "C(119.5,210,-2)", "M(120,210,-2)",
                     "C(100,210,-2)", "M(120,209,-2)", "C(100,209,-2)", "M(120,208.5,-2)", "C(100,208.5,-2)",
                     "M(100,210,-2)", "C(100,200,-2)", "M(101,210,-2)", "C(101,200,-2)", "M(102,210,-2)",
                     "C(102,200,-2)", "M(102.5,210,-2)", "C(102.5,200,-2)"}));
}

TEST(FormClearing, FrameBandsRunRoundFromTheStartCorner) {
    // With every band cut (front margin 3: -Y band 0, 1, 1.5), the
    // clearing must start at the named corner of W, each band must begin
    // where the one before began its passes' far end, and the bands turn
    // counter-clockwise, or clockwise for the reversed path types. Each
    // band steps inwards from its wall by the interval to its inner limit.
    const std::vector<std::vector<double>> steps = {{0, 1, 2, 2.5}, {20, 19.5}, {0, 1, 1.5}, {10, 9, 8.5}};
    const CVector named[5] = {{}, {0, 0, -5}, {20, 0, -5}, {0, 10, -5}, {20, 10, -5}};
    for (int pathType : {1, 11, 12, 14, 22, 31, 32}) {
        const bool reversed = pathType == 12 || pathType == 14 || pathType == 22 || pathType == 32;
        for (int corner = 1; corner <= 4; ++corner) {
            SCOPED_TRACE(testing::Message() << "path type " << pathType << ", corner " << corner);
            auto form = FlatForm();
            RecordingWriter w;
            Prepare(w, form.get(), {0, 0, 3, 3, 4, 2});
            w.Settings().pathType = pathType;
            w.Settings().startCorner = corner;
            ASSERT_EQ(CFormClearing().ClearFrameLayer(w, -5.0), 1);
            const std::vector<std::vector<Pass>> bands = Bands(Passes(w), 10, 5);
            ASSERT_EQ(bands.size(), 4u);
            EXPECT_TRUE(bands[0][0].from.IsEqual(named[corner]));
            std::vector<int> seen;
            for (size_t b = 0; b < bands.size(); ++b) {
                const Pass& first = bands[b][0];
                const int which = first.alongY() ? (first.at() < 10 ? 0 : 1) : (first.at() < 5 ? 2 : 3);
                seen.push_back(which);
                ExpectNear(Coordinates(bands[b]), steps[which]);
                for (const Pass& p : bands[b]) {
                    const CVector d = p.to - p.from, d0 = first.to - first.from;
                    EXPECT_GT(d.x * d0.x + d.y * d0.y, 0.0) << "a band's passes run one way";
                }
                if (b > 0) {
                    EXPECT_TRUE(first.from.IsEqual(bands[b - 1][0].to)) << "band " << b;
                }
            }
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
            const CVector d1 = bands[0][0].to - bands[0][0].from, d2 = bands[1][0].to - bands[1][0].from;
            const double turn = d1.x * d2.y - d1.y * d2.x;
            EXPECT_EQ(turn < 0, reversed) << "turning sense";
        }
    }
}

TEST(FormClearing, MarginsAcrossTheSurface) {
    // Which margins limit the -Y and +Y bands: the last pass of the -Y band
    // lies at front - 1.5, of the +Y band at 10 - rear + 1.5. Margins:
    // upper 2, lower 3, front 4, rear 5. The ends of the stock (5, 6) are
    // never a cutting surface of a flat part: refused, nothing written.
    struct Case {
        int surface;
        int result;
        double front, rear;
    } const cases[] = {
        {1, 1, 4, 5}, {2, 1, 5, 4}, {3, 1, 3, 2}, {4, 1, 2, 3}, {5, 0, 0, 0}, {6, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface);
        auto form = FlatForm();
        RecordingWriter w;
        Prepare(w, form.get(), {2, 3, 4, 5, 4, 2});
        w.Settings().cuttingSurface = c.surface;
        ASSERT_EQ(CFormClearing().ClearFrameLayer(w, -5.0), c.result);
        if (!c.result) {
            EXPECT_TRUE(w.calls.empty());
            continue;
        }
        double lastLow = -1, lastHigh = -1;
        for (const Pass& p : Passes(w)) {
            if (!p.alongY())
                (p.at() < 5 ? lastLow : lastHigh) = p.at();
        }
        EXPECT_NEAR(lastLow, c.front - 1.5, 1e-9);
        EXPECT_NEAR(lastHigh, 10 - c.rear + 1.5, 1e-9);
    }
}

TEST(FormClearing, CylinderBandsUseTheWallAtTheLayerUpToTheFullHeight) {
    // Cylinder 10..30 along X, 5 high; margins front 3, rear 3, left 4,
    // right 2. W = (11 - g, -7 - g, 29 + g, 7 + g) for a wall offset g of
    // h / 5, I = (12.5, -6.5, 29.5, 6.5). Above the frame's height the wall
    // stays where it is at the full height (g = 1). Points are written as
    // they are: no origin offset.
    struct Case {
        double z;
        std::vector<std::vector<double>> bands;  // in the order of corner 1
    } const cases[] = {
        {5.0, {{-8, -7, -6.5}, {30, 29.5}, {8, 7, 6.5}, {10, 11, 12, 12.5}}},
        {8.0, {{-8, -7, -6.5}, {30, 29.5}, {8, 7, 6.5}, {10, 11, 12, 12.5}}},
        {2.5, {{-7.5, -6.5}, {29.5}, {7.5, 6.5}, {10.5, 11.5, 12.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        auto form = CylinderForm();
        RecordingWriter w;
        Prepare(w, form.get(), {0, 0, 3, 3, 4, 2});
        w.Settings().originOffset = CVector(100, 100, 100);
        ASSERT_EQ(CFormClearing().ClearCylinderLayer(w, c.z), 1);
        const std::vector<std::vector<Pass>> bands = Bands(Passes(w), 20, 0);
        ASSERT_EQ(bands.size(), c.bands.size());
        for (size_t b = 0; b < bands.size(); ++b) {
            ExpectNear(Coordinates(bands[b]), c.bands[b]);
            for (const Pass& p : bands[b])
                EXPECT_EQ(p.from.z, c.z);
        }
    }
}

TEST(FormClearing, RotaryEndsAreClearedWithFullTurns) {
    // Left end from 10 - 1 + 1 = 10 to 10 + 4 - 1 - 0.5 = 12.5; right end
    // from 30 + 1 - 1 = 30 down to 30 - 2 + 0.5 + 1 = 29.5. Turns alternate
    // 0 -> 360 and back, joined by cuts along X; only the first turn of an
    // end starts with a move. Without a right margin the right end's limit
    // (31.5) lies beyond its start: skipped.
    const Calls left = {"M(10,0,5)", "C(10,360,5)", "C(11,360,5)",   "C(11,0,5)",
                        "C(12,0,5)", "C(12,360,5)", "C(12.5,360,5)", "C(12.5,0,5)"};
    const Calls right = {"M(30,0,5)", "C(30,360,5)", "C(29.5,360,5)", "C(29.5,0,5)"};
    auto joined = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        int corner;
        double rightMargin;
        Calls expected;
    } const cases[] = {
        {1, 2, joined(left, right)},
        {3, 2, joined(left, right)},
        {2, 2, joined(right, left)},
        {4, 2, joined(right, left)},
        {1, 0, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "corner " << c.corner << ", right margin " << c.rightMargin);
        auto form = CylinderForm();
        RecordingWriter w;
        Prepare(w, form.get(), {0, 0, 0, 0, 4, c.rightMargin});
        w.Settings().startCorner = c.corner;
        w.Settings().originOffset = CVector(100, 100, 100);
        ASSERT_EQ(CFormClearing().ClearRotaryLayer(w, 5.0), 1);
        EXPECT_EQ(w.calls, c.expected);
    }
}

TEST(FormClearing, SpiralRingsShrinkByTheInterval) {
    // 10 x 6 with interval 2: rings at 0..10 x 0..6 and 2..8 x 2..4; a third
    // would cross in Y. Each ring is closed: ten points.
    RecordingWriter w;
    OutputSettings& s = w.Settings();
    s.cutBox.min = CVector(0, 0, -5);
    s.cutBox.max = CVector(10, 6, 0);
    s.pathInterval = 2.0;
    CGeoPolyline spiral;
    spiral.AddPoint(CVector(99, 99, 99));  // emptied first
    ASSERT_EQ(CFormClearing::BuildClearingSpiral(w, spiral), 1);
    const std::vector<CVector> expected = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0},
                                           {2, 2, 0}, {8, 2, 0},  {8, 4, 0},  {2, 4, 0}, {2, 2, 0}};
    ASSERT_EQ(spiral.GetCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(spiral.GetPoint(i).IsEqual(expected[i])) << i;

    // Every start corner: the rings run counter-clockwise from the named
    // corner, or from the corner across in Y for the reversed path types.
    const CVector named[5] = {{}, {0, 0, 0}, {10, 0, 0}, {0, 6, 0}, {10, 6, 0}};
    const int acrossInY[5] = {0, 3, 4, 1, 2};
    for (int pathType : {1, 12}) {
        for (int corner = 1; corner <= 4; ++corner) {
            SCOPED_TRACE(testing::Message() << "path type " << pathType << ", corner " << corner);
            s.pathType = pathType;
            s.startCorner = corner;
            ASSERT_EQ(CFormClearing::BuildClearingSpiral(w, spiral), 1);
            ASSERT_EQ(spiral.GetCount(), 10);
            EXPECT_TRUE(spiral.GetPoint(0).IsEqual(named[pathType == 12 ? acrossInY[corner] : corner]));
            for (int ring = 0; ring < 2; ++ring) {
                double area2 = 0.0;
                for (int i = 0; i < 4; ++i) {
                    const CVector a = spiral.GetPoint(ring * 5 + i), b = spiral.GetPoint(ring * 5 + i + 1);
                    area2 += a.x * b.y - b.x * a.y;
                }
                EXPECT_NEAR(area2, ring == 0 ? 120.0 : 24.0, 1e-9);
                EXPECT_TRUE(spiral.GetPoint(ring * 5).IsEqual(spiral.GetPoint(ring * 5 + 4)));
            }
        }
    }
}

TEST(FormClearing, SpiralStaysInsideTheSlopedForm) {
    // Foot 3..8 x -1..6, 10 high, walls leaning 1 in 10: the outline at the
    // top is 2..9 x -2..7, less the tool radius 3..8 x -1..6; with the box
    // 0..10 x 0..6 the spiral covers 3..8 x 0..6. A part on the rotary unit
    // keeps the box.
    for (int partRotary : {0, 1}) {
        SCOPED_TRACE(partRotary);
        CGeometry form;
        auto frame = std::make_unique<CGeoFrame>();
        frame->origin = CVector(3, -1, -10);
        frame->width = 5;
        frame->depth = 7;
        frame->height = 10;
        frame->sideAngle = std::atan(0.1);
        AddEntity(form, std::move(frame));
        RecordingWriter w;
        Prepare(w, &form);
        OutputSettings& s = w.Settings();
        s.partRotary = partRotary;
        s.cutBox.min = CVector(0, 0, -5);
        s.cutBox.max = CVector(10, 6, 0);
        s.pathInterval = 2.0;
        CGeoPolyline spiral;
        ASSERT_EQ(CFormClearing::BuildClearingSpiral(w, spiral), 1);
        ASSERT_GE(spiral.GetCount(), 4);
        const CVector far = partRotary ? CVector(10, 6, 0) : CVector(8, 6, 0);
        const CVector near = partRotary ? CVector(0, 0, 0) : CVector(3, 0, 0);
        EXPECT_TRUE(spiral.GetPoint(0).IsEqual(near));
        EXPECT_TRUE(spiral.GetPoint(2).IsEqual(far));
    }
}

TEST(FormClearing, PrePassStopsAboveThePathAndTheFinishMargin) {
    // Layers from the box top down by the cutting-in amount while above the
    // finish margin taken as a height and above the path's first level.
    // With the Z origin at the model top (model at or below 0) the margin
    // ends the pre-pass; with the origin at the model bottom (model 0..10)
    // the margin alone would take the full-area rectangles down through the
    // model, and the path's first level stops them.
    struct Case {
        const char* what;
        double top, margin, pathTop;
        std::vector<double> layers;
    } const cases[] = {
        {"origin at the top, stock above the model", 2.0, 0.5, 0.0, {2.0, 1.0}},
        {"origin at the top, margin above the box", 0.0, 0.5, -1.0, {}},
        {"origin at the bottom, path one step down", 12.0, 0.5, 11.0, {12.0}},
        {"origin at the bottom, path 2.5 down", 12.0, 0.5, 9.5, {12.0, 11.0, 10.0}},
        {"origin at the bottom, path just below a layer", 12.0, 0.5, 10.99999, {12.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = MakePath({{{0, 0, c.pathTop}, {10, 0, c.pathTop}, {10, 6, c.pathTop - 1}}});
        RecordingWriter w;
        OutputSettings& s = w.Settings();
        s.cutBox.min = CVector(0, 0, c.top - 20);
        s.cutBox.max = CVector(10, 6, c.top);
        s.pathInterval = 2.0;
        s.zStep = 1.0;
        s.finishMargin = c.margin;
        w.SetGeometry(path.get(), nullptr);
        ASSERT_EQ(CFormClearing().OutputPrePass(w), 1);
        ASSERT_EQ(w.points.size(), 10 * c.layers.size());
        for (size_t k = 0; k < c.layers.size(); ++k) {
            EXPECT_EQ(w.calls[k * 10][0], 'M');
            for (size_t i = 0; i < 10; ++i) {
                EXPECT_EQ(w.points[k * 10 + i].z, c.layers[k]);
                if (i > 0) {
                    EXPECT_EQ(w.calls[k * 10 + i][0], 'C');
                }
            }
        }
    }
}

TEST(FormClearing, PrePassPointsAreMovedToTheMachine) {
    auto path = MakePath({{{0, 0, 11}, {10, 0, 11}}});
    RecordingWriter w;
    OutputSettings& s = w.Settings();
    s.cutBox.min = CVector(0, 0, 0);
    s.cutBox.max = CVector(10, 6, 12);
    s.pathInterval = 2.0;
    s.originOffset = CVector(100, 200, 3);
    s.zShift = -1.0;
    w.SetGeometry(path.get(), nullptr);
    ASSERT_EQ(CFormClearing().OutputPrePass(w), 1);
    EXPECT_EQ(w.calls,
              (Calls{"M(100,200,14)", "C(110,200,14)", "C(110,206,14)", "C(100,206,14)", "C(100,200,14)",
                     "C(102,202,14)", "C(108,202,14)", "C(108,204,14)", "C(102,204,14)", "C(102,202,14)"}));
}

TEST(FormClearing, PrePassRefusesWhatItCannotCut) {
    struct Case {
        const char* what;
        double interval, step;
        bool emptyArea;
    } const cases[] = {
        {"no interval", 0.0, 1.0, false},
        {"no cutting-in amount", 2.0, 0.0, false},
        {"an area turned inside out", 2.0, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = MakePath({{{0, 0, -1}, {10, 0, -1}}});
        RecordingWriter w;
        OutputSettings& s = w.Settings();
        s.cutBox.min = CVector(c.emptyArea ? 20 : 0, 0, -5);
        s.cutBox.max = CVector(10, 6, 0);
        s.pathInterval = c.interval;
        s.zStep = c.step;
        s.finishMargin = -5.0;
        w.SetGeometry(path.get(), nullptr);
        EXPECT_EQ(CFormClearing().OutputPrePass(w), 0);
        EXPECT_TRUE(w.calls.empty());
    }
}

TEST(FormClearing, AFailedWriteStopsTheClearing) {
    auto flat = FlatForm();
    auto cylinder = CylinderForm();
    auto path = MakePath({{{0, 0, -12}, {10, 0, -12}}});
    struct Case {
        const char* what;
        CGeometry* form;
        int (*run)(CCutData&);
    } const cases[] = {
        {"frame", flat.get(), [](CCutData& w) { return CFormClearing().ClearFrameLayer(w, -5.0); }},
        {"cylinder", cylinder.get(), [](CCutData& w) { return CFormClearing().ClearCylinderLayer(w, 5.0); }},
        {"rotary", cylinder.get(), [](CCutData& w) { return CFormClearing().ClearRotaryLayer(w, 5.0); }},
        {"pre-pass", flat.get(), [](CCutData& w) { return CFormClearing().OutputPrePass(w); }},
    };
    for (const Case& c : cases) {
        for (int failAt : {0, 1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << c.what << ", write " << failAt);
            FailingWriter w(failAt);
            Prepare(w, c.form, {0, 0, 3, 3, 4, 2});
            w.Settings().cutBox.min = CVector(0, 0, -12);
            w.Settings().cutBox.max = CVector(10, 6, -10);
            w.Settings().finishMargin = -20.0;  // the pre-pass reaches the path
            w.SetGeometry(path.get(), c.form);
            EXPECT_EQ(c.run(w), 0);
            EXPECT_EQ(w.attempts, failAt + 1) << "nothing is written after the refusal";
        }
    }
}
