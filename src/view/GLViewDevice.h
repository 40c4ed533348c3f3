#pragma once
// The device: the one object a view talks to. It owns the screen
// controller (panes and cameras), the scene, the current draw engine
// (software or OpenGL), the lighting block and the font records, and
// forwards the view's requests to them in a fixed order.
//
// Engines come from a factory the view hands over: this library makes no
// GL calls, so the OpenGL engine is made by kv4_view_gl's factory
// (CreateStandardDrawEngine). Without a factory only the software engine
// exists.
// Every operation runs on the user-interface thread while no draw runs.

#include <functional>
#include <memory>
#include <vector>

#include "view/GLViewDraw.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/TGLPtrArray.h"

class CGLViewIndex;
class CGLViewVertex;

// Makes the engine of a type (0 software, 1 OpenGL); null when it cannot.
using GLViewEngineFactory = std::function<std::unique_ptr<IGLViewDrawEngine>(int type)>;

class IGLViewDevice {
public:
    virtual ~IGLViewDevice() = default;
    virtual int Init(C3DGLView* view, IGLViewHost* target) = 0;
    virtual int Resize(const RECT* rect) = 0;
    virtual IGLViewScreenCtrl* GetScreenCtrl() = 0;
    virtual IGLViewVertexBufferCtrl* GetVertexBufferCtrl() = 0;
    virtual int GetDrawEngineType() const = 0;
    virtual int SelectDrawEngine(int type, IGLViewHost* target) = 0;
    virtual int GetAlphaBlend() const = 0;
    virtual void SetAlphaBlend(int on) = 0;
    virtual const RECT* GetViewportRect() const = 0;
    virtual void SetViewportRect(const RECT* rect) = 0;
    virtual const tagGLVIEW_LIGHT_INFO* GetLighting() const = 0;
    virtual void SetLighting(const tagGLVIEW_LIGHT_INFO* lights) = 0;
    virtual void CompileBuffers() = 0;
    virtual int Draw(CDrawThreadCtrl* ctrl) = 0;
    virtual int Present(IGLViewHost* target, C3DGLView* view, const RECT* rect) = 0;
    // Null fits every visible screen.
    virtual int FitView(IGLViewScreen* screen) = 0;
    // Picking and editing on the screen under the point; 0 or null when
    // the point lies on none.
    virtual CGLViewVertex* PickVertex(const POINT* p, int* distance, IGLViewVertexBuffer** buffer,
                                      int highlightedOnly) = 0;
    virtual int PickPrimitive(const POINT* p, CGLViewVertex** first, CGLViewVertex** second, int* distance,
                              IGLViewVertexBuffer** buffer, int highlightedOnly) = 0;
    virtual CGLViewIndex* PickPolygon(const POINT* p, IGLViewVertexBuffer** buffer) = 0;
    virtual int SelectInPolygon(const POINT* points, int count, int value, int outsideToo,
                                int highlightedOnly) = 0;
    virtual IGLViewVertexBuffer* SelectBufferAt(const POINT* p, int select, int exclusive) = 0;
    virtual IGLViewVertexBuffer* BufferFromPoint(const POINT* p) = 0;
    virtual int MoveVertexTo(CGLViewVertex* vertex, const tagTVECTOR<float>& world) = 0;
    virtual int MoveVertexBy(CGLViewVertex* vertex, const tagTVECTOR<float>& offset) = 0;
    virtual void MoveSelectedVertices(const tagTVECTOR<float>& offset) = 0;
    virtual int Capture(IGLViewHost* target, std::vector<uint8_t>* out) = 0;
    // A font record made by the engine from the description (null: the
    // default one); null when it could not be made.
    virtual tagGLVIEW_FONT_INFO* CreateFont(const tagGLVIEW_FONT_DESC* desc) = 0;
    // Null deletes every record.
    virtual void DeleteFont(tagGLVIEW_FONT_INFO* font) = 0;
};

class CGLViewBaseDevice : public IGLViewDevice {
public:
    CGLViewBaseDevice() = default;
    explicit CGLViewBaseDevice(GLViewEngineFactory factory) : m_factory(std::move(factory)) {}
    CGLViewBaseDevice(const CGLViewBaseDevice&) = delete;
    CGLViewBaseDevice& operator=(const CGLViewBaseDevice&) = delete;
    ~CGLViewBaseDevice() override;

    void SetEngineFactory(GLViewEngineFactory factory) { m_factory = std::move(factory); }
    IGLViewDrawEngine* GetDrawEngine() { return m_engine.get(); }
    int GetFontCount() const { return m_fonts.GetSize(); }
    tagGLVIEW_FONT_INFO* GetFont(int i) const { return m_fonts.GetAt(i); }

