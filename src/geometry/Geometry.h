#pragma once
// CGeometry: the container in which the system holds geometry (the imported
// model, each part's model, stock frames, computed tool paths, previews). It
// owns its entities, keeps the box of the content as last measured (geometry
// box) and as currently placed (display box), a tessellation resolution and
// display attributes that it hands down to its entities.
//
// Stored block (int32 / float64 / float32 little-endian, no tags):
//   version, entity list, geometry box min, max, valid, display box min,
//   max, valid, resolution, colour 1, colour 2, alpha.

#include <memory>

#include "geometry/Box.h"
#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"
#include "geometry/Vector.h"

class CArchive;
class IProgress;

constexpr int GEOMETRY_VERSION = 100;

class CGeometry {
public:
    CGeometry();
    virtual ~CGeometry();
    CGeometry(const CGeometry&) = delete;
    CGeometry& operator=(const CGeometry&) = delete;

    // Defaults: a new empty entity list (null when it cannot be had), both
    // boxes empty, resolution 10, the default colours, alpha 1.
    virtual void Init();
    // 1 on success; 0 without a list, when the entity list cannot be stored
    // or read (reported), or when progress says the user cancelled.
    virtual int Serialize(CArchive& ar, IProgress* progress = nullptr);

    int GetCount() const;
    int IsEmpty() const;
    // No bounds check; null without a list.
    CGeoEntity* GetAt(int i) const;
    // The container owns e after a 1; after a 0 the caller still owns it.
    int Add(CGeoEntity* e);
    void RemoveAt(int i);
    void RemoveAll();
    // RemoveAll, then both boxes empty.
    void Reset();

    void CopyAttributes(const CGeometry& src);
    // Both boxes (made valid), resolution and display attributes from src.
    void CopyState(const CGeometry* src);
    // Deep copies of src's entities appended after those held here.
    int Copy(const CGeometry* src);
    // Hands the display attributes down; the entity count.
    int SyncAttributes();
    int HasFreeForm() const;
    // 1 when any entity's approximation holds points, members or faces.
    int HasApproximation() const;

    void UpdateBox();
    // Move the approximations only; the display box follows, the geometry box
    // stays where the content was measured.
    int Translate(const CVector& offset);
    int Scale(const CVector& factors);
    int RotateX(double angle);  // radians, as the other two
    int RotateY(double angle);
    int RotateZ(double angle);

    // Rebuilds every approximation; entities without a measurable one are
    // removed for good. showProgress 1 opens the kernel's progress window,
    // whose Cancel gives 0.
    int Tessellate(int showProgress);
    // out receives a copy of every polygon-mesh approximation, one entity
    // each. The second argument is not used.
    int CopyMeshesTo(CGeometry* out, const void* unused, int showProgress);

    CGeoEntArray* GetEntities() const { return m_entities.get(); }

    int version = GEOMETRY_VERSION;
    TBox<double> geometryBox;
    TBox<double> displayBox;
    double resolution = GEO_DEFAULT_RESOLUTION;
    COLORREF colour1 = GEO_DEFAULT_COLOUR1;
    COLORREF colour2 = GEO_DEFAULT_COLOUR2;
    float alpha = 1.0f;

private:
    template <class Op>
    int MoveApproximations(Op op);

    std::unique_ptr<CGeoEntArray> m_entities;
};

// Measures for cutting on the rotary (X) axis, over the vertices of every
// polygon mesh of g (an entity's mesh approximation, or the entity itself
// when it is a mesh). Angles in degrees.

// Box of the vertices turned about the X axis by degrees; out.valid is 0.
TBox<double>& RotatedExtents(TBox<double>& out, const CGeometry& g, double degrees);
// Greatest y sin a + z cos a over the vertices, never below 0.
double RotatedMaxExtent(const CGeometry& g, double degrees);
// Radius of the smallest cylinder about the X axis that holds the vertices.
double MaxRadiusAboutX(const CGeometry& g);
