/*
 * Fills a buffer with vertices and primitives, carries the vertices through world, NDC and screen
 * coordinates, and measures their bounds. Init sizes both arrays and has to come before the single
 * setters; SetArc, SetRevolvedArc and SetSegments work out their points first and then call Init
 * themselves. BuildDefaultPrimitives completes the buffer once its points are in place. SetMatrix
 * only marks the world positions as out of date and ApplyMatrix recomputes them, which the bounds
 * methods other than GetModelBounds trigger before they read.
 */
#include "view/GLViewVertexBuffer.h"

#include <algorithm>
#include <cmath>

#include "view/3DTransform.h"
#include "view/ViewMath.h"

CGLViewVertexBuffer::CGLViewVertexBuffer() = default;
CGLViewVertexBuffer::~CGLViewVertexBuffer() = default;

std::unique_ptr<IGLViewVertexArray> CGLViewVertexBuffer::NewVertexArray() const {
    return std::make_unique<TGLViewVertexArray<CGLViewVertex>>();
}

std::unique_ptr<IGLViewVertexArray> CGLViewMultiVertexBuffer::NewVertexArray() const {
    return std::make_unique<TGLViewVertexArray<CGLViewMultiVertex>>();
}

// Drops the old contents before allocating, so vertex and primitive pointers taken earlier are
// dead afterwards. If an allocation throws, both arrays end up null and the old contents are gone,
// though the new type stays. Flags, material and display list id survive a second Init.
void CGLViewVertexBuffer::Init(int type, int vertexCount, int primitiveCount) {
    m_type = type;
    // Released in order of dependence: the list points at the primitives, and the primitives are
    // filled with pointers to the vertices.
    m_primitiveList.reset();
    m_primitives.reset();
    m_vertices.reset();
    try {
        m_vertices = NewVertexArray();
        m_vertices->SetSize(vertexCount);
        m_primitives = std::make_unique<CGLViewIndexArray>();
        m_primitives->SetSize(primitiveCount);
    } catch (...) {
        m_primitives.reset();
        m_vertices.reset();
        throw;
    }
    m_matrix.SetIdentity();
    m_inverse.SetIdentity();
    // Set even though the matrix is identity, so that the first ApplyMatrix still computes the
    // world positions.
    m_matrixChanged = 1;
    m_lineWidth = 1;
    m_pointSize = 3;
    // Only the two surface types start with the depth test on; SetDepthTest can change it later.
    m_depthTest = (type == GLVIEW_TYPE_POLYGONS || type == GLVIEW_TYPE_SHAPE) ? 1 : 0;
}

// Gives line types their segments when the caller supplied no primitives, then renumbers the
// vertices and rebuilds the pointer list. Primitives that already exist are kept, so a second call
// does not add more.
void CGLViewVertexBuffer::BuildDefaultPrimitives() {
    if (!m_vertices || !m_primitives)
        return;
    const int n = m_vertices->GetCount();
    if (m_primitives->GetCount() == 0) {
        switch (m_type) {
            case GLVIEW_TYPE_LINES:
            case GLVIEW_TYPE_LINES_ALT:
                // A last unpaired vertex belongs to no segment.
                m_primitives->SetSize(n / 2);
                // Five vertices give the segments (0, 1) and (2, 3).
                for (int i = 0; i < n / 2; ++i) {
                    CGLViewIndex* p = m_primitives->GetAt(i);
                    p->Add(m_vertices->GetAt(2 * i));
                    p->Add(m_vertices->GetAt(2 * i + 1));
                }
                break;
            case GLVIEW_TYPE_POLYLINES:
            case GLVIEW_TYPE_POLYLINES_ALT:
                if (n > 0) {
                    m_primitives->SetSize(1);
                    m_primitives->GetAt(0)->Fill(n, [this](int i) { return m_vertices->GetAt(i); });
                }
                break;
            default:
                break;
        }
    }
    for (int i = 0; i < n; ++i)
        m_vertices->GetAt(i)->SetIndex(i);
    if (!m_primitiveList)
        m_primitiveList = std::make_unique<CGLViewIndexPtrArray>();
    // Read only now, because the defaults above may have resized the array.
    const int count = m_primitives->GetCount();
    m_primitiveList->RemoveAll();
    m_primitiveList->SetSize(count);
    for (int i = 0; i < count; ++i)
        m_primitiveList->SetAt(i, m_primitives->GetAt(i));
    // A polygon whose normal cannot be computed keeps the one it has.
    if (m_type == GLVIEW_TYPE_POLYGONS)
        for (int i = 0; i < count; ++i) {
            CGLViewIndex* p = m_primitives->GetAt(i);
            tagTVECTOR<float> normal;
            if (p->ComputeModelNormal(normal))
                p->SetNormal(normal);
        }
}