    int Init(C3DGLView* view, IGLViewHost* target) override;
    int Resize(const RECT* rect) override;
    IGLViewScreenCtrl* GetScreenCtrl() override { return m_screens.get(); }
    IGLViewVertexBufferCtrl* GetVertexBufferCtrl() override { return m_scene.get(); }
    int GetDrawEngineType() const override { return m_engineType; }
    int SelectDrawEngine(int type, IGLViewHost* target) override;
    int GetAlphaBlend() const override;
    void SetAlphaBlend(int on) override;
    const RECT* GetViewportRect() const override;
    void SetViewportRect(const RECT* rect) override;
    const tagGLVIEW_LIGHT_INFO* GetLighting() const override { return m_lighting.get(); }
    void SetLighting(const tagGLVIEW_LIGHT_INFO* lights) override;
    void CompileBuffers() override;
    int Draw(CDrawThreadCtrl* ctrl) override;
    int Present(IGLViewHost* target, C3DGLView* view, const RECT* rect) override;
    int FitView(IGLViewScreen* screen) override;
    CGLViewVertex* PickVertex(const POINT* p, int* distance, IGLViewVertexBuffer** buffer,
                              int highlightedOnly) override;
    int PickPrimitive(const POINT* p, CGLViewVertex** first, CGLViewVertex** second, int* distance,
                      IGLViewVertexBuffer** buffer, int highlightedOnly) override;
    CGLViewIndex* PickPolygon(const POINT* p, IGLViewVertexBuffer** buffer) override;
    int SelectInPolygon(const POINT* points, int count, int value, int outsideToo,
                        int highlightedOnly) override;
    IGLViewVertexBuffer* SelectBufferAt(const POINT* p, int select, int exclusive) override;
    IGLViewVertexBuffer* BufferFromPoint(const POINT* p) override;
    int MoveVertexTo(CGLViewVertex* vertex, const tagTVECTOR<float>& world) override;
    int MoveVertexBy(CGLViewVertex* vertex, const tagTVECTOR<float>& offset) override;
    void MoveSelectedVertices(const tagTVECTOR<float>& offset) override;
    int Capture(IGLViewHost* target, std::vector<uint8_t>* out) override;
    tagGLVIEW_FONT_INFO* CreateFont(const tagGLVIEW_FONT_DESC* desc) override;
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override;

    virtual std::unique_ptr<IGLViewScreenCtrl> CreateScreenCtrl() = 0;
    virtual std::unique_ptr<IGLViewVertexBufferCtrl> CreateVertexBufferCtrl() = 0;
    // The engine of the type attached to the target; null for a type
    // without an engine or when the factory cannot make it.
    virtual std::unique_ptr<IGLViewDrawEngine> CreateDrawEngine(int type, IGLViewHost* target);
    // Two white lights pointing at the box's centre from opposite corners.
    virtual void SetDefaultLights(const tagTVECTOR<float>& min, const tagTVECTOR<float>& max);

protected:
    // A draw may run only between Draw and its completion; the device is
    // changed only outside (checked in debug builds).
    void CheckNoDraw() const;

private:
    // The font records made again by the engine from their descriptions.
    void RecreateFonts(IGLViewHost* target);
    void ReleaseFonts();
    void ReprojectVertex(CGLViewVertex* vertex);

    C3DGLView* m_view = nullptr;
    IGLViewHost* m_target = nullptr;
    GLViewEngineFactory m_factory;
    // Destroyed from the bottom up: the screens release their fonts through
    // the engine, and the engine resets the list ids of the scene's buffers.
    std::unique_ptr<IGLViewVertexBufferCtrl> m_scene;
    std::unique_ptr<IGLViewDrawEngine> m_engine;
    std::unique_ptr<IGLViewScreenCtrl> m_screens;
    int m_engineType = 0;
    std::unique_ptr<tagGLVIEW_LIGHT_INFO> m_lighting;
    TGLPtrArray<tagGLVIEW_FONT_INFO> m_fonts;  // owned: deleted by DeleteFont
    // The controller of the last draw, for the debug check of mutators: it
    // lives while the device is used (not read by the destructor).
    CDrawThreadCtrl* m_drawCtrl = nullptr;
    // The scene changed (compiled) since the last full frame: that frame
    // projects every buffer into every pane, whatever a fit of one pane
    // already brought up to date in between.
    int m_sceneChanged = 1;
};

// One perspective screen: the base view's device.
class CGLViewDevice : public CGLViewBaseDevice {
public:
    using CGLViewBaseDevice::CGLViewBaseDevice;
    std::unique_ptr<IGLViewScreenCtrl> CreateScreenCtrl() override;
    std::unique_ptr<IGLViewVertexBufferCtrl> CreateVertexBufferCtrl() override;
};

// The four panes of the main view.
class CGLViewMultiDevice : public CGLViewBaseDevice {
public:
    using CGLViewBaseDevice::CGLViewBaseDevice;
    std::unique_ptr<IGLViewScreenCtrl> CreateScreenCtrl() override;
    std::unique_ptr<IGLViewVertexBufferCtrl> CreateVertexBufferCtrl() override;
};
