#pragma once
// A primitive of a vertex buffer: an ordered list of vertex pointers of the
// same buffer (a segment, a polyline, or a polygon of three or four
// vertices) with its closed flag, a caller's value, its normal, projected
// bounds, shade and alpha for the software renderer and the vertex ring the
// scan-line rasteriser walks. The vertices belong to the buffer's vertex
// array.

#include <memory>

#include "view/GLViewDraw.h"
#include "view/GLViewVertex.h"
#include "view/TGrowArray.h"
#include "view/ViewTypes.h"

class C3DTransform;

struct tagGLVIEW_BOUNDS {
    tagTVECTOR<float> least;
    tagTVECTOR<float> greatest;
    int valid = 0;
};

// Polygons hold three or four vertices; the normals and the polygon tests
// read at most this many.
constexpr int GLVIEW_MAX_POLYGON_VERTICES = 4;

// Draw style in which polygons facing away are culled.
constexpr int GLVIEW_STYLE_CULL_BACK = 4;

class CGLViewIndex {
public:
    CGLViewIndex() = default;
    CGLViewIndex(CGLViewIndex&&) noexcept = default;
    CGLViewIndex& operator=(CGLViewIndex&&) noexcept = default;
    virtual ~CGLViewIndex() = default;

    int GetCount() const { return m_vertices.GetCount(); }
    CGLViewVertex* GetAt(int i) const { return m_vertices.GetAt(i); }
    // Slots beyond the old count start null.
    void SetCount(int count) { m_vertices.SetCount(count); }
    void SetAt(int i, CGLViewVertex* v) { m_vertices.SetAt(i, v); }
    void Add(CGLViewVertex* v) { m_vertices.Add(v); }
    // count vertices vertex(0) .. vertex(count - 1).
    template <class F>
    void Fill(int count, F vertex) {
        m_vertices.Fill(count, vertex);
    }
    const TGrowArray<CGLViewVertex*>& GetVertices() const { return m_vertices; }

    int IsClosed() const { return m_closed; }
    void SetClosed(int closed) { m_closed = closed; }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    // The projected bounds; null before ComputeNdcBounds.
    const tagTVECTOR<float>* GetNdcMin() const { return m_bounds ? &m_bounds->least : nullptr; }
    const tagTVECTOR<float>* GetNdcMax() const { return m_bounds ? &m_bounds->greatest : nullptr; }
    const tagGLVIEW_BOUNDS* GetBounds() const { return m_bounds.get(); }
    COLORREF GetShade() const { return m_shade; }
    void SetShade(COLORREF shade) { m_shade = shade; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    const TGrowArray<CGLViewVertex*>* GetScanRing() const { return m_scanRing.get(); }
    const tagTVECTOR<float>* GetNormal() const { return &m_normal; }
    void SetNormal(const tagTVECTOR<float>& n) { m_normal = n; }

    // The normal of the model, world (also stored) or projected positions;
    // 0 and out untouched for fewer than three vertices.
    int ComputeModelNormal(tagTVECTOR<float>& out) const;
    int ComputeWorldNormal(tagTVECTOR<float>& out);
    int ComputeNdcNormal(tagTVECTOR<float>& out, int viewType) const;

    void ComputeNdcBounds(int viewType);
    // The ring from the vertex with the greatest projected y (the first on
    // ties) round to it again: count + 1 pointers.
    void BuildScanRing(int viewType);
    void PrepareScan(int viewType);
    // The shade from the lights, also stored; GLVIEW_SHADE_CULLED for a
    // polygon facing away in the culling style.
    COLORREF ComputeShade(const tagTVECTOR<float>& viewDir, const tagGLVIEW_MATERIAL* material,
                          const tagGLVIEW_LIGHT_INFO* lights, int drawStyle);

    void TransformAll(const tagTMATRIX& matrix);
    void ProjectAllToNdc(const C3DTransform* transform, int viewType);
    void ProjectAllToScreen(const C3DTransform* transform, int viewType);

    // InPolygon of the point against the projected positions: 0 outside, 1
    // inside or on an edge (*depth the plane's depth there), 7 on a vertex.
    int ContainsPoint(const tagTVECTOR<float>& p, float* depth, int viewType) const;
    // Depth order against another polygon by projected positions (smaller
    // z nearer): 1 when the other lies in front, -1 when behind, 0 when
    // undecided.
    int CompareDepth(const CGLViewIndex* other, int viewType) const;
    void Draw2D(IGLViewDrawEngine2D* drawer, int viewType) const;

private:
    TGrowArray<CGLViewVertex*> m_vertices;
    std::unique_ptr<TGrowArray<CGLViewVertex*>> m_scanRing;
    int m_closed = 0;
    int m_value = 0;
    std::unique_ptr<tagGLVIEW_BOUNDS> m_bounds;
    COLORREF m_shade = 0;
    float m_alpha = 0.0f;
    tagTVECTOR<float> m_normal;
};
