#pragma once
// CToolPath: the base of every path generator. Execute is the frame of a run:
// it clips the cutting area by the tool radius and the limit rectangle,
// dispatches on the pass kind to one of the virtual passes, clears the
// output of a failed run, lowers the path from the cutter's reference point
// to the tool tip and refreshes the output's box. Subclasses supply the
// pattern and the passes; a pass they do not implement succeeds with
// nothing written.
//
// One generator lives for one run. The geometries, the cutter and the
// progress object belong to the caller and are borrowed only during
// Execute (or ExecuteDrill).

#include <memory>
#include <vector>

#include "geometry/Box.h"
#include "geometry/TArray.h"
#include "geometry/Vector.h"
#include "toolpath/PathParam.h"

class CGeoIndexRidgeArray;
class CGeometry;
class CGeoPolyline;
class CGeoPolyMesh;
class CToolShape;
class CTpEnvelope;
class IProgress;

class CToolPath {
public:
    CToolPath();
    CToolPath(const CToolPath&) = delete;
    CToolPath& operator=(const CToolPath&) = delete;

    // The pattern of the current pass (2-D polylines at z = 0) over the
    // clipped area, into the work geometry.
    virtual int MakePattern();
    // The pattern laid at the area's bottom; no model is consulted.
    virtual int MakeSurfacePath();
    virtual int MakeRoughPath();
    virtual int MakeFinishPath();
    virtual int MakeDrillPath();
    virtual ~CToolPath();

    int Execute(CGeometry* model, CGeometry* out, CToolShape* tool, IProgress* progress, CGeometry* stock);
    int ExecuteDrill(CGeometry* out, IProgress* progress);

    int SetDrillHoles(const TVectorArray& positions, const TArray<double, double>& depths, double peckStep,
                      double clearance);

    // Meshes of the run: the stock's first on a rotary part, then the model's.
    int GetMeshCount() const;
    // Null when that entity has no mesh.
    CGeoPolyMesh* GetMesh(int index) const;
    // The ridges a drop-cutter pass walks for that mesh: its own, or while
    // the pass runs those the pass made for a mesh that has none. Null when
    // that entity has no mesh.
    const CGeoIndexRidgeArray* GetRidges(int index) const;
    // Vertices, faces and ridges (GetRidges) of all meshes: the progress
    // total of the drop-cutter passes.
    int GetPrimitiveCount() const;
    void SetProgressRange(int upper);
    // 0 when the user cancelled.
    int StepProgress(int pos);
    // Lowers every output entity from the cutter's reference point to its tip.
    int ApplyZOffset();

    // The run's copy of the caller's block.
    tagPATHPARAM param;
    // The area after clipping; min.z and max.z bound the passes.
    TBox<double> clippedArea;

protected:
    // Pattern helpers of the line generators.
    // 1 when the pattern can be laid: a work geometry, a positive pitch and
    // a clipped area of finite numbers.
    int CanMakePattern() const;
    // 1 for the start corners on the low-x side (1, 3) or the low-y side (1, 2).
    int StartsLeft() const;
    int StartsLow() const;
    // The positions of the lines parallel to X (their y values, xLines 1) or
    // to Y (their x values), from the start corner's side to the far side,
    // one pitch apart; the last lies exactly on the far edge, so its step
    // may be shorter.
    void GetLinePositions(int xLines, std::vector<double>& positions) const;
    // An empty polyline; null (reported) when memory fails.
    static std::unique_ptr<CGeoPolyline> NewPatternLine();
    // Appends a finished pattern polyline to the work geometry, which then
    // owns it; 0 (the polyline freed) when the append fails.
    int AddToWork(std::unique_ptr<CGeoPolyline> line);

    // The drop-cutter pass (DropCutter.cpp), the roughing (rough 1) and
    // finishing pass of the line and spiral generators: the pattern, one
    // envelope per chosen segment (MakeEnvelopes), every mesh primitive
    // offered to the envelopes, the profiles written out grouped by
    // StartsOutputPolyline.
    int MakeDropCutterPath(int rough);
    // Fills the envelope list from the work geometry. Base: no envelope.
    virtual int MakeEnvelopes();
    // 1 when the output starts a new polyline at envelope index. Base: only
    // at the first envelope.
    virtual int StartsOutputPolyline(int index) const;
    // Appends one envelope over the pattern segment from to to (plan
    // coordinates), between the clipped area's heights raised to the
    // cutter's reference point; 0 when memory fails.
    int AddSegmentEnvelope(const CVector& from, const CVector& to);

    CGeometry* model = nullptr;
    CGeometry* stock = nullptr;
    CGeometry* out = nullptr;
    // The current pass's pattern, set only while the pass runs.
    CGeometry* work = nullptr;
    CToolShape* tool = nullptr;
    // The current drop-cutter pass's envelopes, set only while it runs.
    TPArray<CTpEnvelope>* envelopes = nullptr;
    // Ridges the current drop-cutter pass made, by mesh index (null where a
    // mesh has its own), set only while it runs.
    std::vector<std::unique_ptr<CGeoIndexRidgeArray>>* madeRidges = nullptr;
    IProgress* progress = nullptr;

private:
    // Rotary part whose stock meshes take part in the run.
    int UsesStockMeshes() const;
};
