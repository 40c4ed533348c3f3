#pragma once
// Helpers of the output-walk tests: a writer that records the walk's calls
// instead of writing commands, a modeling-form clearing that records where
// it was asked to clear, and tool paths built from point lists.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "output/CutData.h"
#include "output/FormClearing.h"

inline std::string CallText(const char* op, const CVector& p) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s(%.6g,%.6g,%.6g)", op, p.x, p.y, p.z);
    return buf;
}

// Records Begin, MoveTo ("M(x,y,z)"), CutTo ("C(x,y,z)"), Dwell ("D1"/"D0")
// and End as text, in machine coordinates as the writer receives them.
// throwAtCut: the CutTo with that number (from 0) throws.
class RecordingWriter : public CCutData {
public:
    int Begin() override {
        clearanceAtBegin = m_settings.clearanceHeight;
        cutBoxAtBegin = m_settings.cutBox;
        calls.push_back("Begin");
        return 1;
    }
    int MoveTo(const CVector& p) override {
        calls.push_back(CallText("M", p));
        points.push_back(p);
        moves.push_back(p);
        return 1;
    }
    int CutTo(const CVector& p) override {
        if (throwAtCut >= 0 && cuts++ == throwAtCut)
            throw std::runtime_error("The cut could not be written.");
        calls.push_back(CallText("C", p));
        points.push_back(p);
        return 1;
    }
    int Dwell(int atBottom) override {
        calls.push_back(atBottom ? "D1" : "D0");
        return 1;
    }
    int End() override {
        calls.push_back("End");
        return 1;
    }

    // The calls without Begin and End.
    std::vector<std::string> Moves() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c != "Begin" && c != "End")
                out.push_back(c);
        return out;
    }

    std::vector<std::string> calls;
    std::vector<CVector> points;  // of every move and cut, in order
    std::vector<CVector> moves;   // of the moves alone
    double clearanceAtBegin = 0.0;
    TBox<double> cutBoxAtBegin;
    int throwAtCut = -1;

private:
    int cuts = 0;
};

// Writes "frame(z)", "cylinder(z)", "rotary(z)" or "prepass" into the
// writer's record when the writer is a RecordingWriter, so the order of
// clearing and path shows; result is what every call answers.
class RecordingClearing : public IFormClearing {
public:
    int ClearFrameLayer(CCutData& w, double z) override { return Note(w, "frame", z); }
    int ClearCylinderLayer(CCutData& w, double z) override { return Note(w, "cylinder", z); }
    int ClearRotaryLayer(CCutData& w, double z) override { return Note(w, "rotary", z); }
    int OutputPrePass(CCutData& w) override {
        if (auto* r = dynamic_cast<RecordingWriter*>(&w))
            r->calls.push_back("prepass");
        return result;
    }
    int result = 1;

private:
    int Note(CCutData& w, const char* what, double z) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s(%.6g)", what, z);
        if (auto* r = dynamic_cast<RecordingWriter*>(&w))
            r->calls.push_back(buf);
        return result;
    }
};

// Hands e to g; 1 when g took it.
inline int AddEntity(CGeometry& g, std::unique_ptr<CGeoEntity> e) {
    if (!g.Add(e.get()))
        return 0;
    e.release();
    return 1;
}

using PointList = std::vector<CVector>;

// A tool path of one polyline per point list, with its box measured as the
// path generators leave it.
inline std::unique_ptr<CGeometry> MakePath(const std::vector<PointList>& lines) {
    auto g = std::make_unique<CGeometry>();
    for (const PointList& line : lines) {
        auto poly = std::make_unique<CGeoPolyline>();
        for (const CVector& p : line)
            poly->points.Add(p);
        AddEntity(*g, std::move(poly));
    }
    g->UpdateBox();
    return g;
}
