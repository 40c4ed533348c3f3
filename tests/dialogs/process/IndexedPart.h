#pragma once
// A part on the rotary axis for the indexed and drill windows: a box model
// 0..50 x -12..12 x -16..16 (largest radius about X 20, apex 16 at 0
// degrees and 12 at 90) and a rotary form whose rectangle grows with the
// height it is taken at, so a recomputed area shows at which height.

#include <memory>

#include "FakeProcessPart.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"

inline std::unique_ptr<CGeometry> MakeBox(const CVector& lo, const CVector& hi) {
    auto g = std::make_unique<CGeometry>();
    auto m = std::make_unique<CGeoPolyMesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.Add(CVector(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        m->faces.AddFace(CGeoIndexFace(4, q[0], q[1], q[2], q[3]));
    g->Add(m.release());
    g->UpdateBox();
    return g;
}

class IndexedPart : public FakeProcessPart {
public:
    explicit IndexedPart(int rotaryMode = 1) : model(MakeBox(CVector(0, -12, -16), CVector(50, 12, 16))) {
        rotary = rotaryMode;
        surfaces = 2;
    }
    int GetSideGeometry(int side, CGeometry& out) override {
        sidesAsked = side;
        return out.Copy(model.get());
    }
    CGeometry* GetPartGeometry() const override { return model.get(); }
    // x from -1 - z/10 to 51 + z/10, y from -2 to 2 + z.
    int GetFormRectAt(int form, double z, tagRECT2D& out) const override {
        if (form != PROC_FORM_ROTARY)
            return 0;
        out = tagRECT2D(-1 - z / 10, -2, 51 + z / 10, 2 + z);
        return 1;
    }

    std::unique_ptr<CGeometry> model;
    int sidesAsked = 0;
};
