/*
 * Holds the vertices, the primitives built on them and the state they are drawn with: matrix,
 * material, line style and flags. The contents are replaced as a whole through Init, and the
 * pointers handed out for the arrays and their elements last only until the next Init. The two
 * buffer classes differ solely in the vertex array that NewVertexArray creates, so the
 * transforming and measuring code is shared.
 */
#pragma once
// The vertex buffer of the scene, and its four-pane kind whose vertices keep
// one projection per pane.

#include <memory>

#include "view/GLViewIndexArray.h"
#include "view/GLViewVertexArray.h"
#include "view/IGLViewVertexBuffer.h"

// Owns its arrays through unique pointers and is therefore not copyable. Before Init both arrays
// are null and the vertex count is 0.
class CGLViewVertexBuffer : public IGLViewVertexBuffer {
public:
    CGLViewVertexBuffer();
    ~CGLViewVertexBuffer() override;

    // Null before Init or after one that threw; the buffer keeps ownership.
    IGLViewVertexArray* GetVertexArray() override { return m_vertices.get(); }
    CGLViewIndexArray* GetIndexArray() override { return m_primitives.get(); }
    // Null until BuildDefaultPrimitives has run, and null again after Init.
    const CGLViewIndexPtrArray* GetPrimitiveList() const { return m_primitiveList.get(); }
    int GetDisplayList() const override { return m_displayList; }
    // Only stores the number; neither the destructor nor Init frees a display list.
    void SetDisplayList(int id) override { m_displayList = id; }
    int GetType() const override { return m_type; }

    // The flag getters return the bit itself, here 2 and not 1, so test them for nonzero and do
    // not compare them with 1.
    int IsEnabled() const override { return m_flags & kEnabled; }
    void SetEnabled(int on) override { SetFlag(kEnabled, on); }
    int IsHighlighted() const override { return m_flags & kHighlighted; }
    void SetHighlighted(int on) override { SetFlag(kHighlighted, on); }
    int IsVisible() const override { return m_flags & kVisible; }
    void SetVisible(int on) override { SetFlag(kVisible, on); }
    int HasVertexMarkers() const override { return m_flags & kMarkers; }
    void SetVertexMarkers(int on) override { SetFlag(kMarkers, on); }

    void Init(int type, int vertexCount, int primitiveCount) override;
    void BuildDefaultPrimitives() override;
    CGLViewVertex* SetVertex(int index, float x, float y, float z, int value) override;
    CGLViewVertex* SetVertexMarker(int index, const tagGLVIEW_MARKER* marker) override;
    CGLViewIndex* SetPrimitive(int index, const int* vertexIndexes, int count, int closed,
                               int value) override;
    int SetArc(const tagGLVIEW_ARC* arc) override;
    int SetRevolvedArc(const tagGLVIEW_REVOLVE* revolve) override;
    int SetSegments(const tagGLVIEW_SEGMENTS* segments) override;

    void GetMatrix(tagTMATRIX& out) const override { out = m_matrix; }
    const tagTMATRIX* GetMatrixData() const override { return &m_matrix; }
    // The inverse of the last invertible matrix, which after a singular SetMatrix does not belong
    // to the current one.
    const tagTMATRIX* GetInverseMatrixData() const override { return &m_inverse; }
    void SetMatrix(const tagTMATRIX& m) override;
    int IsMatrixChanged() const override { return m_matrixChanged; }

    void GetMaterial(tagGLVIEW_MATERIAL& out) const override { out = m_material; }
    const tagGLVIEW_MATERIAL* GetMaterialData() const override { return &m_material; }
    void SetMaterial(const tagGLVIEW_MATERIAL& material) override { m_material = material; }
    void GetColor(COLORREF* color, float* alpha) const override;
    void SetColor(COLORREF color, float alpha) override;
    void GetLineStyle(int* width, int* pointSize) const override;
    void SetLineStyle(int width, int pointSize) override;
    int GetDepthTest() const override { return m_depthTest; }
    void SetDepthTest(int on) override { m_depthTest = on; }

    int ApplyMatrix() override;
    int Project(const C3DTransform* transform, int viewType, int force) override;
    // The two stages of Project. They read the transform's change marks when force is 0, so it
    // must not be null then.
    void ProjectToNdc(const C3DTransform* transform, int viewType, int force);
    void ProjectToScreen(const C3DTransform* transform, int viewType, int force);

    int GetModelBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first) override;
    int GetBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first) override;
    int GetViewBounds(const C3DTransform* transform, tagTVECTOR<float>& min, tagTVECTOR<float>& max,
                      int first) override;
    int GetProjectedBounds(const C3DTransform* transform, int viewType, tagTVECTOR<float>& min,
                           tagTVECTOR<float>& max, tagTVECTOR<float>* leastX, tagTVECTOR<float>* greatestX,
                           tagTVECTOR<float>* leastY, tagTVECTOR<float>* greatestY, int first) override;
    int GetScreenBounds(const C3DTransform* transform, int viewType, POINT& min, POINT& max,
                        int first) override;

protected:
    // Called from Init and not from the constructor, where a virtual call would not yet reach the
    // override of a derived class.
    virtual std::unique_ptr<IGLViewVertexArray> NewVertexArray() const;

private:
    // Separate bits of m_flags: 7 means highlighted, enabled and visible without markers.
    enum : int { kHighlighted = 1, kEnabled = 2, kVisible = 4, kMarkers = 8 };
    void SetFlag(int bit, int on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    // Makes the range checks and bounds loops work before Init, when there is no array to ask.
    int VertexCount() const { return m_vertices ? m_vertices->GetCount() : 0; }
    // The vertices set from points, after Init(type, count, 0).
    void InitFromPoints(int type, const std::vector<tagTVECTOR<float>>& points);
    // Bounds over one position per vertex chosen by get.
    template <class Get>
    int BoundsOver(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first, Get get);

    int m_displayList = GLVIEW_NO_DISPLAY_LIST;
    int m_type = GLVIEW_TYPE_POLYGONS;
    // The next three members are declared in order of dependence. Destruction runs in reverse, so
    // the pointer list goes before the primitives and the primitives before the vertices they were
    // filled from.
    std::unique_ptr<IGLViewVertexArray> m_vertices;
    std::unique_ptr<CGLViewIndexArray> m_primitives;
    std::unique_ptr<CGLViewIndexPtrArray> m_primitiveList;
    tagTMATRIX m_matrix;
    tagTMATRIX m_inverse;
    // Nonzero while the world positions lag behind m_matrix; SetMatrix and Init raise it, and
    // ApplyMatrix clears it.
    int m_matrixChanged = 1;
    tagGLVIEW_MATERIAL m_material;
    // A new buffer starts highlighted as well as enabled and visible.
    unsigned char m_flags = kHighlighted | kEnabled | kVisible;
    int m_lineWidth = 1;
    int m_pointSize = 3;
    int m_depthTest = 0;
};

// Overrides the factory alone; Init then fills the buffer with vertices of the other kind.
class CGLViewMultiVertexBuffer : public CGLViewVertexBuffer {
protected:
    std::unique_ptr<IGLViewVertexArray> NewVertexArray() const override;
};