// Returns null for an index out of range, which before Init is any index, since the count is then
// 0.
CGLViewVertex* CGLViewVertexBuffer::SetVertex(int index, float x, float y, float z, int value) {
    if (index < 0 || index >= VertexCount())
        return nullptr;
    m_vertices->SetPosition(index, tagTVECTOR<float>(x, y, z));
    CGLViewVertex* v = m_vertices->GetAt(index);
    v->SetOwner(this);
    // Has to follow SetPosition, which attaches the vertex with value 0 and would wipe out a value
    // set earlier.
    v->SetValue(value);
    return v;
}

CGLViewVertex* CGLViewVertexBuffer::SetVertexMarker(int index, const tagGLVIEW_MARKER* marker) {
    if (index < 0 || index >= VertexCount())
        return nullptr;
    CGLViewVertex* v = m_vertices->GetAt(index);
    v->SetMarker(marker);
    return v;
}

// Null for a bad primitive index, a negative count or a missing index list; a null list is
// accepted when count is 0.
CGLViewIndex* CGLViewVertexBuffer::SetPrimitive(int index, const int* vertexIndexes, int count, int closed,
                                                int value) {
    if (!m_primitives || index < 0 || index >= m_primitives->GetCount() || count < 0 ||
        (count > 0 && !vertexIndexes))
        return nullptr;
    const int n = VertexCount();
    // All indexes are checked before the primitive is touched, so a bad one leaves it as it was.
    for (int i = 0; i < count; ++i)
        if (vertexIndexes[i] < 0 || vertexIndexes[i] >= n)
            return nullptr;
    CGLViewIndex* p = m_primitives->GetAt(index);
    p->Fill(count, [this, vertexIndexes](int i) { return m_vertices->GetAt(vertexIndexes[i]); });
    p->SetClosed(closed);
    p->SetValue(value);
    return p;
}

void CGLViewVertexBuffer::InitFromPoints(int type, const std::vector<tagTVECTOR<float>>& points) {
    Init(type, static_cast<int>(points.size()), 0);
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        SetVertex(i, points[i].x, points[i].y, points[i].z, 0);
}

// Keeps the type of the buffer, which decides how the points are joined later: a polyline type
// strings them all together, a line type pairs them. On failure the buffer is unchanged.
int CGLViewVertexBuffer::SetArc(const tagGLVIEW_ARC* arc) {
    std::vector<tagTVECTOR<float>> points;
    if (!arc || !BuildArcPoints(*arc, points))
        return 0;
    InitFromPoints(m_type, points);
    return 1;
}

