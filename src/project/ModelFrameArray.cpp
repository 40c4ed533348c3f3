/*
 * Keeps a part's forms in step with its geometry. Setting a form first looks for an existing frame
 * and makes one only if none is found, then works out plan and top from the display box and the
 * margins, settles the depth, and rebuilds the display entity. A new frame joins the array only
 * after that build succeeded. An updated frame is changed in place, so its slope, colours and,
 * where it still fits, its depth survive.
 */
#include "project/ModelFrameArray.h"

#include <new>

#include "geometry/GeoMemory.h"
#include "platform/Archive.h"

void CModelFrameArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        for (int i = 0; i < GetSize(); ++i)
            if (GetAt(i))
                GetAt(i)->Serialize(ar);
        return;
    }
    for (int i = 0; i < GetSize(); ++i) {
        // The local pointer owns the frame until its record is read, so an archive exception frees
        // it; slots filled earlier keep their new frames.
        std::unique_ptr<CModelFrame> frame;
        try {
            frame = std::make_unique<CModelFrame>();
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return;
        }
        frame->Serialize(ar);
        SetAt(i, frame.release());
    }
}

int CModelFrameArray::SetSurfaceFrame(int type, const double margins[6], CGeometry* sideGeometry) {
    const double top = margins[0], bottom = margins[1], front = margins[2], back = margins[3];
    const double left = margins[4], right = margins[5];

    // Find ignores the rotary flag and a cylindrical frame keeps the default type 1, so
    // cylindrical frames have to be removed before the form of surface 1 is set.
    CModelFrame* frame = Find(type);
    std::unique_ptr<CModelFrame> created;
    if (!frame) {
        try {
            created = std::make_unique<CModelFrame>();
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        frame = created.get();
    }
    frame->m_type = type;

    TBox<double> box;
    if (sideGeometry)
        box = sideGeometry->displayBox;
    CVector size;
    box.GetSize(size);

    frame->m_origin.x = box.min.x - left;
    frame->m_size.x = size.x + left + right;
    // The low y end of the turned side is a different margin for each type. Type 2 with y from 0
    // to 40, back 5 and front 3 gives origin -5 and width 48.
    switch (type) {
        case 2:
            frame->m_origin.y = box.min.y - back;
            frame->m_size.y = size.y + back + front;
            break;
        case 3:
            frame->m_origin.y = box.min.y - bottom;
            frame->m_size.y = size.y + bottom + top;
            break;
        case 4:
            frame->m_origin.y = box.min.y - top;
            frame->m_size.y = size.y + top + bottom;
            break;
        default:
            frame->m_origin.y = box.min.y - front;
            frame->m_size.y = size.y + front + back;
            break;
    }
    // Height takes no margin: a depth of size.z ends exactly at the bottom of the box.
    frame->m_origin.z = box.max.z;
    frame->m_openTop = 0.0;
    // A kept depth never exceeds the side's new height.
    if (created || size.z < frame->m_size.z)
        frame->m_size.z = size.z;

    // The flat build needs no model. If it fails, a frame already in the array stays there with
    // its new values.
    if (!frame->BuildDisplayFrame(nullptr))
        return 0;
    if (created)
        return Add(std::move(created));
    return 1;
}

int CModelFrameArray::SetCylinderFrame(const double margins[6], CGeometry* partModel) {
    const double front = margins[2], back = margins[3], left = margins[4], right = margins[5];

    CModelFrame* frame = FindCylinder();
    std::unique_ptr<CModelFrame> created;
    if (!frame) {
        try {
            created = std::make_unique<CModelFrame>();
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        frame = created.get();
    }
    // Must be set before BuildDisplayFrame, which picks the cylinder build by this flag.
    frame->m_rotary = 1;

    TBox<double> box;
    if (partModel)
        box = partModel->displayBox;
    CVector size;
    box.GetSize(size);
    const double radius = partModel ? MaxRadiusAboutX(*partModel) : 0.0;

    // The radius is measured about the X axis, so y is 0 and the top equals the radius;
    // GetCylRectAt relies on that. Radius 20 with front 2 and back 3 gives width 45, which
    // GetCylRect spreads evenly, -22.5 to 22.5.
    frame->m_origin = CVector(box.min.x - left, 0.0, radius);
    frame->m_size.x = size.x + left + right;
    frame->m_size.y = 2.0 * radius + front + back;
    // A kept depth is limited to the radius only; BuildCylinder limits the drawn inset for the
    // mandrel without changing m_size.z.
    if (created)
        frame->SetDefaultCylDepth(partModel);
    else if (radius < frame->m_size.z)
        frame->m_size.z = radius;
    frame->m_openTop = 0.0;

    if (!frame->BuildDisplayFrame(partModel))
        return 0;
    if (created)
        return Add(std::move(created));
    return 1;
}

void CModelFrameArray::RemoveSurfaceFrames(int type) {
    // Runs backwards so that a removal does not shift frames still to be visited. The rotary test
    // spares a cylindrical frame, whose type is also 1.
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CModelFrame* frame = GetAt(i);
        if (frame && !frame->m_rotary && frame->m_type == type)
            RemoveAt(i);
    }
}

void CModelFrameArray::RemoveCylinderFrames() {
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CModelFrame* frame = GetAt(i);
        if (frame && frame->m_rotary)
            RemoveAt(i);
    }
}

CModelFrame* CModelFrameArray::Find(int type) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->m_type == type)
            return GetAt(i);
    return nullptr;
}

CModelFrame* CModelFrameArray::FindCylinder() const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->m_rotary)
            return GetAt(i);
    return nullptr;
}
