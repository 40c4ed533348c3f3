#pragma once
// CGeoEntity: the base of every geometric object. It carries what all share:
// a type code (the class in files and in the factory), category flags, a
// box, an optional 4 x 4 transform, an owned approximation (the polyline,
// poly-polyline or polygon mesh that display, slicing and tool paths read),
// a tessellation resolution and the display attributes.
//
// Construction is two-step: the base constructor runs CGeoEntity::Init, and
// every subclass constructor then runs its own Init (which calls the base
// Init first and sets the type code, flags and defaults). A constructed
// object of any class is therefore complete; the factory and every creator
// rely on that.
//
// Stored base block (int32 / float64 little-endian, no tags or lengths):
//   version, type, flags, box min (3 doubles), box max (3 doubles), box
//   valid, has-matrix, [rows, cols, rows x cols doubles], resolution,
//   reserved, colour 1, colour 2, alpha (float32), has-approximation,
//   [approximation type, approximation block].
// Subclasses that store fields of their own write them after it.

#include <atomic>
#include <cstdint>
#include <memory>

#include "geometry/Box.h"
#include "geometry/TArray.h"
#include "geometry/TMatrix.h"
#include "geometry/Vector.h"

class CArchive;
class CGeoPlane;
class CGeoPolySeg;

using COLORREF = uint32_t;  // 0x00BBGGRR

// Category flags.
enum : int {
    GEO_FLAG_CURVE = 0x01,
    GEO_FLAG_SURFACE = 0x02,  // surface, solid or mesh
    GEO_FLAG_PARAMETRIC = 0x08,
    GEO_FLAG_FREEFORM = 0x10,
};

constexpr int GEO_ENTITY_VERSION = 100;
constexpr double GEO_DEFAULT_RESOLUTION = 10.0;
constexpr COLORREF GEO_DEFAULT_COLOUR1 = 0x00000000;
constexpr COLORREF GEO_DEFAULT_COLOUR2 = 0x00C08000;

class CGeoEntity {
public:
    CGeoEntity();
    CGeoEntity(const CGeoEntity&) = delete;
    CGeoEntity& operator=(const CGeoEntity&) = delete;

    // The virtual operations every entity answers.
    virtual int IsFreeForm() const;
    // A deferred approximation (see DeferApproximation) is built here, once,
    // also when several threads ask at the same time.
    virtual CGeoEntity* GetApproximation() const;
    virtual int GetType() const;
    virtual ~CGeoEntity();
    // Defaults; an approximation or matrix still held is released.
    virtual void Init();
    virtual int Serialize(CArchive& ar);
    // The base copy (subclasses that override CopyFrom forward Copy to it).
    virtual int Copy(const CGeoEntity* src);
    // What other code calls to copy an entity.
    virtual int CopyFrom(const CGeoEntity* src);
    // Forwards to the approximation; 1 without one.
    virtual int Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode);
    virtual int Transform(const TMatrix<double>* m);
    virtual void Clear();
    virtual void UpdateBox();
    virtual void SyncApproximation();
    virtual int Translate(const CVector& offset);
    virtual int Scale(const CVector& factors);
    virtual int RotateX(double angle);  // radians, as the other two
    virtual int RotateY(double angle);
    virtual int RotateZ(double angle);
    virtual CVector EvalUV(const CVector& uv) const;
    virtual CVector EvalSurface(double u, double v) const;
    virtual CVector EvalCurve(double t) const;
    // Base: UpdateBox, then SyncApproximation, then 1. Subclasses rebuild
    // their approximation and end with this base call.
    virtual int Tessellate(const CGeoEntity* surface, int mode);
    virtual void Dump(int indent) const;

    // 1 for null or for an entity with both the surface and the parametric flag.
    static int IsParametricSurface(const CGeoEntity* surface);
    void CopyDisplayAttributes(const CGeoEntity& src);
    // Makes the approximation an empty entity of type 3, 4 or 19; 1 when one
    // now exists.
    int PrepareApproximation(int type);
    void DeleteApproximation();
    // 1 while the approximation is one the entity rebuilds on demand.
    int IsApproximationDeferred() const;
    // p mapped through the matrix when there is one. out may be p.
    CVector& TransformPoint(CVector& out, const CVector& p) const;

    // Move only the approximation (tessellating first when there is none);
    // the exact geometry and the matrix stay as they are.
    int TranslateApproximation(const CVector& offset);
    int ScaleApproximation(const CVector& factors);
    int RotateApproximationX(double angle);
    int RotateApproximationY(double angle);
    int RotateApproximationZ(double angle);

    // 1 when the plane cannot meet this entity's box.
    int MissesPlane(const CGeoPlane* plane) const;

    // Mesh builders of the surface tessellations. They write into the
    // approximation as a polygon mesh: PrepareApproximation(19) must have
    // succeeded. 0 at the first vertex or face that cannot be added.
    int BuildBoxMesh(const TVArray& corners, int noTop, int noBottom);
    int BuildGridMesh(const TMatrix<CVector>& grid);
    int BuildRowsMesh(const TPArray<TVArray>& rows);
    int BuildRevolveMesh(const TVArray& profile, const CVector& base, double step);

    const TMatrix<double>* GetMatrix() const { return matrix.get(); }
    // Takes ownership; null removes the matrix. The approximation stays the
    // one made with the old matrix.
    void SetMatrix(std::unique_ptr<TMatrix<double>> m);

    int version = GEO_ENTITY_VERSION;
    int type = 0;
    int flags = 0;

protected:
    // Set while the approximation is deferred: not held, but exactly the one
    // BuildDeferredApproximation makes from the entity's present fields.
    // Every member that would change what it makes (the fields it reads, the
    // approximation itself) builds it first. Kept here, in the gap before
    // the box, so that it costs no memory.
    mutable std::atomic<bool> approximationDeferred{false};

public:
    TBox<double> box;
    double resolution = GEO_DEFAULT_RESOLUTION;
    int reserved = 0;
    COLORREF colour1 = GEO_DEFAULT_COLOUR1;
    COLORREF colour2 = GEO_DEFAULT_COLOUR2;
    float alpha = 1.0f;

protected:
    template <class Op>
    int MoveApproximation(Op op);

    // From now on the approximation is the one BuildDeferredApproximation
    // makes, built when something asks for it; a held one is released.
    void DeferApproximation();
    // The deferred approximation, made afresh (throws std::bad_alloc); null
    // when this class defers none.
    virtual std::unique_ptr<CGeoEntity> BuildDeferredApproximation() const;
    // 1 when this entity, once copied from src, makes the very approximation
    // src defers, so that a copy can defer it too.
    virtual int CopiesDeferredApproximation(const CGeoEntity& src) const;
    // The box the base UpdateBox takes from an approximation whose box is
    // approxBox: empty unless approxBox is valid and not a point.
    void TakeApproximationBox(const TBox<double>& approxBox);

    // Declared in this order so the approximation goes before the matrix.
    std::unique_ptr<TMatrix<double>> matrix;
    mutable std::unique_ptr<CGeoEntity> approximation;

private:
    void BuildDeferred() const;
};
