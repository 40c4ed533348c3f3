/*
 * Keeps a part's margins, forms and process areas in step with its model, the machine and the
 * number of machined surfaces. A new model or surface count leads to BuildFrames and then to
 * FitProcessAreas, in that order, because the areas are clamped to the rectangles and depths of
 * the forms. A process whose area moves loses its tool path, and the user is told once per change.
 * Forms are sized from copies of the model turned to each side. The remembered margins are shared
 * between parts, so a new part starts with the last ones used.
 */
#include "project/DivPart.h"

#include <exception>
#include <limits>
#include <typeinfo>

#include "core/AppContext.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "project/CutProc.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/ModelIds.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "project/SurfaceTurn.h"
#include "project/TakeChanged.h"

namespace {

tagPARTMARGINS g_remembered;
bool g_rememberedLoaded = false;

bool HasRotaryUnit(const CMachineInfo* info) {
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    return option && option->m_hasRotary;
}

// Compares within tolerance, so that rounding noise does not count as a changed area and cost a
// process its tool path.
bool VectorDiffers(const CVector& a, const CVector& b) {
    return !IsEqualTol(a.x, b.x) || !IsEqualTol(a.y, b.y) || !IsEqualTol(a.z, b.z);
}

// Two opposite forms that together leave a slab of the model uncut are both
// deepened to the whole extent.
void CheckOppositeDepths(CModelFrame* a, CModelFrame* b, double extent) {
    if (!a || !b)
        return;
    // With extent 30, depths 10 and 15 fall short by 5, so both become 30; depths 20 and 15
    // overlap and stay. The -0.01 lets a gap of rounding size pass as closed.
    if (IsGreaterTol(a->m_size.z + b->m_size.z - extent, -0.01))
        return;
    a->m_size.z = extent;
    b->m_size.z = extent;
    a->BuildDisplayFrame(nullptr);
    b->BuildDisplayFrame(nullptr);
}

}  // namespace

tagPARTMARGINS& RememberedMargins() {
    // The settings are read once, when a context first exists. Until then the defaults are
    // returned and the flag stays false, so the next call tries again.
    if (!g_rememberedLoaded) {
        if (const CAppContext* context = GetAppContext()) {
            const CAppSettings& s = context->Settings();
            // The positions here have to follow the MARGIN_ indices, which RememberMargins uses by
            // name for the same settings; a reordered enum needs this list reordered too.
            const double margins[MARGIN_COUNT] = {s.MarginUpper, s.MarginLower, s.MarginFront,
                                                  s.MarginRear,  s.MarginLeft,  s.MarginRight};
            for (int i = 0; i < MARGIN_COUNT; ++i)
                g_remembered.margins[i] = margins[i];
            g_remembered.autoMargin = s.AutoMargin;
            g_rememberedLoaded = true;
        }
    }
    return g_remembered;
}

void RememberMargins(const double margins[MARGIN_COUNT], int autoMargin, int persist) {
    for (int i = 0; i < MARGIN_COUNT; ++i)
        g_remembered.margins[i] = margins[i];
    g_remembered.autoMargin = autoMargin;
    // Marks the values as loaded, so that RememberedMargins does not replace them with those from
    // the settings.
    g_rememberedLoaded = true;
    CAppContext* context = GetAppContext();
    if (!persist || !context)
        return;
    CAppSettings& s = context->Settings();
    s.MarginUpper = margins[MARGIN_TOP];
    s.MarginLower = margins[MARGIN_BOTTOM];
    s.MarginFront = margins[MARGIN_FRONT];
    s.MarginRear = margins[MARGIN_BACK];
    s.MarginLeft = margins[MARGIN_LEFT];
    s.MarginRight = margins[MARGIN_RIGHT];
    s.AutoMargin = autoMargin;
}

void ResetRememberedMargins() {
    // Clearing the flag as well makes the next RememberedMargins call read the settings again.
    g_remembered = tagPARTMARGINS();
    g_rememberedLoaded = false;
}