// Builds a surface of revolution: a half circle is turned about Z in steps of ringStep, the rings
// are joined by faces, and the whole is tilted to the axis. Every check that can return 0 comes
// before Init, so a refused request leaves the buffer unchanged.
int CGLViewVertexBuffer::SetRevolvedArc(const tagGLVIEW_REVOLVE* rev) {
    // Steps that are not positive and finite would never end the loops.
    if (!rev || !std::isfinite(rev->ringStep) || !(rev->ringStep > 0.0f) ||
        !std::isfinite(rev->profileStep) || !(rev->profileStep > 0.0f) ||
        360.0f / rev->ringStep > static_cast<float>(GLVIEW_MAX_SHAPE_POINTS))
        return 0;
    const tagTVECTOR<float>& c = rev->center;
    tagGLVIEW_ARC half;
    half.center = c;
    // The profile starts at the pole above the centre and turns about X, so that it stays in a
    // plane containing the Z axis.
    half.start = tagTVECTOR<float>(c.x, c.y, c.z + rev->radius);
    half.normal = tagTVECTOR<float>(1, 0, 0);
    half.sweep = 180.0f;
    half.step = rev->profileStep;
    std::vector<tagTVECTOR<float>> profile;
    if (!BuildArcPoints(half, profile))
        return 0;
    const int w = static_cast<int>(profile.size());
    std::vector<tagTVECTOR<float>> points;
    for (float d = 0.0f; d < 360.0f; d += rev->ringStep) {
        tagTMATRIX rz;
        rz.SetRotationZ(d * GLVIEW_DEG_TO_RAD);
        for (const auto& p : profile) {
            // The rotation is about the origin, so the centre is taken off first and added back
            // after.
            tagTVECTOR<float> q(p.x - c.x, p.y - c.y, p.z - c.z);
            rz.TransformPoint(q, q);
            q += c;
            points.push_back(q);
        }
        // Tested after each whole ring, so the list may pass the limit by part of a ring before
        // the request is refused.
        if (points.size() > static_cast<size_t>(GLVIEW_MAX_SHAPE_POINTS))
            return 0;
    }
    // One more than the number of whole steps in 360 degrees. A step of 90 gives v = 5 and four
    // ring pairs; a step of 100 gives v = 4 and three pairs, although the loop made four rings.
    const int v = 1 - static_cast<int>(std::trunc(-360.0f / rev->ringStep));
    const tagTMATRIX toAxis = RotationFromZ(rev->axis, true);
    // Every ring pair makes w - 1 faces; ring v - 1 (a ring step that does
    // not divide 360) is joined to none.
    Init(GLVIEW_TYPE_SHAPE, static_cast<int>(points.size()), (v - 1) * (w - 1));
    // Init has just discarded the old vertices; the new ones are tilted about the centre as they
    // are stored, ring after ring, so point l of ring k is vertex k * w + l.
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        tagTVECTOR<float> q(points[i].x - c.x, points[i].y - c.y, points[i].z - c.z);
        toAxis.TransformPoint(q, q);
        q += c;
        SetVertex(i, q.x, q.y, q.z, 0);
    }
    int face = 0;
    // The modulo joins the last pair back to ring 0. With w = 5 and k = 0 the faces are 0, 1, 6 at
    // the first pole, the quads 1, 2, 7, 6 and 2, 3, 8, 7, and 3, 4, 8 at the other pole.
    // Triangles are used at the ends because each ring has its own copy of the pole, and a quad
    // there would have two corners in one place.
    for (int k = 0; k <= v - 2; ++k) {
        const int kk = (k + 1) % (v - 1);
        const int top[3] = {k * w, k * w + 1, kk * w + 1};
        SetPrimitive(face++, top, 3, 1, 0);
        for (int l = 1; l <= w - 3; ++l) {
            const int quad[4] = {k * w + l, k * w + l + 1, kk * w + l + 1, kk * w + l};
            SetPrimitive(face++, quad, 4, 1, 0);
        }
        const int bottom[3] = {k * w + w - 2, k * w + w - 1, kk * w + w - 2};
        SetPrimitive(face++, bottom, 3, 1, 0);
    }
    return 1;
}

// Turns each segment into pairs of points, two for the shaft and four for each arrowhead, so a
// segment with arrows at both ends takes ten vertices. The pairs suit a line type, whose default
// primitives join vertices two by two. A block without segments empties the buffer and still
// returns 1.
int CGLViewVertexBuffer::SetSegments(const tagGLVIEW_SEGMENTS* block) {
    if (!block)
        return 0;
    std::vector<tagTVECTOR<float>> points;
    for (const tagGLVIEW_SEGMENT& s : ReadSegments(block)) {
        const tagTVECTOR<float> a(s.start[0], s.start[1], s.start[2]);
        const tagTVECTOR<float> b(s.end[0], s.end[1], s.end[2]);
        const tagTVECTOR<float> axis(s.wingAxis[0], s.wingAxis[1], s.wingAxis[2]);
        points.push_back(a);
        points.push_back(b);
        // The tip is repeated because each wing is a line of its own. The wings open half the
        // angle to either side: an angle of 40 gives +20 and -20.
        const auto arrow = [&](const tagTVECTOR<float>& tip, const tagTVECTOR<float>& other) {
            points.push_back(tip);
            points.push_back(MakeArrowWing(tip, other, axis, s.angle / 2.0f, s.length));
            points.push_back(tip);
            points.push_back(MakeArrowWing(tip, other, axis, -s.angle / 2.0f, s.length));
        };
        if (s.flags & GLVIEW_ARROW_AT_START)
            arrow(a, b);
        if (s.flags & GLVIEW_ARROW_AT_END)
            arrow(b, a);
    }
    InitFromPoints(m_type, points);
    return 1;
}

