#pragma once
// A vertex buffer: one drawable piece of the scene. Its vertex array, its
// primitives, a model matrix with its inverse, a material, a line style and
// flags; the shapes it can build for itself; its bounds and its projection
// into a pane. Buffers make no GL calls: the OpenGL engine owns the display
// list whose id a buffer keeps.

#include "view/GLViewShapes.h"
#include "view/ViewTypes.h"

class C3DTransform;
class CGLViewIndex;
class CGLViewIndexArray;
class CGLViewVertex;
class IGLViewVertexArray;
struct tagGLVIEW_MARKER;

// Buffer types.
enum : int {
    GLVIEW_TYPE_POINTS = 0,
    GLVIEW_TYPE_LINES = 1,      // each vertex pair a segment
    GLVIEW_TYPE_POLYLINES = 2,  // one strip over all vertices
    GLVIEW_TYPE_POLYGONS = 3,   // triangles and quads set by the builder; normals, picked
    GLVIEW_TYPE_POLYLINES_ALT = 4,
    GLVIEW_TYPE_SHAPE = 5,  // polygons of a built shape: no normals, never picked
    GLVIEW_TYPE_LINES_ALT = 6,
};

// The display-list id of a buffer that has none.
constexpr int GLVIEW_NO_DISPLAY_LIST = -1;

class IGLViewVertexBuffer {
public:
    virtual ~IGLViewVertexBuffer() = default;

    virtual IGLViewVertexArray* GetVertexArray() = 0;
    virtual CGLViewIndexArray* GetIndexArray() = 0;
    virtual int GetDisplayList() const = 0;
    virtual void SetDisplayList(int id) = 0;
    virtual int GetType() const = 0;

    // Flag getters return the masked bit, setters take non-zero as set.
    virtual int IsEnabled() const = 0;
    virtual void SetEnabled(int on) = 0;
    virtual int IsHighlighted() const = 0;
    virtual void SetHighlighted(int on) = 0;
    virtual int IsVisible() const = 0;
    virtual void SetVisible(int on) = 0;
    virtual int HasVertexMarkers() const = 0;
    virtual void SetVertexMarkers(int on) = 0;

    // New arrays of the counts (primitives empty); matrix identity, line
    // style 1 / 3, depth test on for polygon types. Material, flags and
    // display list stay.
    virtual void Init(int type, int vertexCount, int primitiveCount) = 0;
    virtual void BuildDefaultPrimitives() = 0;
    // Null for an index outside the array.
    virtual CGLViewVertex* SetVertex(int index, float x, float y, float z, int value) = 0;
    virtual CGLViewVertex* SetVertexMarker(int index, const tagGLVIEW_MARKER* marker) = 0;
    // Null, and nothing changed, for a primitive index outside its array or
    // a vertex index outside the vertices.
    virtual CGLViewIndex* SetPrimitive(int index, const int* vertexIndexes, int count, int closed,
                                       int value) = 0;
    // The shape builders return 0, the buffer unchanged, for steps that
    // would never end their loops.
    virtual int SetArc(const tagGLVIEW_ARC* arc) = 0;
    virtual int SetRevolvedArc(const tagGLVIEW_REVOLVE* revolve) = 0;
    virtual int SetSegments(const tagGLVIEW_SEGMENTS* segments) = 0;

    virtual void GetMatrix(tagTMATRIX& out) const = 0;
    virtual const tagTMATRIX* GetMatrixData() const = 0;
    virtual const tagTMATRIX* GetInverseMatrixData() const = 0;
    virtual void SetMatrix(const tagTMATRIX& m) = 0;
    virtual int IsMatrixChanged() const = 0;

    virtual void GetMaterial(tagGLVIEW_MATERIAL& out) const = 0;
    virtual const tagGLVIEW_MATERIAL* GetMaterialData() const = 0;
    virtual void SetMaterial(const tagGLVIEW_MATERIAL& material) = 0;
    virtual void GetColor(COLORREF* color, float* alpha) const = 0;
    virtual void SetColor(COLORREF color, float alpha) = 0;
    virtual void GetLineStyle(int* width, int* pointSize) const = 0;
    virtual void SetLineStyle(int width, int pointSize) = 0;
    virtual int GetDepthTest() const = 0;
    virtual void SetDepthTest(int on) = 0;

    virtual int ApplyMatrix() = 0;
    virtual int Project(const C3DTransform* transform, int viewType, int force) = 0;

    // Bounds: 0 at once for a disabled or invisible buffer or one without
    // vertices; with first set the outputs start from the first vertex,
    // else they are extended.
    virtual int GetModelBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first) = 0;
    virtual int GetBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first) = 0;
    virtual int GetViewBounds(const C3DTransform* transform, tagTVECTOR<float>& min, tagTVECTOR<float>& max,
                              int first) = 0;
    // Also the world positions of the vertices with the least and greatest
    // projected x and y (each may be null; the earlier vertex wins ties).
    virtual int GetProjectedBounds(const C3DTransform* transform, int viewType, tagTVECTOR<float>& min,
                                   tagTVECTOR<float>& max, tagTVECTOR<float>* leastX,
                                   tagTVECTOR<float>* greatestX, tagTVECTOR<float>* leastY,
                                   tagTVECTOR<float>* greatestY, int first) = 0;
    virtual int GetScreenBounds(const C3DTransform* transform, int viewType, POINT& min, POINT& max,
                                int first) = 0;
};