CDivPart::CDivPart()
    : m_partModel(std::make_unique<CPartModel>()),
      m_frames(std::make_unique<CModelFrameArray>()),
      m_supportStays(std::make_unique<CSupportStayArray>()),
      m_processes(std::make_unique<CCutProcArray>()) {
    tagPARTMARGINS& remembered = RememberedMargins();
    for (int i = 0; i < MARGIN_COUNT; ++i)
        m_margins[i] = remembered.margins[i];
    m_autoMargin = remembered.autoMargin;
    // Runs after the frames array exists, since the rotary branch walks it to clear slopes.
    AdjustMargins();
    // Only for this run: the settings record keeps what the user confirmed.
    if (m_autoMargin == 1)
        RememberMargins(m_margins, m_autoMargin, 0);
    InitCutPosition();
    // Side 7 stands for the whole part: GetSideProcesses then takes processes of every side.
    m_currentSide = HasRotaryUnit(ProcMachineInfo()) ? 7 : 1;
}

CDivPart::~CDivPart() {
    m_partModel.reset();
    m_frames.reset();
    m_supportStays.reset();
    // The process list only borrows its processes.
    if (m_processes)
        m_processes->DeleteAll();
    m_processes.reset();
}

void CDivPart::InitCutPosition() {
    m_cutPosition = tagCUTPOSITION();
    m_cutPositionSet = 0;
}

// Returns 0 if the model or the forms cannot be built. A failed Build leaves the forms, areas and
// tool paths as they were.
int CDivPart::SetPartModel(const CGeometry& model, const TBox<double>& box) {
    if (!m_partModel || !m_partModel->Build(model, box))
        return 0;
    CGeometry* partModel = GetPartModelGeometry();
    CVector extent;
    partModel->displayBox.GetSize(extent);
    // Depths are set from the new model before BuildFrames runs. Sides 3 and 4 look along the
    // model's Y axis, so a 100 x 60 x 20 model gives depth 20 on sides 1 and 2 but 60 on sides 3
    // and 4.
    for (int i = 0; i < m_frames->GetSize(); ++i) {
        CModelFrame* frame = m_frames->GetAt(i);
        if (!frame)
            continue;
        if (frame->m_rotary)
            frame->SetDefaultCylDepth(partModel);
        else if (frame->m_type == 1 || frame->m_type == 2)
            frame->m_size.z = extent.z;
        else if (frame->m_type == 3 || frame->m_type == 4)
            frame->m_size.z = extent.y;
    }
    if (!BuildFrames())
        return 0;

    // Needs the rebuilt forms. It drops the paths of processes whose areas moved; the loop below
    // drops the remaining ones, which were computed on the old model even if their areas still
    // fit.
    int changed = FitProcessAreas();
    // Paths computed on the old part model no longer fit it.
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (proc && proc->GetToolPath() && !proc->GetToolPath()->IsEmpty()) {
            proc->ResetToolPath();
            changed = 1;
        }
    }
    if (changed)
        ShowMessage(IDS_PART_PROCESSES_CHANGED, MB_OK | MB_ICONINFORMATION);
    InitCutPosition();
    return 1;
}

int CDivPart::BuildFrames() {
    CGeometry* partModel = GetPartModelGeometry();
    if (m_rotaryMode) {
        // Flat forms and the cylinder form exclude each other, so each mode first removes the
        // forms of the other.
        for (int surface = 1; surface <= 4; ++surface)
            m_frames->RemoveSurfaceFrames(surface);
        // This can call BuildFrames again from inside. The nesting ends there, because the count
        // is 1 by then and SetSurfaceCount returns at once. It comes before the cylinder form is
        // built because it may also adjust m_margins.
        SetSurfaceCount(1);
        m_frames->SetCylinderFrame(m_margins, partModel);
        return 1;
    }

    m_frames->RemoveCylinderFrames();
    static const int kOrder1[] = {1};
    static const int kOrder2[] = {2, 1};
    static const int kOrder4[] = {3, 4, 2, 1};
    const int* order = nullptr;
    int used = 0;
    switch (m_surfaceCount) {
        case 1:
            m_frames->RemoveSurfaceFrames(2);
            m_frames->RemoveSurfaceFrames(3);
            m_frames->RemoveSurfaceFrames(4);
            order = kOrder1;
            used = 1;
            break;
        case 2:
            m_frames->RemoveSurfaceFrames(3);
            m_frames->RemoveSurfaceFrames(4);
            order = kOrder2;
            used = 2;
            break;
        case 4:
            order = kOrder4;
            used = 4;
            break;
        default:
            return 0;
    }
    // Each form is measured on a copy of the model turned to its side. A failure stops the loop,
    // leaving the forms set so far in place.
    for (int i = 0; i < used; ++i) {
        CGeometry side;
        // A side that could not be copied would give a form of the wrong size.
        if (!GetSideGeometry(order[i], side))
            return 0;
        m_frames->SetSurfaceFrame(order[i], m_margins, &side);
    }

    CVector size;
    if (m_surfaceCount == 4) {
        // Seen from side 3 the size's z is the model's Y extent, the direction in which forms 3
        // and 4 face each other. Sides 1 and 2 are checked along the model's Z below.
        GetModelSize(size, 3);
        CheckOppositeDepths(GetFrame(3), GetFrame(4), size.z);
    }
    GetModelSize(size, 1);
    if (m_surfaceCount == 2 || m_surfaceCount == 4)
        CheckOppositeDepths(GetFrame(1), GetFrame(2), size.z);
    return 1;
}

