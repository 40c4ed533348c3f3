// The QPL-1 and NC-code writers against golden programs: a fixed script of
// moves, cuts, dwells and tool changes under each program-head variant.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "output/NcCode.h"
#include "output/Qpl1.h"
#include "support/ScopedNumericLocale.h"
#include "OutputTestSupport.h"

namespace writers_test {

namespace {

enum class Op { Begin, Move, Cut, Dwell, End };

struct Step {
    Op op;
    CVector p;
    int arg = 0;
};

Step Move(double x, double y, double z) {
    return {Op::Move, CVector(x, y, z), 0};
}
Step Cut(double x, double y, double z) {
    return {Op::Cut, CVector(x, y, z), 0};
}

// Flat work: first move, level and plunging cuts, repeated positions (also
// repeated only after rounding to machine steps), a coordinate of half a
// thousandth on each side of zero, a second move, a move whose approach
// point is above the clearance height, dwells and a rising cut.
const std::vector<Step> kFlatScript = {
    {Op::Begin, {}, 0},   Move(10, 20, -1), Cut(30, 20, -1),          Cut(30, 20, -1.000001),
    Cut(30, 40.004, -1),  Cut(30, 40, -3),  Cut(-0.0005, 0.0005, -3), Move(50, 50, -2),
    Move(50.001, 50, -2), Move(60, 50, 19), {Op::Dwell, {}, 1},       {Op::Dwell, {}, 0},
    Cut(60, 50, 25),      {Op::End, {}, 0},
};

// Cutting around the rotary axis: y is the axis angle in degrees.
const std::vector<Step> kRotaryScript = {
    {Op::Begin, {}, 0}, Move(10, 45, 5),     Cut(20, 45, 5),  Cut(20, 90.5, 5), Cut(20, 90.5, 3),
    Cut(20, 90.504, 3), Move(30, 180.25, 4), Cut(30, 200, 4), {Op::End, {}, 0},
};

OutputSettings BaseSettings() {
    OutputSettings s;
    s.resolution = 0.01;
    s.moveSpeed = 85.0;
    s.xySpeed = 30.0;
    s.zSpeed = 10.0;
    s.workArea = CVector(300.0, 200.0, 100.0);
    s.clearanceHeight = 20.0;
    s.approachDistance = 2.0;
    s.dwellTime = 0.5;
    s.spindleSpeed = 6000;
    s.spindleMin = 3000;
    s.spindleMax = 8000;
    return s;
}

struct Scenario {
    const char* golden;
    int nc;  // 0 QPL-1, 1 NC code
    const std::vector<Step>* script;
    void (*adjust)(OutputSettings&);
};

const Scenario kScenarios[] = {
    {"qpl1_plain.txt", 0, &kFlatScript,
     [](OutputSettings& s) {
         s.toolNumber = 3;
         s.returnTool = 1;
     }},
    {"qpl1_legacy.txt", 0, &kFlatScript,
     [](OutputSettings& s) {
         s.legacyCommands = 1;
         s.processKind = 1;
         s.setZOrigin = 1;  // not for the older command set
         s.toolNumber = 2;
         s.returnTool = 0;
     }},
    {"qpl1_rotary_index.txt", 0, &kFlatScript,
     [](OutputSettings& s) {
         s.rotaryAxis = 3;
         s.rotaryAngle = 90.0;
         s.spindleControl = 0;
     }},
    {"qpl1_rotary_cutting.txt", 0, &kRotaryScript,
     [](OutputSettings& s) {
         s.rotaryAxis = 2;
         s.rotaryAngle = 0.0;
         s.rotaryCutting = 1;
         s.xySpeed = 25.0;
     }},
    {"qpl1_surfacing_zorigin.txt", 0, &kFlatScript,
     [](OutputSettings& s) {
         s.processKind = 1;
         s.setZOrigin = 1;
         s.dwellTime = 0.0;
         s.resolution = 0.025;
     }},
    {"nc_plain.txt", 1, &kFlatScript,
     [](OutputSettings& s) {
         s.commandMode = OUTPUT_MODE_NC;
         s.workCoordinate = 2;
         s.toolNumber = 3;
         s.toolOffsetNumber = 4;
     }},
    {"nc_reference_rotary.txt", 1, &kFlatScript,
     [](OutputSettings& s) {
         s.commandMode = OUTPUT_MODE_NC;
         s.workCoordinate = 6;
         s.referenceReturn = 1;
         s.rotaryAxis = 1;
         s.rotaryAngle = 45.0;
         s.dwellTime = 0.0;
         s.toolNumber = 5;
         s.returnTool = 0;
     }},
};

std::unique_ptr<CCutData> MakeWriter(const Scenario& sc) {
    std::unique_ptr<CCutData> w;
    if (sc.nc)
        w = std::make_unique<CNcCode>();
    else
        w = std::make_unique<CQpl1>();
    w->Settings() = BaseSettings();
    sc.adjust(w->Settings());
    return w;
}

// Runs the script the way the path walk does: stops at the first 0. Returns
// the index of the failed step, or -1 when every step succeeded.
int RunScript(CCutData& w, const std::vector<Step>& script) {
    for (size_t i = 0; i < script.size(); ++i) {
        const Step& st = script[i];
        int r = 0;
        switch (st.op) {
            case Op::Begin:
                r = w.Begin();
                break;
            case Op::Move:
                r = w.MoveTo(st.p);
                break;
            case Op::Cut:
                r = w.CutTo(st.p);
                break;
            case Op::Dwell:
                r = w.Dwell(st.arg);
                break;
            case Op::End:
                r = w.End();
                break;
        }
        if (r != 1)
            return static_cast<int>(i);
    }
    return -1;
}

std::string Program(const Scenario& sc) {
    auto w = MakeWriter(sc);
    CMemoryStream out;
    w->SetStream(&out);
    EXPECT_EQ(RunScript(*w, *sc.script), -1) << sc.golden;
    return out.text;
}

}  // namespace

TEST(CutDataWriters, ScriptsGiveTheGoldenPrograms) {
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.golden);
        ExpectGolden(sc.golden, Program(sc));
    }
}

