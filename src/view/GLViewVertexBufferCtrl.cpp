/*
 * Runs the scene's list of buffers: shading, creation, insertion and deletion, and the loops that
 * transform, project and measure them all. A buffer is made by CreateBuffer, filled by the caller
 * and handed over with AddBuffer, after which the controller deletes it. The bounds methods share
 * OverBuffers, which lets the first contributing buffer start the result and later ones widen it.
 */
#include "view/GLViewVertexBufferCtrl.h"

#include "view/GLViewIndex.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewVertexBuffer.h"

// Buffers that are disabled or have no primitive array are skipped, while hidden ones are still
// shaded. When it returns 0, the buffers done so far keep their new shades and the rest keep their
// old ones.
int CGLViewVertexBufferPtrArray::ShadeAll(int lit, const tagTVECTOR<float>& viewDir,
                                          const tagGLVIEW_LIGHT_INFO* lights, int drawStyle,
                                          IDrawAbort* abort) {
    for (IGLViewVertexBuffer* b : *this) {
        if (abort && abort->IsAborted())
            return 0;
        CGLViewIndexArray* prims = b->GetIndexArray();
        if (!b->IsEnabled() || !prims)
            continue;
        const tagGLVIEW_MATERIAL* material = b->GetMaterialData();
        if (lit && abort) {
            // A buffer may hold any number of primitives: ask every few
            // thousand.
            for (int k = 0, n = prims->GetCount(); k < n; ++k) {
                // True at k = 4095, 8191 and so on; a smaller buffer is covered by the question
                // asked before it.
                if ((k & 4095) == 4095 && abort->IsAborted())
                    return 0;
                prims->GetAt(k)->ComputeShade(viewDir, material, lights, drawStyle);
            }
        } else if (lit) {
            // With nobody to ask, the whole array is shaded in one call.
            prims->ComputeShadeAll(viewDir, material, lights, drawStyle);
        } else {
            COLORREF color = 0;
            b->GetColor(&color, nullptr);
            prims->SetShadeAll(color);
        }
        prims->SetAlphaAll(material->diffuse[3]);
    }
    return 1;
}

CGLViewVertexBufferCtrl::~CGLViewVertexBufferCtrl() {
    DeleteBuffer(nullptr);
}

std::unique_ptr<IGLViewVertexBuffer> CGLViewVertexBufferCtrl::NewBuffer() const {
    return std::make_unique<CGLViewVertexBuffer>();
}

std::unique_ptr<IGLViewVertexBuffer> CGLViewMultiVertexBufferCtrl::NewBuffer() const {
    return std::make_unique<CGLViewMultiVertexBuffer>();
}

// The caller owns the result until AddBuffer takes it.
IGLViewVertexBuffer* CGLViewVertexBufferCtrl::CreateBuffer(int type, int vertexCount, int primitiveCount) {
    if (vertexCount < 0 || primitiveCount < 0)
        return nullptr;
    std::unique_ptr<IGLViewVertexBuffer> b = NewBuffer();
    b->Init(type, vertexCount, primitiveCount);  // throws on memory; b is then freed
    return b.release();
}

// A buffer may be in the list only once, since deleting all of them deletes every entry. Its
// vertices should be set by now, because the default primitives are built from them here.
void CGLViewVertexBufferCtrl::AddBuffer(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** slot) {
    if (!buffer)
        return;
    buffer->BuildDefaultPrimitives();
    const int n = m_buffers.GetSize();
    int at = n;
    // The slot becomes an index before the insertion, which may move the storage. In a list of
    // three, Begin() + 1 inserts at 1 and End() appends at 3.
    if (slot && slot >= Begin() && slot < End())
        at = static_cast<int>(slot - Begin());
    m_buffers.InsertAt(at, buffer);
}

// A buffer is looked up by address, so one that is not in the list is never dereferenced.
void CGLViewVertexBufferCtrl::DeleteBuffer(IGLViewVertexBuffer* buffer) {
    if (!buffer) {
        for (IGLViewVertexBuffer* b : m_buffers)
            delete b;
        m_buffers.RemoveAll();
        return;
    }
    for (int i = 0, n = m_buffers.GetSize(); i < n; ++i)
        if (m_buffers.GetAt(i) == buffer) {
            // Taken out first, so that the list does not hold a deleted pointer.
            m_buffers.RemoveAt(i);
            delete buffer;
            return;
        }
}

// The |= calls ApplyMatrix on every buffer; a short-circuiting || would stop at the first that
// changed.
int CGLViewVertexBufferCtrl::ApplyMatrices() {
    int changed = 0;
    for (IGLViewVertexBuffer* b : m_buffers)
        changed |= b->ApplyMatrix();
    return changed;
}

void CGLViewVertexBufferCtrl::ProjectAll(const C3DTransform* transform, int viewType, int force) {
    for (IGLViewVertexBuffer* b : m_buffers)
        b->Project(transform, viewType, force);
}

// Hidden, disabled and empty buffers return 0 and so do not use up first. If buffer 0 is hidden,
// buffer 1 starts the outputs with first = 1 and buffer 2 widens them with first = 0.
template <class F>
int CGLViewVertexBufferCtrl::OverBuffers(F bound) {
    int first = 1;
    for (IGLViewVertexBuffer* b : m_buffers)
        if (bound(b, first))
            first = 0;
    return first ? 0 : 1;
}

// Combines positions from before each buffer's own matrix, so the box matches the scene only where
// those matrices are identity.
int CGLViewVertexBufferCtrl::GetModelBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max) {
    return OverBuffers([&](IGLViewVertexBuffer* b, int first) { return b->GetModelBounds(min, max, first); });
}

// Applies pending matrices on the way, so an ApplyMatrices that follows may return 0.
int CGLViewVertexBufferCtrl::GetBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max) {
    return OverBuffers([&](IGLViewVertexBuffer* b, int first) { return b->GetBounds(min, max, first); });
}

int CGLViewVertexBufferCtrl::GetViewBounds(const C3DTransform* transform, tagTVECTOR<float>& min,
                                           tagTVECTOR<float>& max) {
    return OverBuffers(
        [&](IGLViewVertexBuffer* b, int first) { return b->GetViewBounds(transform, min, max, first); });
}

// The extreme points carry over from buffer to buffer together with the bounds, so each ends as
// the furthest vertex of the whole scene.
int CGLViewVertexBufferCtrl::GetProjectedBounds(const C3DTransform* transform, int viewType,
                                                tagTVECTOR<float>& min, tagTVECTOR<float>& max,
                                                tagTVECTOR<float>* leastX, tagTVECTOR<float>* greatestX,
                                                tagTVECTOR<float>* leastY, tagTVECTOR<float>* greatestY) {
    return OverBuffers([&](IGLViewVertexBuffer* b, int first) {
        return b->GetProjectedBounds(transform, viewType, min, max, leastX, greatestX, leastY, greatestY,
                                     first);
    });
}

int CGLViewVertexBufferCtrl::GetScreenBounds(const C3DTransform* transform, int viewType, POINT& min,
                                             POINT& max) {
    return OverBuffers([&](IGLViewVertexBuffer* b, int first) {
        return b->GetScreenBounds(transform, viewType, min, max, first);
    });
}