// Returns 1 when it has set the margins and 0 when they stay as the user left them. It reads
// m_surfaceCount, so a new count must be stored first.
int CDivPart::AdjustMargins() {
    CMachineInfo* info = ProcMachineInfo();
    const double maxDiameter = info ? info->GetMaxToolDiameter() : 0.0;
    // The margin is the value as the user would see it, two decimals.
    const double v = StrToDoubleC(FormatC("%.2f", maxDiameter + 0.5).c_str());
    double* m = m_margins;

    if (HasRotaryUnit(info) && m_surfaceCount == 1) {
        if (m_autoMargin != 1)
            return 0;
        m[MARGIN_TOP] = m[MARGIN_BOTTOM] = 0.0;
        m[MARGIN_FRONT] = m[MARGIN_BACK] = v;
        // info cannot be null here, since HasRotaryUnit is false for a null pointer.
        m[MARGIN_LEFT] = m[MARGIN_RIGHT] = info->IsCenteringWithoutMandrel() ? 0.0 : v;
        return 1;
    }
    if (HasRotaryUnit(info)) {
        // A workpiece held on the rotary unit and cut from several sides
        // must not be cut free of its stock.
        bool any = false;
        for (int i = 0; i < MARGIN_COUNT; ++i)
            if (!IsZeroTol(m[i]))
                any = true;
        // Shown when some margin was not yet zero, so repeated calls stay silent.
        if (any)
            ShowMessage(IDS_PART_MARGINS_ZEROED, MB_OK | MB_ICONINFORMATION);
        for (int i = 0; i < MARGIN_COUNT; ++i)
            m[i] = 0.0;
        // Sloped forms are given up together with the margins, both as a flag on the part and as
        // the slope stored in each form.
        if (m_makeSloped == 1) {
            m_makeSloped = 0;
            for (int i = 0; i < m_frames->GetSize(); ++i)
                if (CModelFrame* frame = m_frames->GetAt(i))
                    frame->m_slope = 0.0;
        }
        return 1;
    }
    if (m_autoMargin != 1)
        return 0;
    m[MARGIN_FRONT] = m[MARGIN_BACK] = m[MARGIN_LEFT] = m[MARGIN_RIGHT] = v;
    // Top and bottom get a margin when four surfaces are cut; with one or two they are set to 0.
    m[MARGIN_TOP] = m[MARGIN_BOTTOM] = m_surfaceCount == 4 ? v : 0.0;
    return 1;
}

int CDivPart::FitProcessAreas() {
    int any = 0;
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (proc && FitProcessArea(proc)) {
            proc->ResetToolPath();
            any = 1;
        }
    }
    return any;
}

