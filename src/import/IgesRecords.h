#pragma once
// The IGES entity records of the curve types and the transformation matrix,
// the record factory and the top-level filter. Each record reads its
// parameters in file order and builds its kernel entity; records it refers
// to are converted at that moment (a record referred to twice gives two
// independent entities). "Required" references that convert to nothing make
// the referring record convert to nothing as well.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/TArray.h"
#include "geometry/TMatrix.h"
#include "geometry/Vector.h"
#include "import/Iges.h"

constexpr int kIgesTransMatType = 124;

// A new record for an entity type of the supported table, null for any
// other type. Surface types get a plain record for now (it converts to
// nothing). Throws std::bad_alloc.
std::unique_ptr<CIgesEntity> NewIgesRecord(int type);
// Whether Convert takes records of this type by themselves.
bool IsIgesTopLevelType(int type);
// The surface and subfigure types: what makes the model's faces.
bool IsIgesSurfaceType(int type);

class CIgesArc : public CIgesEntity {  // 100
public:
    CIgesArc() : CIgesEntity(100) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    CVector centre;
    CVector start{100.0, 0.0, 0.0};
    CVector end{100.0, 0.0, 0.0};
};

class CIgesCompCurve : public CIgesEntity {  // 102
public:
    CIgesCompCurve() : CIgesEntity(102) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    void Dump(CIges& reader, int level) override;
    TArray<int, int> memberDEs;
};

class CIgesConicCurve : public CIgesEntity {  // 104
public:
    CIgesConicCurve() : CIgesEntity(104) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int conicForm = 1;
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0;
    CVector start;
    CVector end;
};

class CIgesCopious : public CIgesEntity {  // 106
public:
    CIgesCopious() : CIgesEntity(106) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int copiousForm = 0;
    TVArray points;
    TVArray vectors;
};

class CIgesLine : public CIgesEntity {  // 110
public:
    CIgesLine() : CIgesEntity(110) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    CVector start;
    CVector end{100.0, 0.0, 0.0};
};

// One segment of a parametric spline curve, owned by its curve.
class CIgesAPSplineCurve : public CIgesEntity {
public:
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int degree = 3;
    CVector coef[4];  // A, B, C, D
    double t0 = 0.0;
    double t1 = 1.0;
};

class CIgesPSplineCurve : public CIgesEntity {  // 112
public:
    CIgesPSplineCurve() : CIgesEntity(112) {}
    int64_t OwnEntityCount() const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    TPArray<CIgesAPSplineCurve> segments;
};

class CIgesPoint : public CIgesEntity {  // 116
public:
    CIgesPoint() : CIgesEntity(116) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    CVector position;
    int symbolDE = -1;
};

class CIgesTransMat : public CIgesEntity {  // 124
public:
    CIgesTransMat() : CIgesEntity(kIgesTransMatType), matrix(MATRIX_TRANSFORM) {}
    int ReadParams(CIges& reader) override;
    void Dump(CIges& reader, int level) override;
    // A copy of the matrix; null when it cannot be made.
    std::unique_ptr<TMatrix<double>> CopyMatrix() const;
    TMatrix<double> matrix;
};

class CIgesNurbsCurve : public CIgesEntity {  // 126
public:
    CIgesNurbsCurve() : CIgesEntity(126) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int degree = 3;
    TVArray controlPoints;
    TArray<double, double> weights;
    TArray<double, double> knots;
    double v0 = 0.0;
    double v1 = 1.0;
};

class CIgesOfsCurve : public CIgesEntity {  // 130
public:
    CIgesOfsCurve() : CIgesEntity(130) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    void Dump(CIges& reader, int level) override;
    int baseCurveDE = -1;
    int distanceFunctionDE = -1;
    double d1 = 10.0;
    double d2 = 10.0;
    double td1 = 0.0;
    double td2 = 1.0;
    CVector normal;
    int tapered = 0;
};

// One member of a boundary, owned by its boundary.
class CIgesABoundCurve : public CIgesEntity {
public:
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int curveDE = 0;
    int reversed = 0;
    TArray<int, int> paramCurveDEs;
};