TEST(CutDataWriters, DecimalCommaLocaleGivesTheSameBytes) {
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.golden);
        ExpectGolden(sc.golden, Program(sc));
    }
}

// Each write that the channel refuses stops the program at once: the lines
// before it stay, nothing after it is written.
TEST(CutDataWriters, RefusedWriteStopsAtOnce) {
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.golden);
        CMemoryStream full;
        {
            auto w = MakeWriter(sc);
            w->SetStream(&full);
            ASSERT_EQ(RunScript(*w, *sc.script), -1);
        }
        for (size_t k = 0; k < full.writes.size(); ++k) {
            auto w = MakeWriter(sc);
            CMemoryStream out(static_cast<int>(k));
            w->SetStream(&out);
            EXPECT_NE(RunScript(*w, *sc.script), -1) << "refused write " << k;
            ASSERT_EQ(out.writes.size(), k);
            EXPECT_EQ(out.text, full.text.substr(0, out.text.size()));
        }
    }
}

TEST(CutDataWriters, SpindleLevelIsClampedToTheUnitsRange) {
    struct Case {
        int speed, min, max;
        const char* line;
    } const cases[] = {
        {3000, 3000, 8000, "!RC0;\n"},    // at the lower limit
        {2000, 3000, 8000, "!RC0;\n"},    // below it
        {8000, 3000, 8000, "!RC15;\n"},   // at the upper limit
        {12000, 3000, 8000, "!RC15;\n"},  // beyond it
        {5500, 3000, 8000, "!RC8;\n"},    // 7.5 rounds up
        {5333, 3000, 8000, "!RC7;\n"},    // 6.999
        {5000, 5000, 5000, "!RC0;\n"},    // a range of zero width
    };
    for (const Case& c : cases) {
        CQpl1 w;
        w.Settings() = BaseSettings();
        w.Settings().spindleSpeed = c.speed;
        w.Settings().spindleMin = c.min;
        w.Settings().spindleMax = c.max;
        CMemoryStream out;
        w.SetStream(&out);
        ASSERT_EQ(w.Begin(), 1);
        EXPECT_NE(out.text.find(std::string("\n") + c.line), std::string::npos)
            << c.speed << " in " << c.min << ".." << c.max << ":\n"
            << out.text;
    }
}