// Returns 1 if the area or a hole was changed. A whole-area process gets fresh corners from the
// form, while a partial one keeps its corners and has them clamped. The caller resets the tool
// path.
int CDivPart::FitProcessArea(CCutProc* proc) {
    if (!proc)
        return 0;
    const CMachineInfo* info = ProcMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    // Without a current machine the limit is the largest double, so no height is ever cut back to
    // it.
    const double w = machine ? machine->m_workZ : std::numeric_limits<double>::max();
    const CGeometry* partModel = GetPartModelGeometry();

    const bool surfacing = proc->m_kind == PROC_SURFACING;
    const bool drilling = proc->m_kind == PROC_DRILLING;
    // Stays false when neither cast matches, and the process is then clamped like a partial one.
    bool whole = false;
    if (const auto* surf = dynamic_cast<const CSurfProc*>(proc))
        whole = surf->m_areaKind == 0;
    else if (const auto* finish = dynamic_cast<const CFinishProc*>(proc))
        whole = finish->m_partial == 0;

    CVector lo = proc->m_corner1;
    CVector hi = proc->m_corner2;
    int holeClamped = 0;
    // The surfacing height rule: no deeper than the machine can travel.
    auto limitHeight = [&]() {
        if (IsGreaterTol(hi.z - lo.z, w))
            lo.z = hi.z - w;
    };
    // A value within tolerance of the bound is left exactly as it is, which keeps an unchanged
    // area unchanged.
    auto raiseTo = [](double& value, double bound) {
        if (IsLessTol(value, bound))
            value = bound;
    };
    auto lowerTo = [](double& value, double bound) {
        if (IsGreaterTol(value, bound))
            value = bound;
    };

    if (drilling) {
        // Drilling is fitted hole by hole and leaves before the corners are compared. Cylindrical
        // drilling is left alone.
        if (proc->m_cylindrical)
            return 0;
        auto* drill = dynamic_cast<CDrillProc*>(proc);
        if (!drill)
            return 0;
        for (int i = 0; i < drill->m_holes.GetSize(); ++i) {
            tagHOLEPROPERTY& hole = drill->m_holes[i];
            // Height and depth are capped separately: with a limit of 60, a hole at z 75 and depth
            // 20 moves to z 60 and keeps its depth.
            if (IsGreaterTol(hole.position.z, w)) {
                hole.position.z = w;
                holeClamped = 1;
            }
            if (IsGreaterTol(hole.depth, w)) {
                hole.depth = w;
                holeClamped = 1;
            }
        }
        return holeClamped;
    }

    if (proc->m_cylindrical || m_rotaryMode) {
        const CModelFrame* frame = GetCylFrame();
        if (!frame || !partModel)
            return 0;
        const double r = MaxRadiusAboutX(*partModel);
        tagRECT2D rect;
        if (proc->m_cylindrical) {
            if (surfacing && whole) {
                frame->GetCylSlopeRect(rect);
                // In cylindrical areas y is an angle in degrees and z a radius. Whole surfacing
                // covers the full turn with both corners at the part's outer radius r.
                lo = CVector(rect.x0, 0.0, r);
                hi = CVector(rect.x1, 360.0, r);
            } else if (surfacing) {
                // Partial surfacing works outside the part, so its lower radius is raised to r and
                // its upper one held between r and the machine limit.
                raiseTo(lo.z, r);
                if (IsGreaterTol(hi.z, w))
                    hi.z = w;
                else if (IsLessTol(hi.z, r))
                    hi.z = r;
            } else {
                const double d = frame->m_size.z;
                frame->GetCylRect(rect);
                if (whole) {
                    // With r 20 and form depth 5, the area runs from radius 15 to 20.
                    lo = CVector(rect.x0, 0.0, r - d);
                    hi = CVector(rect.x1, 360.0, r);
                } else {
                    // The y values are angles here and are not clamped. The top is limited by the
                    // machine rather than by r, so a partial area may begin above the part.
                    raiseTo(lo.x, rect.x0);
                    raiseTo(lo.z, r - d);
                    lowerTo(hi.x, rect.x1);
                    lowerTo(hi.z, w);
                }
            }
        } else {
            // Indexed work: the model turned by the process's index angle.
            const double h = RotatedMaxExtent(*partModel, proc->m_indexAngle);
            if (surfacing && whole) {
                // The rectangle is taken at height h, the extent of the turned model, and both
                // corners lie on that plane.
                frame->GetCylRectAt(h, rect);
                lo = CVector(rect.x0, rect.y0, h);
                hi = CVector(rect.x1, rect.y1, h);
            } else if (surfacing) {
                raiseTo(lo.z, h);
                if (IsGreaterTol(hi.z, w))
                    hi.z = w;
                else if (IsLessTol(hi.z, h))
                    hi.z = h;
                limitHeight();
            } else {
                frame->GetCylRect(rect);
                if (whole) {
                    // Whole-area work goes from the turned model's top down to the axis at z 0,
                    // whereas a partial area may reach below the axis as far as -r.
                    lo = CVector(rect.x0, rect.y0, 0.0);
                    hi = CVector(rect.x1, rect.y1, h);
                } else {
                    raiseTo(lo.x, rect.x0);
                    raiseTo(lo.y, rect.y0);
                    raiseTo(lo.z, 0.0 - r);
                    lowerTo(hi.x, rect.x1);
                    lowerTo(hi.y, rect.y1);
                    lowerTo(hi.z, w);
                }
            }
        }
    } else {
        // Without a form for the process's side there is nothing to fit to, so the area is left as
        // it is.
        const CModelFrame* frame = GetFrame(proc->m_cutSide);
        if (!frame)
            return 0;
        tagRECT2D rect;
        if (surfacing && whole) {
            frame->GetSlopeRect(rect);
            // Whole surfacing has no height of its own: both corners lie at z 0.
            lo = CVector(rect.x0, rect.y0, 0.0);
            hi = CVector(rect.x1, rect.y1, 0.0);
        } else if (surfacing) {
            raiseTo(lo.z, 0.0);
            if (IsGreaterTol(hi.z, w))
                hi.z = w;
            else if (IsLessTol(hi.z, 0.0))
                hi.z = 0.0;
            limitHeight();
        } else {
            frame->GetRect(rect);
            // With the form's origin at z 0 and depth 20, a whole area spans -20 to 0, and a
            // partial one reaching down to -35 is raised to -20.
            const double top = frame->m_origin.z;
            const double depth = frame->m_size.z;
            if (whole) {
                lo = CVector(rect.x0, rect.y0, top - depth);
                hi = CVector(rect.x1, rect.y1, top);
            } else {
                raiseTo(lo.x, rect.x0);
                raiseTo(lo.y, rect.y0);
                raiseTo(lo.z, top - depth);
                lowerTo(hi.x, rect.x1);
                lowerTo(hi.y, rect.y1);
                lowerTo(hi.z, w);
            }
        }
    }

    // Corners that moved by no more than the tolerance are not written back, so repeated fitting
    // does not let them drift or discard paths.
    if (!VectorDiffers(lo, proc->m_corner1) && !VectorDiffers(hi, proc->m_corner2))
        return holeClamped;
    proc->m_corner1 = lo;
    proc->m_corner2 = hi;
    proc->m_areaSet = 1;
    return 1;
}

