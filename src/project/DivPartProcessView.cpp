// The part as the process pages and dialogs see it: its forms by cutting
// surface or the rotary form, and the names and kinds of its processes.

#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/ModelFrame.h"

namespace {

// PROC_FORM_ROTARY selects the cylinder frame and every other value goes to GetFrame unchecked.
// The callers below test the result for null, so a form the part lacks must come back as null.
const CModelFrame* Form(const CDivPart& part, int form) {
    return form == PROC_FORM_ROTARY ? part.GetCylFrame() : part.GetFrame(form);
}

// The list is tested before the index, so a part without a process list and an index out of range
// both give null: with 3 processes, index 3 or -1 does.
const CCutProc* Process(const CDivPart& part, int index) {
    const CCutProcArray* list = part.GetProcesses();
    return list && index >= 0 && index < list->GetSize() ? list->GetAt(index) : nullptr;
}

}  // namespace

// On 0 the rectangle in out is left as the caller had it, so the result must be checked before out
// is used.
int CDivPart::GetFormRect(int form, tagRECT2D& out) const {
    const CModelFrame* frame = Form(*this, form);
    if (!frame)
        return 0;
    if (form == PROC_FORM_ROTARY)
        frame->GetCylRect(out);
    else
        frame->GetRect(out);
    return 1;
}

int CDivPart::GetFormSlopeRect(int form, tagRECT2D& out) const {
    const CModelFrame* frame = Form(*this, form);
    if (!frame)
        return 0;
    if (form == PROC_FORM_ROTARY)
        frame->GetCylSlopeRect(out);
    else
        frame->GetSlopeRect(out);
    return 1;
}

// Here form only picks the frame: the rectangle at z comes from GetCylRectAt for a cutting surface
// too.
int CDivPart::GetFormRectAt(int form, double z, tagRECT2D& out) const {
    const CModelFrame* frame = Form(*this, form);
    if (!frame)
        return 0;
    frame->GetCylRectAt(z, out);
    return 1;
}

int CDivPart::GetFormBox(int form, CVector& origin, CVector& size) const {
    const CModelFrame* frame = Form(*this, form);
    if (!frame)
        return 0;
    origin = frame->m_origin;
    size = frame->m_size;
    return 1;
}

const CGeometry* CDivPart::GetFormGeometry(int form) const {
    const CModelFrame* frame = Form(*this, form);
    return frame ? frame->GetDisplayGeometry() : nullptr;
}

int CDivPart::GetProcessCount() const {
    return m_processes ? m_processes->GetSize() : 0;
}

// A missing process gives an empty string, which a caller cannot tell from a process whose name is
// empty.
std::string CDivPart::GetProcessName(int index) const {
    const CCutProc* proc = Process(*this, index);
    return proc ? proc->m_name : std::string();
}

int CDivPart::GetProcessKind(int index) const {
    const CCutProc* proc = Process(*this, index);
    return proc ? proc->m_kind : 0;
}
