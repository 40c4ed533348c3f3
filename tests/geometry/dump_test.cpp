// Debug lines of the entities and the report of a memory failure.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/TArray.h"
#include "platform/StringTable.h"
#include "platform/Trace.h"
#include "support/RecordingMessageSink.h"

namespace {

class CollectingTrace : public ITraceSink {
public:
    CollectingTrace() : m_previous(SetTraceSink(this)) {}
    ~CollectingTrace() override { SetTraceSink(m_previous); }
    void Write(const char* text) override { lines += text; }
    std::string lines;

private:
    ITraceSink* m_previous;
};

}  // namespace

TEST(GeoDump, LinesOfLinesAndPolylines) {
    CollectingTrace trace;
    CGeoPolySeg seg;
    CGeoLine line(CVector(1, 2, 3), CVector(-0.5, 0, 1.23456));
    seg.AddLine(&line, 0);
    seg.Dump(1);
    EXPECT_EQ(trace.lines, "\t(1.0000,2.0000,3.0000)-(-0.5000,0.0000,1.2346)\n");

    trace.lines.clear();
    CGeoPolyPolyline set;
    CGeoPolyline p;
    p.points.Add(CVector(0.1, 0, -2));
    set.AddCopy(p);
    set.AddCopy(p);
    set.Dump(0);
    EXPECT_EQ(trace.lines,
              "P0:\n\tV0:(0.1000000000,0.0000000000,-2.0000000000)\n"
              "P1:\n\tV0:(0.1000000000,0.0000000000,-2.0000000000)\n");
}

// The address sanitizer's allocator stops the program on a request this
// large instead of throwing, so the test runs only without it.
#if defined(__SANITIZE_ADDRESS__)
#define KV4_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV4_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef KV4_ADDRESS_SANITIZER
TEST(GeoMemory, FailedGrowthIsReportedAndKeepsTheArray) {
    RecordingMessageSink sink;
    TArray<CVector, CVector> a;
    a.Add(CVector(1, 2, 3));
    EXPECT_EQ(a.SetSize(INT_MAX), 0);  // some 48 GB: cannot be had
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0].z, 3.0);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Ids()[0], IDS_GEO_OUT_OF_MEMORY);
    EXPECT_EQ(HasString(IDS_GEO_OUT_OF_MEMORY), 1);
}
#endif
