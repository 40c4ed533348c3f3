#pragma once
// The screen controllers: they own the screens of one view, lay them out
// in the client rectangle, give them their cameras around the scene,
// project the scene into each, draw their decorations and, in the
// four-pane layout, move the splitter with the mouse.

#include <memory>
#include <vector>

#include "view/GLViewScreen.h"

class IGLViewHost;
class IGLViewVertexBufferCtrl;

// The string ids of the four panes' names, in list order (the index is the
// view type): the names follow the interface language.
extern const unsigned GLVIEW_PANE_NAME_IDS[4];

// How near the splitter a point must lie to take it, pixels.
constexpr int GLVIEW_SPLITTER_GRIP = 5;

// Splitter drag modes (and hit-test results).
enum : int {
    GLVIEW_SPLIT_NONE = 0,
    GLVIEW_SPLIT_HORIZONTAL = 1,  // the horizontal bar: moves in y
    GLVIEW_SPLIT_VERTICAL = 2,    // the vertical bar: moves in x
    GLVIEW_SPLIT_BOTH = 3,        // the crossing
};

class IGLViewScreenCtrl {
public:
    virtual ~IGLViewScreenCtrl() = default;
    virtual int Init(IGLViewHost* host, int engineType, IGLViewDrawEngine* engine) = 0;
    virtual void Layout(const RECT* client, const tagTVECTOR<float>& min, const tagTVECTOR<float>& max) = 0;
    virtual void GetTextSettings(tagGLVIEW_SCREEN_FONTS* out) const = 0;
    virtual void SetTextSettings(IGLViewHost* host, const tagGLVIEW_SCREEN_FONTS* in) = 0;
    virtual void SetRect(const RECT* client) = 0;
    virtual void AttachEngine(IGLViewHost* host, int engineType, IGLViewDrawEngine* engine) = 0;
    virtual int GetScreenCount() const = 0;
    // No range check: callers stay below the count.
    virtual IGLViewScreen* GetScreen(int index) = 0;
    virtual IGLViewScreen* GetActiveScreen() = 0;
    virtual int SetActiveScreen(IGLViewScreen* screen) = 0;
    // Right and bottom edges of a pane belong to the next pane.
    virtual IGLViewScreen* ScreenFromPoint(const POINT* p) = 0;
    virtual void ProjectBuffers(IGLViewVertexBufferCtrl* scene, int force) = 0;
    virtual void DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host) = 0;
    virtual void FitView(IGLViewVertexBufferCtrl* scene, const int* margin) = 0;
    virtual void NotifyScreens(int code) = 0;
    // 1 when the controller set a cursor.
    virtual int SetCursor(IGLViewHost* host, const POINT* p) = 0;
    virtual void MouseDown(int x, int y, IGLViewHost* host) = 0;
    // 1 when the layout changed (the view redraws everything).
    virtual int MouseUp(int x, int y, IGLViewHost* host) = 0;
    // 1 when the controller did not use the move (the view may rotate, pan
    // or zoom), 0 while it drags the splitter.
    virtual int MouseMove(int x, int y, IGLViewHost* host) = 0;
};

// Walks a controller's screens in list order.
class CGLViewScreenIterator {
public:
    explicit CGLViewScreenIterator(IGLViewScreenCtrl* ctrl) : m_ctrl(ctrl) {}
    virtual ~CGLViewScreenIterator() = default;
    virtual void Reset() { m_index = 0; }
    virtual int HasNext() { return m_index < m_ctrl->GetScreenCount() ? 1 : 0; }
    virtual IGLViewScreen* Next() { return m_ctrl->GetScreen(m_index++); }

private:
    IGLViewScreenCtrl* m_ctrl;
    int m_index = 0;
};

class CGLViewBaseScreenCtrl : public IGLViewScreenCtrl {
public:
    CGLViewBaseScreenCtrl() = default;
    CGLViewBaseScreenCtrl(const CGLViewBaseScreenCtrl&) = delete;
    CGLViewBaseScreenCtrl& operator=(const CGLViewBaseScreenCtrl&) = delete;
    ~CGLViewBaseScreenCtrl() override;