namespace {

// Gives each plain mesh of g that has no approximation yet the one its
// first move would make, without the ridge list that move would also build.
void ApproximateMeshesWithoutRidges(CGeometry& g) {
    for (int i = 0; i < g.GetCount(); ++i) {
        auto* mesh = dynamic_cast<CGeoPolyMesh*>(g.GetAt(i));
        // The exact type is compared, so classes derived from the plain mesh are passed over, as
        // are meshes that already have an approximation.
        if (!mesh || typeid(*mesh) != typeid(CGeoPolyMesh) || mesh->GetApproximation())
            continue;
        if (!mesh->TessellateWithoutRidges())
            mesh->DeleteApproximation();  // left to the move, which builds it the usual way
    }
}

}  // namespace

int CDivPart::GetSideGeometry(int surface, CGeometry& out) {
    return MakeSideGeometry(surface, out, 1);
}

int CDivPart::GetShownSideGeometry(int surface, CGeometry& out) {
    return MakeSideGeometry(surface, out, 0);
}

// Fills out with a copy of the part model, turned to the side and moved to the part's origin; the
// part model itself is not changed. Returns 0 without a model or when the copy fails, and out must
// not be used then.
int CDivPart::MakeSideGeometry(int surface, CGeometry& out, int withRidges) {
    const CGeometry* partModel = GetPartModelGeometry();
    if (!partModel)
        return 0;
    try {
        out.Reset();
        if (!out.Copy(partModel))
            return 0;
        if (!withRidges)
            ApproximateMeshesWithoutRidges(out);
    } catch (const std::exception&) {
        // Neither turned nor moved: the caller must not use it.
        return 0;
    }

    double aboutX = 0.0;
    double aboutY = 0.0;
    SurfaceTurnAngles(surface, aboutX, aboutY);
    // Turns about different axes do not commute, so X has to stay before Y. The box is updated
    // afterwards because the origin is chosen from the extents of the turned copy.
    out.RotateX(aboutX);
    out.RotateY(aboutY);
    out.RotateZ(0.0);
    out.UpdateBox();
    const CVector lo = out.displayBox.min;
    const CVector hi = out.displayBox.max;

    // Rotary origins of older files.
    if (m_originCode == 10)
        m_originCode = 0;
    else if (m_originCode == 11)
        m_originCode = 1;
    else if (m_originCode == 12)
        m_originCode = 4;

    const double cx = lo.x + (hi.x - lo.x) / 2.0;
    const double cy = lo.y + (hi.y - lo.y) / 2.0;
    CVector origin;
    // Codes 0 to 4 put the top of the copy at z 0, codes 5 to 9 its bottom. For x -10..90, y 0..60
    // and z 0..20, code 4 takes (40, 30, 20) as origin, so the copy ends up at x -50..50, y
    // -30..30 and z -20..0.
    switch (m_originCode) {
        case 0: origin = CVector(lo.x, lo.y, hi.z); break;
        case 1: origin = CVector(hi.x, lo.y, hi.z); break;
        case 2: origin = CVector(hi.x, hi.y, hi.z); break;
        case 3: origin = CVector(lo.x, hi.y, hi.z); break;
        case 4: origin = CVector(cx, cy, hi.z); break;
        case 5: origin = CVector(lo.x, lo.y, lo.z); break;
        case 6: origin = CVector(hi.x, lo.y, lo.z); break;
        case 7: origin = CVector(hi.x, hi.y, lo.z); break;
        case 8: origin = CVector(lo.x, hi.y, lo.z); break;
        case 9: origin = CVector(cx, cy, lo.z); break;
        // An unknown code still succeeds, with the copy turned but not moved.
        default: return 1;
    }
    out.Translate(CVector(0.0 - origin.x, 0.0 - origin.y, 0.0 - origin.z));
    return 1;
}

