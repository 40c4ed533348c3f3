/*
 * Draws a scene of vertex buffers, text and 2-D overlays with fixed-function OpenGL. Attach ties
 * the engine to a host's context and sets the base state; CompileBuffers turns polygon and
 * polyline buffers into display lists, and Present replays them for each drawable screen before
 * the overlays and the buffer swap. The 2-D drawer borrows the same context: it loads a pixel
 * projection and puts the old matrices and viewport back when destroyed. Display lists belong to
 * the context they were made in, so a change of context discards them.
 */
#include "view/gl/GLViewOpenGLDrawEngine.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/Tolerance.h"
#include "view/3DGLView.h"
#include "view/BitmapFile.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLContextHost.h"
#include "view/GLViewHost.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertexArray.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/Utf8Text.h"

namespace {

// Characters of a font's list block.
constexpr int kFontChars = 128;

// COLORREF keeps red in its lowest byte, so 0x0000FF gives (1, 0, 0) and 0xA0A0A0 gives 160 / 255,
// about 0.63, in each channel.
void ColorToFloats(COLORREF c, float alpha, float out[4]) {
    out[0] = static_cast<float>(c & 0xFFu) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFFu) / 255.0f;
    out[2] = static_cast<float>((c >> 16) & 0xFFu) / 255.0f;
    out[3] = alpha;
}

void ColorRef(COLORREF c) {
    float f[4];
    ColorToFloats(c, 1.0f, f);
    glColor4fv(f);
}

// The glyph as a glBitmap: rows from the bottom, bits from the left. Put
// in a font's list block, or drawn at once for a character beyond it.
void GlyphBitmap(IGlyphProvider* glyphs, unsigned ch) {
    tagGLYPH g;
    // A character the font lacks is skipped: its list draws nothing.
    if (!glyphs->GetGlyph(ch, &g))
        return;
    if (g.width <= 0 || g.height <= 0 || !g.mask) {
        // A blank glyph (a space) only moves the raster position. Mesa's
        // list compiler refuses a bitmap without pixels (out of memory), so
        // it gets one clear pixel, which draws nothing.
        static const GLubyte kClear[4] = {0, 0, 0, 0};
        glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(g.advance), 0.0f, kClear);
        return;
    }
    // Ten columns need (10 + 7) / 8 = 2 bytes. Rows carry no padding, so callers set
    // GL_UNPACK_ALIGNMENT to 1 first; with the default of 4, GL would miss the row starts.
    const int rowBytes = (g.width + 7) / 8;
    std::vector<GLubyte> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(g.height), 0);
    for (int row = 0; row < g.height; ++row) {
        // The mask starts at the top and glBitmap at the bottom, so mask row 0 goes to the last
        // output row. Column 9 becomes bit 0x40 of byte 1.
        GLubyte* out = &bits[static_cast<size_t>(g.height - 1 - row) * static_cast<size_t>(rowBytes)];
        for (int col = 0; col < g.width; ++col)
            if (g.mask[row * g.width + col] >= 128)
                out[col / 8] |= static_cast<GLubyte>(0x80u >> (col % 8));
    }
    // The origin counts from the bitmap's lower left corner. With top 3, height 12 and ascent 12,
    // yorig is 3 and three rows hang below the baseline.
    const float xorig = static_cast<float>(-g.left);
    const float yorig = static_cast<float>(g.top + g.height - glyphs->GetAscent());
    glBitmap(g.width, g.height, xorig, yorig, static_cast<float>(g.advance), 0.0f, bits.data());
}

// The GL light of the lighting block's record i.
void CompileLight(int i, const tagGLVIEW_LIGHT& light) {
    const GLenum id = static_cast<GLenum>(GL_LIGHT0 + i);
    // Switched off explicitly, as the light may still be on from an earlier frame's list.
    if (!light.enabled) {
        glDisable(id);
        return;
    }
    glEnable(id);
    glLightfv(id, GL_DIFFUSE, light.diffuse);
    glLightfv(id, GL_SPECULAR, light.specular);
    glLightfv(id, GL_AMBIENT, light.ambient);
    // A w of 1 makes this a light at a point; 0 would make it a direction. GL transforms it by the
    // modelview matrix in force when the call executes, so the list has to be replayed after a
    // screen's view matrix is loaded.
    const float position[4] = {light.position[0], light.position[1], light.position[2], 1.0f};
    glLightfv(id, GL_POSITION, position);
    glLightfv(id, GL_SPOT_DIRECTION, light.direction);
    glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
}