    int Init(IGLViewHost* host, int engineType, IGLViewDrawEngine* engine) override;
    void Layout(const RECT* client, const tagTVECTOR<float>& min, const tagTVECTOR<float>& max) override;
    void GetTextSettings(tagGLVIEW_SCREEN_FONTS* out) const override { *out = m_fonts; }
    void SetTextSettings(IGLViewHost* host, const tagGLVIEW_SCREEN_FONTS* in) override;
    void SetRect(const RECT* client) override { m_client = *client; }
    void AttachEngine(IGLViewHost* host, int engineType, IGLViewDrawEngine* engine) override;
    int GetScreenCount() const override { return static_cast<int>(m_screens.size()); }
    IGLViewScreen* GetScreen(int index) override { return m_screens[static_cast<size_t>(index)].get(); }
    IGLViewScreen* GetActiveScreen() override { return m_active; }
    int SetActiveScreen(IGLViewScreen* screen) override;
    IGLViewScreen* ScreenFromPoint(const POINT* p) override;
    void ProjectBuffers(IGLViewVertexBufferCtrl* scene, int force) override;
    void DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host) override;
    void FitView(IGLViewVertexBufferCtrl* scene, const int* margin) override;
    void NotifyScreens(int code) override;
    int SetCursor(IGLViewHost*, const POINT*) override { return 0; }
    void MouseDown(int, int, IGLViewHost*) override {}
    int MouseUp(int, int, IGLViewHost*) override { return 0; }
    int MouseMove(int, int, IGLViewHost*) override { return 1; }

    virtual std::unique_ptr<IGLViewScreen> CreateScreen() = 0;
    virtual void CreateScreens(int engineType) = 0;
    void CreateFonts(IGLViewHost* host, IGLViewDrawEngine* engine, tagGLVIEW_SCREEN_FONTS* fonts);
    void ReleaseFonts(IGLViewDrawEngine* engine, tagGLVIEW_SCREEN_FONTS* fonts);

    // The camera every layout starts from: looking down -Z at the middle of
    // the scene bounds from five box diagonals above.
    static tagGLVIEW_CAMERA MakeCamera(const RECT& client, const tagTVECTOR<float>& min,
                                       const tagTVECTOR<float>& max);
    const RECT& GetClientRect() const { return m_client; }

protected:
    // Appends a screen (the list owns it from then on).
    IGLViewScreen* AddScreen(std::unique_ptr<IGLViewScreen> screen);
    // Keeps the client rectangle for a layout; 0 (nothing kept) for a
    // client smaller than 2 x 2 pixels, which the layout waits out.
    int KeepLayoutRect(const RECT* client);

private:
    std::vector<std::unique_ptr<IGLViewScreen>> m_screens;
    RECT m_client;
    IGLViewScreen* m_active = nullptr;
    IGLViewDrawEngine* m_engine = nullptr;
    tagGLVIEW_SCREEN_FONTS m_fonts;
};

// One perspective screen over the whole client rectangle.
class CGLViewScreenCtrl : public CGLViewBaseScreenCtrl {
public:
    void Layout(const RECT* client, const tagTVECTOR<float>& min, const tagTVECTOR<float>& max) override;
    void SetRect(const RECT* client) override;
    void NotifyScreens(int) override {}
    std::unique_ptr<IGLViewScreen> CreateScreen() override;
    void CreateScreens(int engineType) override;
};

// The line pieces of the splitter at one drag position.
struct tagGLVIEW_SPLITTER_LINES {
    int count = 0;
    POINT from[4];
    POINT to[4];
};

// What the window inverts over its last image while the splitter is
// dragged: the lines at the previous and at the current mouse point.
struct tagGLVIEW_SPLITTER_OVERLAY {
    int active = 0;
    tagGLVIEW_SPLITTER_LINES previous;
    tagGLVIEW_SPLITTER_LINES current;
};

// Four panes, "Perspective", "Top", "Front" and "Side", two by two with a
// movable splitter; one pane may be maximised.
class CGLViewMultiScreenCtrl : public CGLViewBaseScreenCtrl {
public:
    void Layout(const RECT* client, const tagTVECTOR<float>& min, const tagTVECTOR<float>& max) override;
    void SetRect(const RECT* client) override;
    void DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host) override;
    int SetCursor(IGLViewHost* host, const POINT* p) override;
    void MouseDown(int x, int y, IGLViewHost* host) override;
    int MouseUp(int x, int y, IGLViewHost* host) override;
    int MouseMove(int x, int y, IGLViewHost* host) override;
    std::unique_ptr<IGLViewScreen> CreateScreen() override;
    void CreateScreens(int engineType) override;

    int GetMaximizedPane() const { return m_maximized; }
    void SetMaximizedPane(int pane);
    void AlignOrthoViews(IGLViewScreen* changed);
    int IsSplitterMoved() const { return m_splitterMoved; }
    void GetSplitterRatio(float* x, float* y) const;
    void SetSplitterRatio(const float* x, const float* y);

    int GetDragMode() const { return m_dragMode; }
    // The splitter: its point (rounded), its hit test, the pane rectangles.
    POINT GetSplitterPoint() const;
    int SplitterHitTest(const POINT& p) const;
    void SplitRect(RECT out[4]) const;
    const tagGLVIEW_SPLITTER_OVERLAY& GetDragOverlay() const { return m_overlay; }

private:
    // The lines of a drag whose mouse stands at p.
    tagGLVIEW_SPLITTER_LINES DragLines(const POINT& p) const;
    IGLViewScreen* Pane(int viewType);

    float m_ratioX = 0.5f;
    float m_ratioY = 0.5f;
    int m_maximized = -1;
    int m_dragMode = GLVIEW_SPLIT_NONE;
    int m_splitterMoved = 0;
    POINT m_down;
    std::unique_ptr<POINT> m_last;
    tagGLVIEW_SPLITTER_OVERLAY m_overlay;
};
