#pragma once
// The scene: an ordered list of vertex buffers that the controller owns,
// with the operations over all of them (transform, project, bounds).

#include <memory>

#include "view/IDrawAbort.h"
#include "view/IGLViewVertexBuffer.h"
#include "view/TGLPtrArray.h"

// The scene's buffer list (borrowing: the controller deletes the buffers).
class CGLViewVertexBufferPtrArray : public TGLPtrArray<IGLViewVertexBuffer> {
public:
    // For every enabled buffer: lit, the shades from the lights; unlit, the
    // material colour; then the material's diffuse alpha. With abort given
    // it is asked before each buffer and every few thousand primitives; 0
    // when the draw was called off.
    int ShadeAll(int lit, const tagTVECTOR<float>& viewDir, const tagGLVIEW_LIGHT_INFO* lights, int drawStyle,
                 IDrawAbort* abort = nullptr);
};

class IGLViewVertexBufferCtrl {
public:
    virtual ~IGLViewVertexBufferCtrl() = default;
    virtual int GetCount() const = 0;
    // The list storage from the first slot to one past the last; every loop
    // over the scene walks it in this order.
    virtual IGLViewVertexBuffer** Begin() = 0;
    virtual IGLViewVertexBuffer** End() = 0;
    virtual IGLViewVertexBuffer** GetBuffers() = 0;
    // A new buffer, not yet in the scene; null for a negative count.
    virtual IGLViewVertexBuffer* CreateBuffer(int type, int vertexCount, int primitiveCount) = 0;
    // Completes the buffer's primitives and inserts it at slot (null, or a
    // slot not in the list: appended). The scene owns it from then on.
    virtual void AddBuffer(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** slot) = 0;
    // Deletes a buffer of the scene; null deletes them all; a stranger is
    // left alone.
    virtual void DeleteBuffer(IGLViewVertexBuffer* buffer) = 0;
    virtual int ApplyMatrices() = 0;
    virtual void ProjectAll(const C3DTransform* transform, int viewType, int force) = 0;
    // Over every buffer, the first contributing one starting the outputs; 0
    // (outputs untouched) when none contributed.
    virtual int GetModelBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max) = 0;
    virtual int GetBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max) = 0;
    virtual int GetViewBounds(const C3DTransform* transform, tagTVECTOR<float>& min,
                              tagTVECTOR<float>& max) = 0;
    virtual int GetProjectedBounds(const C3DTransform* transform, int viewType, tagTVECTOR<float>& min,
                                   tagTVECTOR<float>& max, tagTVECTOR<float>* leastX,
                                   tagTVECTOR<float>* greatestX, tagTVECTOR<float>* leastY,
                                   tagTVECTOR<float>* greatestY) = 0;
    virtual int GetScreenBounds(const C3DTransform* transform, int viewType, POINT& min, POINT& max) = 0;

    // Picking over the enabled and visible buffers (with highlightedOnly,
    // the highlighted ones), in list order; buffer, when given, receives
    // the buffer of the result.
    virtual CGLViewVertex* PickNearestVertex(IGLViewScreen* screen, const POINT* p, int* distance,
                                             IGLViewVertexBuffer** buffer, int highlightedOnly) = 0;
    virtual int PickNearestPrimitive(IGLViewScreen* screen, const POINT* p, CGLViewVertex** first,
                                     CGLViewVertex** second, int* distance, IGLViewVertexBuffer** buffer,
                                     int highlightedOnly) = 0;
    virtual CGLViewIndex* PickPolygon(IGLViewScreen* screen, const POINT* p, IGLViewVertexBuffer** buffer,
                                      int highlightedOnly) = 0;
    virtual void SelectInPolygon(IGLViewScreen* screen, const POINT* lasso, int count, int value,
                                 int outsideToo, int highlightedOnly) = 0;
};

class CGLViewVertexBufferCtrl : public IGLViewVertexBufferCtrl {
public:
    CGLViewVertexBufferCtrl() = default;
    CGLViewVertexBufferCtrl(const CGLViewVertexBufferCtrl&) = delete;
    CGLViewVertexBufferCtrl& operator=(const CGLViewVertexBufferCtrl&) = delete;
    ~CGLViewVertexBufferCtrl() override;

    int GetCount() const override { return m_buffers.GetSize(); }
    IGLViewVertexBuffer** Begin() override { return m_buffers.GetData(); }
    IGLViewVertexBuffer** End() override { return m_buffers.GetEnd(); }
    IGLViewVertexBuffer** GetBuffers() override { return m_buffers.GetData(); }
    CGLViewVertexBufferPtrArray& GetList() { return m_buffers; }

    IGLViewVertexBuffer* CreateBuffer(int type, int vertexCount, int primitiveCount) override;
    void AddBuffer(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** slot) override;
    void DeleteBuffer(IGLViewVertexBuffer* buffer) override;
    int ApplyMatrices() override;
    void ProjectAll(const C3DTransform* transform, int viewType, int force) override;
    int GetModelBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max) override;
    int GetBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max) override;
    int GetViewBounds(const C3DTransform* transform, tagTVECTOR<float>& min, tagTVECTOR<float>& max) override;
    int GetProjectedBounds(const C3DTransform* transform, int viewType, tagTVECTOR<float>& min,
                           tagTVECTOR<float>& max, tagTVECTOR<float>* leastX, tagTVECTOR<float>* greatestX,
                           tagTVECTOR<float>* leastY, tagTVECTOR<float>* greatestY) override;
    int GetScreenBounds(const C3DTransform* transform, int viewType, POINT& min, POINT& max) override;
    CGLViewVertex* PickNearestVertex(IGLViewScreen* screen, const POINT* p, int* distance,
                                     IGLViewVertexBuffer** buffer, int highlightedOnly) override;
    int PickNearestPrimitive(IGLViewScreen* screen, const POINT* p, CGLViewVertex** first,
                             CGLViewVertex** second, int* distance, IGLViewVertexBuffer** buffer,
                             int highlightedOnly) override;
    CGLViewIndex* PickPolygon(IGLViewScreen* screen, const POINT* p, IGLViewVertexBuffer** buffer,
                              int highlightedOnly) override;
    void SelectInPolygon(IGLViewScreen* screen, const POINT* lasso, int count, int value, int outsideToo,
                         int highlightedOnly) override;

protected:
    // The factory of an empty buffer.
    virtual std::unique_ptr<IGLViewVertexBuffer> NewBuffer() const;

private:
    // Calls bound(buffer, first) on every buffer, first staying 1 until one
    // has contributed.
    template <class F>
    int OverBuffers(F bound);

    CGLViewVertexBufferPtrArray m_buffers;
};

// The scene of the four-pane device: its buffers keep a projection per pane.
class CGLViewMultiVertexBufferCtrl : public CGLViewVertexBufferCtrl {
protected:
    std::unique_ptr<IGLViewVertexBuffer> NewBuffer() const override;
};