CModelFrame* CDivPart::GetFrame(int surface) const {
    return m_frames ? m_frames->Find(surface) : nullptr;
}

CModelFrame* CDivPart::GetCylFrame() const {
    return m_frames ? m_frames->FindCylinder() : nullptr;
}

// Null when nothing is selected, which is index -1, or when the index lies past the end of the
// list.
CCutProc* CDivPart::GetCurrentProcess() const {
    if (m_currentProcess < 0 || m_currentProcess >= m_processes->GetSize())
        return nullptr;
    return m_processes->GetAt(m_currentProcess);
}

// The pointers in out are borrowed and stay valid until their processes are deleted. Null slots
// are skipped, so callers use the entries without a check.
int CDivPart::GetSideProcesses(CCutProcArray& out) const {
    out.RemoveAll();
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (proc && (m_currentSide == 7 || proc->m_cutSide == m_currentSide))
            out.Add(proc);
    }
    return out.GetSize();
}

int CDivPart::IsSideEmpty() const {
    CCutProcArray side;
    return GetSideProcesses(side) == 0 ? 1 : 0;
}

int CDivPart::HasEnabledProcess() const {
    CCutProcArray side;
    GetSideProcesses(side);
    for (int i = 0; i < side.GetSize(); ++i)
        if (side[i]->m_enabled)
            return 1;
    return 0;
}

// Searches the full process list, whatever the current side is.
int CDivPart::HasEnabledCylProcess() const {
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        const CCutProc* proc = m_processes->GetAt(i);
        if (proc && proc->m_cylindrical && proc->m_enabled)
            return 1;
    }
    return 0;
}

int CDivPart::CanSetCutPosition() const {
    return m_rotaryMode ? HasEnabledCylProcess() : HasEnabledProcess();
}

// A side without processes also gives 1; IsSideEmpty tells the two cases apart.
int CDivPart::AreAllProcessesEnabled() const {
    CCutProcArray side;
    GetSideProcesses(side);
    for (int i = 0; i < side.GetSize(); ++i)
        if (!side[i]->m_enabled)
            return 0;
    return 1;
}

void CDivPart::SetCurrentSide(int side) {
    // The selected process may not belong to the new side, so the selection is cleared.
    m_currentSide = side;
    m_currentProcess = -1;
}