TEST(CutDataWriters, RefusedSettingsWriteNothing) {
    struct Case {
        const char* what;
        int nc;
        void (*adjust)(OutputSettings&);
    } const cases[] = {
        {"QPL-1 resolution 0", 0, [](OutputSettings& s) { s.resolution = 0.0; }},
        {"QPL-1 resolution within the tolerance", 0, [](OutputSettings& s) { s.resolution = 0.00002; }},
        {"NC work coordinate 0 (would be G53)", 1, [](OutputSettings& s) { s.workCoordinate = 0; }},
        {"NC work coordinate 7", 1, [](OutputSettings& s) { s.workCoordinate = 7; }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CCutData> w;
        if (c.nc)
            w = std::make_unique<CNcCode>();
        else
            w = std::make_unique<CQpl1>();
        w->Settings() = BaseSettings();
        c.adjust(w->Settings());
        CMemoryStream out;
        w->SetStream(&out);
        EXPECT_EQ(w->Begin(), 0) << c.what;
        EXPECT_EQ(out.text, "") << c.what;
    }
}

// A coordinate that cannot be a machine number (beyond the int range, or
// not a number) is refused instead of being written as garbage.
TEST(CutDataWriters, UnwritableCoordinateIsRefused) {
    const CVector bad[] = {CVector(1e12, 0, 0), CVector(0, -1e12, 0), CVector(0, 0, NAN)};
    for (int nc = 0; nc < 2; ++nc) {
        for (const CVector& p : bad) {
            std::unique_ptr<CCutData> w;
            if (nc)
                w = std::make_unique<CNcCode>();
            else
                w = std::make_unique<CQpl1>();
            w->Settings() = BaseSettings();
            CMemoryStream out;
            w->SetStream(&out);
            ASSERT_EQ(w->Begin(), 1);
            const std::string head = out.text;
            EXPECT_EQ(w->MoveTo(p), 0);
            EXPECT_EQ(w->CutTo(p), 0);
            EXPECT_EQ(out.text, head);
        }
    }
}

// A program without any move (a process kind that walks nothing) ends
// without sending the head to the "no position yet" marker coordinate.
TEST(CutDataWriters, TailWithoutMovesHasNoMarkerCoordinate) {
    CQpl1 w;
    w.Settings() = BaseSettings();
    w.Settings().rotaryAxis = 1;
    w.Settings().rotaryCutting = 1;
    w.Settings().processKind = 1;
    w.Settings().setZOrigin = 1;
    CMemoryStream out;
    w.SetStream(&out);
    ASSERT_EQ(w.Begin(), 1);
    const size_t head = out.text.size();
    ASSERT_EQ(w.End(), 1);
    EXPECT_EQ(out.text.substr(head), "!VZ85.0;!ZM0;\n!MC0;^DF;\n");

    CQpl1 flat;
    flat.Settings() = BaseSettings();
    flat.Settings().processKind = 1;
    flat.Settings().setZOrigin = 1;
    CMemoryStream flatOut;
    flat.SetStream(&flatOut);
    ASSERT_EQ(flat.Begin(), 1);
    const size_t flatHead = flatOut.text.size();
    ASSERT_EQ(flat.End(), 1);
    EXPECT_EQ(flatOut.text.substr(flatHead), "!VZ85.0;!ZM0;\n!MC0;^IN;\n");
}

TEST(CutDataWriters, WithoutChannelNothingSucceeds) {
    CQpl1 q;
    EXPECT_EQ(q.WriteLine("x\n"), 0);
    EXPECT_EQ(q.Begin(), 0);
    CNcCode n;
    EXPECT_EQ(n.Begin(), 0);
}

}  // namespace writers_test
