#include "view/GLViewBaseDrawEngine.h"

#include "view/3DTransform.h"
#include "view/GLViewIndex.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewScreen.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"
#include "view/IGLViewVertexBuffer.h"

void CGLViewBaseDrawEngine::SetViewportRect(const RECT* rect) {
    m_viewport = *rect;
    m_originX = 0;
    m_originY = 0;
    m_width = rect->right - rect->left;
    m_height = rect->bottom - rect->top;
}

void CGLViewBaseDrawEngine::ProjectPoint(const tagTVECTOR<float>& p, const tagTMATRIX& matrix,
                                         IGLViewScreen* screen, POINT* out) {
    *out = POINT{};
    C3DTransform* transform = screen ? screen->GetTransform() : nullptr;
    if (!transform)
        return;
    tagTVECTOR<float> world, ndc;
    matrix.TransformPoint(world, p);
    float w = 1.0f;
    transform->WorldToNdc(world, ndc, &w);
    transform->NdcToScreen(ndc, *out);
}

int CGLViewBaseDrawEngine::SetRasterMode(int mode) {
    const int previous = m_rasterMode;
    m_rasterMode = mode;
    return previous;
}

void CGLViewBaseDrawEngine::DrawSelection(IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                                          const tagGLVIEW_SELECT_STYLE* style, IGLViewDrawEngine2D* drawer) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    if (!vertices || !drawer)
        return;
    const int viewType = screen->GetType();
    const int previousMode = drawer->SetRasterMode(style->rasterMode);
    for (int i = 0, n = vertices->GetCount(); i < n; ++i) {
        CGLViewVertex* v = vertices->GetAt(i);
        if (v->IsSelected()) {
            const POINT* p = v->GetScreenPoint(viewType);
            drawer->DrawPointXY(p->x, p->y, style->color, style->pointSize);
        }
    }
    CGLViewIndexArray* prims = buffer->GetIndexArray();
    tagGLVIEW_PEN pen, previousPen;
    if (screen->GetDrawStyle() != GLVIEW_STYLE_POINTS && prims && prims->GetCount() > 0 &&
        drawer->CreatePen(style->lineWidth, style->color, &pen)) {
        drawer->SelectPen(&pen, &previousPen);
        for (int k = 0, n = prims->GetCount(); k < n; ++k) {
            CGLViewIndex* prim = prims->GetAt(k);
            const int count = prim->GetCount();
            // Consecutive pairs, and last to first when the primitive is
            // closed.
            const int edges = prim->IsClosed() ? count : count - 1;
            for (int e = 0; e < edges; ++e) {
                CGLViewVertex* a = prim->GetAt(e);
                CGLViewVertex* b = prim->GetAt((e + 1) % count);
                if (a->IsSelected() && b->IsSelected())
                    drawer->DrawLine(a->GetScreenPoint(viewType), b->GetScreenPoint(viewType));
            }
        }
        drawer->SelectPen(&previousPen, nullptr);
        drawer->DeletePen(&pen);
    }
    drawer->SetRasterMode(previousMode);
}