int CDivPart::SelectProcess(CCutProc* proc) {
    int index = -1;
    for (int i = 0; proc && i < m_processes->GetSize(); ++i)
        if (m_processes->GetAt(i) == proc)
            index = i;
    // Returns 0 when the same process is already selected. A null or unknown process clears the
    // selection and returns 1, even if nothing was selected before.
    if (index >= 0 && index == m_currentProcess)
        return 0;
    m_currentProcess = index;
    return 1;
}

void CDivPart::SetModelColors(COLORREF colour1, COLORREF colour2) {
    m_modelColor1 = colour1;
    m_modelColor2 = colour2;
}

void CDivPart::SetFrameColor(COLORREF colour) {
    for (int i = 0; i < m_frames->GetSize(); ++i)
        if (CModelFrame* frame = m_frames->GetAt(i))
            frame->SetColor(static_cast<int>(colour));
}

// Gives the size as seen from a side, with z as the depth: a 100 x 60 x 20 model is (100, 20, 60)
// from side 3 and (20, 60, 100) from side 5.
void CDivPart::GetModelSize(CVector& out, int surface) const {
    CVector size;
    if (const CGeometry* partModel = GetPartModelGeometry())
        partModel->displayBox.GetSize(size);
    switch (surface) {
        case 3:
        case 4: out = CVector(size.x, size.z, size.y); break;
        case 5:
        case 6: out = CVector(size.z, size.y, size.x); break;
        default: out = size; break;
    }
}

void CDivPart::RemoveProcess(int index) {
    // The process itself is deleted, so pointers to it from GetSideProcesses become invalid. Later
    // indices shift down, which is why the selection is cleared.
    m_processes->DeleteAt(index);
    m_currentProcess = -1;
}

// Returns 0 for an unchanged or unsupported count and when the forms cannot be built. It returns 1
// after a change, but also when the user refuses the deletion and the old count stays.
int CDivPart::SetSurfaceCount(int count) {
    if (count == m_surfaceCount)
        return 0;
    if (count != 1 && count != 2 && count != 4)
        return 0;

    // Processes on surfaces the new count no longer has.
    auto unneeded = [count](const CCutProc* proc) {
        if (count == 1)
            return proc->m_cutSide >= 2 && proc->m_cutSide <= 4;
        if (count == 2)
            return proc->m_cutSide == 3 || proc->m_cutSide == 4;
        return false;
    };
    bool asked = false;
    // The index moves on past kept slots alone, because a removal brings the next process into
    // slot i.
    for (int i = 0; i < m_processes->GetSize();) {
        CCutProc* proc = m_processes->GetAt(i);
        if (!proc || !unneeded(proc)) {
            ++i;
            continue;
        }
        if (!asked) {
            asked = true;
            // The question comes once, before the first deletion, so a refusal leaves the part
            // untouched.
            if (ShowMessage(IDS_PART_DELETE_SURFACES, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return 1;
        }
        RemoveProcess(i);
    }

    // Stored before the next two calls, as both the margins and the forms depend on it.
    m_surfaceCount = count;
    AdjustMargins();
    if (!BuildFrames())
        return 0;
    const CMachineInfo* info = ProcMachineInfo();
    const bool rotaryUnit = HasRotaryUnit(info);
    if (!rotaryUnit)
        SetCurrentSide(1);

    int changed = 0;
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (!proc)
            continue;
        // A runout is kept with four surfaces; for any other count it is cleared, and the path
        // computed with it is dropped.
        if (count != 4 && !IsZeroTol(proc->m_runout)) {
            proc->m_runout = 0.0;
            proc->ResetToolPath();
            changed = 1;
        }
        auto* rough = dynamic_cast<CRoughProc*>(proc);
        if (!rough)
            continue;
        // Without a rotary unit or with one surface the value is 0. Otherwise whole-area roughing
        // takes 1 and partial roughing keeps its own setting.
        const int32_t cutFromTop = (!rotaryUnit || count == 1) ? 0 : (rough->m_partial == 0 ? 1 : rough->m_cutFromTop);
        changed |= TakeChanged(rough->m_cutFromTop, cutFromTop);
    }
    // The fitting stands first in the condition so that it runs even when changed is already set.
    if (FitProcessAreas() || changed)
        ShowMessage(IDS_PART_PROCESSES_CHANGED, MB_OK | MB_ICONINFORMATION);
    m_cutPositionSet = 0;
    return 1;
}
