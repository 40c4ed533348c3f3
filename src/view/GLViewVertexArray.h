#pragma once
// The vertices of a buffer, stored by value, and their model positions in
// one contiguous array of x, y, z floats that the OpenGL engine draws from.
// A vertex reads its position by slot index in that array.

#include <vector>

#include "view/GLViewVertex.h"

class C3DTransform;

class IGLViewVertexArray {
public:
    virtual ~IGLViewVertexArray() = default;
    virtual int GetCount() const = 0;
    // n vertices, all fields zero, and n positions (0, 0, 0), each vertex
    // reading its own slot; 0 frees all.
    virtual void SetSize(int n) = 0;
    // Vertex i (no range check).
    virtual CGLViewVertex* GetAt(int i) = 0;
    // The first float of the positions (x, y, z per vertex) and their count.
    virtual float* GetPositions(int* count) = 0;
    // Stores the position in slot i and attaches vertex i to it (value 0).
    virtual void SetPosition(int i, const tagTVECTOR<float>& p) = 0;
    virtual void TransformAll(const tagTMATRIX& matrix) = 0;
    virtual void ProjectAllToNdc(const C3DTransform* transform, int viewType) = 0;
    virtual void ProjectAllToScreen(const C3DTransform* transform, int viewType) = 0;
};

static_assert(sizeof(tagTVECTOR<float>) == 3 * sizeof(float), "positions must be packed x, y, z floats");

template <class V>
class TGLViewVertexArray : public IGLViewVertexArray {
public:
    int GetCount() const override { return static_cast<int>(m_vertices.size()); }
    void SetSize(int n) override {
        const size_t count = n < 0 ? 0 : static_cast<size_t>(n);
        m_vertices.resize(count);
        m_vertices.shrink_to_fit();
        m_positions.assign(count, tagTVECTOR<float>());
        for (size_t i = 0; i < count; ++i)
            m_vertices[i].AttachPosition(&m_positions, static_cast<int>(i), 0);
    }
    CGLViewVertex* GetAt(int i) override { return &m_vertices[i]; }
    float* GetPositions(int* count) override {
        if (count)
            *count = GetCount();
        return m_positions.empty() ? nullptr : &m_positions[0].x;
    }
    void SetPosition(int i, const tagTVECTOR<float>& p) override {
        m_positions[i] = p;
        m_vertices[i].AttachPosition(&m_positions, i, 0);
    }
    void TransformAll(const tagTMATRIX& matrix) override {
        for (V& v : m_vertices)
            v.ToWorld(matrix);
    }
    void ProjectAllToNdc(const C3DTransform* transform, int viewType) override {
        for (V& v : m_vertices)
            v.ToNdc(transform, viewType);
    }
    void ProjectAllToScreen(const C3DTransform* transform, int viewType) override {
        for (V& v : m_vertices)
            v.ToScreen(transform, viewType);
    }

private:
    std::vector<V> m_vertices;
    TGLPositionArray m_positions;
};
