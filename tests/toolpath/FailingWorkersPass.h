#pragma once
// An accelerated finishing pass on four workers over an inclined plane,
// run while every allocation of the kernel's containers off the calling
// thread fails: each worker runs out of memory at its first section. Shared
// by the headless test and the one with the wx message sink.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "toolpath/DropCutter.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"

struct FailingWorkersResult {
    int result = -1;
    int polylines = -1;
};

inline std::thread::id& FailingWorkersCaller() {
    static std::thread::id caller;
    return caller;
}

inline int FailOffTheCallingThread() {
    return std::this_thread::get_id() != FailingWorkersCaller() ? 1 : 0;
}

inline FailingWorkersResult RunPassWithFailingWorkers() {
    FailingWorkersResult run;
    CGeometry model;
    auto mesh = std::make_unique<CGeoPolyMesh>();
    for (int k = 0; k < 4; ++k) {
        const double x = k & 1 ? 20.0 : -20.0;
        const double y = k & 2 ? 20.0 : -20.0;
        EXPECT_EQ(1, mesh->vertices.Add(CVector(x, y, 0.1 * x)));
    }
    EXPECT_EQ(1, mesh->faces.AddFace(CGeoIndexFace(3, 0, 1, 3, 0)));
    EXPECT_EQ(1, mesh->faces.AddFace(CGeoIndexFace(3, 0, 3, 2, 0)));
    EXPECT_EQ(1, mesh->BuildRidges());
    mesh->UpdateBox();
    EXPECT_EQ(1, model.Add(mesh.get()));
    mesh.release();
    model.UpdateBox();

    std::unique_ptr<CToolShape> cutter = CreateToolShape(TOOL_BALL);
    if (!cutter)
        return run;
    cutter->toolBlock.toolType = TOOL_BALL;
    cutter->toolBlock.diameter = 2.0;
    cutter->angleStep = 5.0;
    EXPECT_EQ(1, cutter->Setup());

    tagPATHPARAM p;
    p.pathType = PATH_SCAN_X;
    p.passKind = PASS_FINISH;
    p.area.min = CVector(-10, -10, -5);
    p.area.max = CVector(10, 10, 5);
    p.area.valid = 1;
    p.pitch = 0.5;
    p.offsetMode = AREA_AS_GIVEN;

    const tagDROPCUTTEROPTIONS saved = GetDropCutterOptions();
    tagDROPCUTTEROPTIONS options;
    options.accelerated = 1;
    options.threads = 4;
    SetDropCutterOptions(options);
    FailingWorkersCaller() = std::this_thread::get_id();
    const AllocationFailureHook previous = SetAllocationFailureHook(&FailOffTheCallingThread);
    CGeometry out;
    run.result = p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr);
    SetAllocationFailureHook(previous);
    SetDropCutterOptions(saved);
    run.polylines = out.GetCount();
    return run;
}
