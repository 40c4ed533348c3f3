#pragma once
// CModelFrameArray: a part's modeling forms, one per used cutting surface of
// a flat part, or the one cylindrical form of a rotary part. The array owns
// its frames.

#include "geometry/Geometry.h"
#include "geometry/TArray.h"
#include "project/ModelFrame.h"

class CArchive;

class CModelFrameArray : public TPArray<CModelFrame> {
public:
    CModelFrameArray() = default;
    ~CModelFrameArray() override = default;

    // One frame record per slot, no count: the caller sizes the array before
    // a load. Each loaded frame replaces its slot. Archive and file
    // exceptions pass to the caller; a memory failure is reported and ends
    // the load.
    virtual void Serialize(CArchive& ar);

    // Creates or updates the flat form of cutting surface type (1..4) from
    // the side geometry (the part turned so that the side faces +Z) and the
    // margins (top, bottom, front, back, left, right, mm). 0 when the display
    // entity cannot be built: a new frame is then not added.
    int SetSurfaceFrame(int type, const double margins[6], CGeometry* sideGeometry);
    // Creates or updates the cylindrical form from the part model.
    int SetCylinderFrame(const double margins[6], CGeometry* partModel);
    // Deletes every flat frame of the type / every cylindrical frame.
    void RemoveSurfaceFrames(int type);
    void RemoveCylinderFrames();
    // The first frame of the type (rotary flag not looked at), else null.
    CModelFrame* Find(int type) const;
    // The first cylindrical frame, else null.
    CModelFrame* FindCylinder() const;
};
