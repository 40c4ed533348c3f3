#pragma once
// A vertex of a vertex buffer: its model position and what is derived from
// it for drawing (world position, projected position, pixel point), flags,
// an index, a caller's value and an optional marker. CGLViewMultiVertex,
// the vertex of the four-pane scene, keeps a projected position and a pixel
// point per pane so that projecting into one pane leaves the others.

#include <memory>
#include <vector>

#include "view/GLViewDraw.h"
#include "view/ViewTypes.h"

class C3DTransform;
class IGLViewVertexBuffer;

using TGLPositionArray = std::vector<tagTVECTOR<float>>;

// Panes of the four-pane scene (view types 0 to 3).
constexpr int GLVIEW_PANE_COUNT = 4;

enum : int {
    GLVIEW_MARKER_TEXT = 1,
    GLVIEW_MARKER_SQUARE = 2,
    GLVIEW_MARKER_CROSS = 3,
};

struct tagGLVIEW_MARKER {
    int kind = 0;                               // GLVIEW_MARKER_*; other values draw nothing
    int size = 0;                               // square side or cross width in pixels
    const tagGLVIEW_FONT_INFO* font = nullptr;  // text markers
    tagGLVIEW_TEXT_STYLE style;                 // its text colour is the pen of square and cross
    char text[32] = {};
};

class CGLViewVertex {
public:
    CGLViewVertex() = default;
    CGLViewVertex(CGLViewVertex&&) noexcept = default;
    CGLViewVertex& operator=(CGLViewVertex&&) noexcept = default;
    virtual ~CGLViewVertex() = default;

    virtual int GetPaneCount() const { return 1; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int IsSelected() const { return m_flags & kSelected; }
    void SetSelected(int on) { SetFlag(kSelected, on); }
    int IsTagged() const { return m_flags & kTagged; }
    void SetTagged(int on) { SetFlag(kTagged, on); }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    IGLViewVertexBuffer* GetOwner() const { return m_owner; }
    void SetOwner(IGLViewVertexBuffer* owner) { m_owner = owner; }

    // The own position when there is one, else the attached slot; a vertex
    // that never received a position reads (0, 0, 0).
    const tagTVECTOR<float>* GetPosition() const;
    // Into the attached slot when there is one, else into the own position
    // (made at the first call); sets the value.
    void SetPosition(const tagTVECTOR<float>& p, int value);
    // Frees the own position and reads slot `slot` of `positions` from now
    // on (by index, so the array may grow without leaving it dangling).
    void AttachPosition(TGLPositionArray* positions, int slot, int value);

    tagTVECTOR<float>* GetWorld() { return &m_world; }
    const tagTVECTOR<float>* GetWorld() const { return &m_world; }
    virtual tagTVECTOR<float>* GetNdc(int viewType) { return (void)viewType, &m_ndc; }
    virtual POINT* GetScreenPoint(int viewType) { return (void)viewType, &m_pixel; }

    const tagGLVIEW_MARKER* GetMarker() const { return m_marker.get(); }
    void SetMarker(const tagGLVIEW_MARKER* marker);

    void ToWorld(const tagTMATRIX& matrix) { matrix.TransformPoint(m_world, *GetPosition()); }
    void ToNdc(const C3DTransform* transform, int viewType);
    void ToScreen(const C3DTransform* transform, int viewType);
    void MoveTo(const tagTVECTOR<float>& world);
    void MoveBy(const tagTVECTOR<float>& offset);
    void DrawMarker(IGLViewDrawEngine* engine, IGLViewDrawEngine2D* drawer, const tagTMATRIX& matrix,
                    IGLViewScreen* screen) const;

private:
    enum : int { kSelected = 1, kTagged = 2 };
    void SetFlag(int bit, int on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    // The owner's matrix and inverse; identity without an owner.
    const tagTMATRIX& OwnerMatrix() const;
    const tagTMATRIX& OwnerInverse() const;

    int m_index = 0;
    int m_flags = 0;
    std::unique_ptr<tagTVECTOR<float>> m_ownPosition;
    TGLPositionArray* m_positions = nullptr;  // not owned
    int m_slot = 0;
    tagTVECTOR<float> m_world;
    tagTVECTOR<float> m_ndc;
    POINT m_pixel;
    IGLViewVertexBuffer* m_owner = nullptr;
    int m_value = 0;
    std::unique_ptr<tagGLVIEW_MARKER> m_marker;
};

class CGLViewMultiVertex : public CGLViewVertex {
public:
    int GetPaneCount() const override { return GLVIEW_PANE_COUNT; }
    tagTVECTOR<float>* GetNdc(int viewType) override;
    POINT* GetScreenPoint(int viewType) override;

private:
    tagTVECTOR<float> m_paneNdc[GLVIEW_PANE_COUNT - 1];
    POINT m_panePixel[GLVIEW_PANE_COUNT - 1];
};