// One block of the buffer's polygons of `corners` vertices, each vertex
// with its polygon's face normal. Handed to the list as arrays: the same
// triangles as a glBegin block with one normal per face (flat shading takes
// one vertex's light anyway), compiled in a fraction of the calls.
void Polygons(IGLViewVertexBuffer* buffer, int corners, GLenum mode, bool computeNormals,
              std::vector<float>& positions, std::vector<float>& normals) {
    CGLViewIndexArray* prims = buffer->GetIndexArray();
    const int n = prims ? prims->GetCount() : 0;
    positions.clear();
    normals.clear();
    for (int i = 0; i < n; ++i) {
        CGLViewIndex* p = prims->GetAt(i);
        // The GL mode takes vertices in fixed groups, so a primitive of another size would shift
        // all that follow it.
        if (p->GetCount() != corners)
            continue;
        tagTVECTOR<float> normal = *p->GetNormal();
        if (computeNormals)
            p->ComputeModelNormal(normal);
        for (int k = 0; k < corners; ++k) {
            const tagTVECTOR<float>* v = p->GetAt(k)->GetPosition();
            positions.insert(positions.end(), {v->x, v->y, v->z});
            normals.insert(normals.end(), {normal.x, normal.y, normal.z});
        }
    }
    if (positions.empty())
        return;
    // Client state and pointers act at once and are not stored in a list, while glDrawArrays
    // copies the vertices into the list being compiled. The vectors may therefore be reused as
    // soon as this returns.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(positions.size() / 3));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Mode 2 and numbers outside 0 to 15 fall to GL_COPY, which SetRasterMode takes as plain drawing.
GLenum LogicOp(int mode) {
    switch (mode) {
        case 0:
            return GL_CLEAR;
        case 1:
            return GL_SET;
        case 3:
            return GL_COPY_INVERTED;
        case 4:
            return GL_NOOP;
        case 5:
            return GL_INVERT;
        case 6:
            return GL_AND;
        case 7:
            return GL_NAND;
        case 8:
            return GL_OR;
        case 9:
            return GL_NOR;
        case 10:
            return GL_XOR;
        case 11:
            return GL_EQUIV;
        case 12:
            return GL_AND_REVERSE;
        case 13:
            return GL_AND_INVERTED;
        case 14:
            return GL_OR_REVERSE;
        case 15:
            return GL_OR_INVERTED;
        default:
            return GL_COPY;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The 3-D engine.

CGLViewOpenGLDrawEngine::CGLViewOpenGLDrawEngine()
    : m_fontSource([](const tagGLVIEW_FONT_DESC&, int) { return std::make_unique<BitmapFont>(); }) {}

// GL objects go first, while m_fonts still names the list blocks. Its keys are the callers' own
// records, written to here, so a record has to outlive the engine or go through DeleteFont before
// it dies.
CGLViewOpenGLDrawEngine::~CGLViewOpenGLDrawEngine() {
    ReleaseGLObjects();
    // The glyphs die with the engine: no record may keep pointing at them.
    for (auto& f : m_fonts)
        f.first->handle = nullptr;
}

// Null means no target, a host without a context, or a context that could not be made current; the
// methods that get it make no GL calls.
GLContextHost* CGLViewOpenGLDrawEngine::MakeCurrent() {
    GLContextHost* context = m_target ? m_target->GetGLContext() : nullptr;
    return context && context->MakeCurrent() ? context : nullptr;
}

// Clears the bookkeeping even when the context cannot be made current; the lists are then
// forgotten, not deleted. Fonts keep their glyph providers but lose their lists, so DrawText draws
// nothing with them until CreateFont runs again.
void CGLViewOpenGLDrawEngine::ReleaseGLObjects() {
    // Lists of another context cannot be deleted from this one: only the
    // context they were made in is made current for it.
    const bool current = m_context && m_context->MakeCurrent();
    // Walks the scene last compiled, which must still be alive, and does so before m_bufferLists
    // is emptied, because that set tells which ids are this engine's own.
    if (m_scene)
        for (IGLViewVertexBuffer** b = m_scene->Begin(); b != m_scene->End(); ++b)
            if (m_bufferLists.count((*b)->GetDisplayList()))
                (*b)->SetDisplayList(GLVIEW_NO_DISPLAY_LIST);
    for (int id : m_bufferLists)
        if (current)
            glDeleteLists(static_cast<GLuint>(id), 1);
    m_bufferLists.clear();
    for (auto& f : m_fonts) {
        if (current && f.first->listBase != GLVIEW_NO_FONT_LISTS)
            glDeleteLists(static_cast<GLuint>(f.first->listBase), kFontChars);
        f.first->listBase = GLVIEW_NO_FONT_LISTS;
    }
    if (current)
        glFlush();
    m_scene = nullptr;
}

// The old lists are released while m_context still names their context; only then do the new
// target and context take over. A null target detaches. Attaching to the same context again keeps
// the lists and just resets the state.
void CGLViewOpenGLDrawEngine::Attach(IGLViewHost* target) {
    GLContextHost* context = target ? target->GetGLContext() : nullptr;
    if (m_context && context != m_context)
        ReleaseGLObjects();
    m_target = target;
    m_context = context;
    if (!MakeCurrent())
        return;
    // A fragment at the same depth as an earlier one passes, so of two coinciding faces the one
    // drawn later shows.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_FLAT);
    SetAlphaBlend(m_alphaBlend);
    glPointSize(3.0f);
    glLineWidth(1.0f);
    glEnable(GL_DITHER);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    // The swap-hint extension is a window-system one: the pointer stays null.
    m_swapHint = nullptr;
}

// The setting is stored before the context is tried, so one made while detached takes effect at
// the next Attach.
void CGLViewOpenGLDrawEngine::SetAlphaBlend(int on) {
    m_alphaBlend = on;
    if (!MakeCurrent())
        return;
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Rect edges are inclusive and count from the top, the scissor box from the bottom. With viewport
// rows 0 to 479 and rect rows 0 to 239, the box starts at 479 - 239 = 240 and is 240 high. A null
// rect, or one equal to the viewport, turns clipping off.
void CGLViewOpenGLDrawEngine::ApplyClip(const RECT* r) {
    if (r && (r->left != m_viewport.left || r->top != m_viewport.top || r->right != m_viewport.right ||
              r->bottom != m_viewport.bottom)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r->left, m_viewport.bottom - r->bottom, r->right - r->left + 1, r->bottom - r->top + 1);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void CGLViewOpenGLDrawEngine::SetClipRect(const RECT* rect) {
    if (MakeCurrent())
        ApplyClip(rect);
}

// Lists hold copies of the vertices and the line width, so this has to run again after either
// changes.
void CGLViewOpenGLDrawEngine::CompileBuffers(IGLViewVertexBufferCtrl* scene) {
    if (!scene || !MakeCurrent())
        return;
    // Lists of buffers the scene has deleted since the last compile.
    std::set<int> live;
    for (IGLViewVertexBuffer** b = scene->Begin(); b != scene->End(); ++b)
        live.insert((*b)->GetDisplayList());
    // A list goes when no buffer of the scene holds its id any more; with a different scene all of
    // them go. erase returns the next iterator, which keeps the walk valid.
    for (auto it = m_bufferLists.begin(); it != m_bufferLists.end();) {
        if (scene != m_scene || !live.count(*it)) {
            glDeleteLists(static_cast<GLuint>(*it), 1);
            it = m_bufferLists.erase(it);
        } else {
            ++it;
        }
    }
    m_scene = scene;
    for (IGLViewVertexBuffer** b = scene->Begin(); b != scene->End(); ++b)
        CompileBuffer(*b);
    glFlush();
}

// An old id is deleted only if m_bufferLists holds it, since an unknown id could name someone
// else's list. The buffer is marked as having no list before the early returns, so DrawBuffer
// never calls a deleted one.
void CGLViewOpenGLDrawEngine::CompileBuffer(IGLViewVertexBuffer* buffer) {
    const int type = buffer->GetType();
    const int old = buffer->GetDisplayList();
    if (m_bufferLists.count(old)) {
        glDeleteLists(static_cast<GLuint>(old), 1);
        m_bufferLists.erase(old);
    }
    buffer->SetDisplayList(GLVIEW_NO_DISPLAY_LIST);
    // Relies on the type constants from GLVIEW_TYPE_POLYLINES to GLVIEW_TYPE_SHAPE forming one
    // run.
    if (type < GLVIEW_TYPE_POLYLINES || type > GLVIEW_TYPE_SHAPE)
        return;
    const GLuint id = glGenLists(1);
    if (id == 0)
        return;
    buffer->SetDisplayList(static_cast<int>(id));
    m_bufferLists.insert(static_cast<int>(id));
    // Compiled only: executing here would draw into whatever frame is
    // current with whatever matrices happen to be loaded.
    glNewList(id, GL_COMPILE);
    int width = 1, pointSize = 3;
    buffer->GetLineStyle(&width, &pointSize);
    // Recorded in the list, so a replay does not depend on the width set by whatever was drawn
    // before.
    glLineWidth(static_cast<float>(width));
    if (type == GLVIEW_TYPE_POLYLINES || type == GLVIEW_TYPE_POLYLINES_ALT) {
        CGLViewIndexArray* prims = buffer->GetIndexArray();
        const int n = prims ? prims->GetCount() : 0;
        for (int i = 0; i < n; ++i) {
            CGLViewIndex* p = prims->GetAt(i);
            // A loop joins the last vertex to the first, so a closed polyline need not repeat its
            // starting point.
            glBegin(p->IsClosed() ? GL_LINE_LOOP : GL_LINE_STRIP);
            for (int k = 0; k < p->GetCount(); ++k)
                glVertex3fv(&p->GetAt(k)->GetPosition()->x);
            glEnd();
        }
    } else {
        // A built shape carries no normals: without the face normals made
        // here it would draw unlit.
        const bool computeNormals = type == GLVIEW_TYPE_SHAPE;
        std::vector<float> positions, normals;
        // Triangles and quads go in separate calls, since one glDrawArrays call takes a single
        // mode.
        Polygons(buffer, 3, GL_TRIANGLES, computeNormals, positions, normals);
        Polygons(buffer, 4, GL_QUADS, computeNormals, positions, normals);
    }
    glEndList();
}

int CGLViewOpenGLDrawEngine::Draw(CDrawThreadCtrl* ctrl) {
    // An OpenGL request never takes the worker: the procedure runs at once
    // and the view's completion has the frame presented on paint.
    ctrl->EditRequest().useThread = 0;
    return ctrl->Start(this, GLViewDrawThreadProc, [](int result, const tagGLVIEW_DRAW_INFO& request) {
        if (request.view)
            request.view->OnDrawComplete(result);
    });
}

// Has no work of its own, because the frame is drawn in Present.
int CGLViewOpenGLDrawEngine::Render(CDrawThreadCtrl* ctrl) {
    (void)ctrl;
    return 0;
}

// GLVIEW_NO_FONT_LISTS serves as the "no list" value here too, and Present and DrawScreen test for
// it. The caller owns the list; Present deletes it once its screens are drawn.
int CGLViewOpenGLDrawEngine::CompileLights(const tagGLVIEW_LIGHT_INFO* lights) {
    if (!lights)
        return GLVIEW_NO_FONT_LISTS;
    const GLuint id = glGenLists(1);
    if (id == 0)
        return GLVIEW_NO_FONT_LISTS;
    // Eight is the least number of lights GL guarantees. With that limit, twelve records compile
    // only the first eight.
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    glNewList(id, GL_COMPILE);
    glMatrixMode(GL_MODELVIEW);
    const int n = std::min(static_cast<int>(lights->lights.size()), static_cast<int>(maxLights));
    for (int i = 0; i < n; ++i)
        CompileLight(i, lights->lights[static_cast<size_t>(i)]);
    glEndList();
    return static_cast<int>(id);
}

void CGLViewOpenGLDrawEngine::DrawBackground(const RECT* r, COLORREF top, COLORREF bottom) {
    if (top == bottom) {
        float c[4];
        ColorToFloats(top, 0.0f, c);
        glClearColor(c[0], c[1], c[2], 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Only depth is cleared, as the quad covers the colour. GL writes no depth while the depth
    // test is off, so the cleared values stay intact for the scene.
    glClear(GL_DEPTH_BUFFER_BIT);
    CGLViewOpenGLDrawEngine2D pass(this);
    // Smooth shading blends the top colour into the bottom one; flat shading, set again at the
    // end, would give the quad a single colour.
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // The quad's edges on the outer pixel edges, so every pixel is covered.
    const float left = static_cast<float>(r->left) - 0.5f, right = static_cast<float>(r->right) + 0.5f;
    const float topY = static_cast<float>(r->top) - 0.5f, bottomY = static_cast<float>(r->bottom) + 0.5f;
    glBegin(GL_QUADS);
    ColorRef(top);
    glVertex2f(right, topY);
    glVertex2f(left, topY);
    ColorRef(bottom);
    glVertex2f(left, bottomY);
    glVertex2f(right, bottomY);
    glEnd();
    glShadeModel(GL_FLAT);
}

// Draws a whole frame in the order background, screens, decorations, overlay, so later steps lie
// over earlier ones. CompileBuffers has to have run for the scene, or its polygons and polylines
// have no lists to replay. Returns 0 without a current context; missing screens or scene only
// leave their part out.
int CGLViewOpenGLDrawEngine::Present(IGLViewHost* target, C3DGLView* view, IGLViewVertexBufferCtrl* scene,
                                     IGLViewScreenCtrl* screens, const tagGLVIEW_LIGHT_INFO* lights,
                                     const RECT* rect) {
    (void)rect;
    if (target && target != m_target)
        Attach(target);
    GLContextHost* context = MakeCurrent();
    if (!context)
        return 0;
    COLORREF top = 0xA0A0A0, bottom = 0xF0F0F0;
    // Reset for each frame, so a null view or a nonzero update hint cannot reuse the last frame's
    // selection style.
    m_selections = Selections();
    if (view) {
        view->GetBackgroundColors(&top, &bottom);
        m_selections.draw = view->GetUpdateHint() == 0 && view->GetSelectionStyle(&m_selections.style);
    }
    DrawBackground(&m_viewport, top, bottom);
    const int lightsList = CompileLights(lights);
    if (screens && scene) {
        for (int i = 0; i < screens->GetScreenCount(); ++i) {
            IGLViewScreen* screen = screens->GetScreen(i);
            if (!IsScreenDrawable(screen))
                continue;
            const C3DTransform* transform = screen->GetTransform();
            const RECT& t = transform->GetCamera().rect;
            // GL counts from the lower left: in a viewport of rows 0 to 479, a screen on rows 240
            // to 479 starts at 0 and is 240 high.
            glViewport(t.left, m_viewport.bottom - t.bottom, t.right - t.left + 1, t.bottom - t.top + 1);
            ApplyClip(&t);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(transform->GetProjectionMatrix().m);
            glMatrixMode(GL_MODELVIEW);
            // Has to be loaded before DrawScreen, which places the lights by it and multiplies
            // each buffer's matrix onto it.
            glLoadMatrixf(transform->GetViewMatrix().m);
            DrawScreen(screen, scene, lightsList);
        }
    }
    if (lightsList != GLVIEW_NO_FONT_LISTS)
        glDeleteLists(static_cast<GLuint>(lightsList), 1);
    // Turns clipping off for the overlays, and for the next frame's glClear, which a scissor box
    // would limit.
    ApplyClip(nullptr);
    glViewport(0, 0, m_viewport.right - m_viewport.left + 1, m_viewport.bottom - m_viewport.top + 1);
    {
        CGLViewOpenGLDrawEngine2D overlay(this);
        if (screens)
            screens->DrawDecorations(&overlay, m_target);
        if (view)
            view->DrawOverlay(&overlay);
    }
    glFlush();
    context->SwapBuffers();
    return 1;
}

void CGLViewOpenGLDrawEngine::DrawScreen(IGLViewScreen* screen, IGLViewVertexBufferCtrl* scene,
                                         int lightsList) {
    // The lights list places the lights in world coordinates for this view.
    if (lightsList != GLVIEW_NO_FONT_LISTS)
        glCallList(static_cast<GLuint>(lightsList));
    const int style = screen->GetDrawStyle();
    // A disabled buffer is passed over but keeps its list, so enabling it again needs no compile.
    for (IGLViewVertexBuffer** b = scene->Begin(); b != scene->End(); ++b)
        if ((*b)->IsEnabled())
            DrawBuffer(*b, screen, style);
}

// Sets the state a buffer depends on each time, since the buffer before it or a 2-D drawer may
// have left lighting, culling or the depth test changed.
void CGLViewOpenGLDrawEngine::DrawBuffer(IGLViewVertexBuffer* buffer, IGLViewScreen* screen, int s) {
    const int bufferType = buffer->GetType();
    const bool polygons = bufferType == GLVIEW_TYPE_POLYGONS || bufferType == GLVIEW_TYPE_SHAPE;
    const tagGLVIEW_MATERIAL* m = buffer->GetMaterialData();
    // Lit polygons take their colours from the material; the rest is drawn with lighting off and
    // uses the current colour.
    if ((s == GLVIEW_STYLE_RENDER || s == GLVIEW_STYLE_RENDER_CULL) && polygons) {
        glMaterialfv(GL_FRONT, GL_DIFFUSE, m->diffuse);
        glMaterialfv(GL_FRONT, GL_AMBIENT, m->ambient);
        glMaterialfv(GL_FRONT, GL_SPECULAR, m->specular);
        glMaterialfv(GL_FRONT, GL_EMISSION, m->emission);
        glMaterialf(GL_FRONT, GL_SHININESS, m->shininess);
    } else {
        glColor4fv(m->color);
    }
    if (buffer->GetDepthTest())
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    if (polygons) {
        glShadeModel(GL_FLAT);
        switch (s) {
            case GLVIEW_STYLE_POINTS:
            case GLVIEW_STYLE_WIRE:
                glPolygonMode(GL_FRONT_AND_BACK, s == GLVIEW_STYLE_POINTS ? GL_POINT : GL_LINE);
                glDisable(GL_LIGHTING);
                glDisable(GL_CULL_FACE);
                break;
            case GLVIEW_STYLE_HIDDEN:
                // Setting the front faces is enough, because culling drops the back ones.
                glPolygonMode(GL_FRONT, GL_LINE);
                glDisable(GL_LIGHTING);
                glFrontFace(GL_CCW);
                glCullFace(GL_BACK);
                glEnable(GL_CULL_FACE);
                break;
            case GLVIEW_STYLE_RENDER:
            case GLVIEW_STYLE_RENDER_CULL:
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                glEnable(GL_LIGHTING);
                glFrontFace(GL_CCW);
                if (s == GLVIEW_STYLE_RENDER_CULL) {
                    glCullFace(GL_BACK);
                    glEnable(GL_CULL_FACE);
                } else {
                    glDisable(GL_CULL_FACE);
                }
                break;
            default:
                break;
        }
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
    }
    glMatrixMode(GL_MODELVIEW);
    // The pop brings the view matrix back, so one buffer's placement does not add to the next
    // one's.
    glPushMatrix();
    glMultMatrixf(buffer->GetMatrixData()->m);
    // In the points style each type is drawn from its vertex array, so polygons skip their display
    // list.
    const int t = s == GLVIEW_STYLE_POINTS ? GLVIEW_TYPE_POINTS : bufferType;
    int width = 1, pointSize = 3;
    buffer->GetLineStyle(&width, &pointSize);
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    int count = 0;
    const float* positions = vertices ? vertices->GetPositions(&count) : nullptr;
    switch (t) {
        case GLVIEW_TYPE_POINTS:
        case GLVIEW_TYPE_LINES:
        case GLVIEW_TYPE_LINES_ALT:
            if (count > 0 && positions) {
                if (t == GLVIEW_TYPE_POINTS)
                    glPointSize(static_cast<float>(pointSize));
                else
                    glLineWidth(static_cast<float>(width));
                // Points of polygons are drawn as points whatever the
                // polygon mode says.
                glDisable(GL_LIGHTING);
                glEnableClientState(GL_VERTEX_ARRAY);
                glVertexPointer(3, GL_FLOAT, 0, positions);
                // GL_LINES takes vertices in pairs: six of them make three separate segments.
                glDrawArrays(t == GLVIEW_TYPE_POINTS ? GL_POINTS : GL_LINES, 0, count);
                glDisableClientState(GL_VERTEX_ARRAY);
            }
            break;
        case GLVIEW_TYPE_POLYLINES:
        case GLVIEW_TYPE_POLYGONS:
        case GLVIEW_TYPE_POLYLINES_ALT:
        case GLVIEW_TYPE_SHAPE:
            // A buffer not yet compiled, or one for which glGenLists failed, holds the no-list
            // value and is passed over.
            if (buffer->GetDisplayList() != GLVIEW_NO_DISPLAY_LIST)
                glCallList(static_cast<GLuint>(buffer->GetDisplayList()));
            break;
        default:
            break;
    }
    if (buffer->HasVertexMarkers() && vertices) {
        // The drawer saves the modelview matrix with the buffer's matrix in it and reloads it when
        // the block ends, so the selection and the pop below find the stack as they expect.
        CGLViewOpenGLDrawEngine2D markers(this);
        for (int i = 0; i < vertices->GetCount(); ++i)
            vertices->GetAt(i)->DrawMarker(this, &markers, *buffer->GetMatrixData(), screen);
    }
    if (m_selections.draw) {
        CGLViewOpenGLDrawEngine2D drawer(this);
        DrawSelection(buffer, screen, &m_selections.style, &drawer);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The provider is filed under the record's address, so the record must stay in place until
// DeleteFont. Using a known record again frees its old lists first. On failure it returns 0 with a
// null handle and no lists, and the provider is dropped.
int CGLViewOpenGLDrawEngine::CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc,
                                        tagGLVIEW_FONT_INFO* out) {
    out->desc = desc ? *desc : tagGLVIEW_FONT_DESC();
    if (m_fonts.count(out))
        DeleteFont(out);
    std::unique_ptr<IGlyphProvider> glyphs;
    try {
        // Without a host, 96 pixels per inch is assumed. Only a failed allocation counts as a
        // missing font; other exceptions reach the caller.
        glyphs = m_fontSource(out->desc, target ? target->GetPixelsPerInch() : 96);
    } catch (const std::bad_alloc&) {
        glyphs.reset();
    }
    out->listBase = GLVIEW_NO_FONT_LISTS;
    out->handle = nullptr;
    if (!glyphs)
        return 0;
    GLuint base = 0;
    if (MakeCurrent())
        base = glGenLists(kFontChars);
    if (base == 0)
        return 0;
    // GlyphBitmap's rows are packed to the byte. GL unpacks them while compiling, so the alignment
    // matters now and not when a list is called.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A list's id is the base plus the character code: with base 10, 'A' (65) is list 75, which is
    // how DrawText finds it.
    for (int ch = 0; ch < kFontChars; ++ch) {
        glNewList(base + static_cast<GLuint>(ch), GL_COMPILE);
        GlyphBitmap(glyphs.get(), static_cast<unsigned>(ch));
        glEndList();
    }
    out->listBase = static_cast<int>(base);
    out->handle = glyphs.get();
    // Moving the unique_ptr leaves the provider at its address, so the handle just stored stays
    // valid.
    m_fonts[out] = std::move(glyphs);
    return 1;
}

// A record this engine does not know is left untouched. Without a context the lists cannot be
// deleted, but the record is still reset.
void CGLViewOpenGLDrawEngine::DeleteFont(tagGLVIEW_FONT_INFO* font) {
    auto it = m_fonts.find(font);
    if (it == m_fonts.end())
        return;
    if (MakeCurrent()) {
        glFlush();
        if (font->listBase != GLVIEW_NO_FONT_LISTS)
            glDeleteLists(static_cast<GLuint>(font->listBase), kFontChars);
    }
    font->listBase = GLVIEW_NO_FONT_LISTS;
    font->handle = nullptr;
    // Destroys the glyph provider, so a 2-D drawer with this font selected must select another
    // before it draws text.
    m_fonts.erase(it);
}

// Reads from the attached host whatever target is passed. With no context, an empty viewport or a
// failed read it returns 0 and leaves out alone.
int CGLViewOpenGLDrawEngine::Capture(IGLViewHost* target, std::vector<uint8_t>* out) {
    (void)target;
    GLContextHost* context = MakeCurrent();
    const int width = m_viewport.right - m_viewport.left;
    const int height = m_viewport.bottom - m_viewport.top;
    if (!context || width <= 0 || height <= 0)
        return 0;
    glFinish();
    std::vector<uint8_t> rows;
    if (!context->ReadPixels(0, 0, width, height, &rows))
        return 0;
    return MakeBitmapFileImage(width, height, rows, out);
}

// ---------------------------------------------------------------------------
// The 2-D drawer.

CGLViewOpenGLDrawEngine2D::CGLViewOpenGLDrawEngine2D(CGLViewOpenGLDrawEngine* engine)
    : CGLViewBaseDrawEngine2D(engine) {
    // The matrices are overwritten, not pushed, and reloaded by the destructor, so nested drawers
    // have to end in the reverse order of their making.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_savedModelView);
    glGetDoublev(GL_PROJECTION_MATRIX, m_savedProjection);
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    const RECT* r = engine->GetViewportRect();
    // Both edges are inclusive: columns 0 to 639 are 640 wide, and the projection then spans -0.5
    // to 639.5, one unit to a pixel.
    glViewport(0, 0, r->right - r->left + 1, r->bottom - r->top + 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y downwards, and integer coordinates on pixel centres so that points,
    // lines and glyphs land on the pixels they name.
    glOrtho(r->left - 0.5, r->right + 0.5, r->bottom + 0.5, r->top - 0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Only the viewport and the two matrices come back. Lighting, depth test, culling and raster mode
// stay as the drawing left them.
CGLViewOpenGLDrawEngine2D::~CGLViewOpenGLDrawEngine2D() {
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_savedProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m_savedModelView);
}

// Informs the engine as well as GL and hands back the engine's answer, by which the caller can
// restore the earlier mode.
int CGLViewOpenGLDrawEngine2D::SetRasterMode(int mode) {
    const int old = m_engine->SetRasterMode(mode);
    const GLenum op = LogicOp(mode);
    // GL copies when no logic operation is enabled, so switching it off has the same effect and
    // lets blending work, which GL skips during a colour logic operation.
    if (op == GL_COPY) {
        glDisable(GL_COLOR_LOGIC_OP);
    } else {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(op);
    }
    return old;
}

// With the depth test off, later drawing covers what is there; with lighting off, the current
// colour is used as it stands.
void CGLViewOpenGLDrawEngine2D::FlatState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

void CGLViewOpenGLDrawEngine2D::DrawPointXY(int x, int y, COLORREF color, int size) {
    FlatState();
    ColorRef(color);
    glPointSize(static_cast<float>(size));
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
}

// The address handed out becomes the pen's handle, so m_pens must not move its elements as it
// grows, and a handle is good only while this drawer lives. NewBrush follows the same rule.
CGLViewOpenGLDrawEngine2D::Pen* CGLViewOpenGLDrawEngine2D::NewPen(const Pen& pen) {
    m_pens.push_back(pen);
    return &m_pens.back();
}

CGLViewOpenGLDrawEngine2D::Brush* CGLViewOpenGLDrawEngine2D::NewBrush(const Brush& brush) {
    m_brushes.push_back(brush);
    return &m_brushes.back();
}

int CGLViewOpenGLDrawEngine2D::CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) {
    Pen pen;
    pen.width = static_cast<float>(width);
    ColorToFloats(color, 1.0f, pen.color);
    out->handle = NewPen(pen);
    // Making a pen leaves the default pen current until one is selected.
    m_pen = Pen();
    return 1;
}

// The current pen is saved before it is replaced, so selecting previous later brings it back. If
// both arguments are one record, its handle is overwritten first and the current pen stays, as it
// does for a null pen or handle.
void CGLViewOpenGLDrawEngine2D::SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) {
    FlatState();
    if (previous)
        previous->handle = NewPen(m_pen);
    if (pen && pen->handle)
        m_pen = *static_cast<const Pen*>(pen->handle);
    glLineWidth(m_pen.width);
    glColor4fv(m_pen.color);
}

int CGLViewOpenGLDrawEngine2D::CreateBrush(int solid, COLORREF color, tagGLVIEW_BRUSH* out) {
    Brush brush;
    brush.solid = solid;
    ColorToFloats(color, 1.0f, brush.color);
    out->handle = NewBrush(brush);
    out->solid = solid;
    // As with pens, making a brush puts the default one in force, so the new brush counts only
    // once selected.
    m_brush = Brush();
    return 1;
}

void CGLViewOpenGLDrawEngine2D::SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* previous) {
    FlatState();
    if (previous) {
        previous->handle = NewBrush(m_brush);
        previous->solid = m_brush.solid;
    }
    if (brush && brush->handle)
        m_brush = *static_cast<const Brush*>(brush->handle);
}

void CGLViewOpenGLDrawEngine2D::DrawLineXY(int x1, int y1, int x2, int y2) {
    FlatState();
    // Set on each call, because points, fills and text change the current colour without touching
    // m_pen.
    glLineWidth(m_pen.width);
    glColor4fv(m_pen.color);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
}

void CGLViewOpenGLDrawEngine2D::Outline(const float (*xy)[2], int count) {
    glLineWidth(m_pen.width);
    glColor4fv(m_pen.color);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < count; ++i)
        glVertex2fv(xy[i]);
    glEnd();
}

void CGLViewOpenGLDrawEngine2D::DrawRectangle(const RECT* r) {
    FlatState();
    // With y pointing down these corners run clockwise on the screen, a back face under GL_CCW, so
    // culling left on by a buffer could drop the fill.
    glDisable(GL_CULL_FACE);
    const float l = static_cast<float>(r->left), t = static_cast<float>(r->top);
    const float rt = static_cast<float>(r->right), b = static_cast<float>(r->bottom);
    const float corners[4][2] = {{l, t}, {rt, t}, {rt, b}, {l, b}};
    if (m_brush.solid) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4fv(m_brush.color);
        glBegin(GL_QUADS);
        for (const auto& c : corners)
            glVertex2fv(c);
        glEnd();
    }
    // Comes after the fill, so the pen's edge stays visible over it.
    Outline(corners, 4);
}

// Plots the outline alone, as points of the pen's width; the brush is not used. A box from (0, 0)
// to (10, 6) gives centre (5, 3), a = 5 and b = 3. A box without width or height draws nothing.
void CGLViewOpenGLDrawEngine2D::DrawEllipse(const RECT* r) {
    const double cx = (r->left + r->right) / 2.0, cy = (r->top + r->bottom) / 2.0;
    const double a = (r->right - r->left) / 2.0, b = (r->bottom - r->top) / 2.0;
    if (IsZeroTol(a) || IsZeroTol(b))
        return;
    FlatState();
    GLfloat oldColor[4], oldSize = 1.0f;
    // Queried before glBegin, since glGet calls are errors between glBegin and glEnd.
    glGetFloatv(GL_CURRENT_COLOR, oldColor);
    glGetFloatv(GL_POINT_SIZE, &oldSize);
    glColor4fv(m_pen.color);
    glPointSize(m_pen.width);
    glBegin(GL_POINTS);
    // One quarter of the curve is computed and mirrored across both axes.
    const auto plot4 = [&](double x, double y) {
        glVertex2d(cx + x, cy + y);
        glVertex2d(cx - x, cy + y);
        glVertex2d(cx + x, cy - y);
        glVertex2d(cx - x, cy - y);
    };
    // The midpoint algorithm: region 1 while the slope is above -1, then
    // region 2 down to the x axis.
    const double a2 = a * a, b2 = b * b;
    double x = 0.0, y = b;
    double d1 = b2 - a2 * b + 0.25 * a2;
    double dx = 2.0 * b2 * x, dy = 2.0 * a2 * y;
    // dx is 2·b²·x and dy is 2·a²·y, so dx < dy means the curve is still flatter than 45 degrees
    // and x can step by one. A negative d1 puts the midpoint inside the ellipse, so y stays. For a
    // = 5, b = 3, d1 starts at 9 - 75 + 6.25 = -59.75 and the points are (0, 3), (1, 3), (2, 3),
    // (3, 2), (4, 2).
    while (dx < dy) {
        plot4(x, y);
        if (d1 < 0.0) {
            x += 1.0;
            dx += 2.0 * b2;
            d1 += dx + b2;
        } else {
            x += 1.0;
            y -= 1.0;
            dx += 2.0 * b2;
            dy -= 2.0 * a2;
            d1 += dx - dy + b2;
        }
    }
    // Starts a new test where region 1 stopped, now for steps in y. In the same example that is
    // (5, 1): d2 = 9 · 30.25 + 0 - 225 = 47.25, so the midpoint is outside and x stays. The points
    // (5, 1) and (5, 0) end the quarter.
    double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
    while (y >= 0.0) {
        plot4(x, y);
        if (d2 > 0.0) {
            y -= 1.0;
            dy -= 2.0 * a2;
            d2 += a2 - dy;
        } else {
            y -= 1.0;
            x += 1.0;
            dx += 2.0 * b2;
            dy -= 2.0 * a2;
            d2 += dx - dy + a2;
        }
    }
    glEnd();
    glColor4fv(oldColor);
    glPointSize(oldSize);
}

// Fewer than three points enclose nothing, so one becomes a dot and two a line. From three on, a
// solid brush fills before the outline; GL defines GL_POLYGON only for convex shapes.
void CGLViewOpenGLDrawEngine2D::DrawPolygon(const POINT* points, int count) {
    if (count <= 0)
        return;
    if (count == 1) {
        FlatState();
        glPointSize(m_pen.width);
        glColor4fv(m_pen.color);
        glBegin(GL_POINTS);
        glVertex2i(points[0].x, points[0].y);
        glEnd();
        return;
    }
    if (count == 2) {
        DrawLineXY(points[0].x, points[0].y, points[1].x, points[1].y);
        return;
    }
    FlatState();
    glDisable(GL_CULL_FACE);
    // Coordinates alternate x, y, so point 2 sits at indices 4 and 5, which lets the array be read
    // as pairs below.
    std::vector<float> xy(static_cast<size_t>(count) * 2u);
    for (int i = 0; i < count; ++i) {
        xy[static_cast<size_t>(i) * 2u] = static_cast<float>(points[i].x);
        xy[static_cast<size_t>(i) * 2u + 1u] = static_cast<float>(points[i].y);
    }
    const auto* corners = reinterpret_cast<const float(*)[2]>(xy.data());
    if (m_brush.solid) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4fv(m_brush.color);
        glBegin(GL_POLYGON);
        for (int i = 0; i < count; ++i)
            glVertex2fv(corners[i]);
        glEnd();
    }
    Outline(corners, count);
}

// Null only prepares the state and keeps the font chosen before. The record is copied but the
// provider is not, so the font must live as long as text is drawn with it.
void CGLViewOpenGLDrawEngine2D::SelectFont(const tagGLVIEW_FONT_INFO* font) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (!font)
        return;
    m_font = *font;
    m_glyphs = static_cast<IGlyphProvider*>(font->handle);
}

void CGLViewOpenGLDrawEngine2D::SetTextStyle(const tagGLVIEW_TEXT_STYLE* style,
                                             tagGLVIEW_TEXT_STYLE* previous) {
    if (previous)
        *previous = m_style;
    if (style)
        m_style = *style;
}

void CGLViewOpenGLDrawEngine2D::DrawText(int x, int y, const char* text) {
    if (!text || !m_glyphs || m_font.listBase == GLVIEW_NO_FONT_LISTS)
        return;
    // The characters the font has; those beyond the font's list block are
    // drawn from the provider's masks as they come (a byte beyond the block
    // would call whatever list happens to follow it).
    std::vector<unsigned> chars;
    int width = 0;
    // NextUtf8Char has to move c on, as the loop has no step of its own. A character the font
    // lacks adds neither width nor glyph.
    for (const char* c = text; *c;) {
        const unsigned ch = NextUtf8Char(c);
        tagGLYPH g;
        if (m_glyphs->GetGlyph(ch, &g)) {
            chars.push_back(ch);
            width += g.advance;
        }
    }
    const int ascent = m_glyphs->GetAscent();
    const int height = ascent + m_glyphs->GetDescent();
    const int descent = -m_glyphs->GetDescent();
    // Both bits centre the text on x, 2 alone ends it there, otherwise it starts there. Text 50
    // wide at x = 100 starts at 75, 50 or 100.
    const int horizontal = m_style.align & 6;
    if (horizontal == 6)
        x -= width / 2;
    else if (horizontal == 2)
        x -= width;
    // With ascent 12 and descent 4, height is 16. At y = 100, value 0 gives 100 + 16 - 4 - 1 =
    // 111, so the cell's top row is 100; value 8 gives 100 - 4 - 1 = 95, so its last row is 99.
    // Otherwise y is already the baseline row.
    const int vertical = m_style.align & 24;
    // y becomes the row the glyphs stand on (the baseline row).
    if (vertical == 0)
        y = y + height + descent - 1;
    else if (vertical == 8)
        y = y + descent - 1;
    FlatState();
    glDisable(GL_CULL_FACE);
    if (m_style.backMode == 2) {
        // The box is the text's cell where the alignment put it.
        const int top = y - ascent + 1;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        ColorRef(m_style.backColor);
        glBegin(GL_QUADS);
        glVertex2f(x - 0.5f, top - 0.5f);
        glVertex2f(x + width - 0.5f, top - 0.5f);
        glVertex2f(x + width - 0.5f, top + height - 0.5f);
        glVertex2f(x - 0.5f, top + height - 0.5f);
        glEnd();
    }
    // Has to come before glRasterPos2i: GL fixes the colour of bitmaps when the raster position is
    // set, and a later glColor would not reach the text.
    ColorRef(m_style.textColor);
    // A raster position outside the viewport is invalid and would drop the
    // whole text: start at the viewport's corner and move by a null bitmap.
    const RECT* r = m_engine->GetViewportRect();
    glRasterPos2i(r->left, r->top);
    // The move is in window pixels with y upwards, hence top minus y: with top 0 and baseline row
    // 111 it is -111.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(x - r->left), static_cast<float>(r->top - y), nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLuint base = static_cast<GLuint>(m_font.listBase);
    // Each glyph's advance moves the raster position to the next one's place. Code 65 calls its
    // list, while code 233 lies past the block and is drawn at once.
    for (unsigned ch : chars) {
        if (ch < kFontChars)
            glCallList(base + ch);
        else
            GlyphBitmap(m_glyphs, ch);
    }
}