class CIgesBoundCurve : public CIgesEntity {  // 141
public:
    CIgesBoundCurve() : CIgesEntity(141) {}
    void AddReferences(std::vector<int>& des) const override;
    int64_t OwnEntityCount() const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    void Dump(CIges& reader, int level) override;
    int surfaceDE = -1;
    TPArray<CIgesABoundCurve> members;
};

class CIgesCurveOnPSurf : public CIgesEntity {  // 142
public:
    CIgesCurveOnPSurf() : CIgesEntity(142) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    void Dump(CIges& reader, int level) override;
    int curveDE = -1;
    int surfaceDE = -1;
};

// ---------------------------------------------------------------- surfaces

class CIgesPlane : public CIgesEntity {  // 108
public:
    CIgesPlane() : CIgesEntity(108) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int axisKind = 0;
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    int boundaryDE = -1;
};

// One patch of a parametric spline surface, owned by its surface.
class CIgesAPSplineSurf : public CIgesEntity {
public:
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int degree = 3;
    CVector coef[16];  // coefficient k multiplies u^(k mod 4) v^(k div 4)
    double u0 = 0.0, u1 = 1.0, v0 = 0.0, v1 = 1.0;
};

class CIgesPSplineSurf : public CIgesEntity {  // 114
public:
    CIgesPSplineSurf() : CIgesEntity(114) {}
    int64_t OwnEntityCount() const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    TPArray<CIgesAPSplineSurf> patches;  // by u segment, then v segment
    int rows = 0;
    int columns = 0;
};

class CIgesRuledSurf : public CIgesEntity {  // 118
public:
    CIgesRuledSurf() : CIgesEntity(118) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int curve1DE = -1;
    int curve2DE = -1;
    int reversed = 0;
    int equalArcLength = 0;
};

class CIgesRevSurf : public CIgesEntity {  // 120
public:
    CIgesRevSurf() : CIgesEntity(120) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int axisDE = -1;
    int generatrixDE = -1;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

class CIgesCylSurf : public CIgesEntity {  // 122
public:
    CIgesCylSurf() : CIgesEntity(122) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int directrixDE = -1;
    CVector lineEnd{0.0, 0.0, 10.0};
};

class CIgesNurbsSurf : public CIgesEntity {  // 128
public:
    CIgesNurbsSurf() : CIgesEntity(128) {}
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int degreeU = 3;
    int degreeV = 3;
    TMatrix<CVector> controlPoints;  // rows: points in u
    TMatrix<double> weights;
    TArray<double, double> knotsU;
    TArray<double, double> knotsV;
    double u0 = 0.0, u1 = 1.0, v0 = 0.0, v1 = 1.0;
};

class CIgesOfsSurf : public CIgesEntity {  // 140
public:
    CIgesOfsSurf() : CIgesEntity(140) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    double distance = 10.0;
    CVector normal;
    int surfaceDE = -1;
};

class CIgesBoundSurf : public CIgesEntity {  // 143
public:
    CIgesBoundSurf() : CIgesEntity(143) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    int surfaceDE = -1;
    TArray<int, int> boundaryDEs;
};

class CIgesTrimSurf : public CIgesEntity {  // 144
public:
    CIgesTrimSurf() : CIgesEntity(144) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    void Dump(CIges& reader, int level) override;
    int surfaceDE = -1;
    int outerDE = -1;
    TArray<int, int> innerDEs;
};

class CIgesSubFigDef : public CIgesEntity {  // 308
public:
    CIgesSubFigDef() : CIgesEntity(308) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    TArray<int, int> memberDEs;
};

// The instance places its definition by its own matrix, then its
// translation and scale: matrix x T x S.
class CIgesSubFigIns : public CIgesEntity {  // 408
public:
    CIgesSubFigIns() : CIgesEntity(408) {}
    void AddReferences(std::vector<int>& des) const override;
    int ReadParams(CIges& reader) override;
    std::unique_ptr<CGeoEntity> ToGeo(CIges& reader) override;
    std::unique_ptr<TMatrix<double>> MakeMatrix(CIges& reader) override;
    int definitionDE = -1;
    CVector translation;
    double scale = 1.0;
};
