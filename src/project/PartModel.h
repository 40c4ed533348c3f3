#pragma once
// CPartModel: a part's own copy of the model meshes, which the tool-path
// generators and the part's drawing use.

#include <memory>

#include "geometry/Box.h"
#include "geometry/Geometry.h"

class CArchive;
class IProgress;

class CPartModel {
public:
    CPartModel();
    virtual ~CPartModel();
    CPartModel(const CPartModel&) = delete;
    CPartModel& operator=(const CPartModel&) = delete;

    // Empties the part model, copies every polygon-mesh approximation of
    // model into it and tessellates it. The part box is taken but the copy is
    // not clipped to it. 0 when either step fails.
    int Build(const CGeometry& model, const TBox<double>& partBox);
    // The part model record: the geometry inline, or (with a folder) in the
    // file "data.prt" there. An exception is reported and gives 0.
    int Serialize(CArchive& ar, const char* folder, IProgress* progress);

    CGeometry* GetGeometry() const { return m_geometry.get(); }

    std::unique_ptr<CGeometry> m_geometry;
    // The cell of the model's grid the part was built for (not stored).
    TBox<double> m_partBox;
};
