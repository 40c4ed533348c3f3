#pragma once
// What the process pages and dialogs read of the part they work on. The
// dialogs never include project headers; the part implements this view of
// itself, and the wizard and the area, drill and depth windows reach the
// part only through it.

#include <string>

#include "geometry/Rect2D.h"

class CGeometry;
class CVector;

// The form argument of the form queries: a cutting surface 1..6, or the
// part's rotary form.
constexpr int PROC_FORM_ROTARY = 0;

class IProcessPart {
public:
    virtual ~IProcessPart() = default;

    // 1, 2 or 4.
    virtual int GetSurfaceCount() const = 0;
    // 1 when the part is worked on the rotary axis.
    virtual int GetRotaryMode() const = 0;
    // out := the part model turned so that side faces +Z, its origin point at
    // zero; 0 when it cannot be made.
    virtual int GetSideGeometry(int side, CGeometry& out) = 0;
    // The part model itself (not a copy); null without one.
    virtual CGeometry* GetPartGeometry() const = 0;

    // The modeling form of a side, or the rotary form (PROC_FORM_ROTARY).
    // Each answers 0 when the part has no such form.
    // Flat form: the plan rectangle; rotary form: axis position by angle.
    virtual int GetFormRect(int form, tagRECT2D& out) const = 0;
    // The rectangle grown by the form's slope over its whole height.
    virtual int GetFormSlopeRect(int form, tagRECT2D& out) const = 0;
    // The rectangle grown by the slope up to the height z.
    virtual int GetFormRectAt(int form, double z, tagRECT2D& out) const = 0;
    // The form's origin (z the top of the form) and size (z its depth):
    // it spans origin to origin + size in x and y, origin.z - size.z to
    // origin.z in z. A part without forms answers 0.
    virtual int GetFormBox(int form, CVector& origin, CVector& size) const {
        (void)form;
        (void)origin;
        (void)size;
        return 0;
    }
    // The form's display geometry (owned by the form); null without one.
    virtual const CGeometry* GetFormGeometry(int form) const = 0;

    // The part's processes, every side, in list order.
    virtual int GetProcessCount() const = 0;
    virtual std::string GetProcessName(int index) const = 0;
    virtual int GetProcessKind(int index) const = 0;
};