// Leaves the world positions as they are until ApplyMatrix runs.
void CGLViewVertexBuffer::SetMatrix(const tagTMATRIX& m) {
    m_matrix = m;
    // A singular matrix keeps the previous inverse (identity for a fresh
    // buffer): there is none to take its place.
    InvertMatrix(m_matrix, m_inverse);
    m_matrixChanged = 1;
}

// Packs red into the lowest byte: bytes 255, 128, 0 make 0x0080FF. Either output may be null.
void CGLViewVertexBuffer::GetColor(COLORREF* color, float* alpha) const {
    if (color)
        *color = static_cast<COLORREF>(ColorFloatToByte(m_material.color[0])) |
                 (static_cast<COLORREF>(ColorFloatToByte(m_material.color[1])) << 8) |
                 (static_cast<COLORREF>(ColorFloatToByte(m_material.color[2])) << 16);
    if (alpha)
        *alpha = m_material.color[3];
}

void CGLViewVertexBuffer::SetColor(COLORREF color, float alpha) {
    m_material.color[0] = ColorByteToFloat(color & 0xFF);
    m_material.color[1] = ColorByteToFloat((color >> 8) & 0xFF);
    m_material.color[2] = ColorByteToFloat((color >> 16) & 0xFF);
    m_material.color[3] = alpha;
}

void CGLViewVertexBuffer::GetLineStyle(int* width, int* pointSize) const {
    if (width)
        *width = m_lineWidth;
    if (pointSize)
        *pointSize = m_pointSize;
}

void CGLViewVertexBuffer::SetLineStyle(int width, int pointSize) {
    m_lineWidth = width;
    m_pointSize = pointSize;
}

// Returns 1 only when the vertices were due for an update. A disabled buffer keeps its changed
// mark, so a pending matrix takes effect once it is enabled again.
int CGLViewVertexBuffer::ApplyMatrix() {
    if (!IsEnabled() || !m_matrixChanged)
        return 0;
    if (m_vertices)
        m_vertices->TransformAll(m_matrix);
    m_matrixChanged = 0;
    return 1;
}

// Does not apply a pending matrix, so ApplyMatrix should run first. The result 1 means the buffer
// is enabled, not that anything was recomputed.
int CGLViewVertexBuffer::Project(const C3DTransform* transform, int viewType, int force) {
    if (!IsEnabled())
        return 0;
    ProjectToNdc(transform, viewType, force);
    ProjectToScreen(transform, viewType, force);
    return 1;
}

// Without force the work is skipped while the view is unchanged; a new viewport alone does not
// affect NDC.
void CGLViewVertexBuffer::ProjectToNdc(const C3DTransform* transform, int viewType, int force) {
    if (IsEnabled() && m_vertices && (force || transform->IsViewChanged()))
        m_vertices->ProjectAllToNdc(transform, viewType);
}

// Screen points depend on the viewport as well, so either change calls for new ones.
void CGLViewVertexBuffer::ProjectToScreen(const C3DTransform* transform, int viewType, int force) {
    if (IsEnabled() && m_vertices && (force || transform->IsViewChanged() || transform->IsViewportChanged()))
        m_vertices->ProjectAllToScreen(transform, viewType);
}

