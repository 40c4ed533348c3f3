/*
 * Carries a vertex from its model position to a pixel. The position comes from the vertex itself
 * or from a slot in a shared array, and each stage reads what the previous one stored: ToWorld
 * fills the world position, ToNdc projects that, and ToScreen turns the result into a pixel. The
 * last two must therefore run in that order and with the same view type. Moves write the model
 * position back through the owner's inverse matrix, while markers are projected afresh from the
 * model position.
 */
#include "view/GLViewVertex.h"

#include "view/3DTransform.h"
#include "view/IGLViewVertexBuffer.h"

namespace {
// Both constants need static lifetime because GetPosition and the owner matrix getters hand out
// their address or a reference to them.
const tagTVECTOR<float> kNoPosition;
const tagTMATRIX kIdentity;
}  // namespace

const tagTVECTOR<float>* CGLViewVertex::GetPosition() const {
    if (m_ownPosition)
        return m_ownPosition.get();
    if (m_positions && m_slot >= 0 && m_slot < static_cast<int>(m_positions->size()))
        return &(*m_positions)[m_slot];
    return &kNoPosition;
}

void CGLViewVertex::SetPosition(const tagTVECTOR<float>& p, int value) {
    // With no own position and a slot out of range, the value goes into a new own position, which
    // hides the array until AttachPosition is called.
    if (!m_ownPosition && m_positions && m_slot >= 0 && m_slot < static_cast<int>(m_positions->size())) {
        (*m_positions)[m_slot] = p;
    } else {
        if (!m_ownPosition)
            m_ownPosition = std::make_unique<tagTVECTOR<float>>();
        *m_ownPosition = p;
    }
    m_value = value;
}

void CGLViewVertex::AttachPosition(TGLPositionArray* positions, int slot, int value) {
    m_ownPosition.reset();
    m_positions = positions;
    m_slot = slot;
    m_value = value;
}

void CGLViewVertex::SetMarker(const tagGLVIEW_MARKER* marker) {
    if (!marker)
        return;
    if (!m_marker)
        m_marker = std::make_unique<tagGLVIEW_MARKER>();
    *m_marker = *marker;
}

void CGLViewVertex::ToNdc(const C3DTransform* transform, int viewType) {
    transform->WorldToNdc(m_world, *GetNdc(viewType), nullptr);
}

void CGLViewVertex::ToScreen(const C3DTransform* transform, int viewType) {
    transform->NdcToScreen(*GetNdc(viewType), *GetScreenPoint(viewType));
}

const tagTMATRIX& CGLViewVertex::OwnerMatrix() const {
    return m_owner ? *m_owner->GetMatrixData() : kIdentity;
}
const tagTMATRIX& CGLViewVertex::OwnerInverse() const {
    return m_owner ? *m_owner->GetInverseMatrixData() : kIdentity;
}

// With an owner matrix that shifts x by 10, world x 12 is stored as model x 2, and ToWorld gives
// 12 again. The projected position and pixel keep their old values until ToNdc and ToScreen run.
void CGLViewVertex::MoveTo(const tagTVECTOR<float>& world) {
    tagTVECTOR<float> model;
    OwnerInverse().TransformPoint(model, world);
    SetPosition(model, m_value);
    ToWorld(OwnerMatrix());
}

void CGLViewVertex::MoveBy(const tagTVECTOR<float>& offset) {
    // The offset goes through the whole inverse like a point, its
    // translation included: the vertex moves by exactly the offset only
    // when the buffer's matrix does not translate.
    tagTVECTOR<float> delta;
    OwnerInverse().TransformPoint(delta, offset);
    tagTVECTOR<float> model = *GetPosition();
    model += delta;
    SetPosition(model, m_value);
    ToWorld(OwnerMatrix());
}

void CGLViewVertex::DrawMarker(IGLViewDrawEngine* engine, IGLViewDrawEngine2D* drawer,
                               const tagTMATRIX& matrix, IGLViewScreen* screen) const {
    if (!m_marker || !engine || !drawer)
        return;
    const tagGLVIEW_MARKER& mk = *m_marker;
    POINT p;
    engine->ProjectPoint(*GetPosition(), matrix, screen, &p);
    switch (mk.kind) {
        case GLVIEW_MARKER_TEXT: {
            drawer->SelectFont(mk.font);
            tagGLVIEW_TEXT_STYLE previous;
            drawer->SetTextStyle(&mk.style, &previous);
            drawer->DrawText(p.x, p.y, mk.text);
            drawer->SetTextStyle(&previous, nullptr);
            break;
        }
        case GLVIEW_MARKER_SQUARE: {
            tagGLVIEW_PEN pen, oldPen;
            tagGLVIEW_BRUSH brush, oldBrush;
            const int havePen = drawer->CreatePen(1, mk.style.textColor, &pen);
            // A brush is tried only once the pen exists, so the cleanup below deletes just what
            // was created, after the old pair is selected again.
            const int haveBrush = havePen ? drawer->CreateBrush(0, 0, &brush) : 0;
            if (havePen && haveBrush) {
                drawer->SelectPen(&pen, &oldPen);
                drawer->SelectBrush(&brush, &oldBrush);
                // Adding the full size to the left edge keeps odd sides exact: size 5 at x 10 runs
                // from 8 to 13.
                const RECT r{p.x - mk.size / 2, p.y - mk.size / 2, p.x - mk.size / 2 + mk.size,
                             p.y - mk.size / 2 + mk.size};
                drawer->DrawRectangle(&r);
                drawer->SelectBrush(&oldBrush, nullptr);
                drawer->SelectPen(&oldPen, nullptr);
            }
            if (haveBrush)
                drawer->DeleteBrush(&brush);
            if (havePen)
                drawer->DeletePen(&pen);
            break;
        }
        case GLVIEW_MARKER_CROSS: {
            tagGLVIEW_PEN pen, oldPen;
            if (!drawer->CreatePen(1, mk.style.textColor, &pen))
                break;
            drawer->SelectPen(&pen, &oldPen);
            // Halving rounds down, so size 5 at x 10 gives arms from 8 to 12.
            const int h = mk.size / 2;
            drawer->DrawLineXY(p.x - h, p.y - h, p.x + h, p.y + h);
            drawer->DrawLineXY(p.x + h, p.y - h, p.x - h, p.y + h);
            drawer->SelectPen(&oldPen, nullptr);
            drawer->DeletePen(&pen);
            break;
        }
        default:
            break;
    }
}

tagTVECTOR<float>* CGLViewMultiVertex::GetNdc(int viewType) {
    // Pane 0 uses the base class storage, so pane 3 lands in element 2; a view type outside 0 to 3
    // shares pane 0's storage.
    if (viewType >= 1 && viewType < GLVIEW_PANE_COUNT)
        return &m_paneNdc[viewType - 1];
    return CGLViewVertex::GetNdc(viewType);
}

POINT* CGLViewMultiVertex::GetScreenPoint(int viewType) {
    if (viewType >= 1 && viewType < GLVIEW_PANE_COUNT)
        return &m_panePixel[viewType - 1];
    return CGLViewVertex::GetScreenPoint(viewType);
}