// With first set, vertex 0 starts min and max; otherwise they must already hold bounds, which are
// widened. Bounds of 3 to 4 in x widened by vertices at 2 and 5 become 2 to 5. An empty buffer
// returns 0 and leaves them alone.
template <class Get>
int CGLViewVertexBuffer::BoundsOver(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first, Get get) {
    const int n = VertexCount();
    if (n == 0)
        return 0;
    int i = 0;
    if (first) {
        min = max = get(m_vertices->GetAt(0));
        i = 1;
    }
    for (; i < n; ++i) {
        const tagTVECTOR<float> p = get(m_vertices->GetAt(i));
        min = tagTVECTOR<float>(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = tagTVECTOR<float>(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    return 1;
}

int CGLViewVertexBuffer::GetModelBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first) {
    if (!IsEnabled() || !IsVisible())
        return 0;
    return BoundsOver(min, max, first, [](CGLViewVertex* v) { return *v->GetPosition(); });
}

// Applies a pending matrix as a side effect, so a later ApplyMatrix on this buffer reports no
// change.
int CGLViewVertexBuffer::GetBounds(tagTVECTOR<float>& min, tagTVECTOR<float>& max, int first) {
    if (!IsEnabled() || !IsVisible())
        return 0;
    ApplyMatrix();
    return BoundsOver(min, max, first, [](CGLViewVertex* v) { return *v->GetWorld(); });
}

// Boxes the world positions after the view matrix, computed afresh for each vertex and not stored.
int CGLViewVertexBuffer::GetViewBounds(const C3DTransform* transform, tagTVECTOR<float>& min,
                                       tagTVECTOR<float>& max, int first) {
    if (!IsEnabled() || !IsVisible())
        return 0;
    ApplyMatrix();
    const tagTMATRIX& view = transform->GetViewMatrix();
    return BoundsOver(min, max, first, [&view](CGLViewVertex* v) {
        tagTVECTOR<float> e;
        view.TransformPoint(e, *v->GetWorld());
        return e;
    });
}

// The bounds are in NDC, but the four optional outputs receive the world positions of the vertices
// that reach furthest left, right, down and up. With first 0 they keep the values of earlier
// buffers unless a vertex here goes beyond.
int CGLViewVertexBuffer::GetProjectedBounds(const C3DTransform* transform, int viewType,
                                            tagTVECTOR<float>& min, tagTVECTOR<float>& max,
                                            tagTVECTOR<float>* leastX, tagTVECTOR<float>* greatestX,
                                            tagTVECTOR<float>* leastY, tagTVECTOR<float>* greatestY,
                                            int first) {
    if (!IsEnabled() || !IsVisible())
        return 0;
    ApplyMatrix();
    if (transform->IsViewChanged())
        ProjectToNdc(transform, viewType, 0);
    const int n = VertexCount();
    if (n == 0)
        return 0;
    int i = 0;
    if (first) {
        CGLViewVertex* v0 = m_vertices->GetAt(0);
        min = max = *v0->GetNdc(viewType);
        for (tagTVECTOR<float>* out : {leastX, greatestX, leastY, greatestY})
            if (out)
                *out = *v0->GetWorld();
        i = 1;
    }
    for (; i < n; ++i) {
        CGLViewVertex* v = m_vertices->GetAt(i);
        const tagTVECTOR<float> p = *v->GetNdc(viewType);
        // Strictly beyond the running bound: on ties the earlier vertex stays.
        if (p.x < min.x && leastX)
            *leastX = *v->GetWorld();
        if (p.x > max.x && greatestX)
            *greatestX = *v->GetWorld();
        if (p.y < min.y && leastY)
            *leastY = *v->GetWorld();
        if (p.y > max.y && greatestY)
            *greatestY = *v->GetWorld();
        // Widened only after the comparisons above, which need the old bounds; the other way round
        // no vertex could lie beyond them.
        min = tagTVECTOR<float>(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = tagTVECTOR<float>(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    return 1;
}

int CGLViewVertexBuffer::GetScreenBounds(const C3DTransform* transform, int viewType, POINT& min, POINT& max,
                                         int first) {
    if (!IsEnabled() || !IsVisible())
        return 0;
    ApplyMatrix();
    // Recomputes just what is stale: a new view affects both stages, a new viewport only the
    // screen points.
    if (transform->IsViewChanged()) {
        ProjectToNdc(transform, viewType, 0);
        ProjectToScreen(transform, viewType, 0);
    } else if (transform->IsViewportChanged()) {
        ProjectToScreen(transform, viewType, 0);
    }
    const int n = VertexCount();
    if (n == 0)
        return 0;
    int i = 0;
    if (first) {
        min = max = *m_vertices->GetAt(0)->GetScreenPoint(viewType);
        i = 1;
    }
    for (; i < n; ++i) {
        const POINT p = *m_vertices->GetAt(i)->GetScreenPoint(viewType);
        min = POINT{std::min(min.x, p.x), std::min(min.y, p.y)};
        max = POINT{std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return 1;
}
